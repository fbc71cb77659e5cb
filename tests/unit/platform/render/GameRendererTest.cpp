// What SavePicture refuses. The game's own scenes drawn into pictures are in
// app/GameScenePictureTest.cpp.

#include "platform/render/GameRenderer.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "PictureFixture.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/ui/UiComponents.hpp"

namespace rr::test {
namespace {

// Runs SavePicture through sizes and paths it must turn down, then through one it must accept, all
// on the same engine, so a refusal may not spoil a later picture. Results are judged by the
// returned status and by what is on disk.
TEST(SavePictureTest, RefusesWhatCannotBeDrawnOrWritten) {
    Engine engine;
    const TempFolder folder;
    struct Case {
        ScreenSize size;
        std::filesystem::path file;
        std::string error;
    };
    // One side below the range, one above it, then a good size with a missing folder, so that only
    // the writing can fail.
    const Case cases[] = {
        {{0, 720}, folder.Path() / "a.png", "a picture of 0x720 pixels cannot be drawn (1 to 16384 a side)"},
        {{1280, 100000},
         folder.Path() / "a.png",
         "a picture of 1280x100000 pixels cannot be drawn (1 to 16384 a side)"},
        {{64, 64},
         folder.Path() / "no/such/folder/a.png",
         "cannot write " + (folder.Path() / "no/such/folder/a.png").string()},
    };
    for (const Case& c : cases) {
        const Status saved = render::SavePicture(engine, kRenderFixtures, c.size, c.file);
        ASSERT_FALSE(saved) << c.error;
        // Only the start of the message is compared, which leaves room for a further reason after
        // the path.
        EXPECT_EQ(saved.Error().substr(0, c.error.size()), c.error);
        EXPECT_FALSE(std::filesystem::exists(c.file));
    }
    const Status saved = render::SavePicture(engine, kRenderFixtures, {64, 48}, folder.Path() / "a.png");
    ASSERT_TRUE(saved) << saved.Error();
    const Picture picture = Picture::Load(folder.Path() / "a.png");
    EXPECT_EQ(picture.Width(), 64);
    EXPECT_EQ(picture.Height(), 48);
}

}  // namespace
}  // namespace rr::test
