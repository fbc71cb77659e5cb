#include "platform/input/InputRouter.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/adsdk/AdFormat.hpp"
#include "platform/adsdk/AdNetwork.hpp"
#include "platform/adsdk/BannerView.hpp"
#include "platform/engine/DeviceRequests.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/KeyShortcut.hpp"
#include "platform/engine/Log.hpp"
#include "platform/adsdk/AdLayout.hpp"
#include "platform/input/ShortcutTargets.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/VehicleInput.hpp"

namespace rr {
namespace {

/// Off every screen: a pointer there hits nothing.
constexpr Vec2 kNowhere{-1.0f, -1.0f};
constexpr std::int32_t kStickLeft = -1;
constexpr std::int32_t kStickRight = 1;
constexpr float kAxisTravel = 32767.0f;

Vec2 Sane(Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) ? p : kNowhere;
}

/// `value` past a dead zone, rescaled so the zone's edge reads 0 and full travel 1.
float BeyondDeadZone(float value, float deadZone) {
    const float zone = std::clamp(deadZone, 0.0f, 0.99f);
    const float beyond = std::abs(value) - zone;
    return beyond > 0.0f ? std::copysign(beyond / (1.0f - zone), value) : 0.0f;
}

bool IsSteering(ActionSet actions) {
    return Has(actions, KeyAction::SteerLeft) || Has(actions, KeyAction::SteerRight);
}

bool IsTrigger(int axis) {
    return axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
}

/// The on-screen steering wheel a pointer that hit `hit` lies on: the hit or a parent of it
/// carrying an enabled `steer` shortcut.
KeyShortcut* WheelOf(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (auto* shortcut = dynamic_cast<KeyShortcut*>(c.get());
                shortcut && shortcut->IsEnabled() && shortcut->key == KeyAction::Steer)
                return shortcut;
    return nullptr;
}

/// A mouse position in window points as pixels of the drawable `screen` (they differ on
/// high-density displays).
Vec2 MousePixels(Uint32 windowId, Sint32 x, Sint32 y, ScreenSize screen) {
    float sx = 1.0f, sy = 1.0f;
    if (SDL_WasInit(SDL_INIT_VIDEO))
        if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            if (w > 0 && h > 0) {
                sx = static_cast<float>(screen.width) / static_cast<float>(w);
                sy = static_cast<float>(screen.height) / static_cast<float>(h);
            }
        }
    return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

bool NamesAnAccelerometer(const char* name) {
    std::string lower = name ? name : "";
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("accelerometer") != std::string::npos;
}

}  // namespace

// --- the SDL devices ------------------------------------------------------------------------------

struct InputRouter::Devices {
    struct OpenPad {
        SDL_JoystickID id;
        SDL_GameController* controller;
    };
    std::vector<OpenPad> pads;
    SDL_Sensor* sensor = nullptr;
    bool sensorReports = false;
    SDL_Joystick* accelerometer = nullptr;
    SDL_JoystickID accelerometerId = -1;
    std::array<float, 3> accelerometerAxes{};

