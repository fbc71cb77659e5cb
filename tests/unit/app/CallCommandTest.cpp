// The `call` command on a small scene: the ways it names what it calls (a type, an object's
// component, any path to a component, an object's SetActive) and its messages for a bad call.

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/play/PlayCommands.hpp"
#include "app/play/ScriptLine.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/Probe.hpp"
#include "platform/engine/core/SceneLoader.hpp"

namespace rr::play {
namespace {

using Entries = std::vector<std::string>;

// Probe A (active) points at B and the hidden C; B has a text.
constexpr const char* kScene = R"({"objects": [
  {"id": "a", "name": "A", "components": [{"type": "Probe", "targets": ["b", "c"]}]},
  {"id": "b", "name": "B", "components": [{"type": "Text"}]},
  {"id": "c", "name": "C", "active": false, "components": [{"type": "Probe"}]}
]})";

// Each test gets a fresh engine with kScene active. It sends text through Call and checks two
// things: the message that comes back and what the probes wrote to the journal. The journal and
// the Probe state live outside the fixture, so they are reset both before and after a test.
class CallCommandTest : public ::testing::Test {
protected:
    CallCommandTest() {
        // The scene has components of type "Probe", so the type is registered before the loader
        // reads it.
        test::Probe::Register();
        test::Probe::Reset();
        SceneLoadResult loaded = SceneLoader(".").LoadText(kScene, "call.json", "Call", -1);
        if (!loaded) throw std::runtime_error(loaded.Error());
        m_engine.SetActiveScene(loaded.Take());
        // Entries written up to this point are dropped, because the tests compare the whole
        // journal with just their own calls.
        test::Journal().clear();
    }
    ~CallCommandTest() override { test::Probe::Reset(); }

    /// Runs `call ARGS`: "" when it ran, else the script error's message.
    std::string Call(const std::string& args) {
        // The word "call" comes first even when args is empty, so there is always one word to skip
        // when the arguments are taken from begin() + 1.
        const auto words = SplitWords("call " + args);
        if (!words) throw std::runtime_error(words.Error());
        try {
            (*PlayCommands::Instance().Find("call"))(m_ctx, Args(words->begin() + 1, words->end()));
        } catch (const ScriptError& e) {
            // Only a ScriptError becomes a result. Any other exception leaves Call and fails the
            // test.
            return e.what();
        }
        return "";
    }
    // The result is dereferenced unchecked, so the id must be one of those in kScene.
    GameObject& Object(std::string_view id) { return *m_engine.ActiveScene()->FindById(id); }

    // Must stay above m_ctx, which is built from it: members are initialised in the order they are
    // declared.
    Engine m_engine;
    PlayContext m_ctx{m_engine};
};

TEST_F(CallCommandTest, CallsTheComponentThePathNames) {
    // Both A and the hidden C have a Probe; the bare type name reaches the active one, hence
    // "A.Fire".
    EXPECT_EQ(Call("Probe.Fire"), "");
    EXPECT_EQ(Call("#c/Probe.Bump 2"), "");
    // targets is ["b", "c"], so index 1 is C, which is called although it is inactive.
    EXPECT_EQ(Call("Probe.targets[1].Probe.Bump 3"), "");
    EXPECT_EQ(test::Journal(), (Entries{"A.Fire", "C.Bump2", "C.Bump3"}));
}

TEST_F(CallCommandTest, GameObjectSetActiveShowsAndHidesTheObject) {
    // B starts active and C inactive, so each call has to flip the flag; one that did nothing
    // would fail here.
    EXPECT_EQ(Call("#b/GameObject.SetActive false"), "");
    EXPECT_FALSE(Object("b").ActiveSelf());
    EXPECT_EQ(Call("Probe.targets[1]/GameObject.SetActive true"), "");
    EXPECT_TRUE(Object("c").ActiveSelf());
}

struct BadCall {
    const char* name;
    const char* args;
    const char* message;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in BadCall's namespace.
// Failures then print the case name, not raw bytes.
void PrintTo(const BadCall& c, std::ostream* out) {
    *out << c.name;
}

class BadCallTest : public CallCommandTest, public ::testing::WithParamInterface<BadCall> {};

TEST_P(BadCallTest, NamesWhatIsWrongAndCallsNothing) {
    EXPECT_EQ(Call(GetParam().args), GetParam().message);
    EXPECT_EQ(test::Journal(), Entries{});
    // Two of the cases aim at B itself (GameObject.Hide and SetActive 1); a refused call must
    // leave it shown.
    EXPECT_TRUE(Object("b").ActiveSelf());
}

// The usage text follows the form that was tried: both forms for no arguments, the type form for
// "Probe", the #id form for "#a.Fire". The names become part of the test names, so they must be
// unique and use only characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(
    Messages, BadCallTest,
    ::testing::Values(
        BadCall{"NoArguments", "", "usage: call Type.Operation [ARG] | call #id/Type.Operation [ARG]"},
        BadCall{"NoOperation", "Probe", "usage: call Type.Operation [ARG]"},
        BadCall{"AnObjectWithoutAType", "#a.Fire", "usage: call #id/Type.Operation [ARG]"},
        BadCall{"UnknownType", "Nope.Fire", "unknown component type \"Nope\""},
        BadCall{"NoSuchObject", "#zz/Probe.Fire", "#zz/Probe: no object with id \"zz\""},
        BadCall{"NoSuchComponent", "#b/Probe.Fire", "#b/Probe: #b has no Probe component"},
        BadCall{"NotAComponent", "Probe.targets.Fire",
                "Probe.targets names no component (it reads as [\"#b\",\"#c\"])"},
        BadCall{"UnknownOperation", "Probe.Explode", "Probe has no operation \"Explode\""},
        BadCall{"AnArgumentTooMany", "Probe.Fire 1", "Fire takes no argument"},
        BadCall{"AMissingArgument", "Probe.Bump", "Bump needs an integer"},
        BadCall{"AWrongArgument", "Probe.Bump x", "Bump takes an integer, got x"},
        BadCall{"AnObjectOnlySetsActive", "#b/GameObject.Hide", "GameObject has only SetActive BOOL"},
        BadCall{"SetActiveTakesABool", "#b/GameObject.SetActive 1", "SetActive takes true or false"}),
    [](const ::testing::TestParamInfo<BadCall>& run) { return std::string(run.param.name); });

}  // namespace
}  // namespace rr::play
