#include "app/play/LevelCommands.hpp"

#include <cmath>
#include <string>

#include "level/GamePlayScript.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/VehicleInput.hpp"
#include "state/Selection.hpp"

namespace rr::play {
namespace {

/// The selected player vehicle, which must be active to meet anything.
GameObject& SelectedVehicle(PlayContext& ctx) {
    GameObject* vehicle = nullptr;
    // The lookup also fails when several GamePlayScript components compete, and the active player
    // vehicle is then used instead. Its error text is kept for the case where that fallback is
    // missing too.
    const Result<Component*> found = ctx.Resolver().FindComponentOfType("GamePlayScript");
    if (auto* game = found ? dynamic_cast<GamePlayScript*>(*found) : nullptr) {
        const int index = Selection::Current()._index;
        // With two entries in Player, indexes 0 and 1 pass, while -1 and 2 throw.
        if (index < 0 || static_cast<std::size_t>(index) >= game->Player.size())
            throw ScriptError("GamePlayScript.Player has no element " + std::to_string(index) +
                              " (MainScript._index)");
        vehicle = game->Player[static_cast<std::size_t>(index)].Get();
        // An index within range may still lead to an empty reference, so the slot is checked
        // separately from the range.
        if (!vehicle) throw ScriptError("GamePlayScript.Player[" + std::to_string(index) + "] is not set");
    } else if (CarController* car = VehicleInput::ActivePlayer()) {
        vehicle = &car->GetGameObject();
    } else {
        throw ScriptError("no selected vehicle: " + found.Error() + ", and no active player vehicle");
    }
    if (!vehicle->ActiveInHierarchy())
        throw ScriptError("the selected vehicle " + ctx.Resolver().IdOrName(*vehicle) +
                          " is not active (the level shows it in its first frame)");
    return *vehicle;
}

CarController& SelectedCar(PlayContext& ctx) {
    GameObject& vehicle = SelectedVehicle(ctx);
    CarController* car = vehicle.GetComponent<CarController>();
    if (!car)
        throw ScriptError("the selected vehicle " + ctx.Resolver().IdOrName(vehicle) +
                          " has no CarController");
    return *car;
}

/// A new object with `tag` beside the vehicle, gone at the end of the next frame.
GameObject& FreshObject(PlayContext& ctx, GameObject& vehicle, const std::string& tag) {
    Scene* scene = vehicle.GetScene();
    if (!scene) throw ScriptError("the selected vehicle is in no scene");
    GameObject& object = scene->CreateObject(tag);
    object.SetTag(tag);
    object.SetPosition(vehicle.Position());
    // Removal is requested before the object has been used. Callers still send messages through
    // the returned reference, so this depends on Destroy being deferred.
    ctx.GetEngine().Destroy(object);
    return object;
}

void Trigger(PlayContext& ctx, const Args& a) {
    RequireArgs(a, 1, 1, "trigger TAG | trigger #id");
    const std::string which = Unquote(a[0]);
    if (which.empty()) throw ScriptError("usage: trigger TAG | trigger #id");
    GameObject& vehicle = SelectedVehicle(ctx);
    GameObject* volume = nullptr;
    // Indexing is valid because an empty word was rejected above. `#gate` looks up the id `gate`,
    // while `gate` creates a new object with that tag.
    if (which[0] == '#') {
        volume = ctx.Resolver().FindObjectById(which.substr(1));
        if (!volume) throw ScriptError("no object with id \"" + which.substr(1) + "\"");
        if (!volume->ActiveInHierarchy())
            throw ScriptError(which + " is not active; an inactive volume is not met");
    } else {
        volume = &FreshObject(ctx, vehicle, which);
    }
    // As the physics world delivers a trigger enter: the moving object first, then the volume.
    const Ref<GameObject> volumeRef(volume);
    vehicle.SendTriggerEnter(*volume);
    // The vehicle's handlers have just run and may have destroyed or deactivated either side. The
    // volume is therefore fetched again through its Ref and gets its own call only if both are
    // still active.
    if (GameObject* v = volumeRef.Get(); v && v->ActiveInHierarchy() && vehicle.ActiveInHierarchy())
        v->SendTriggerEnter(vehicle);
}

void Collide(PlayContext& ctx, const Args& a) {
    RequireArgs(a, 1, 1, "collide TAG");
    const std::string tag = Unquote(a[0]);
    if (tag.empty()) throw ScriptError("usage: collide TAG");
    GameObject& vehicle = SelectedVehicle(ctx);
    GameObject& obstacle = FreshObject(ctx, vehicle, tag);
    vehicle.SendCollisionEnter(obstacle);
    // The obstacle hears of the hit only if the vehicle is still active after its own handlers
    // ran.
    if (vehicle.ActiveInHierarchy()) obstacle.SendCollisionEnter(vehicle);
}

void Speed(PlayContext& ctx, const Args& a) {
    RequireArgs(a, 1, 1, "speed KMH | speed free");
    CarController& car = SelectedCar(ctx);
    // The word is tested before number parsing, which would reject `free` as not decimal.
    if (Unquote(a[0]) == "free") {
        car.FreeSpeed();
        return;
    }
    const double kmh = NumberArg(a[0], "KMH");
    if (!std::isfinite(kmh)) throw ScriptError("KMH must be finite");
    car.PinSpeed(static_cast<float>(kmh));
}

void Input(PlayContext& ctx, const Args& a) {
    RequireArgs(a, 2, 2, "input throttle|brake|steer V");
    const std::string what = Unquote(a[0]);
    // The number is parsed before the vehicle is looked up, so a malformed value is reported
    // first. No pedal or steering range is applied here: `input throttle 2` hands 2 to
    // SetThrottle.
    const auto value = static_cast<float>(NumberArg(a[1], "V"));
    CarController& car = SelectedCar(ctx);
    if (what == "throttle")
        car.SetThrottle(value);
    else if (what == "brake")
        car.SetBrake(value);
    else if (what == "steer")
        car.SetSteer(value);
    else
        throw ScriptError("usage: input throttle|brake|steer V");
}

// The context is unused because the state goes to the active player vehicle, not to the one chosen
// by `_index`.
void Indicator(PlayContext&, const Args& a) {
    RequireArgs(a, 1, 1, "indicator off|left|right|all");
    const std::string which = Unquote(a[0]);
    IndicatorState state{};
    if (which == "off")
        state = IndicatorState::Off;
    else if (which == "left")
        state = IndicatorState::Left;
    else if (which == "right")
        state = IndicatorState::Right;
    else if (which == "all")
        state = IndicatorState::All;
    else
        throw ScriptError("usage: indicator off|left|right|all");
    if (!VehicleInput::SetIndicator(state))
        throw ScriptError(
            "indicator: no active player vehicle (its car controller is enabled by the engine start)");
}

}  // namespace

void AddLevelCommands(PlayCommands& commands) {
    commands.Add("trigger", Trigger);
    commands.Add("collide", Collide);
    commands.Add("speed", Speed);
    commands.Add("input", Input);
    commands.Add("indicator", Indicator);
}

}  // namespace rr::play