    Devices() {
        if (!SDL_WasInit(SDL_INIT_SENSOR)) return;
        for (int i = 0; i < SDL_NumSensors() && !sensor; ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) sensor = SDL_SensorOpen(i);
    }
    ~Devices() {
        // The window may have shut SDL down first; then the handles are gone with it.
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
            for (const OpenPad& pad : pads) SDL_GameControllerClose(pad.controller);
        if (accelerometer && SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_JoystickClose(accelerometer);
        if (sensor && SDL_WasInit(SDL_INIT_SENSOR)) SDL_SensorClose(sensor);
    }
    Devices(const Devices&) = delete;
    Devices& operator=(const Devices&) = delete;

    /// Opens the game controller at `deviceIndex`; its instance id.
    std::optional<SDL_JoystickID> OpenController(int deviceIndex) {
        if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return std::nullopt;
        SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
        if (!controller) return std::nullopt;
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        const bool known =
            std::any_of(pads.begin(), pads.end(), [&](const OpenPad& p) { return p.id == id; });
        if (known)
            SDL_GameControllerClose(controller);  // SDL counts opens; one is ours
        else
            pads.push_back({id, controller});
        return id;
    }
    /// Every open gamepad rumbles (those that cannot, silently do not).
    void RumbleAll(const Rumble& rumble) {
        if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
        const auto motor = static_cast<Uint16>(std::lround(rumble.strength * 65535.0f));
        const auto ms = static_cast<Uint32>(std::lround(rumble.seconds * 1000.0f));
        for (const OpenPad& pad : pads) SDL_GameControllerRumble(pad.controller, motor, motor, ms);
    }
    void CloseController(SDL_JoystickID id) {
        const auto it = std::find_if(pads.begin(), pads.end(), [&](const OpenPad& p) { return p.id == id; });
        if (it == pads.end()) return;
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_GameControllerClose(it->controller);
        pads.erase(it);
    }

    /// SDL's accelerometer joystick, as phones show it (not a game controller; its name says so).
    void OpenAccelerometerJoystick(int deviceIndex) {
        if (accelerometer || !SDL_WasInit(SDL_INIT_JOYSTICK) || SDL_IsGameController(deviceIndex) ||
            !NamesAnAccelerometer(SDL_JoystickNameForIndex(deviceIndex)))
            return;
        accelerometer = SDL_JoystickOpen(deviceIndex);
        if (!accelerometer) return;
        if (SDL_JoystickNumAxes(accelerometer) < 3) {
            SDL_JoystickClose(accelerometer);
            accelerometer = nullptr;
            return;
        }
        accelerometerId = SDL_JoystickInstanceID(accelerometer);
        accelerometerAxes = {};
    }
    void JoystickRemoved(SDL_JoystickID id) {
        if (!accelerometer || id != accelerometerId) return;
        if (SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_JoystickClose(accelerometer);
        accelerometer = nullptr;
        accelerometerId = -1;
    }
    /// The accelerometer joystick's reading in m/s² on the device's axes after an axis moved;
    /// nothing for other joysticks, or while a sensor reports the same accelerometer.
    std::optional<std::array<float, 3>> JoystickReading(const SDL_JoyAxisEvent& e) {
        if (!accelerometer || e.which != accelerometerId || sensorReports || e.axis > 2) return std::nullopt;
        // The joystick reads in units of gravity with x pointing left.
        const float sign = e.axis == 0 ? -1.0f : 1.0f;
        accelerometerAxes[e.axis] = sign * static_cast<float>(e.value) / kAxisTravel * SDL_STANDARD_GRAVITY;
        return accelerometerAxes;
    }
    /// Sensor updates come only from sensors opened, and the accelerometer is the one opened;
    /// an update of a sensor SDL does not know (pushed by a test) counts as the accelerometer's.
    static bool IsAccelerometer(SDL_JoystickID which) {
        SDL_Sensor* s = SDL_WasInit(SDL_INIT_SENSOR) ? SDL_SensorFromInstanceID(which) : nullptr;
        return !s || SDL_SensorGetType(s) == SDL_SENSOR_ACCEL;
    }
};

// --- set-up ---------------------------------------------------------------------------------------

InputRouter::InputRouter(Engine& engine, InputSettings settings)
    : m_engine(engine),
      m_settings(settings),
      m_pointers(engine),
      m_wheel(m_settings),
      m_tilt(m_settings),
      m_devices(std::make_unique<Devices>()),
      m_tiltScheme(VehicleInput::ControlType() == MobileControlType::Gyro),
      m_lastFrameEnd(engine.Clock().realTime) {
    m_frameEndHook = engine.AddFrameEndHook([this] { OnFrameEnd(); });
}

InputRouter::~InputRouter() {
    m_engine.RemoveFrameEndHook(m_frameEndHook);
}

// --- SDL events -----------------------------------------------------------------------------------

void InputRouter::Handle(const SDL_Event& event, ScreenSize screen) {
    SetScreenSize(screen);
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandlePointerEvent(event);
            break;
        case SDL_KEYDOWN:
            // Held keys repeat; shortcuts with Ctrl, Alt or the system key belong to the window.
            if (event.key.repeat || (event.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI))) break;
            Key(event.key.keysym.sym, true);
            break;
        case SDL_KEYUP:
            Key(event.key.keysym.sym, false);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                ReleaseAll();
            else if (event.window.event == SDL_WINDOWEVENT_LEAVE && !IsPointerDown(kMousePointer))
                PointerMove(kMousePointer, kNowhere);  // the hover ends
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            ReleaseAll();
            break;
        default:
            HandleDeviceEvent(event);
            break;
    }
}

