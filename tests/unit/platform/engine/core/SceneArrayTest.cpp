/*
 * Checks the lookup of an array element by an index that comes from data: a usable element comes
 * back as a pointer, while an unusable index gives null and exactly one error line naming the
 * owner, the array and the index. The fixture builds a small scene from JSON text and clears the
 * log capture after loading, so the errors a test reads are its own. One test covers arrays of
 * object references, where an element can be unset or destroyed, the other arrays of plain texts.
 */
#include "platform/engine/core/SceneArray.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/base/TempFolder.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/SceneLoader.hpp"

namespace rr::test {
namespace {

/// An engine with a scene of plain objects built from JSON text, and the error lines since then.
class SceneArrayTest : public ::testing::Test {
protected:
    SceneArrayTest() {
        Log::SetConsole(false);
        Log::ClearCapture();
    }
    ~SceneArrayTest() override { Log::SetConsole(true); }

    Engine& TheEngine() { return m_engine; }
    void Load(const std::string& objects) {
        SceneLoadResult loaded =
            SceneLoader(".").LoadText("{\"objects\": " + objects + "}", "fixture.json", "Fixture", 2);
        if (!loaded) throw std::runtime_error("fixture scene: " + loaded.Error());
        m_engine.SetActiveScene(loaded.Take());
        Log::ClearCapture();
    }
    void Frames(int count) { m_engine.RunFrames(static_cast<std::uint64_t>(count)); }
    GameObject& Object(std::string_view id) {
        GameObject* o = m_engine.ActiveScene() ? m_engine.ActiveScene()->FindById(id) : nullptr;
        // Throwing ends the test with a clear message; a reference return leaves no way to report
        // a missing object.
        if (!o) throw std::runtime_error("no object " + std::string(id));
        return *o;
    }
    static std::vector<std::string> Errors() { return CapturedLines(LogLevel::Error); }

private:
    Engine m_engine;
};

TEST_F(SceneArrayTest, ReportsEveryIndexItCannotServe) {
    Load(R"([{"id": "a"}, {"id": "b"}])");
    // One element for each state: a live object, one about to be destroyed and one never set.
    std::vector<Ref<GameObject>> array{Object("a"), Object("b"), nullptr};
    TheEngine().Destroy(Object("b"));
    Frames(1);  // b is gone at the end of the frame

    struct Case {
        long long index;
        bool found;
        const char* error;
    };
    // Messages are compared whole. The last index is 2^40: cut down to 32 bits it would become 0
    // and wrongly find the live first element.
    const Case cases[] = {
        {0, true, nullptr},
        {1, false, "Level: Panel[1] is not set or its object is gone; step skipped"},
        {2, false, "Level: Panel[2] is not set or its object is gone; step skipped"},
        {3, false, "Level: Panel[3] is outside the array of 3; step skipped"},
        {-1, false, "Level: Panel[-1] is outside the array of 3; step skipped"},
        {1LL << 40, false, "Level: Panel[1099511627776] is outside the array of 3; step skipped"},
    };
    for (const Case& c : cases) {
        Log::ClearCapture();
        GameObject* got = SceneArrayAt(array, c.index, "Level", "Panel");
        EXPECT_EQ(got != nullptr, c.found) << c.index;
        if (c.error) {
            ASSERT_EQ(Errors().size(), 1u) << c.index;
            EXPECT_EQ(Errors()[0], c.error);
        } else {
            EXPECT_TRUE(Errors().empty()) << c.index;
        }
    }
}

TEST_F(SceneArrayTest, TextsByIndex) {
    const std::vector<std::string> texts{"zero", "one"};
    ASSERT_NE(SceneArrayAt(texts, 1, "Level", "Instructions"), nullptr);
    // The result points to the text, so it is dereferenced to compare the contents.
    EXPECT_EQ(*SceneArrayAt(texts, 1, "Level", "Instructions"), "one");
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(SceneArrayAt(texts, 2, "Level", "Instructions"), nullptr);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "Level: Instructions[2] is outside the array of 2; step skipped");
}

}  // namespace
}  // namespace rr::test
