#pragma once
// The way to go, on the driving HUD: an arrow that points along the level's route to the next rule
// point still ahead (or the finish), beside the middle of the screen while that point is in view
// and at the screen's edge, in its direction, while it is not; and a "wrong way" cue once the car
// has been driving away from it for kWrongWaySeconds. While a panel it must keep clear of shows
// (the instruction banner, which lies where the arrow points ahead), the arrow steps aside to that
// panel's left end instead of lying under it.
//
// Everything comes from the selected level's own content: its "Route" child's waypoints (in
// order) and its rule-point triggers by tag, each placed along the route by its nearest point on
// it. Met rule points hide themselves, so the next one still shown is the next target. Set up at
// the level's start; the arrow is worked out again each kRecheckMetres of the car's travel (a few
// route segments and points), and a frame allocates nothing.

#include <vector>

#include "platform/engine/base/Math.hpp"
#include "platform/engine/base/Ref.hpp"
#include "platform/engine/core/ComponentType.hpp"
#include "platform/engine/ui/UiComponents.hpp"
#include "platform/engine/ui/UiLayout.hpp"

namespace rr {

class RouteGuide : public Component {
public:
    /// Metres of ground across the screen's shorter side, as the world view shows it.
    static constexpr float kViewMetresAcross = 32.0f;
    /// How far along the route ahead of the car the arrow aims, metres: far enough to show a turn
    /// before it comes.
    static constexpr float kAimAhead = 12.0f;
    /// The car's travel, metres, after which the arrow is worked out again.
    static constexpr float kRecheckMetres = 0.5f;
    /// Seconds of driving away from the target before the wrong-way cue shows.
    static constexpr float kWrongWaySeconds = 3.0f;
    /// Metres further from the target than the closest the car came before it counts as away.
    static constexpr float kAwayMargin = 2.0f;
    /// Distance of the arrow from the screen's middle while the target is in view, canvas units.
    static constexpr float kRingRadius = 230.0f;
    /// The arrow's insets from the screen's edges while the target is out of view, canvas units:
    /// clear of the lights at the sides, the lives and level number at the top and the driving
    /// controls along the bottom.
    static constexpr float kSideInset = 200.0f;
    static constexpr float kTopInset = 170.0f;
    static constexpr float kBottomInset = 330.0f;
    /// Canvas units between the arrow and a panel it steps aside from.
    static constexpr float kAsideGap = 24.0f;

    /// The arrow: its RectTransform is placed, its Text shows the direction (one of eight arrows).
    Ref<GameObject> arrow;
    /// The wrong-way cue.
    Ref<GameObject> wrongWay;
    /// Panels the arrow must not lie under while they show.
    std::vector<Ref<GameObject>> keepClearOf;

    /// Reads the selected level's route and rule points.
    void Start() override;
    /// Places and turns the arrow; times the wrong way.
    void Update() override;

    /// The arrow glyph for a direction on the screen, y up: "↑" for (0, 1), "↘" for (1, -1).
    static const char* ArrowFor(Vec2 direction);
    /// Where along `route` (a polyline) `point` lies: the arc length of its nearest point.
    static float DistanceAlong(const std::vector<Vec2>& route, Vec2 point);
    /// The point of `route` at arc length `along` (clamped to its ends).
    static Vec2 PointAt(const std::vector<Vec2>& route, float along);

    /// Fields: `arrow`, `wrongWay`, `keepClearOf`.
    static void Describe(TypeBuilder<RouteGuide>& t);

private:
    struct Target {
        Ref<GameObject> point;
        float along = 0.0f;  ///< metres along the route
    };
    /// The index of the first target still shown and not behind the car; m_targets.size() for none.
    std::size_t NextTarget(float carAlong) const;
    bool TargetShown(std::size_t i) const;
    /// The target, the arrow and the distance to the target for the car at `carPosition`.
    void Recheck(Vec2 carPosition, ScreenSize screen);
    void Place(Vec2 carPosition, Vec2 aim, Vec2 target, ScreenSize screen);
    /// `at` (the arrow's offset from the screen's middle, canvas units), or beside the first shown
    /// panel of keepClearOf that the arrow would lie under there.
    Vec2 StepAside(Vec2 at, Vec2 half, ScreenSize screen) const;
    /// Whether a panel of keepClearOf shows.
    bool KeepingClear() const;
    void Hide();
    void ShowArrow(bool shown);
    void ShowWrongWay(bool shown);

    std::vector<Vec2> m_route;
    std::vector<Target> m_targets;
    Ref<GameObject> m_car;
    Ref<RectTransform> m_arrowRect;
    Ref<Text> m_arrowText;
    std::size_t m_next = 0;  // the target aimed at; m_targets.size() for none
    Vec2 m_checkedAt;
    ScreenSize m_checkedFor{};
    float m_distance = 0.0f;  // from the car to the target, along the route, when last checked
    float m_closest = 0.0f;
    float m_awaySeconds = 0.0f;
    const char* m_shownGlyph = nullptr;
    bool m_arrowShown = true;
    bool m_wrongWayShown = true;
    bool m_keptClear = false;  // a panel of keepClearOf showed when the arrow was last placed
};

}  // namespace rr