void InputRouter::HandlePointerEvent(const SDL_Event& event) {
    const ScreenSize screen = GetScreenSize();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& b = event.button;
            // Mouse events SDL makes of touches: the fingers' own events count.
            if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return;
            const Vec2 at = MousePixels(b.windowID, b.x, b.y, screen);
            if (event.type == SDL_MOUSEBUTTONDOWN)
                PointerDown(kMousePointer, at);
            else
                PointerUp(kMousePointer, at);
            return;
        }
        case SDL_MOUSEMOTION: {
            const SDL_MouseMotionEvent& m = event.motion;
            if (m.which == SDL_TOUCH_MOUSEID) return;
            const Vec2 at = MousePixels(m.windowID, m.x, m.y, screen);
            MouseTilt(at);
            PointerMove(kMousePointer, at);
            return;
        }
        default: {
            const SDL_TouchFingerEvent& f = event.tfinger;
            // Finger events SDL makes of the mouse (SDL_HINT_MOUSE_TOUCH_EVENTS): the mouse's own count.
            if (f.touchId == SDL_MOUSE_TOUCHID) return;
            const Vec2 at{f.x * static_cast<float>(screen.width), f.y * static_cast<float>(screen.height)};
            const auto id = FingerPointer(f.touchId, f.fingerId, event.type == SDL_FINGERDOWN);
            if (!id) return;
            if (event.type == SDL_FINGERDOWN) {
                PointerDown(*id, at);
            } else if (event.type == SDL_FINGERMOTION) {
                PointerMove(*id, at);
            } else {
                PointerUp(*id, at);
                ForgetFinger(*id);
            }
            return;
        }
    }
}

void InputRouter::HandleDeviceEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            if (const auto id = m_devices->OpenController(event.cdevice.which)) PadNamed(*id);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            PadRemoved(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            PadButton(event.cbutton.which, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            PadAxis(event.caxis.which, event.caxis.axis,
                    std::clamp(static_cast<float>(event.caxis.value) / kAxisTravel, -1.0f, 1.0f));
            break;
        case SDL_JOYDEVICEADDED:
            m_devices->OpenAccelerometerJoystick(event.jdevice.which);
            break;
        case SDL_JOYDEVICEREMOVED:
            m_devices->JoystickRemoved(event.jdevice.which);
            break;
        case SDL_JOYAXISMOTION:
            if (const auto reading = m_devices->JoystickReading(event.jaxis))
                Accelerometer((*reading)[0], (*reading)[1], (*reading)[2]);
            break;
        case SDL_SENSORUPDATE:
            if (Devices::IsAccelerometer(event.sensor.which)) {
                m_devices->sensorReports = true;
                Accelerometer(event.sensor.data[0], event.sensor.data[1], event.sensor.data[2]);
            }
            break;
        default:
            break;
    }
}

std::optional<PointerId> InputRouter::FingerPointer(std::int64_t touch, std::int64_t finger, bool create) {
    for (const Finger& f : m_fingers)
        if (f.touch == touch && f.finger == finger) return f.id;
    if (!create) return std::nullopt;
    return m_fingers.emplace_back(Finger{touch, finger, m_nextFingerPointer++}).id;
}

void InputRouter::ForgetFinger(PointerId id) {
    std::erase_if(m_fingers, [&](const Finger& f) { return f.id == id; });
}

// --- pointers -------------------------------------------------------------------------------------

void InputRouter::PointerDown(PointerId id, Vec2 position) {
    CheckCovered();
    position = Sane(position);
    DropPointer(id);  // a release that never came
    Tracked pointer{id, Owner::Ui, position, {}};
    if (CoveringAd()) {
        pointer.owner = Owner::FullScreenAd;
    } else if (std::shared_ptr<BannerView> banner = BannerAt(position)) {
        pointer.owner = Owner::Banner;
        pointer.banner = banner;
    } else if (KeyShortcut* wheel = WheelOf(m_pointers.HitTest(position))) {
        // One hand on the wheel: a second finger on it does nothing.
        pointer.owner = GrabWheel(*wheel, id, position) ? Owner::Wheel : Owner::Swallowed;
    }
    m_tracked.push_back(pointer);
    if (pointer.owner == Owner::Ui) m_pointers.Down(id, position);
    if (pointer.owner == Owner::Wheel) Drive();
}

