/*
 * Keeps the control type and the active player in a service of the running engine and offers them
 * both to C++ callers and, by name, to scenes and scripts. Each access goes through State(), so
 * with no engine reads give defaults and writes are dropped. The indicator is not stored here: it
 * is read from and written to the active player's CarController. The JSON readers check a value
 * first and hand errors back to their caller, where the C++ setters log them.
 */
#include "platform/vehicle/VehicleInput.hpp"

#include <string>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/ComponentRegistry.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/vehicle/CarController.hpp"

namespace rr {
namespace {

// Belongs to the running engine, so every run of the app starts with touch controls and no player.
struct VehicleInputState final : EngineService {
    MobileControlType controlType = MobileControlType::TouchScreen;
    Ref<CarController> activePlayer;
};

/// The running engine's state; nullptr when no engine runs.
VehicleInputState* State() {
    Engine* engine = Engine::TryCurrent();
    return engine ? &engine->Services().Get<VehicleInputState>() : nullptr;
}

// --- the statics, as play scripts and scenes read and write them ----------------------------

FieldValue ControlTypeValue() {
    return {static_cast<int>(VehicleInput::ControlType())};
}

// The number is checked here so that a bad one is returned as a read error; the setter's own check
// would only log it and keep the old type.
ReadResult ReadControlType(const Json& j, const ReadContext& ctx) {
    int type = 0;
    if (auto err = FieldCodec<int>::Read(j, type, ctx)) return err;
    if (!kMobileControlTypeNames.ValueNumbered(type))
        return JsonError{"", "control type " + std::to_string(type) + " is not " +
                                 kMobileControlTypeNames.NumberedNames(", ", " or ")};
    VehicleInput::SetControlType(type);
    return {};
}

FieldValue IndicatorValue() {
    return FieldCodec<IndicatorState>::ToValue(VehicleInput::Indicator());
}

ReadResult ReadIndicator(const Json& j, const ReadContext& ctx) {
    IndicatorState state{};
    if (auto err = FieldCodec<IndicatorState>::Read(j, state, ctx)) return err;
    // Checked after parsing, so a malformed value is reported as such even when there is no
    // player, and before SetIndicator, which would log the failure.
    if (!VehicleInput::ActivePlayer()) return JsonError{"", "there is no active player vehicle"};
    VehicleInput::SetIndicator(state);
    return {};
}

FieldValue ActivePlayerValue() {
    return {Ref<Component>(VehicleInput::ActivePlayer())};
}

// Refuses whatever it is given, so the static can be read by name but not assigned.
ReadResult RefuseActivePlayer(const Json&, const ReadContext&) {
    return JsonError{"",
                     "activePlayer is read only: a CarController with isPlayer claims it when it is enabled"};
}

}  // namespace

MobileControlType VehicleInput::ControlType() {
    const VehicleInputState* state = State();
    return state ? state->controlType : MobileControlType::TouchScreen;
}

void VehicleInput::SetControlType(MobileControlType type) {
    if (VehicleInputState* state = State()) state->controlType = type;
}

bool VehicleInput::SetControlType(int type) {
    if (!kMobileControlTypeNames.ValueNumbered(type)) {
        Log::Error("VehicleInput: control type " + std::to_string(type) + " is not " +
                   kMobileControlTypeNames.NumberedNames(", ", " or ") + "; kept " +
                   std::to_string(static_cast<int>(ControlType())));
        return false;
    }
    // The cast selects the enum overload; passing the int would make this function call itself
    // without end.
    SetControlType(static_cast<MobileControlType>(type));
    return true;
}

CarController* VehicleInput::ActivePlayer() {
    const VehicleInputState* state = State();
    // The Ref yields nullptr once the vehicle has been destroyed, so callers must test the result
    // each time.
    return state ? state->activePlayer.Get() : nullptr;
}

void VehicleInput::SetActivePlayer(CarController* vehicle) {
    if (VehicleInputState* state = State()) state->activePlayer = vehicle;
}

IndicatorState VehicleInput::Indicator() {
    const CarController* player = ActivePlayer();
    return player ? player->indicator : IndicatorState::Off;
}

bool VehicleInput::SetIndicator(IndicatorState state) {
    CarController* player = ActivePlayer();
    if (!player) {
        Log::Error("VehicleInput: no active player vehicle to set the indicators of");
        return false;
    }
    // The state lives on the vehicle, so after a change of active player Indicator() reports the
    // new vehicle's own lights.
    player->indicator = state;
    return true;
}

std::string_view VehicleInput::IndicatorName(IndicatorState state) {
    switch (state) {
        case IndicatorState::Off:
            return "off";
        case IndicatorState::Left:
            return "left";
        case IndicatorState::Right:
            return "right";
        case IndicatorState::All:
            return "all";
    }
    // Reached only by a value outside the enumerators, such as one cast from a number.
    return "off";
}

void VehicleInput::RegisterStatics() {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    registry.AddStatic("VehicleInput", {"controlType", ControlTypeValue, ReadControlType});
    registry.AddStatic("VehicleInput", {"indicator", IndicatorValue, ReadIndicator});
    registry.AddStatic("VehicleInput", {"activePlayer", ActivePlayerValue, RefuseActivePlayer});
}

ReadResult FieldCodec<IndicatorState>::Read(const Json& j, IndicatorState& out, const ReadContext&) {
    // The order is the numeric form of the states, since numbers index this array: 2 gives Right.
    constexpr IndicatorState kStates[] = {IndicatorState::Off, IndicatorState::Left, IndicatorState::Right,
                                          IndicatorState::All};
    if (j.is_string()) {
        for (IndicatorState s : kStates) {
            // Comparing with IndicatorName keeps reading in step with ToValue. The match is exact,
            // so "Left" is refused.
            if (j.get<std::string>() == VehicleInput::IndicatorName(s)) {
                out = s;
                return {};
            }
        }
        return JsonError{"", "unknown indicator state " + j.dump() + " (off, left, right or all)"};
    }
    if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        // The range is tested on 64 bits before indexing; cut to 32 bits first, 4294967297 would
        // pass as 1. A number written as 2.0 is not an integer to the JSON library and ends in the
        // last error.
        if (v >= 0 && v <= 3) {
            out = kStates[v];
            return {};
        }
        return JsonError{"", "indicator state " + j.dump() + " is outside 0 to 3"};
    }
    return Expected("off, left, right, all or 0 to 3", j);
}

}  // namespace rr
