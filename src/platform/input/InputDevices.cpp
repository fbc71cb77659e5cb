/*
 * Keeps the SDL devices open, turns accelerometer events or mouse positions into one tilt steering
 * value, and sends rumbles to the gamepads. The nested Handles owns the raw SDL pointers and
 * checks that their subsystem is still running before it uses them, while InputDevices holds the
 * tilt state and the listeners. Sensor and joystick readings meet in Accelerometer, which feeds
 * `m_tilt`; MouseTilt fills a separate value that counts only while `m_tilt` has no readings.
 * Requests from the game wait until FrameEnds, which takes them before it looks at a change of
 * scheme.
 */
#include "platform/input/InputDevices.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/core/DeviceRequests.hpp"
#include "platform/engine/core/Engine.hpp"

namespace rr {
namespace {

constexpr float kAxisTravel = 32767.0f;

// A null name becomes an empty string and does not match. The lambda takes unsigned char because
// std::tolower is undefined for negative values.
bool NamesAnAccelerometer(const char* name) {
    std::string lower = name ? name : "";
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("accelerometer") != std::string::npos;
}

}  // namespace

// --- the SDL handles ------------------------------------------------------------------------------

struct InputDevices::Handles {
    struct OpenPad {
        SDL_JoystickID id;
        SDL_GameController* controller;
    };
    std::vector<OpenPad> pads;
    SDL_Sensor* sensor = nullptr;
    // Set by the first accelerometer sensor update and not cleared again, so from then on the
    // joystick's readings are ignored.
    bool sensorReports = false;
    SDL_Joystick* accelerometer = nullptr;
    SDL_JoystickID accelerometerId = -1;
    std::array<float, 3> accelerometerAxes{};