void InputRouter::PointerMove(PointerId id, Vec2 position) {
    CheckCovered();
    position = Sane(position);
    Tracked* pointer = FindPointer(id);
    if (!pointer) {
        if (!CoveringAd()) m_pointers.Move(id, position);  // a hovering mouse
        return;
    }
    if (pointer->owner == Owner::Ui) {
        m_pointers.Move(id, position);
    } else if (pointer->owner == Owner::Wheel) {
        m_wheel.Drag(position);
        Drive();
    }
}

void InputRouter::PointerUp(PointerId id, Vec2 position) {
    CheckCovered();
    position = Sane(position);
    const auto it =
        std::find_if(m_tracked.begin(), m_tracked.end(), [&](const Tracked& t) { return t.id == id; });
    if (it == m_tracked.end()) return;
    const Tracked pointer = *it;
    m_tracked.erase(it);
    switch (pointer.owner) {
        case Owner::Ui:
            m_pointers.Up(id, position);
            break;
        case Owner::Wheel:
            m_wheel.Release();
            Drive();
            break;
        case Owner::FullScreenAd:
            EndAdPress(pointer, position);
            break;
        case Owner::Banner:
            if (const std::shared_ptr<BannerView> banner = pointer.banner.lock();
                banner && BannerAt(position) == banner)
                if (AdNetwork* network = m_engine.Services().Find<AdNetwork>()) network->ClickBanner(*banner);
            break;
        case Owner::Swallowed:
            break;
    }
}

bool InputRouter::IsPointerDown(PointerId id) const {
    return std::any_of(m_tracked.begin(), m_tracked.end(), [&](const Tracked& t) { return t.id == id; });
}

InputRouter::Tracked* InputRouter::FindPointer(PointerId id) {
    for (Tracked& t : m_tracked)
        if (t.id == id) return &t;
    return nullptr;
}

void InputRouter::DropPointer(PointerId id) {
    const auto it =
        std::find_if(m_tracked.begin(), m_tracked.end(), [&](const Tracked& t) { return t.id == id; });
    if (it == m_tracked.end()) return;
    const Owner owner = it->owner;
    m_tracked.erase(it);
    if (owner == Owner::Ui) m_pointers.Up(id, kNowhere);  // lifted over nothing: no click
    if (owner == Owner::Wheel) {
        m_wheel.Release();
        Drive();
    }
}

bool InputRouter::GrabWheel(KeyShortcut& wheel, PointerId id, Vec2 position) {
    const auto rect = ScreenRectOf(wheel.GetGameObject(), GetScreenSize());
    if (!rect) return false;
    m_wheel.SetWheel(&wheel);
    return m_wheel.Grab(id, position, *rect);
}

void InputRouter::ReleaseAll() {
    // What is down stays known as down, so its release is still a release of something, but it
    // acts on nothing any more.
    for (Tracked& t : m_tracked) t.owner = Owner::Swallowed;
    m_wheel.Release();
    m_pointers.CancelAll();
    ReleaseSources();
    Drive();
}

// --- ads ------------------------------------------------------------------------------------------

AdNetwork* InputRouter::CoveringAd() const {
    AdNetwork* network = m_engine.Services().Find<AdNetwork>();
    return network && network->AdOnScreen() ? network : nullptr;
}

void InputRouter::CheckCovered() {
    const bool covered = CoveringAd() != nullptr;
    const bool newly = covered && !m_covered;
    m_covered = covered;
    if (newly) ReleaseAll();
}

