// The notice of where a web page is names what kept it from showing: a page the game does not
// have, or no alert dialog to show it in. (The notice itself is played in privacy_notice.play.)

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frontend/LinkNotice.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/Scene.hpp"

namespace rr {
namespace {

struct NoticeCase {
    const char* name;
    const char* page;
    const char* error;  ///< a part of the one error line
};

class LinkNoticeErrorTest : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(LinkNoticeErrorTest, NamesWhatWasWrongAndShowsNothing) {
    Log::SetConsole(false);
    EngineSettings settings;
    settings.contentDir = ROADRULES_SOURCE_DIR "/content";
    Engine engine(settings);
    auto scene = std::make_unique<Scene>("t", -1);
    GameObject& object = scene->CreateObject("Notice");
    engine.SetActiveScene(std::move(scene));
    LinkNotice& notice = object.AddComponent<LinkNotice>();
    notice.page = GetParam().page;
    Log::ClearCapture();
    notice.Show();
    int errors = 0, named = 0;
    for (const LogLine& line : Log::Captured()) {
        if (line.level != LogLevel::Error) continue;
        ++errors;
        named += line.text.find("LinkNotice on Notice: ") == 0 &&
                 line.text.find(GetParam().error) != std::string::npos;
    }
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(named, 1);
    Log::SetConsole(true);
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkNoticeErrorTest,
                         ::testing::Values(NoticeCase{"UnknownPage", "helpPage", "no web page \"helpPage\""},
                                           NoticeCase{"NoDialog", "privacyPolicy", "no alert dialog"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace rr
