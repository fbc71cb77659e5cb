// roadrules: the game, its play-script runner and its headless tools.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>

#include <CLI/CLI.hpp>

#include "app/AnalyticsSummary.hpp"
#include "app/NumberText.hpp"
#include "app/Registration.hpp"
#include "app/autopilot/RunAutoplay.hpp"
#include "app/autopilot/WindowDemo.hpp"
#include "app/demo/RunDemo.hpp"
#include "app/monkey/RunMonkey.hpp"
#include "app/play/PlayRunner.hpp"
#include "app/window/RunWindow.hpp"
#include "platform/engine/DataDirectory.hpp"
#include "platform/engine/ExitCode.hpp"

namespace {

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "roadrules";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share/roadrules";
    return "roadrules-data";
}

// Option values are checked as typed, before CLI11 converts them: its own checks let "nan" through a
// range and print a double's bounds in full.
CLI::Validator Decimal(double min, double max) {
    return CLI::Validator(
        [=](std::string& text) {
            const auto parsed = rr::ParseDecimal(text, min, max);
            return parsed ? std::string() : parsed.Error();
        },
        "DECIMAL " + rr::ShortDecimal(min) + " to " + rr::ShortDecimal(max));
}

CLI::Validator WholeNumber(std::int64_t min, std::int64_t max) {
    return CLI::Validator(
        [=](std::string& text) {
            const auto parsed = rr::ParseWholeNumber(text, min, max);
            return parsed ? std::string() : parsed.Error();
        },
        "WHOLE " + std::to_string(min) + " to " + std::to_string(max));
}

CLI::Validator Seed() {
    return CLI::Validator(
        [](std::string& text) {
            const auto parsed = rr::ParseUnsigned(text, std::numeric_limits<std::uint64_t>::max());
            return parsed ? std::string() : parsed.Error();
        },
        "WHOLE 0 to 2^64-1");
}

std::filesystem::path DefaultContentDir() {
    if (std::filesystem::exists("content/build.json")) return "content";
    return ROADRULES_CONTENT_DIR;
}

}  // namespace