std::shared_ptr<BannerView> InputRouter::BannerAt(Vec2 position) const {
    const AdNetwork* network = m_engine.Services().Find<AdNetwork>();
    if (!network || network->BannersOnDisplay() == 0) return nullptr;
    const auto banners = network->BannersShown();
    for (auto it = banners.rbegin(); it != banners.rend(); ++it) {
        const ScreenRect rect =
            BannerRect((*it)->Size(), (*it)->Position(), GetScreenSize(), network->Settings().screenWidthDp);
        if (rect.Contains(position)) return *it;
    }
    return nullptr;
}

void InputRouter::EndAdPress(const Tracked& pointer, Vec2 position) {
    AdNetwork* network = CoveringAd();
    if (!network) return;
    const ScreenRect close = CloseControlRect(GetScreenSize(), network->Settings().screenWidthDp);
    const bool downOnClose = close.Contains(pointer.downAt);
    const bool upOnClose = close.Contains(position);
    if (downOnClose && upOnClose)
        network->CloseAd();
    else if (!downOnClose && !upOnClose && network->AdOnScreen() != AdFormat::Banner)
        network->ClickAd();  // a tap on the ad itself, as on a phone
}

// --- keys and pads --------------------------------------------------------------------------------

void InputRouter::Key(std::int32_t keyCode, bool down) {
    const Source source{Source::Kind::Key, 0, keyCode};
    if (down)
        SourceDown(source, KeyActions(keyCode));
    else
        SourceUp(source);
}

std::optional<std::int32_t> InputRouter::KeyCodeNamed(std::string_view name) {
    const SDL_Keycode code = SDL_GetKeyFromName(std::string(name).c_str());
    if (code == SDLK_UNKNOWN) return std::nullopt;
    return code;
}

void InputRouter::PadButton(std::int32_t pad, int button, bool down) {
    PadNamed(pad);
    const Source source{Source::Kind::PadButton, pad, button};
    if (down)
        SourceDown(source, PadButtonActions(button));
    else
        SourceUp(source);
}

void InputRouter::PadAxis(std::int32_t pad, int axis, float value) {
    if (axis < 0 || static_cast<std::size_t>(axis) >= kPadAxes || !std::isfinite(value)) return;
    CheckCovered();
    Pad& p = PadNamed(pad);
    p.axes[static_cast<std::size_t>(axis)] = std::clamp(value, IsTrigger(axis) ? 0.0f : -1.0f, 1.0f);
    SyncPadSources(p);
    Drive();
}

void InputRouter::PadRemoved(std::int32_t pad) {
    std::vector<Source> held;
    for (const Held& h : m_held)
        if (h.source.kind != Source::Kind::Key && h.source.device == pad) held.push_back(h.source);
    for (const Source& s : held) SourceUp(s, false);
    std::erase_if(m_pads, [&](const Pad& p) { return p.id == pad; });
    m_devices->CloseController(pad);
    Drive();
}

std::optional<int> InputRouter::PadButtonNamed(std::string_view name) {
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(std::string(name).c_str());
    if (button == SDL_CONTROLLER_BUTTON_INVALID) return std::nullopt;
    return static_cast<int>(button);
}

std::optional<int> InputRouter::PadAxisNamed(std::string_view name) {
    const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(std::string(name).c_str());
    if (axis == SDL_CONTROLLER_AXIS_INVALID) return std::nullopt;
    return static_cast<int>(axis);
}

InputRouter::Pad& InputRouter::PadNamed(std::int32_t id) {
    for (Pad& p : m_pads)
        if (p.id == id) return p;
    return m_pads.emplace_back(Pad{id, {}});
}

void InputRouter::SyncPadSources(const Pad& pad) {
    // The stick far over and a trigger pulled press the on-screen controls a key would; their
    // analogue values reach the vehicle directly (Drive).
    const std::int32_t id = pad.id;
    const float x = pad.axes[SDL_CONTROLLER_AXIS_LEFTX];
    const float press = m_settings.stickPressShare;
    const bool throttle =
        BeyondDeadZone(pad.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT], m_settings.triggerDeadZone) > 0;
    const bool brake =
        BeyondDeadZone(pad.axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT], m_settings.triggerDeadZone) > 0;
    const auto hold = [this](Source source, bool held, KeyAction action) {
        if (held && !IsHeld(source)) SourceDown(source, ActionBit(action));
        if (!held && IsHeld(source)) SourceUp(source);
    };
    hold({Source::Kind::PadStick, id, kStickLeft}, x <= -press, KeyAction::SteerLeft);
    hold({Source::Kind::PadStick, id, kStickRight}, x >= press, KeyAction::SteerRight);
    hold({Source::Kind::PadTrigger, id, SDL_CONTROLLER_AXIS_TRIGGERRIGHT}, throttle, KeyAction::Throttle);
    hold({Source::Kind::PadTrigger, id, SDL_CONTROLLER_AXIS_TRIGGERLEFT}, brake, KeyAction::Brake);
}

