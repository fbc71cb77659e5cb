#pragma once
// A banner hook for a UI panel: showing the panel runs `onEnable`, hiding it runs `onDisable`, so
// a panel brings its banner with it and takes it away again without code of its own. The lists
// point at the eight operations below (or at anything else a list can call).
//
// The two medium-rectangle operations show and hide banner slot 2 through the ads facade, when
// it exists; the six simple-banner operations only write their line. Every operation writes its
// own name as a plain log line, after the facade call.

#include "platform/engine/core/ComponentType.hpp"
#include "platform/engine/core/EventList.hpp"

namespace rr {

class AdEventController : public Component {
public:
    /// Run, in order, each time the component becomes active and enabled (also when its scene
    /// loads with the panel shown). May be empty.
    EventList onEnable;
    /// Run each time it stops being active and enabled, the panel's scene unloading included, so
    /// a banner never outlives its panel. May be empty.
    EventList onDisable;

    void OnEnable() override;
    void OnDisable() override;

    /// Log only.
    void Show_SimpleBanner_Top();
    void Show_SimpleBanner_TopRight();
    void Show_SimpleBanner_TopLeft();
    void Hide_SimpleBanner_Top();
    void Hide_SimpleBanner_TopRight();
    void Hide_SimpleBanner_TopLeft();
    /// The facade's ShowBanner_MrectBottomLeft (skipped while the facade is absent), then the line.
    void Show_MrectBanner_BottomLeft();
    /// The facade's HideBanner_MrectBottomLeft (skipped while the facade is absent), then the line.
    void Hide_MrectBanner_BottomLeft();

    /// Fields `onEnable`, `onDisable` and the eight operations.
    static void Describe(TypeBuilder<AdEventController>& t);
};

}  // namespace rr
