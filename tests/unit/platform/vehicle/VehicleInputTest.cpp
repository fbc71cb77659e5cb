/*
 * Checks the driving input shared by the whole process: the chosen control scheme, which car is
 * the active player, and that car's indicator lights. The tests reach it by direct VehicleInput
 * calls, by operations looked up by name on an IndicatorControls component, and by statics set
 * through the ComponentRegistry, then read the outcome back from VehicleInput or from the car.
 * Refusals show up in the captured error log or in the returned ReadResult. Cars and dashboards
 * live in the fixture's scene, while the control type outlives it and has to be put back after
 * each test.
 */
#include "platform/vehicle/VehicleInput.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VehicleFixture.hpp"
#include "platform/engine/core/ComponentRegistry.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/IndicatorControls.hpp"

namespace rr::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class VehicleInputTest : public VehicleFixture {
protected:
    // The control type is static and survives the engine, so a test that ends on the gyro or the
    // wheel would otherwise change where the next one starts.
    ~VehicleInputTest() override { VehicleInput::SetControlType(MobileControlType::TouchScreen); }

    /// A car whose controller is marked as the player's before it is first enabled; with the
    /// engine off its controller stays disabled, as a level's car waits for its engine button.
    CarController& MakePlayer(const std::string& name, float x, bool engineOn = true) {
        GameObject& object = Level().CreateObject(name);
        // Held inactive while it is built, so the controller is not enabled before isPlayer and
        // its own enabled flag are set; SetActive(true) at the end lets it start with both in
        // place.
        object.SetActive(false);
        object.SetPosition({x, 0.0f});
        object.AddComponent<Rigidbody>();
        auto& controller = object.AddComponent<CarController>();
        controller.isPlayer = true;
        controller.SetEnabled(engineOn);
        object.SetActive(true);
        return controller;
    }

    IndicatorControls& MakeDashboard() {
        return Level().CreateObject("Dashboard").AddComponent<IndicatorControls>();
    }

    /// Presses a button: calls the registered operation as an event list would.
    static void Press(IndicatorControls& controls, const std::string& operation) {
        const OperationInfo* op = controls.Type()->FindOperation(operation);
        // ASSERT_NE returns from Press only: an unknown operation name fails the test, but the
        // calling test runs on.
        ASSERT_NE(op, nullptr) << operation;
        op->call(controls, {});
    }

    // A ReadResult that converts to true holds an error, so callers expect false when the value
    // was taken. An unknown field also comes back as an error, which keeps the null info from
    // being used.
    static ReadResult SetStatic(const std::string& field, const Json& value) {
        const StaticFieldInfo* info = ComponentRegistry::Instance().FindStatic("VehicleInput", field);
        EXPECT_NE(info, nullptr) << field;
        if (!info) return JsonError{"", "missing"};
        return info->set(value, {[](std::string_view) -> GameObject* { return nullptr; }});
    }
};

TEST_F(VehicleInputTest, ControlTypeTakesOnlyTheThreeSchemes) {
    // The order matters: the loop ends on 2, and the refusals below expect the steering wheel to
    // be still chosen and "kept 2" in the error line.
    for (int type : {0, 1, 2}) {
        EXPECT_TRUE(VehicleInput::SetControlType(type));
        EXPECT_EQ(static_cast<int>(VehicleInput::ControlType()), type);
    }
    for (int type : {-1, 3}) {
        Log::ClearCapture();
        EXPECT_FALSE(VehicleInput::SetControlType(type));
        EXPECT_EQ(VehicleInput::ControlType(), MobileControlType::SteeringWheel);
        EXPECT_THAT(ErrorLines(),
                    ElementsAre("VehicleInput: control type " + std::to_string(type) +
                                " is not 0 (touch screen), 1 (gyro) or 2 (steering wheel); kept 2"));
    }
    // The registry path hands its refusal back in the result. Here 1 is taken, then 7 is refused
    // and the gyro stays.
    EXPECT_FALSE(SetStatic("controlType", 1));
    EXPECT_EQ(VehicleInput::ControlType(), MobileControlType::Gyro);
    const ReadResult bad = SetStatic("controlType", 7);
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->message, "control type 7 is not 0 (touch screen), 1 (gyro) or 2 (steering wheel)");
    EXPECT_EQ(VehicleInput::ControlType(), MobileControlType::Gyro);
}

TEST_F(VehicleInputTest, IndicatorButtonsSetThePlayersLights) {
    struct Case {
        std::vector<std::string> presses;
        IndicatorState expected;
    };
    // A toggle switches its own state off when it is already on and otherwise replaces what is
    // lit: left then right gives Right, not All. Hazard lights do not count as left being on, so
    // ToggleLeft after Hazard gives Left rather than Off.
    const Case cases[] = {
        {{"Left"}, IndicatorState::Left},
        {{"Right"}, IndicatorState::Right},
        {{"Hazard"}, IndicatorState::All},
        {{"Right", "Off"}, IndicatorState::Off},
        {{"ToggleLeft"}, IndicatorState::Left},
        {{"ToggleLeft", "ToggleLeft"}, IndicatorState::Off},
        {{"ToggleLeft", "ToggleRight"}, IndicatorState::Right},
        {{"Hazard", "ToggleLeft"}, IndicatorState::Left},
        {{"ToggleHazard", "ToggleHazard"}, IndicatorState::Off},
    };
    CarController& player = MakePlayer("Player", 0.0f);
    IndicatorControls& dashboard = MakeDashboard();
    for (const Case& c : cases) {
        std::string name;
        for (const std::string& press : c.presses) name += press + " ";
        SCOPED_TRACE(name);
        // The cases share one car and a toggle depends on the state before it, so each case has to
        // start from Off.
        player.indicator = IndicatorState::Off;
        for (const std::string& press : c.presses) Press(dashboard, press);
        EXPECT_EQ(VehicleInput::Indicator(), c.expected);
        EXPECT_EQ(player.indicator, c.expected);
    }
    EXPECT_THAT(ErrorLines(), IsEmpty());
}

