#pragma once
// What the driving HUD adds to the lives and the countdown, so that the player sees what the rules
// measure: the speedometer in km/h; in a level with a speed limit the limit's sign from the level's
// start, and as the car nears the limit the speedometer turns amber, then red at the limit, with a
// warning sign beside it (a shape as well as a colour); and the notice line, which says for a few
// seconds what a rule just did (an obstacle cost a life, and how many are left).
//
// The speedometer's text changes only when the whole km/h or the warning changes, into a string
// short enough to need no heap, so a steady frame allocates nothing. One HUD per level scene,
// published as `Instance` for the rule checks.

#include <string>

#include "platform/engine/base/Ref.hpp"
#include "platform/engine/core/ComponentType.hpp"
#include "platform/engine/ui/UiComponents.hpp"

namespace rr {

class CarController;

class DrivingHud : public Component {
public:
    /// From this speed on (km/h) the speedometer warns, in the level with a speed limit.
    static constexpr float kNearLimitKmh = 25.0f;
    static constexpr float kNoticeSeconds = 3.0f;  ///< game time a notice stays

    /// The speed, "42 km/h".
    Ref<Text> speedText;
    /// The speed-limit sign: shown in the level with a speed limit, hidden in the others.
    Ref<GameObject> limitSign;
    /// Shown while the speed is near or at the limit.
    Ref<GameObject> warningSign;
    /// The notice line and what shows it.
    Ref<GameObject> notice;
    Ref<Text> noticeText;

    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color nearColor{1.0f, 0.72f, 0.1f, 1.0f};
    Color overColor{1.0f, 0.22f, 0.18f, 1.0f};

    /// The HUD of the level being played; absent outside a level.
    static inline Ref<DrivingHud> Instance;

    void Awake() override;
    /// Finds the selected vehicle and shows the speed-limit sign where the level has one.
    void Start() override;
    /// The speedometer.
    void Update() override;

    /// Shows `text` on the notice line for kNoticeSeconds; a newer notice replaces it.
    void ShowNotice(const std::string& text);

    /// Fields above and the static `Instance`.
    static void Describe(TypeBuilder<DrivingHud>& t);

private:
    enum class Warning { None, Near, Over };
    Routine HideNoticeLater(int serial);
    void Show(int kmh, Warning warning);

    Ref<CarController> m_car;
    bool m_limited = false;
    int m_shownKmh = -1;
    Warning m_shownWarning = Warning::None;
    int m_noticeSerial = 0;
};

}  // namespace rr
