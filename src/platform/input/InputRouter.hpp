#pragma once
// The player's hands: what the window hears from the mouse, the fingers, the keyboard, gamepads
// and the accelerometer, routed into the scene the same way in every control scheme, without
// knowing the game's components.
//
// When. The window hands every SDL event it pumps to Handle before it runs the engine's frame,
// so what an event does acts in that frame's Update; events act at once, in the order they come.
// The router also works at the end of every engine frame (a frame-end hook): the on-screen wheel
// moves in real time, an ad that has come on screen makes everything held let go, and the inputs
// it drives directly reach a vehicle whose engine has just started.
//
// Pointers, mouse and fingers (each finger on its own; mouse events SDL makes from touches and
// finger events it makes from the mouse are dropped, so nothing counts twice), in this order:
//   1. a full-screen ad (or a banner's opened page) on screen takes every press: released on its
//      close control (CloseControlRect, adsdk/AdLayout.hpp) it closes the ad, on the rest of a full-screen ad
//      it clicks it; nothing under it hears of the pointer;
//   2. a banner on display takes the presses on it, and clicks when released on it;
//   3. a press on the on-screen steering wheel holds the wheel (SteeringWheel.hpp);
//   4. everything else is UI routing (PointerRouter.hpp).
// A pointer belongs to what it went down on until it lifts; a pointer off the screen hits
// nothing, so a finger that slides out of the window keeps what it pressed and clicks nothing.
//
// Keys and gamepad buttons stand for actions (KeyMap.hpp). An action's key going down presses
// the topmost element carrying a KeyShortcut of it (ShortcutTargets.hpp) and its release lets
// go of it. Steering keys and the stick turn the on-screen wheel instead while it is shown. Under
// a full-screen ad keys do nothing but "back", which closes the ad. F1 shows the keys
// (HelpShown, which the window draws from KeyHelpLines, and the lines in the log) unless an
// element carries `help`; back hides them.
//
// Driving directly. Throttle (keys, right trigger), brake (keys, left trigger) and steering
// (keys and stick; the wheel while it is shown; the tilt, or the mouse's horizontal position on a
// device without an accelerometer, in the tilt scheme while no key or stick steers) go straight
// to the active player vehicle (VehicleInput::ActivePlayer) while it is driven (its controller
// enabled), each written only when its value changes, so the scene's own buttons, which write
// the same inputs when pressed and released, keep working between them. Where an on-screen
// control exists its element is pressed too, before the direct value, which then holds.
//
// Tilt: an accelerometer opened through SDL's sensors, or SDL's accelerometer joystick (a
// joystick whose name says "accelerometer", as Android's is); the sensor wins when both report.
// Entering the tilt scheme takes the device's hold as level (Tilt.hpp), unless the player has
// taken a level of their own.
//
// The game's requests (DeviceRequests.hpp) are taken at the end of every frame: a level asked
// for becomes the next reading's hold, told to the tilt-level listener, which keeps it; a rumble
// reaches every open gamepad and the rumble listener while the settings' rumble is on.
//
// Losing the window's focus or going to the background lets go of everything held, as does an
// ad coming on screen; a gamepad unplugged lets go of what it held.
//
// The router must not outlive its engine. SDL need not be initialised: devices are opened only
// in the subsystems the window initialised (game controllers, joysticks, sensors).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Math.hpp"
#include "platform/engine/Ref.hpp"
#include "platform/engine/UiLayout.hpp"
#include "platform/input/InputSettings.hpp"
#include "platform/input/KeyMap.hpp"
#include "platform/input/PointerRouter.hpp"
#include "platform/input/SteeringWheel.hpp"
#include "platform/input/Tilt.hpp"

union SDL_Event;

namespace rr {

class AdNetwork;
class BannerView;
class CarController;
class Engine;
class GameObject;
struct Rumble;

class InputRouter {
public:
    /// The mouse's pointer id.
    static constexpr PointerId kMousePointer = -2;

