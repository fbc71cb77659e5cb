// An AudioSource in a scene file: a volume that would be infinite as a float never reaches the
// mixer; the scene does not load and its one error names the file, the field and the range.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/core/EngineFixture.hpp"
#include "platform/engine/core/SceneLoader.hpp"

namespace rr::test {
namespace {

class AudioSourceSceneTest : public EngineFixture {};

TEST_F(AudioSourceSceneTest, VolumeOutsideTheSceneNumbersIsOneErrorNamingTheField) {
    const SceneLoadResult result =
        SceneLoader(FixtureContent())
            .LoadText(R"({"objects": [{"components": [{"type": "AudioSource", "volume": 1e308}]}]})",
                      "bad.json", "Bad", -1);

    ASSERT_FALSE(result);
    EXPECT_EQ(result.Error().rfind("bad.json: objects[0].components[0].volume:", 0), 0u) << result.Error();
    EXPECT_NE(result.Error().find("1e+308 is outside the range of scene numbers"), std::string::npos)
        << result.Error();
    EXPECT_EQ(result.Error().find('\n'), std::string::npos) << "one line: " << result.Error();
}

}  // namespace
}  // namespace rr::test
