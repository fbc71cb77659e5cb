// The TextField component: the layout of its object's Text in its object's rectangle, current
// whenever it is read, and its fields as scenes and play scripts see them.

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/ComponentRegistry.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/SceneLoader.hpp"
#include "platform/text/TextField.hpp"

namespace rr {
namespace {

// Holds one engine whose active scene has a single object, Label. gtest builds a new fixture for
// each test, so no text or size carries over. The engine owns the scene once it is active;
// m_object only points into it.
class TextFieldTest : public ::testing::Test {
protected:
    TextFieldTest() {
        // The object is made before the scene is handed over. Moving the unique_ptr moves
        // ownership, not the Scene itself, so m_object stays good.
        auto scene = std::make_unique<Scene>("t", -1);
        m_object = &scene->CreateObject("Label");
        m_engine.SetActiveScene(std::move(scene));
        m_object->AddComponent<RectTransform>().sizeDelta = {600, 400};
    }
    GameObject& Object() { return *m_object; }

private:
    Engine m_engine;
    GameObject* m_object = nullptr;
};

// Changes each layout input in turn and reads straight away, with no call in between to refresh
// the layout.
TEST_F(TextFieldTest, AddsItsTextAndFollowsTextSizeAndBoxWithoutBeingForced) {
    TextField& field = Object().AddComponent<TextField>();
    Text* text = Object().GetComponent<Text>();
    ASSERT_NE(text, nullptr) << "a text field brings its Text";
    EXPECT_EQ(field.LineCount(), 0);

    // Written to the Text itself, not through the field, so the field has to notice the change
    // when it is next read.
    text->text = "Give way to people on the crossing, then drive on carefully.";
    const int wrapped = field.LineCount();
    EXPECT_GE(wrapped, 2) << "wraps at the rectangle's 600 pixels";
    EXPECT_LE(field.PreferredWidth(), 600.0f);

    // At 1420 pixels the sentence fits on one line; doubling the letter size below makes it too
    // wide again.
    Object().GetComponent<RectTransform>()->sizeDelta = {1420, 400};
    EXPECT_EQ(field.LineCount(), 1) << "a wider box is read at once";
    text->fontSize = 64;
    EXPECT_GE(field.LineCount(), 2) << "a larger size too";
    // 75 is the line height at 64 pixels, so two lines give 150.
    EXPECT_FLOAT_EQ(field.PreferredHeight(), 75.0f * static_cast<float>(field.LineCount()));

    // The text has no newline, so without wrapping it is one line whatever the box.
    field.wordWrapping = false;
    EXPECT_EQ(field.LineCount(), 1);
    field.ForceLayout();
    EXPECT_EQ(field.LineCount(), 1);
}

TEST_F(TextFieldTest, ItsLayoutResultsAreReadOnlyFieldsAndOverflowModeIsNamed) {
    TextField& field = Object().AddComponent<TextField>();
    field.SetText("Saved.");
    const ComponentType* type = ComponentRegistry::Instance().Find("TextField");
    ASSERT_NE(type, nullptr);
    // Setters take a lookup for objects named in the value. The fields here are plain values, so a
    // lookup that finds nothing is enough.
    const ReadContext none{[](std::string_view) -> GameObject* { return nullptr; }};

    // The measures of "Saved." on one line at the default size.
    const struct {
        const char* field;
        double value;
    } results[] = {{"lineCount", 1}, {"preferredWidth", 109}, {"preferredHeight", 38}};
    for (const auto& r : results) {
        const FieldInfo* info = type->FindField(r.field);
        ASSERT_NE(info, nullptr) << r.field;
        const FieldValue v = info->get(field);
        // The count is held as an int and the sizes as doubles, so int is tried first and double
        // is the fallback.
        const double got = v.As<int>() ? *v.As<int>() : *v.As<double>();
        EXPECT_DOUBLE_EQ(got, r.value) << r.field;
        // A result with a value is an error, an empty one is success; here the write must be
        // refused.
        EXPECT_TRUE(info->set(field, Json(3), none).has_value()) << r.field << " cannot be written";
    }

    const FieldInfo* overflow = type->FindField("overflowMode");
    ASSERT_NE(overflow, nullptr);
    EXPECT_FALSE(overflow->set(field, Json("Truncate"), none).has_value());
    EXPECT_EQ(field.overflowMode, OverflowMode::Truncate);
    EXPECT_EQ(*overflow->get(field).As<std::string>(), "Truncate");
    // The error must list the accepted names, so that whoever wrote the scene can correct it from
    // the message alone.
    const ReadResult bad = overflow->set(field, Json("Clip"), none);
    ASSERT_TRUE(bad.has_value());
    EXPECT_NE(bad->message.find("\"Overflow\" or \"Truncate\""), std::string::npos) << bad->message;
}

// The text is passed in directly; "menu.json" is only the name that errors are to carry.
TEST(TextFieldSceneTest, ABadFieldInASceneNamesFileAndPath) {
    Engine engine;
    const char* scene = R"({"objects": [{"id": "t", "components": [
        {"type": "Text"}, {"type": "TextField", "overflowMode": "Clip"}]}]})";
    const SceneLoadResult loaded = SceneLoader(".").LoadText(scene, "menu.json", "menu", -1);
    EXPECT_FALSE(loaded);
    EXPECT_NE(loaded.Error().find("menu.json"), std::string::npos) << loaded.Error();
    EXPECT_NE(loaded.Error().find("overflowMode"), std::string::npos) << loaded.Error();
}

TEST(TextFieldSceneTest, AnUnknownFontIsAnErrorLineAndAnEmptyLayout) {
    Engine engine;
    auto scene = std::make_unique<Scene>("t", -1);
    GameObject& object = scene->CreateObject("Label");
    engine.SetActiveScene(std::move(scene));
    TextField& field = object.AddComponent<TextField>();
    field.font = "NoSuchFontInTheGame";
    field.SetText("Saved.");
    // Cleared just before the first read, so the error found below was logged by reading the
    // layout.
    Log::ClearCapture();
    EXPECT_EQ(field.LineCount(), 0);
    EXPECT_EQ(field.PreferredWidth(), 0.0f);
    ASSERT_FALSE(Log::Captured().empty());
    EXPECT_EQ(Log::Captured().back().level, LogLevel::Error);
}

}  // namespace
}  // namespace rr