    explicit InputRouter(Engine& engine, InputSettings settings = {});
    ~InputRouter();
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    /// Routes one SDL event; `screen` is the window's drawable size in pixels, which the UI is
    /// laid out for. Not from inside a handler it runs.
    void Handle(const SDL_Event& event, ScreenSize screen);

    // --- pointers, as Handle makes them of the mouse and fingers ---------------------------
    void SetScreenSize(ScreenSize screen) { m_pointers.SetScreenSize(screen); }
    ScreenSize GetScreenSize() const { return m_pointers.GetScreenSize(); }
    /// `position` in pixels, y down from the screen's top left; it may lie off the screen.
    void PointerDown(PointerId id, Vec2 position);
    void PointerMove(PointerId id, Vec2 position);
    void PointerUp(PointerId id, Vec2 position);
    /// Whether pointer `id` is down, whatever took it.
    bool IsPointerDown(PointerId id) const;
    /// Everything held lets go: pointers as if lifted over nothing, keys and pad buttons
    /// released (their later releases are ignored), the wheel let go.
    void ReleaseAll();

    // --- keys and pads, as Handle makes them of SDL's events -------------------------------
    /// Key `keyCode` (an SDL key code) goes down or up. A key already down does nothing more.
    void Key(std::int32_t keyCode, bool down);
    /// The SDL key code of the key called `name` ("Escape", "Space", "Return", "Left", "A"), or nothing.
    static std::optional<std::int32_t> KeyCodeNamed(std::string_view name);
    /// Button `button` (SDL_GameControllerButton) of gamepad `pad` (its instance id).
    void PadButton(std::int32_t pad, int button, bool down);
    /// Axis `axis` (SDL_GameControllerAxis) of gamepad `pad`: sticks -1..1 (right and down
    /// positive), triggers 0..1. Values outside are clamped; values that are not numbers ignored.
    void PadAxis(std::int32_t pad, int axis, float value);
    /// Gamepad `pad` is gone: everything it held lets go.
    void PadRemoved(std::int32_t pad);
    static std::optional<int> PadButtonNamed(std::string_view name);  ///< "a", "start", "leftshoulder"...
    static std::optional<int> PadAxisNamed(std::string_view name);    ///< "leftx", "righttrigger"...

    // --- tilt ------------------------------------------------------------------------------
    /// An accelerometer reading in m/s², device axes (Tilt.hpp).
    void Accelerometer(float x, float y, float z);
    /// The next reading is level, unless the player has a level of their own.
    void CalibrateTilt() { m_tilt.Calibrate(); }
    /// The player's level (degrees, as the listener heard it), or none (see Tilt.hpp).
    void SetPlayerTiltLevel(std::optional<float> degrees) { m_tilt.SetPlayerLevel(degrees); }
    std::optional<float> PlayerTiltLevel() const { return m_tilt.PlayerLevel(); }
    /// Hears each level the player asked for, once a reading has become it.
    void SetTiltLevelListener(std::function<void(float degrees)> listener) {
        m_tiltLevelListener = std::move(listener);
    }
    /// Hears each rumble the settings let through, as the gamepads feel it (a phone's
    /// vibration motor is one more).
    void SetRumbleListener(std::function<void(const Rumble&)> listener) {
        m_rumbleListener = std::move(listener);
    }

