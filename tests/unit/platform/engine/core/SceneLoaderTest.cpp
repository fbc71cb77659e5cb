// The scene loader: a good file gives a scene with every reference resolved; a bad one gives one
// error naming the file, the JSON path and the problem, no scene, and runs nothing.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

#include "EngineFixture.hpp"
#include "platform/engine/store/JsonFile.hpp"
#include "platform/engine/core/SceneLoader.hpp"

namespace rr::test {
namespace {

using Entries = std::vector<std::string>;

class SceneLoaderTest : public EngineFixture {
protected:
    // The tests call this loader directly to examine its result; a scene loaded through it is not
    // active until a test hands it to the engine.
    SceneLoader loader{FixtureContent()};
};

// --- bad files ------------------------------------------------------------------------------

struct BadScene {
    // Also becomes the test's name in the suite, so it must be unique and made of letters and
    // digits.
    const char* name;
    const char* json;     ///< the scene text, or nullptr when `file` names a fixture file
    const char* file;     ///< relative to the fixture content
    const char* where;    ///< the start of the message: "file: path:"
    const char* problem;  ///< part of the message after it
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadScene. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const BadScene& c, std::ostream* out) {
    *out << c.name;
}

// Joins the engine fixture, with its loader and journal, to GoogleTest's parameter interface, so
// one test body runs once for each entry of the table.
class BadSceneTest : public SceneLoaderTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(BadSceneTest, GivesOneErrorNamingFilePathAndProblemAndNoScene) {
    const BadScene& c = GetParam();
    // An inline text is reported under the made-up name "bad.json". A fixture file is reported
    // under its path relative to the content directory, which is what the expected prefixes of
    // those cases start with.
    const SceneLoadResult result =
        c.json ? loader.LoadText(c.json, "bad.json", "Bad", -1) : loader.Load(c.file, "Bad", -1);

