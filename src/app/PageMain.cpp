// The web page's main: the game in the page's canvas, as the command line's `play` (the page passes
// `--data-dir /saves play --window WxH`, and `--autopilot --level N` for the demo). The headless
// commands (play scripts, autoplay, the monkey, the analytics summary) are the command line's and
// stay out of the page's download.

#include <filesystem>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "app/Registration.hpp"
#include "app/autopilot/WindowDemo.hpp"
#include "app/window/RunWindow.hpp"
#include "platform/engine/base/ExitCode.hpp"
#include "platform/engine/store/DataDirectory.hpp"

namespace {

/// The highest level number the demo takes, as the command line's.
constexpr int kHighestDemoLevel = 1000;

}  // namespace

int main(int argc, char** argv) {
    rr::window::WindowOptions windowOptions;  // first: the process's start, for the first frame's line
    rr::RegisterEverything();

    CLI::App app{"Road Rules in a web page"};
    std::string dataDir = "/saves";
    app.add_option("--data-dir", dataDir, "where saves and logs live");
    auto* play = app.add_subcommand("play", "the game in the page")->required();
    std::string windowSize;
    play->add_option("--window", windowSize, "the canvas's size in CSS pixels");
    play->add_flag("--software", windowOptions.software, "draw with SDL's software renderer");
    bool autopilot = false;
    auto* autopilotFlag = play->add_flag("--autopilot", autopilot, "a demo: the autopilot drives the levels");
    int demoLevel = 1;
    play->add_option("--level", demoLevel, "the level the demo drives first (1 is the first)")
        ->check(CLI::Range(1, kHighestDemoLevel))
        ->needs(autopilotFlag);
    CLI11_PARSE(app, argc, argv);

    rr::EngineSettings settings;
    settings.contentDir = ROADRULES_CONTENT_DIR;
    settings.dataDir = dataDir;
    rr::Result<rr::DataDirectory> data = rr::DataDirectory::Open(settings.dataDir);
    if (!data) {
        std::cerr << "roadrules: " << data.Error() << '\n';
        return rr::ExitStatus(rr::ExitCode::DataNotKept);
    }
    settings.dataReadOnly = data->ReadOnly();

    if (!windowSize.empty()) {
        const auto size = rr::window::ParseWindowSize(windowSize);
        if (!size) {
            std::cerr << "roadrules play: " << size.Error() << '\n';
            return rr::ExitStatus(rr::ExitCode::CannotRun);
        }
        windowOptions.size = *size;
    }
    if (autopilot) windowOptions.standIn = rr::WindowDemo::Factory(demoLevel);
    return rr::ExitStatus(rr::window::RunWindow(settings, windowOptions));
}
