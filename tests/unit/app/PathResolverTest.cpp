// The play scripts' paths on a small scene: what each kind of step reads, what can be written,
// and the message that names the failing part of a bad path.

#include "app/play/PathResolver.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/Probe.hpp"
#include "platform/engine/core/SceneLoader.hpp"

namespace rr::play {
namespace {

using Json = nlohmann::json;

// Two probes (A active, C hidden), two texts (B and its child Kid) and one button.
constexpr const char* kScene = R"({"objects": [
  {"id": "a", "name": "A", "components": [{"type": "Probe", "value": 3, "target": "b", "targets": ["b", "c"], "peer": "c"}]},
  {"id": "b", "name": "B", "components": [{"type": "Text", "text": "outer"}], "children": [
    {"id": "kid", "name": "Kid", "position": [1, 2], "components": [{"type": "Text", "text": "inner"}]}
  ]},
  {"id": "c", "name": "C", "active": false, "components": [{"type": "Probe"}]},
  {"id": "d", "name": "D", "components": [{"type": "Button"}]}
]})";

class PathResolverTest : public ::testing::Test {
protected:
    // The scene text uses the component type Probe, so the type is registered before the load. The
    // reset here and the one in the destructor keep what one test leaves in Probe's static state
    // from reaching the next.
    PathResolverTest() {
        test::Probe::Register();
        test::Probe::Reset();
        SceneLoadResult loaded = SceneLoader(".").LoadText(kScene, "paths.json", "Paths", -1);
        // A throw here fails the test at once, rather than letting its paths be resolved in an
        // engine without the scene.
        if (!loaded) throw std::runtime_error(loaded.Error());
        m_engine.SetActiveScene(loaded.Take());
    }
    // The body runs before the members are destroyed, so the reset happens while the engine and
    // its scene still exist.
    ~PathResolverTest() override { test::Probe::Reset(); }

    /// What the path reads as, or "error: MESSAGE".
    Json Read(const std::string& path) const {
        const Result<Resolved> r = resolver.Resolve(path);
        // A failure comes back as a JSON string, so values and messages can be checked by the same
        // comparison.
        return r ? ToJson(r->value, resolver) : Json("error: " + r.Error());
    }
    /// Writes `value` through the path: "" or the message.
    std::string Write(const std::string& path, const Json& value) const {
        // The three outcomes stay apart: "error: " marks a path that does not resolve, "cannot be
        // written" one that resolves but has no setter, and other text is the setter's own
        // complaint about the value.
        const Result<Resolved> r = resolver.Resolve(path);
        if (!r) return "error: " + r.Error();
        if (!r->set) return "cannot be written";
        return r->set(value);
    }

    // Must stay above `resolver`, which is built from it: members are initialised in the order
    // they are declared.
    Engine m_engine;
    PathResolver resolver{m_engine};
};

// Since `json` is parsed, an expected string needs its own quotes inside the raw literal, and
// quotes within a message are escaped once more.
struct ReadCase {
    const char* path;
    const char* json;  ///< what it reads as, or "error: ..." as a JSON string
};
// GoogleTest finds this by argument lookup and names a failing case by its path.
void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.path;
}

class PathReadTest : public PathResolverTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(PathReadTest, ReadsOrNamesWhatFailed) {
    EXPECT_EQ(Read(GetParam().path), Json::parse(GetParam().json));
}

