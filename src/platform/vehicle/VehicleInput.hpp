#pragma once
// What the vehicle package knows about the player beyond the pedals: the mobile control type (how steering is read on a phone) and the active player vehicle, whose indicator
// state the game checks at junctions.
//
// Play scripts and scenes reach these as statics of "VehicleInput": `controlType` (0, 1 or 2),
// `indicator` ("off", "left", "right", "all") and `activePlayer` (read only).

#include <string_view>

#include "platform/engine/base/NameTable.hpp"
#include "platform/engine/core/FieldCodec.hpp"

namespace rr {

class CarController;

/// How a phone build reads steering. One per run of the app (the running engine keeps it); the menu picks it, the level's controls read it.
enum class MobileControlType { TouchScreen = 0, Gyro = 1, SteeringWheel = 2 };

/// The control types by number, with their names in messages.
inline constexpr auto kMobileControlTypeNames = MakeNameTable<MobileControlType>({
    {MobileControlType::TouchScreen, "touch screen"},
    {MobileControlType::Gyro, "gyro"},
    {MobileControlType::SteeringWheel, "steering wheel"},
});

/// The indicator lights of a vehicle: one side blinking, both (hazard lights) or none.
enum class IndicatorState { Off, Left, Right, All };

class VehicleInput {
public:
    static MobileControlType ControlType();
    static void SetControlType(MobileControlType type);
    /// 0 touch screen, 1 gyro, 2 steering wheel. Any other value writes an error line and keeps
    /// the current type; returns whether it was taken.
    static bool SetControlType(int type);

    /// The vehicle the player drives now, or nullptr (none yet, or it has been destroyed). A car
    /// controller with `isPlayer` set claims this when it is enabled.
    static CarController* ActivePlayer();
    static void SetActivePlayer(CarController* vehicle);

    /// The active player vehicle's indicators; Off when there is no active player vehicle.
    static IndicatorState Indicator();
    /// Sets the active player vehicle's indicators. Without one, writes an error line and returns false.
    static bool SetIndicator(IndicatorState state);

    /// "off", "left", "right", "all".
    static std::string_view IndicatorName(IndicatorState state);

    /// Publishes the statics above under the type name "VehicleInput".
    static void RegisterStatics();
};

/// Indicator states in scene files and play scripts: "off", "left", "right", "all", or 0 to 3.
template <>
struct FieldCodec<IndicatorState> {
    static ReadResult Read(const Json& j, IndicatorState& out, const ReadContext&);
    static FieldValue ToValue(IndicatorState v) { return {std::string(VehicleInput::IndicatorName(v))}; }
};

}  // namespace rr