    EXPECT_FALSE(result);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The file named is the one that holds the faulty line, which need not be the one loaded:
    // IncludeLoop loads loop_a.json, but the include that closes the loop stands in loop_b.json.
    EXPECT_EQ(result.Error().rfind(c.where, 0), 0u) << result.Error();
    // The search begins behind the prefix, so the problem has to be stated after the place. For
    // IncludedFileBroken the place is the include line of the outer file, and the part after it
    // names levels/broken.json and its line.
    EXPECT_NE(result.Error().find(c.problem, std::string_view(c.where).size()), std::string::npos)
        << result.Error();
    // Some cases put \n inside a JSON key. The parser turns that into a real line break, so the
    // message has to escape it again to stay on one line.
    EXPECT_EQ(result.Error().find('\n'), std::string::npos) << "one line: " << result.Error();
    // Components may already have been created when the error is found, so this checks that none
    // of them got as far as Awake.
    EXPECT_TRUE(Journal().empty()) << "a scene that failed to load runs no hook";
}

// Inline scenes have objects "a" (a probe) and "b" (no components) where a case needs targets.
constexpr BadScene kBadScenes[] = {
    {"BrokenJson", "{\"objects\": [\n  {\"name\": \"A\",\n   \"tag\": ,\n", nullptr,
     "bad.json: broken JSON at line 3, column 11:", "unexpected ','"},
    {"TruncatedJson", R"({"objects": [)", nullptr, "bad.json: broken JSON at line 1",
     "unexpected end of input"},
    {"NumberTooLargeForADouble", "{\"objects\": [\n  {\"position\": [1e99999, 0]}]}", nullptr,
     "bad.json: broken JSON at line 2, column 17:", "number overflow parsing '1e99999'"},
    {"NotAnObject", "[]", nullptr, "bad.json:", "a scene file is an object with \"objects\""},
    {"UnknownTopKey", R"({"objects": [], "lights": 1})", nullptr, "bad.json: lights:", "unknown key"},
    {"TopKeyWithALineBreak", R"({"objects": [], "lig\nhts": 1})", nullptr,
     "bad.json: lig\\nhts:", "unknown key"},
    {"ObjectsNotAnArray", R"({"objects": 5})", nullptr, "bad.json: objects:", "expected an array of objects"},
    {"ObjectNotAnObject", R"({"objects": [1]})", nullptr,
     "bad.json: objects[0]:", "expected an object, got an integer"},
    {"UnknownObjectKey", R"({"objects": [{"name": "A", "colour": "red"}]})", nullptr,
     "bad.json: objects[0].colour:", "unknown key \"colour\""},
    {"KeyWithALineBreak", R"({"objects": [{"name": "A", "col\nour": "red"}]})", nullptr,
     "bad.json: objects[0].col\\nour:", "unknown key \"col\\nour\""},
    {"EmptyId", R"({"objects": [{"id": ""}]})", nullptr, "bad.json: objects[0].id:", "non-empty string"},
    {"ActiveNotABoolean", R"({"objects": [{"active": "yes"}]})", nullptr,
     "bad.json: objects[0].active:", "expected a boolean"},
    {"PositionNotAPair", R"({"objects": [{"position": [1]}]})", nullptr,
     "bad.json: objects[0].position:", "expected an [x, y] pair"},
    // Numbers that would be infinite as floats, or absurd for a city, never reach the physics engine.
    {"PositionTooLarge", R"({"objects": [{"position": [0, 1e308]}]})", nullptr,
     "bad.json: objects[0].position:", "1e+308 is outside the range of scene numbers, -1000000 to 1000000"},
    {"RotationTooLarge", R"({"objects": [{"rotation": -1e12}]})", nullptr,
     "bad.json: objects[0].rotation:", "is outside the range of scene numbers"},
    {"UnknownComponentType", R"({"objects": [{"components": [{"type": "Nope"}]}]})", nullptr,
     "bad.json: objects[0].components[0].type:", "unknown component type \"Nope\""},
    {"ComponentWithoutType", R"({"objects": [{"components": [{"value": 1}]}]})", nullptr,
     "bad.json: objects[0].components[0].type:", "needs a \"type\""},
    {"UnknownField", R"({"objects": [{"components": [{"type": "Probe", "colour": "red"}]}]})", nullptr,
     "bad.json: objects[0].components[0].colour:", "Probe has no field \"colour\""},
    {"StringForInteger", R"({"objects": [{"components": [{"type": "Probe", "value": "three"}]}]})", nullptr,
     "bad.json: objects[0].components[0].value:", "expected an integer, got a string"},
    {"FractionForInteger", R"({"objects": [{"components": [{"type": "Probe", "value": 1.5}]}]})", nullptr,
     "bad.json: objects[0].components[0].value:", "expected an integer, got a number"},
    {"IntegerOutOfRange", R"({"objects": [{"components": [{"type": "Probe", "value": 4294967296}]}]})",
     nullptr, "bad.json: objects[0].components[0].value:", "outside the 32-bit range"},
    {"EnabledNotABoolean", R"({"objects": [{"components": [{"type": "Probe", "enabled": 1}]}]})", nullptr,
     "bad.json: objects[0].components[0].enabled:", "expected a boolean"},
    {"UnknownId", R"({"objects": [{"components": [{"type": "Probe", "target": "ghost"}]}]})", nullptr,
     "bad.json: objects[0].components[0].target:", "unknown id \"ghost\""},
    {"NumberForId", R"({"objects": [{"components": [{"type": "Probe", "target": 5}]}]})", nullptr,
     "bad.json: objects[0].components[0].target:", "expected an object id"},
    {"UnknownIdInArray",
     R"({"objects": [{"id": "a", "components": [{"type": "Probe", "targets": ["a", "ghost"]}]}]})", nullptr,
     "bad.json: objects[0].components[0].targets[1]:", "unknown id \"ghost\""},
    {"ObjectLacksTheComponent",
     R"({"objects": [{"id": "a", "components": [{"type": "Probe", "peer": "b"}]}, {"id": "b"}]})", nullptr,
     "bad.json: objects[0].components[0].peer:", "object \"b\" has no Probe component"},
    {"UnknownMethod",
     R"({"objects": [{"id": "a", "components": [{"type": "Probe",
         "onFire": [{"target": "a", "component": "Probe", "method": "Explode"}]}]}]})",
     nullptr, "bad.json: objects[0].components[0].onFire[0].method:", "Probe has no operation \"Explode\""},
    {"UnknownCallTarget",
     R"({"objects": [{"id": "a", "components": [{"type": "Probe",
         "onFire": [{"target": "ghost", "component": "Probe", "method": "Fire"}]}]}]})",
     nullptr, "bad.json: objects[0].components[0].onFire[0].target:", "unknown id \"ghost\""},
    {"UnknownCallComponent",
     R"({"objects": [{"id": "a", "components": [{"type": "Probe",
         "onFire": [{"target": "a", "component": "Nope", "method": "Fire"}]}]}]})",
     nullptr, "bad.json: objects[0].components[0].onFire[0].component:", "unknown component type \"Nope\""},
    {"CallTargetLacksTheComponent",
     R"({"objects": [{"id": "a", "components": [{"type": "Probe",
         "onFire": [{"target": "b", "component": "Probe", "method": "Fire"}]}]}, {"id": "b"}]})",
     nullptr,
     "bad.json: objects[0].components[0].onFire[0].component:", "object \"b\" has no Probe component"},
    {"CallArgumentOfTheWrongType",
     R"({"objects": [{"id": "a", "components": [{"type": "Probe",
         "onFire": [{"target": "a", "component": "Probe", "method": "Bump", "arg": "five"}]}]}]})",
     nullptr, "bad.json: objects[0].components[0].onFire[0].arg:", "Bump takes an integer, got a string"},
    {"CallArgumentMissing",
     R"({"objects": [{"id": "a", "components": [{"type": "Probe",
         "onFire": [{"target": "a", "component": "Probe", "method": "Bump"}]}]}]})",
     nullptr, "bad.json: objects[0].components[0].onFire[0]:", "Bump needs an integer"},
    {"CallArgumentNotTaken",
     R"({"objects": [{"id": "a", "components": [{"type": "Probe",
         "onFire": [{"target": "a", "component": "Probe", "method": "Fire", "arg": 1}]}]}]})",
     nullptr, "bad.json: objects[0].components[0].onFire[0].arg:", "Fire takes no argument"},
    {"UnknownObjectMethod",
     R"({"objects": [{"id": "a", "components": [{"type": "Probe",
         "onFire": [{"target": "a", "component": "GameObject", "method": "Explode", "arg": true}]}]}]})",
     nullptr,
     "bad.json: objects[0].components[0].onFire[0].method:", "GameObject has no operation \"Explode\""},
    {"DuplicateId", R"({"objects": [{"id": "a"}, {"id": "a"}]})", nullptr,
     "bad.json: objects[1].id:", "id \"a\" is used twice"},
    {"DuplicateIdInAChild", R"({"objects": [{"id": "a", "children": [{"id": "a"}]}]})", nullptr,
     "bad.json: objects[0].children[0].id:", "id \"a\" is used twice"},
    {"ErrorInAChild", R"({"objects": [{"children": [{}, {"components": [{"type": "Nope"}]}]}]})", nullptr,
     "bad.json: objects[0].children[1].components[0].type:", "unknown component type \"Nope\""},
    {"IncludeWithOtherKeys", R"({"objects": [{"include": "levels/lamps.json", "name": "Lamps"}]})", nullptr,
     "bad.json: objects[0]:", "only \"include\""},
    {"IncludeLeavingTheContent", nullptr, "scenes/escape.json", "scenes/escape.json: objects[0].include:",
     "\"../outside.json\" is not a file inside the content directory"},
    {"IncludeLeavingTheContentThroughAFolder", nullptr, "scenes/escape_nested.json",
     "scenes/escape_nested.json: objects[0].children[0].include:",
     "is not a file inside the content directory"},
    {"IncludeWithAnAbsolutePath", nullptr, "scenes/absolute.json",
     "scenes/absolute.json: objects[0].include:", "is not a file inside the content directory"},
    {"IncludeOfItself", nullptr, "scenes/self.json", "scenes/self.json: objects[0].include:",
     "\"scenes/self.json\" is already being included: the includes form a loop"},
    {"IncludeLoop", nullptr, "scenes/loop_a.json", "scenes/loop_b.json: objects[0].include:",
     "\"scenes/loop_a.json\" is already being included: the includes form a loop"},
    {"IncludedFileBroken", nullptr, "scenes/include_broken.json",
     "scenes/include_broken.json: objects[0].include:", "levels/broken.json: broken JSON at line 2"},
    {"IncludedFileMissing", nullptr, "scenes/include_missing.json",
     "scenes/include_missing.json: objects[0].include:", "levels/missing.json: cannot read"},
    {"ErrorInsideAnIncludedFile", nullptr, "scenes/include_bad_field.json",
     "levels/bad_field.json: objects[0].components[0].colour:", "Probe has no field \"colour\""},
    {"SceneFileMissing", nullptr, "scenes/nowhere.json", "scenes/nowhere.json:", "cannot read"},
};