int main(int argc, char** argv) {
    rr::window::WindowOptions windowOptions;  // first: the process's start, for the first frame's line
    rr::RegisterEverything();

    CLI::App app{"Road Rules: a top-down city driving game about traffic rules"};
    app.require_subcommand(0, 1);
    std::string dataDir, contentDir;
    double fps = 60.0;
    std::uint64_t seed = 1;
    app.add_option("--data-dir", dataDir, "where saves and logs live (default $XDG_DATA_HOME/roadrules)");
    app.add_option("--content", contentDir, "the game's content directory");
    app.add_option("--fps", fps, "headless frames per second of real time")->check(Decimal(1.0, 10000.0));
    app.add_option("--seed", seed, "seed of the simulated services")->check(Seed());

    auto* play = app.add_subcommand("play", "the game in a window (the default)");
    std::string windowSize;
    play->add_option("--window", windowSize, "the window's size in pixels (default 1280x720)");
    play->add_flag("--fullscreen", windowOptions.fullscreen, "fill the screen");
    play->add_flag("--show-fps", windowOptions.showFps,
                   "a frame-time graph, the frame rate in the title, and when the first frame was shown");
    play->add_flag("--software", windowOptions.software, "draw with SDL's software renderer");
    bool autopilot = false;
    auto* autopilotFlag =
        play->add_flag("--autopilot", autopilot,
                       "a demo: the autopilot drives the levels until a key, click or gamepad button takes over");
    int demoLevel = 1;
    play->add_option("--level", demoLevel, "the level the demo drives first (1 is the first)")
        ->check(WholeNumber(1, 1000))
        ->needs(autopilotFlag);
    std::string frameLog;
    play->add_option("--frame-log", frameLog, "a line a frame for measuring: its times and the input it took");
    auto* run = app.add_subcommand("run", "run play scripts headless");
    std::vector<std::string> scripts;
    run->add_option("scripts", scripts, "*.play files")->required();
    auto* demo = app.add_subcommand("demo", "a short built-in scene showing the engine's order of calls");
    auto* autoplay = app.add_subcommand(
        "autoplay", "headless: the whole game as a player goes through it, with the simulated ads: the menu, "
                    "every level driven by the autopilot, one skipped by a rewarded ad, a vehicle bought");
    rr::AutoplayOptions autoplayOptions;
    autoplay->add_flag("--require-clean", autoplayOptions.requireClean,
                       "fail unless every level is driven cleanly: no life lost, no obstacle hit, every "
                       "rule point passed, a fifth of its time left, no error logged; the skipped level "
                       "is the one allowed not to be completed");
    autoplay
        ->add_option("--skip-level", autoplayOptions.skipLevel,
                     "the level to give up and skip by a rewarded ad (1 is the first; 0 skips none)")
        ->check(WholeNumber(0, std::numeric_limits<int>::max()));
    autoplay
        ->add_option("--vehicle", autoplayOptions.vehicle,
                     "the garage vehicle to buy and drive after the levels (0 to 4)")
        ->check(WholeNumber(0, std::numeric_limits<int>::max()));
    autoplay->add_flag("--report-saves", autoplayOptions.reportSaves,
                       "after each level and the purchase, a line \"saved: KEY=VALUE ...\" of the cash, the "
                       "levels completed and the vehicles bought, as written to the save");
    auto* analytics = app.add_subcommand(
        "analytics", "summarises the local analytics store: screen visits, ad events, revenue");
    auto* monkey = app.add_subcommand(
        "monkey", "headless: the whole game under seeded random taps, keys, restarts and ad faults, its rules "
                  "checked after every frame; stops at the first rule broken");
    std::uint64_t monkeyEvents = 10000;
    monkey->add_option("--events", monkeyEvents, "how many random events to play")->check(CLI::PositiveNumber);
    for (auto* sub : {play, run, demo, autoplay, analytics, monkey}) sub->fallthrough();

    CLI11_PARSE(app, argc, argv);

    rr::EngineSettings settings;
    settings.contentDir = contentDir.empty() ? DefaultContentDir() : std::filesystem::path(contentDir);
    settings.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
    settings.frameSeconds = 1.0 / fps;
    settings.seed = seed;

    // One process owns a data directory until it ends. Scripts and the monkey without --data-dir
    // each get a fresh one of their own, and the analytics summary only reads.
    const bool freshDataDir = dataDir.empty() && (*run || *monkey);
    std::optional<rr::DataDirectory> data;
    if (!*analytics && !freshDataDir) {
        rr::Result<rr::DataDirectory> opened = rr::DataDirectory::Open(settings.dataDir);
        if (!opened) {
            std::cerr << "roadrules: " << opened.Error() << '\n';
            return rr::ExitStatus(rr::ExitCode::DataNotKept);
        }
        data.emplace(opened.Take());
        settings.dataReadOnly = data->ReadOnly();
    }

    if (*run) {
        rr::play::RunOptions options{settings.contentDir, dataDir, fps, seed, settings.dataReadOnly};
        int worst = 0;  // the highest code: a script that could not run outweighs one that failed
        for (const std::string& script : scripts)
            worst = std::max(worst, rr::ExitStatus(rr::play::RunScript(script, options)));
        return worst;
    }
    if (*demo) return rr::ExitStatus(rr::RunDemo(settings));
    if (*autoplay) return rr::ExitStatus(rr::RunAutoplay(settings, autoplayOptions));
    if (*monkey) {
        if (dataDir.empty()) settings.dataDir.clear();  // not the player's own: a new one of its own
        return rr::ExitStatus(rr::RunMonkey(settings, monkeyEvents));
    }
    if (*analytics) return rr::PrintAnalyticsSummary(settings.dataDir, std::cout);

    if (!windowSize.empty()) {
        const auto size = rr::window::ParseWindowSize(windowSize);
        if (!size) {
            std::cerr << "roadrules play: " << size.Error() << '\n';
            return rr::ExitStatus(rr::ExitCode::CannotRun);
        }
        windowOptions.size = *size;
    }
    // In a window --fps caps the frame rate; without it the display's refresh paces the frames.
    if (app.count("--fps") > 0) windowOptions.fpsCap = fps;
    if (autopilot) windowOptions.standIn = rr::WindowDemo::Factory(demoLevel);
    windowOptions.frameLog = frameLog;
    return rr::ExitStatus(rr::window::RunWindow(settings, windowOptions));
}