    // --- what the window shows -------------------------------------------------------------
    /// The keys' help (KeyHelpLines) is asked for.
    bool HelpShown() const { return m_helpShown; }
    InputSettings& Settings() { return m_settings; }
    PointerRouter& Pointers() { return m_pointers; }

private:
    struct Source {
        enum class Kind : std::uint8_t { Key, PadButton, PadStick, PadTrigger };
        Kind kind = Kind::Key;
        std::int32_t device = 0;  ///< the pad; 0 for keys
        std::int32_t code = 0;    ///< key code, button, or axis (a stick's side: -1 or 1)
        bool operator==(const Source&) const = default;
    };
    /// A source held down, and the element its press went to.
    struct Held {
        Source source;
        ActionSet actions = 0;
        Ref<GameObject> pressed;
    };
    static constexpr std::size_t kPadAxes = 6;
    struct Pad {
        std::int32_t id = 0;
        std::array<float, kPadAxes> axes{};
    };
    enum class Owner : std::uint8_t { Ui, Wheel, FullScreenAd, Banner, Swallowed };
    struct Tracked {
        PointerId id = 0;
        Owner owner = Owner::Ui;
        Vec2 downAt;
        std::weak_ptr<BannerView> banner;
    };
    struct Written {
        float steer = 0.0f;
        float throttle = 0.0f;
        float brake = 0.0f;
    };
    struct Finger {
        std::int64_t touch = 0;
        std::int64_t finger = 0;
        PointerId id = 0;
    };
    struct Devices;  // the SDL handles: gamepads, the accelerometer

    void HandlePointerEvent(const SDL_Event& event);
    void HandleDeviceEvent(const SDL_Event& event);
    /// The pointer of SDL finger (touch, finger); a new one when `create`, else nothing.
    std::optional<PointerId> FingerPointer(std::int64_t touch, std::int64_t finger, bool create);
    void ForgetFinger(PointerId id);

    void OnFrameEnd();
    /// Takes the game's requests to the devices.
    void TakeRequests();
    /// Lets go of everything when an ad has just come on screen.
    void CheckCovered();
    /// The ad network while a full-screen ad or a banner's page is on screen, else nullptr.
    AdNetwork* CoveringAd() const;
    std::shared_ptr<BannerView> BannerAt(Vec2 position) const;
    void EndAdPress(const Tracked& pointer, Vec2 position);
    /// Finger `id` takes `wheel` unless another holds it.
    bool GrabWheel(KeyShortcut& wheel, PointerId id, Vec2 position);
    Tracked* FindPointer(PointerId id);
    /// Lets go of pointer `id` without a click, whatever took it.
    void DropPointer(PointerId id);

    void SourceDown(Source source, ActionSet actions);
    /// The source lets go; `lifted` false: it is gone rather than released, and clicks nothing.
    void SourceUp(Source source, bool lifted = true);
    bool IsHeld(Source source) const;
    /// Whether any key or button held stands for `action`.
    bool DigitalHeld(KeyAction action) const;
    void LetGo(Held& held, bool lifted);
    void ReleaseSources();
    void ToggleHelp();
    void SyncPadSources(const Pad& pad);
    Pad& PadNamed(std::int32_t id);

    /// The wheel shown now, looked for again only when `search` (a search walks the UI).
    KeyShortcut* ShownWheel(bool search);
    float HandsSteer() const;
    float TiltSteer() const;
    float TriggerValue(int axis) const;
    /// The directly driven inputs reach the active player vehicle (see the top of this file).
    void Drive();
    void MouseTilt(Vec2 position);

    Engine& m_engine;
    InputSettings m_settings;
    PointerRouter m_pointers;
    SteeringWheel m_wheel;
    Tilt m_tilt;
    std::function<void(float)> m_tiltLevelListener;
    std::function<void(const Rumble&)> m_rumbleListener;
    std::unique_ptr<Devices> m_devices;

    std::vector<Tracked> m_tracked;
    std::vector<Finger> m_fingers;
    std::vector<Held> m_held;
    std::vector<Pad> m_pads;
    std::optional<float> m_mouseTilt;
    bool m_tiltScheme = false;
    bool m_covered = false;
    bool m_helpShown = false;
    Ref<CarController> m_driven;
    Written m_written;
    double m_lastFrameEnd = 0.0;
    int m_frameEndHook = 0;
    std::int64_t m_nextFingerPointer = std::int64_t{1} << 40;  // far from scripts' and the mouse's ids
};

}  // namespace rr