// The generator replaces GoogleTest's default numbering with the case name, so a failure reads as
// Cases/BadSceneTest and the test name, ending in /UnknownId for example.
INSTANTIATE_TEST_SUITE_P(Cases, BadSceneTest, ::testing::ValuesIn(kBadScenes),
                         [](const auto& c) { return std::string(c.param.name); });

// A scene file is data from outside: however deeply its objects nest, loading it (and, if it loads,
// running and unloading it) must not exhaust the stack. The load runs in a child process so that
// a crash fails this test alone.
TEST_F(SceneLoaderTest, DeeplyNestedObjectsNeverCrash) {
    // Deep enough that a loader, an activation or a teardown recursing without a limit would risk
    // running out of stack.
    constexpr int kDepth = 10000;
    std::string text = R"({"objects": [)";
    // The first loop opens the objects and the second closes them. With a depth of 2 the text
    // would be {"objects": [{"children": [{"children": []}]}]}, where the last "]}" added closes
    // the outer array and object.
    for (int i = 0; i < kDepth; ++i) text += R"({"children": [)";
    for (int i = 0; i < kDepth; ++i) text += "]}";
    text += "]}";

    // The child works on its own copy of the loader and the engine, so nothing it loads or breaks
    // reaches the parent, which only waits for it.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        SceneLoadResult result = loader.LoadText(text, "deep.json", "Deep", -1);
        // Both outcomes are accepted: the scene loads, or it is refused with an error that names
        // the file and a path. They are read before Take() gives the scene away.
        const bool loaded = result.Ok();
        // The text has a single root, so the path of any error about a nested object begins with
        // objects[0].
        const bool named = result.Error().rfind("deep.json: objects[0]", 0) == 0;
        if (loaded) {
            // Loading is only the first walk over the tree. Activating it, running a frame and
            // replacing it with an empty scene make the engine walk and destroy the same 10000
            // levels.
            TheEngine().SetActiveScene(result.Take());
            TheEngine().RunFrame();
            TheEngine().SetActiveScene(std::make_unique<Scene>("Empty", -1));
        }
        // _exit ends the child here without running exit handlers or flushing copied output
        // buffers, so it neither goes on with the test run nor prints the parent's pending output
        // twice.
        _exit(loaded || named ? 0 : 2);
    }
    int status = 0;
    // Blocks until the child has ended; any other return value means that status was not filled in
    // for it.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Has to be checked before the exit status, which is meaningful only for a process that exited
    // normally. A stack overflow normally shows up here as a segmentation fault.
    ASSERT_FALSE(WIFSIGNALED(status)) << "the load died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "2: refused without naming the file and path; other: the load crashed";
}