// A bare type name works only while one component of that type is active: Probe means A's, as C is
// hidden, but Text is refused because B and Kid both have one. `#id/Type` reaches hidden ones too,
// as `#c/Probe` does. Probe.targets[0].children[0].Text.text goes from A's probe to B, then to its
// child Kid, and reads "inner".
INSTANTIATE_TEST_SUITE_P(
    Steps, PathReadTest,
    ::testing::Values(
        // Starts: the one active component of a type, a static field, an object by id.
        ReadCase{"Probe.value", "3"}, ReadCase{"AlertMessage.instance", "null"},
        ReadCase{"#kid/Text.text", R"("inner")"},
        // Through references, arrays, children and an object's own fields.
        ReadCase{"Probe.target.name", R"("B")"}, ReadCase{"Probe.targets[1].active", "false"},
        ReadCase{"Probe.targets[0].children[0].Text.text", R"("inner")"},
        ReadCase{"Probe.targets", R"(["#b", "#c"])"}, ReadCase{"Probe.peer.enabled", "true"},
        ReadCase{"Probe.peer.gameObject.tag", R"("Untagged")"}, ReadCase{"#kid.position", "[1.0, 2.0]"},
        ReadCase{"#b.rotation", "0.0"}, ReadCase{"#d/Button", R"("#d/Button")"},
        // What fails, named.
        ReadCase{"", R"("error: an empty path")"},
        ReadCase{"Probe", R"("error: Probe: expected Type.field")"},
        ReadCase{"Probe[0]", R"("error: Probe[0]: expected Type.field")"},
        ReadCase{"Nope.x", R"("error: Nope.x: unknown component type \"Nope\"")"},
        ReadCase{"Image.sprite", R"("error: Image.sprite: no Image in the loaded scenes")"},
        ReadCase{"Text.text",
                 R"("error: Text.text: 2 Text components active: #b #kid; name one with #id/Text")"},
        ReadCase{"Button.x", R"("error: Button.x: Button has no field \"x\"")"},
        ReadCase{"#zz.name", R"("error: #zz.name: no object with id \"zz\"")"},
        ReadCase{"#b..name", R"("error: #b..name: an empty name after '.'")"},
        ReadCase{"#b[x]", R"("error: #b[x]: a bad index at \"[x]\"")"},
        ReadCase{"Probe.targets[0]x", R"("error: Probe.targets[0]x: unexpected 'x'")"},
        ReadCase{"#b.children", R"("error: #b.children: children needs an index: children[i]")"},
        ReadCase{"#b.children[4]", R"("error: #b.children[4]: #b.children has no child 4")"},
        ReadCase{"#b/Image", R"("error: #b/Image: #b has no Image component")"},
        ReadCase{"Probe.value[0]", R"("error: Probe.value[0]: Probe.value is not an array")"},
        ReadCase{"Probe.targets[5]",
                 R"("error: Probe.targets[5]: Probe.targets[5] is outside the array of 2")"},
        ReadCase{"Probe.value.x",
                 R"("error: Probe.value.x: Probe.value is a value, not an object or component")"},
        ReadCase{"#c/Probe.target.name",
                 R"("error: #c/Probe.target.name: #c/Probe.target is null or destroyed")"}),
    [](const ::testing::TestParamInfo<ReadCase>& run) {
        // Test names may hold only letters, digits and underscores, so the rest of a path becomes
        // underscores: Probe.value is 0_Probe_value. The index keeps names distinct and gives the
        // empty path one, 12_.
        std::string name;
        for (char ch : std::string(run.param.path))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return std::to_string(run.index) + "_" + name;
    });

TEST_F(PathResolverTest, AReferenceToADestroyedObjectIsNamed) {
    m_engine.Destroy(*m_engine.ActiveScene()->FindById("b"));
    // The frame is run so that the destruction has taken effect before the paths are read.
    m_engine.RunFrame();
    // Reading the reference itself gives null, without an error; only a step through it reports
    // that its object is destroyed.
    EXPECT_EQ(Read("Probe.target"), Json(nullptr));
    EXPECT_EQ(Read("Probe.target.name"), Json("error: Probe.target.name: Probe.target is destroyed"));
}

// The writes build on each other in one scene, so their order matters.
TEST_F(PathResolverTest, WritesFieldsElementsFlagsAndRefusesTheRest) {
    EXPECT_EQ(Write("Probe.value", 5), "");
    EXPECT_EQ(Read("Probe.value"), Json(5));
    // An object is written by its bare id but reads back with a leading #; element 0 keeps its
    // value.
    EXPECT_EQ(Write("Probe.targets[1]", "kid"), "");
    EXPECT_EQ(Read("Probe.targets"), Json::parse(R"(["#b", "#kid"])"));
    EXPECT_EQ(Write("Probe.peer.enabled", false), "");
    // Read by another path, to show that the write through `peer` changed C's own component.
    EXPECT_EQ(Read("#c/Probe.enabled"), Json(false));
    EXPECT_EQ(Write("#kid.position", Json::parse("[3, 4]")), "");
    EXPECT_EQ(Read("#kid.position"), Json::parse("[3.0, 4.0]"));
    // From here two Probes are active and a bare Probe would be ambiguous, which is why the
    // refused writes below say `#a/Probe`.
    EXPECT_EQ(Write("#c.active", true), "");
    EXPECT_EQ(Read("#c.active"), Json(true));

    EXPECT_EQ(Write("#b.name", "X"), "cannot be written");
    // Flags take JSON booleans only: 1 is not read as true.
    EXPECT_EQ(Write("#c.active", 1), "active takes true or false");
    EXPECT_EQ(Write("#a/Probe.peer.enabled", "yes"), "enabled takes true or false");
    EXPECT_EQ(Write("#a/Probe.value", "many"), "expected an integer, got a string");
    EXPECT_EQ(Write("#a/Probe.targets[0]", "zz"), "unknown id \"zz\"");
    // A whole array names the failing element by its index, here [1], as "b" before it is a known
    // id; the single element written above needs no such prefix.
    EXPECT_EQ(Write("#a/Probe.targets", Json::parse(R"(["b", "zz"])")), "[1]: unknown id \"zz\"");
}

}  // namespace
}  // namespace rr::play
