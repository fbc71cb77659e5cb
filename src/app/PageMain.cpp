// The web page's main: the game in the page's canvas, as the command line's `play` (the page passes
// `--data-dir /saves play --window WxH`, and `--autopilot --level N` for the demo). The headless
// commands (play scripts, autoplay, the monkey, the analytics summary) are the command line's and
// stay out of the page's download, and so does the command line's parser: the page's few arguments are
// read by PageArguments.

#include <iostream>
#include <string_view>
#include <vector>

#include "app/Registration.hpp"
#include "app/autopilot/WindowDemo.hpp"
#include "app/window/PageArguments.hpp"
#include "app/window/RunWindow.hpp"
#include "platform/engine/base/ExitCode.hpp"
#include "platform/engine/store/DataDirectory.hpp"

int main(int argc, char** argv) {
    rr::window::WindowOptions windowOptions;  // first: the process's start, for the first frame's line
    const std::vector<std::string_view> given(argv + 1, argv + argc);
    rr::Result<rr::window::PageArguments> arguments = rr::window::ParsePageArguments(given);
    if (!arguments) {
        std::cerr << "roadrules: " << arguments.Error() << '\n';
        return rr::ExitStatus(rr::ExitCode::CannotRun);
    }
    rr::RegisterEverything();

    rr::EngineSettings settings;
    settings.contentDir = ROADRULES_CONTENT_DIR;
    settings.dataDir = arguments->dataDir;
    rr::Result<rr::DataDirectory> data = rr::DataDirectory::Open(settings.dataDir);
    if (!data) {
        std::cerr << "roadrules: " << data.Error() << '\n';
        return rr::ExitStatus(rr::ExitCode::DataNotKept);
    }
    settings.dataReadOnly = data->ReadOnly();

    if (arguments->window) windowOptions.size = *arguments->window;
    windowOptions.software = arguments->software;
    if (arguments->autopilot) windowOptions.standIn = rr::WindowDemo::Factory(arguments->demoLevel);
    return rr::ExitStatus(rr::window::RunWindow(settings, windowOptions));
}