// --- a good file ----------------------------------------------------------------------------

// scenes/refs.json: Switch (a probe pointing forward at Lamp and calling it), Door (with a child
// Knob), then levels/lamps.json's Lamp (whose probe points back at Switch).
TEST_F(SceneLoaderTest, GoodSceneResolvesEveryReferenceAndRunsNothingUntilActivated) {
    // The build index 4 is arbitrary; it is passed in so that the check below can see it arrive in
    // the scene.
    SceneLoadResult result = loader.Load("scenes/refs.json", "Refs", 4);
    ASSERT_TRUE(result) << result.Error();
    EXPECT_TRUE(result.Error().empty());
    // The first star gives the owning pointer inside the result, the second the scene. The result
    // keeps ownership until Take() further down.
    Scene& scene = **result;
    EXPECT_EQ(scene.BuildIndex(), 4);
    // The scene is complete at this point, yet no hook has run: hooks wait for the activation.
    EXPECT_TRUE(Journal().empty());

    ASSERT_EQ(scene.Roots().size(), 3u);
    EXPECT_EQ(scene.Roots()[0]->Name(), "Switch");
    EXPECT_EQ(scene.Roots()[1]->Name(), "Door");
    EXPECT_EQ(scene.Roots()[2]->Name(), "Lamp") << "included objects take the place of the include";

    GameObject* sw = scene.FindById("switch");
    GameObject* door = scene.FindById("door");
    GameObject* knob = scene.FindById("knob");
    GameObject* lamp = scene.FindById("lamp");
    // The pointers are dereferenced from here on, so a missing object has to stop the test now.
    ASSERT_TRUE(sw && door && knob && lamp);
    const Probe& switchProbe = *sw->GetComponent<Probe>();
    const Probe& lampProbe = *lamp->GetComponent<Probe>();
    EXPECT_EQ(switchProbe.value, 1);
    // Lamp comes later in the file than Switch, and from an included file, so this reference can
    // be resolved only once the included objects exist too.
    EXPECT_EQ(switchProbe.target.Get(), lamp);
    ASSERT_EQ(switchProbe.targets.size(), 3u);
    EXPECT_EQ(switchProbe.targets[0].Get(), lamp);
    EXPECT_EQ(switchProbe.targets[1].Get(), sw);
    EXPECT_EQ(switchProbe.targets[2].Get(), door);
    // The two probes refer to each other, so no order of creating them would let both references
    // be filled in on the way.
    EXPECT_EQ(switchProbe.peer.Get(), &lampProbe);
    EXPECT_EQ(lampProbe.peer.Get(), &switchProbe);
    EXPECT_EQ(lampProbe.value, 10);

    EXPECT_EQ(door->Tag(), "Gate");
    EXPECT_EQ(knob->Parent(), door);
    EXPECT_NEAR(knob->Position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(knob->Position().y, 5.0f, 1e-5f);
    EXPECT_NEAR(knob->Rotation(), 90.0f, 1e-5f);

    TheEngine().SetActiveScene(result.Take());
    // Hooks run object by object in scene order, Awake directly followed by OnEnable. Door writes
    // nothing itself, and its child Knob comes before the next root. There is no Start entry,
    // since no frame has run.
    EXPECT_EQ(Journal(), (Entries{"Switch.Awake", "Switch.OnEnable", "Knob.Awake", "Knob.OnEnable",
                                  "Lamp.Awake", "Lamp.OnEnable"}));
}

// Kept parsed documents (as the play-script fuzzer keeps them): the same file loaded again shares
// its document but builds a scene of its own, each one's references into itself; a broken text is
// refused as before; turned off, nothing is shared.
TEST_F(SceneLoaderTest, ScenesLoadedFromKeptDocumentsAreEachTheirOwn) {
    KeepParsedJson(true);
    const std::string text = R"({"objects": [{"id": "a"}]})";
    const auto first = ParseJsonShared(text), again = ParseJsonShared(text);
    ASSERT_TRUE(first && again);
    // Equal addresses mean that the second call returned the kept document instead of parsing the
    // text again.
    EXPECT_EQ(first->get(), again->get());
    const auto broken = ParseJsonShared("{\"objects\": [");
    ASSERT_FALSE(broken);
    // The parser is given only text, so the file name is supplied when the message is made. The
    // same kept text could be loaded under different names.
    EXPECT_EQ(broken.Error().Text("b.json").rfind("b.json: broken JSON at line 1", 0), 0u)
        << broken.Error().Text("b.json");

    // Both scenes stay alive together, so a reference leading into the wrong one would still
    // resolve. That is why each target is compared with the Lamp of its own scene and not merely
    // checked for null.
    SceneLoadResult one = loader.Load("scenes/refs.json", "Refs", 4);
    SceneLoadResult two = loader.Load("scenes/refs.json", "Refs", 4);
    ASSERT_TRUE(one && two) << one.Error() << two.Error();
    for (Scene* scene : {one->get(), two->get()}) {
        const Probe& probe = *scene->FindById("switch")->GetComponent<Probe>();
        EXPECT_EQ(probe.target.Get(), scene->FindById("lamp"));
        EXPECT_EQ(probe.value, 1);
    }
    KeepParsedJson(false);
    const auto later = ParseJsonShared(text);
    ASSERT_TRUE(later);
    // first still holds its document, so that address cannot have been given to the new one:
    // different addresses really mean a fresh parse.
    EXPECT_NE(later->get(), first->get());
}

TEST_F(SceneLoaderTest, EventListRunsItsCallsInOrderWithTheirArguments) {
    LoadFile("scenes/refs.json");
    // Loading the file activated the scene, so the Awake and OnEnable entries have to be dropped
    // before the calls are compared.
    Journal().clear();
    ProbeOf("switch").onFire.Invoke();

    // Between the two calls to Lamp, the list deactivates Door. Door has no entry of its own; the
    // switch-off shows through its child Knob.
    EXPECT_EQ(Journal(), (Entries{"Lamp.Bump5", "Knob.OnDisable", "Lamp.Fire"}));
    // Lamp's value is 10 in the file, and Bump adds the 5 given as the call's argument.
    EXPECT_EQ(ProbeOf("lamp").value, 15);
    EXPECT_FALSE(Object("door").ActiveSelf());
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(SceneLoaderTest, EventListCallWhoseTargetIsGoneWritesAnErrorAndTheOthersStillRun) {
    LoadFile("scenes/refs.json");
    TheEngine().Destroy(Object("lamp"));
    // Destroy takes effect at the end of a frame; without this one Lamp would still answer the
    // calls.
    Frame();
    Journal().clear();
    ProbeOf("switch").onFire.Invoke();

    // Door's call stands between the two calls to Lamp, so its entry shows that a failed call does
    // not stop the list.
    EXPECT_EQ(Journal(), (Entries{"Knob.OnDisable"}));
    // One error for each of the two calls aimed at Lamp, Bump and Fire.
    EXPECT_EQ(ErrorLines().size(), 2u);
}

}  // namespace
}  // namespace rr::test