// --- what sources press -----------------------------------------------------------------------------

void InputRouter::SourceDown(Source source, ActionSet actions) {
    CheckCovered();
    if (actions == 0 || IsHeld(source)) return;
    if (AdNetwork* network = CoveringAd()) {
        if (Has(actions, KeyAction::Back)) network->CloseAd();
        return;
    }
    if (m_helpShown && Has(actions, KeyAction::Back)) {
        m_helpShown = false;
        return;
    }
    m_held.push_back({source, actions, {}});
    // While the wheel is shown, steering turns it rather than pressing anything.
    GameObject* element =
        IsSteering(actions) && ShownWheel(true) ? nullptr : TopmostShortcutElement(m_engine, actions);
    if (element) {
        const bool pressedAlready = std::any_of(m_held.begin(), m_held.end(),
                                                [&](const Held& h) { return h.pressed.Get() == element; });
        m_held.back().pressed = element;
        if (!pressedAlready) PressElement(*element);
    } else if (Has(actions, KeyAction::Help)) {
        ToggleHelp();
    }
    Drive();
}

void InputRouter::SourceUp(Source source, bool lifted) {
    const auto it =
        std::find_if(m_held.begin(), m_held.end(), [&](const Held& h) { return h.source == source; });
    if (it == m_held.end()) return;
    Held held = *it;
    m_held.erase(it);
    LetGo(held, lifted);
    Drive();
}

void InputRouter::LetGo(Held& held, bool lifted) {
    GameObject* element = held.pressed.Get();
    held.pressed.Reset();
    if (!element) return;
    const bool stillPressed =
        std::any_of(m_held.begin(), m_held.end(), [&](const Held& h) { return h.pressed.Get() == element; });
    if (stillPressed) return;
    if (lifted)
        ReleaseElement(*element);
    else
        CancelElement(*element);
}

void InputRouter::ReleaseSources() {
    while (!m_held.empty()) {
        Held held = m_held.back();
        m_held.pop_back();
        LetGo(held, false);
    }
    for (Pad& p : m_pads) p.axes = {};
}

bool InputRouter::IsHeld(Source source) const {
    return std::any_of(m_held.begin(), m_held.end(), [&](const Held& h) { return h.source == source; });
}

bool InputRouter::DigitalHeld(KeyAction action) const {
    return std::any_of(m_held.begin(), m_held.end(), [&](const Held& h) {
        return (h.source.kind == Source::Kind::Key || h.source.kind == Source::Kind::PadButton) &&
               Has(h.actions, action);
    });
}

void InputRouter::ToggleHelp() {
    m_helpShown = !m_helpShown;
    if (!m_helpShown) return;
    for (std::string_view line : KeyHelpLines()) Log::Info(line);
}

// --- driving --------------------------------------------------------------------------------------

void InputRouter::Accelerometer(float x, float y, float z) {
    const bool taking = m_tilt.TakingPlayerLevel();
    m_tilt.Read(x, y, z);
    if (taking && !m_tilt.TakingPlayerLevel()) {
        DeviceRequests::Of(m_engine).TiltLevelTaken();
        if (m_tiltLevelListener) m_tiltLevelListener(m_tilt.PlayerLevel().value_or(0.0f));
    }
    Drive();
}

void InputRouter::MouseTilt(Vec2 position) {
    if (VehicleInput::ControlType() != MobileControlType::Gyro || m_tilt.HasReadings()) return;
    const float half = static_cast<float>(GetScreenSize().width) * 0.5f;
    if (!(half > 0.0f) || !std::isfinite(position.x)) return;
    m_mouseTilt = std::clamp((position.x - half) / half * m_settings.tiltSensitivity, -1.0f, 1.0f);
    Drive();
}