    Handles() {
        // Sensors are opened only here, so their subsystem must be running before an InputDevices
        // is made. The loop moves on when an open fails and stops at the first accelerometer that
        // opens.
        if (!SDL_WasInit(SDL_INIT_SENSOR)) return;
        for (int i = 0; i < SDL_NumSensors() && !sensor; ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) sensor = SDL_SensorOpen(i);
    }
    ~Handles() {
        // The window may have shut SDL down first; then the handles are gone with it.
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
            for (const OpenPad& pad : pads) SDL_GameControllerClose(pad.controller);
        if (accelerometer && SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_JoystickClose(accelerometer);
        if (sensor && SDL_WasInit(SDL_INIT_SENSOR)) SDL_SensorClose(sensor);
    }
    Handles(const Handles&) = delete;
    Handles& operator=(const Handles&) = delete;

    std::optional<SDL_JoystickID> OpenController(int deviceIndex) {
        if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return std::nullopt;
        SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
        if (!controller) return std::nullopt;
        // A device index is good only for opening; SDL's later events name the pad by its instance
        // id, so that is what is kept and returned.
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
        // Strength is taken as 0..1 over the motor's 16-bit range: 0.5 becomes 32768, and 0.25
        // seconds become 250 ms. Both motors get the same strength.
        const auto motor = static_cast<Uint16>(std::lround(rumble.strength * 65535.0f));
        const auto ms = static_cast<Uint32>(std::lround(rumble.seconds * 1000.0f));
        for (const OpenPad& pad : pads) SDL_GameControllerRumble(pad.controller, motor, motor, ms);
    }
    void CloseController(SDL_JoystickID id) {
        // An id that was never opened is ignored. The entry goes even when SDL is already shut
        // down, since its handle is no longer usable then.
        const auto it = std::find_if(pads.begin(), pads.end(), [&](const OpenPad& p) { return p.id == id; });
        if (it == pads.end()) return;
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_GameControllerClose(it->controller);
        pads.erase(it);
    }

    /// SDL's accelerometer joystick, as phones show it (not a game controller; its name says so).
    void OpenAccelerometerJoystick(int deviceIndex) {
        // The first accelerometer found is kept until it is removed. SDL announces a game
        // controller as a joystick too, and those are left to OpenController.
        if (accelerometer || !SDL_WasInit(SDL_INIT_JOYSTICK) || SDL_IsGameController(deviceIndex) ||
            !NamesAnAccelerometer(SDL_JoystickNameForIndex(deviceIndex)))
            return;
        accelerometer = SDL_JoystickOpen(deviceIndex);
        if (!accelerometer) return;
        // Fewer than three axes cannot give x, y and z. Clearing the pointer lets a later device
        // take the place.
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
        // `e.axis > 2` keeps the index inside the three stored axes.
        if (!accelerometer || e.which != accelerometerId || sensorReports || e.axis > 2) return std::nullopt;
        // The joystick reads in units of gravity with x pointing left.
        const float sign = e.axis == 0 ? -1.0f : 1.0f;
        // A value of 16384 on axis 1 is about half of gravity, 4.90 m/s²; on axis 0 it is -4.90.
        // An event carries one axis, so the other two in the result come from earlier events, or
        // are 0 if they have not moved yet.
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

// --- the devices ----------------------------------------------------------------------------------

InputDevices::InputDevices(Engine& engine, const InputSettings& settings, bool tiltScheme)
    : m_engine(engine),
      m_settings(settings),
      m_tilt(settings),
      m_handles(std::make_unique<Handles>()),
      m_tiltScheme(tiltScheme) {}

// Defined here because unique_ptr needs the complete Handles to delete it, and the header only
// declares that type.
InputDevices::~InputDevices() = default;

std::optional<std::int32_t> InputDevices::OpenController(int deviceIndex) {
    return m_handles->OpenController(deviceIndex);
}

void InputDevices::CloseController(std::int32_t pad) {
    m_handles->CloseController(pad);
}

bool InputDevices::HandleSensorEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_JOYDEVICEADDED:
            // `which` is a device index when a joystick is added but an instance id when one is
            // removed, so the two calls take different kinds of number. Neither brings a reading,
            // hence false.
            m_handles->OpenAccelerometerJoystick(event.jdevice.which);
            return false;
        case SDL_JOYDEVICEREMOVED:
            m_handles->JoystickRemoved(event.jdevice.which);
            return false;
        case SDL_JOYAXISMOTION:
            if (const auto reading = m_handles->JoystickReading(event.jaxis)) {
                Accelerometer((*reading)[0], (*reading)[1], (*reading)[2]);
                return true;
            }
            return false;
        case SDL_SENSORUPDATE:
            if (!Handles::IsAccelerometer(event.sensor.which)) return false;
            m_handles->sensorReports = true;
            Accelerometer(event.sensor.data[0], event.sensor.data[1], event.sensor.data[2]);
            return true;
        default:
            return false;
    }
}

void InputDevices::Accelerometer(float x, float y, float z) {
    // The level counts as taken when this very reading ends the wait, so the state is compared
    // before and after Read. The game and the listener are therefore told once per request, not
    // for each reading.
    const bool taking = m_tilt.TakingPlayerLevel();
    m_tilt.Read(x, y, z);
    if (taking && !m_tilt.TakingPlayerLevel()) {
        DeviceRequests::Of(m_engine).TiltLevelTaken();
        if (m_tiltLevelListener) m_tiltLevelListener(m_tilt.PlayerLevel().value_or(0.0f));
    }
}

bool InputDevices::MouseTilt(Vec2 position, ScreenSize screen, bool tiltScheme) {
    if (!tiltScheme || m_tilt.HasReadings()) return false;
    // Half the width is both the centre and the divisor, so a screen without width is turned away
    // before the division.
    const float half = static_cast<float>(screen.width) * 0.5f;
    if (!(half > 0.0f) || !std::isfinite(position.x)) return false;
    // On a screen 1000 wide with a sensitivity of 1.5, x = 750 gives 0.5 * 1.5 = 0.75; x = 1000
    // gives 1.5, clamped to 1.
    m_mouseTilt = std::clamp((position.x - half) / half * m_settings.tiltSensitivity, -1.0f, 1.0f);
    return true;
}

// With neither a reading nor a mouse position the tilt steers straight ahead.
float InputDevices::TiltSteer() const {
    return m_tilt.HasReadings() ? m_tilt.Steer() : m_mouseTilt.value_or(0.0f);
}

void InputDevices::TakeRequests() {
    DeviceRequests* requests = m_engine.Services().Find<DeviceRequests>();
    if (!requests) return;
    // Only marks the next reading as the level; Accelerometer reports it once that reading
    // arrives.
    if (requests->TakeTiltLevel()) m_tilt.TakeNextAsPlayerLevel();
    const std::optional<Rumble> rumble = requests->TakeRumble();
    // With rumble switched off the request ends here, and the listener does not hear of it either.
    if (!rumble || !m_settings.rumble) return;
    m_handles->RumbleAll(*rumble);
    if (m_rumbleListener) m_rumbleListener(*rumble);
}

void InputDevices::FrameEnds(bool tiltScheme) {
    // Runs before the early return below, so requests are taken in every frame and not just when
    // the scheme changes.
    TakeRequests();
    // Entering the tilt scheme, the way the device is held now is level.
    if (tiltScheme == m_tiltScheme) return;
    m_tiltScheme = tiltScheme;
    m_tilt.Calibrate();
    // Forgets where the mouse was under the old scheme; the mouse's share reads 0 until it moves
    // again in the tilt scheme.
    m_mouseTilt.reset();
}

}  // namespace rr
