#pragma once
// The settings screen's player settings: steering sensitivity, music and effects levels,
// fullscreen, the frame cap, a gamepad's rumble on a hit and the tilt's level. Each operation
// writes its preference at once (clamped to its range, so a button held at an end changes
// nothing) and refreshes the value texts; the window app applies the preferences, so this works
// the same with no window at all. Taking the tilt's level is a request to whoever reads the
// device (DeviceRequests.hpp), which keeps the level under its own preference once a reading
// has come; until then the tilt text says to hold still.
//
// A value text that is not set writes an error line naming the field and is skipped.

#include <string_view>

#include "platform/engine/base/Ref.hpp"
#include "platform/engine/core/ComponentType.hpp"
#include "platform/engine/ui/UiComponents.hpp"

namespace rr {

class PlayerSettings : public Component {
public:
    static constexpr int kSensitivityStep = 10;  ///< percent per button press
    static constexpr int kLevelStep = 10;        ///< percent per button press

    // --- scene fields ----------------------------------------------------------------------
    Ref<Text> sensitivityText;
    Ref<Text> musicLevelText;
    Ref<Text> effectsLevelText;
    Ref<Text> fullscreenText;
    Ref<Text> frameCapText;
    Ref<Text> rumbleText;
    Ref<Text> tiltLevelText;

    /// Shows the saved values.
    void Start() override;
    /// Shows when the tilt's level asked for has been taken.
    void Update() override;

    void SensitivityUp();
    void SensitivityDown();
    void MusicLevelUp();
    void MusicLevelDown();
    void EffectsLevelUp();
    void EffectsLevelDown();
    void ToggleFullscreen();
    /// 30, 60, unlimited, then 30 again.
    void NextFrameCap();
    void ToggleRumble();
    /// The way the device is held when the next tilt reading comes is level from now on.
    void TakeTiltLevel();

    static void Describe(TypeBuilder<PlayerSettings>& t);

private:
    /// Adds `step` to a percentage preference, kept within lowest..highest.
    void Step(std::string_view key, int fallback, int step, int lowest, int highest);
    void ShowValues();
    /// "Auto", "Set" or "Hold still".
    std::string_view TiltLevelName() const;

    std::string_view m_tiltShown;
};

}  // namespace rr