KeyShortcut* InputRouter::ShownWheel(bool search) {
    KeyShortcut* wheel = m_wheel.Wheel();
    if (wheel && wheel->IsActiveAndEnabled()) return wheel;
    if (!search) return nullptr;
    wheel = TopmostSteeringWheel(m_engine);
    if (wheel) m_wheel.SetWheel(wheel);
    return wheel;
}

float InputRouter::HandsSteer() const {
    const float keys = (DigitalHeld(KeyAction::SteerRight) ? 1.0f : 0.0f) -
                       (DigitalHeld(KeyAction::SteerLeft) ? 1.0f : 0.0f);
    if (keys != 0.0f) return keys;
    float stick = 0.0f;
    for (const Pad& p : m_pads) {
        const float x = BeyondDeadZone(p.axes[SDL_CONTROLLER_AXIS_LEFTX], m_settings.stickDeadZone);
        if (std::abs(x) > std::abs(stick)) stick = x;
    }
    return stick;
}

float InputRouter::TiltSteer() const {
    return m_tilt.HasReadings() ? m_tilt.Steer() : m_mouseTilt.value_or(0.0f);
}

float InputRouter::TriggerValue(int axis) const {
    float most = 0.0f;
    for (const Pad& p : m_pads)
        most = std::max(most,
                        BeyondDeadZone(p.axes[static_cast<std::size_t>(axis)], m_settings.triggerDeadZone));
    return most;
}

void InputRouter::Drive() {
    CarController* car = VehicleInput::ActivePlayer();
    if (!car || !car->IsActiveAndEnabled()) {
        m_driven.Reset();
        return;
    }
    const float hands = HandsSteer();
    float steer = hands;
    if (const auto wheel = m_wheel.Steer())
        steer = *wheel;
    else if (hands == 0.0f && VehicleInput::ControlType() == MobileControlType::Gyro)
        steer = TiltSteer();
    const float throttle = std::max(DigitalHeld(KeyAction::Throttle) ? 1.0f : 0.0f,
                                    TriggerValue(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    const float brake =
        std::max(DigitalHeld(KeyAction::Brake) ? 1.0f : 0.0f, TriggerValue(SDL_CONTROLLER_AXIS_TRIGGERLEFT));

    // A car that has just started hears only what is held; after that, only changes, so the
    // scene's buttons, which write the same inputs, are not undone every frame.
    const bool fresh = m_driven.Get() != car;
    m_driven = car;
    const auto write = [&](float value, float& last, void (CarController::*set)(float)) {
        if (fresh ? value != 0.0f : value != last) (car->*set)(value);
        last = value;
    };
    write(steer, m_written.steer, &CarController::SetSteer);
    write(throttle, m_written.throttle, &CarController::SetThrottle);
    write(brake, m_written.brake, &CarController::SetBrake);
}

void InputRouter::TakeRequests() {
    DeviceRequests* requests = m_engine.Services().Find<DeviceRequests>();
    if (!requests) return;
    if (requests->TakeTiltLevel()) m_tilt.TakeNextAsPlayerLevel();
    const std::optional<Rumble> rumble = requests->TakeRumble();
    if (!rumble || !m_settings.rumble) return;
    m_devices->RumbleAll(*rumble);
    if (m_rumbleListener) m_rumbleListener(*rumble);
}

void InputRouter::OnFrameEnd() {
    const double now = m_engine.Clock().realTime;
    const auto seconds = static_cast<float>(now - m_lastFrameEnd);
    m_lastFrameEnd = now;
    CheckCovered();
    TakeRequests();
    // Entering the tilt scheme, the way the device is held now is level.
    const bool tiltScheme = VehicleInput::ControlType() == MobileControlType::Gyro;
    if (tiltScheme != m_tiltScheme) {
        m_tiltScheme = tiltScheme;
        m_tilt.Calibrate();
        m_mouseTilt.reset();
    }
    const float hands = HandsSteer();
    const KeyShortcut* wheel = ShownWheel(hands != 0.0f);
    m_wheel.Settle(wheel ? hands : 0.0f, seconds);
    Drive();
}

}  // namespace rr