TEST_F(VehicleInputTest, TheLastPlayerCarEnabledIsTheActiveOneAndKeepsItsOwnLights) {
    CarController& blue = MakePlayer("Blue", 0.0f);
    EXPECT_EQ(VehicleInput::ActivePlayer(), &blue);
    EXPECT_TRUE(VehicleInput::SetIndicator(IndicatorState::Left));

    CarController& red = MakePlayer("Red", 10.0f);
    EXPECT_EQ(VehicleInput::ActivePlayer(), &red);
    // The state is kept per car: blue was set to Left above, yet the input now reads red's Off.
    EXPECT_EQ(VehicleInput::Indicator(), IndicatorState::Off) << "the red car's own lights";
    EXPECT_EQ(blue.indicator, IndicatorState::Left);

    // Controls bound to one car work it whoever the player is.
    IndicatorControls& blueDash = MakeDashboard();
    blueDash.vehicle = &blue;
    Press(blueDash, "Right");
    EXPECT_EQ(blue.indicator, IndicatorState::Right);
    EXPECT_EQ(red.indicator, IndicatorState::Off);

    engine.Destroy(red.GetGameObject());
    engine.Destroy(blue.GetGameObject());
    // The destroyed cars are gone once this frame has run, and with neither left there is no
    // player to fall back on.
    engine.RunFrame();
    EXPECT_EQ(VehicleInput::ActivePlayer(), nullptr);
    EXPECT_EQ(VehicleInput::Indicator(), IndicatorState::Off);
    Log::ClearCapture();
    EXPECT_FALSE(VehicleInput::SetIndicator(IndicatorState::Right));
    // This dashboard is bound to no car and finds no active player, while blueDash has lost the
    // car it was bound to. Both objects carry the same name, hence the two equal lines after the
    // one from SetIndicator.
    Press(MakeDashboard(), "Left");
    Press(blueDash, "Left");  // its car is gone: it does not fall back to anyone else
    EXPECT_THAT(ErrorLines(), ElementsAre("VehicleInput: no active player vehicle to set the indicators of",
                                          "IndicatorControls on Dashboard: no vehicle to signal with",
                                          "IndicatorControls on Dashboard: no vehicle to signal with"));
}

// The driving screen shows the indicator buttons with the engine button: a player may signal
// before starting the engine, and the lights of the car waiting at the start answer.
TEST_F(VehicleInputTest, IndicatorsWorkBeforeTheEngineStarts) {
    CarController& player = MakePlayer("Player", 0.0f, /*engineOn=*/false);
    IndicatorControls& dashboard = MakeDashboard();
    Log::ClearCapture();
    // A disabled controller still counts as the active player, so the press below has a car to
    // signal with.
    EXPECT_EQ(VehicleInput::ActivePlayer(), &player);
    Press(dashboard, "ToggleLeft");
    EXPECT_EQ(player.indicator, IndicatorState::Left);
    EXPECT_THAT(ErrorLines(), IsEmpty());
}

TEST_F(VehicleInputTest, TheIndicatorStaticTakesNamesAndNumbers) {
    struct Case {
        Json value;
        const char* error;  // nullptr: taken
        IndicatorState expected;
    };
    // The refused values expect Off only because "off" is the last value taken before them; moving
    // a row changes what the later ones should see. The boolean must be refused, not read as the
    // number 1.
    const Case cases[] = {
        {"left", nullptr, IndicatorState::Left},
        {"all", nullptr, IndicatorState::All},
        {2, nullptr, IndicatorState::Right},
        {"off", nullptr, IndicatorState::Off},
        {"blinking", "unknown indicator state \"blinking\" (off, left, right or all)", IndicatorState::Off},
        {7, "indicator state 7 is outside 0 to 3", IndicatorState::Off},
        {true, "expected off, left, right, all or 0 to 3, got a boolean", IndicatorState::Off},
    };
    // The indicator belongs to a car, so even a valid name is refused until a player exists.
    const ReadResult none = SetStatic("indicator", "left");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->message, "there is no active player vehicle");

    MakePlayer("Player", 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.dump());
        const ReadResult result = SetStatic("indicator", c.value);
        if (c.error) {
            ASSERT_TRUE(result);
            EXPECT_EQ(result->message, c.error);
        } else {
            EXPECT_FALSE(result);
        }
        EXPECT_EQ(VehicleInput::Indicator(), c.expected);
        // The static reads back as a name whichever form was written: after setting 2 it gives the
        // name of Right.
        const FieldValue read = ComponentRegistry::Instance().FindStatic("VehicleInput", "indicator")->get();
        EXPECT_EQ(*read.As<std::string>(), VehicleInput::IndicatorName(c.expected));
    }
}

}  // namespace
}  // namespace rr::test
