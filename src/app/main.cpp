// roadrules: the game, its play-script runner and its headless tools.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/AnalyticsSummary.hpp"
#include "app/DrivingReports.hpp"
#include "app/NumberText.hpp"
#include "app/Registration.hpp"
#include "app/autopilot/RunAutoplay.hpp"
#include "app/autopilot/WindowDemo.hpp"
#include "app/demo/RunDemo.hpp"
#include "app/monkey/RunMonkey.hpp"
#include "app/play/PlayRunner.hpp"
#include "app/window/RunWindow.hpp"
#include "platform/engine/base/ExitCode.hpp"
#include "platform/engine/store/DataDirectory.hpp"

namespace {

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "roadrules";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share/roadrules";
    return "roadrules-data";
}

// Option values are checked as typed, before CLI11 converts them: its own checks let "nan" through a
// range and print a double's bounds in full.
CLI::Validator Decimal(double min, double max) {
    // CLI11 takes an empty string from a validator as acceptance and other text as the error
    // message. The bounds are captured by value because the validator outlives this call.
    return CLI::Validator(
        [=](std::string& text) {
            // The parsed number is used only for the check; CLI11 converts the text itself
            // afterwards.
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

// Separate from WholeNumber because a seed may use the full unsigned range, and a signed 64-bit
// bound stops at 2^63-1.
CLI::Validator Seed() {
    return CLI::Validator(
        [](std::string& text) {
            const auto parsed = rr::ParseUnsigned(text, std::numeric_limits<std::uint64_t>::max());
            return parsed ? std::string() : parsed.Error();
        },
        "WHOLE 0 to 2^64-1");
}

// A content folder in the current folder is played from; one that cannot be looked at (a link
// that loops, a current folder the player may not search) counts as not there.
std::filesystem::path DefaultContentDir() {
    std::error_code error;
    if (std::filesystem::is_regular_file("content/build.json", error)) return "content";
    return ROADRULES_CONTENT_DIR;
}

/// The options every subcommand shares, as typed.
struct CommonOptions {
    std::string dataDir, contentDir;
    double fps = 60.0;
    std::uint64_t seed = 1;
    bool fpsGiven = false;  // set after parsing: in a window --fps caps the frame rate
};

/// How a subcommand uses the data directory: its own for the whole run (locked), a fresh
/// temporary one unless --data-dir names one, or only reading it.
enum class DataUse { Owns, FreshUnlessGiven, ReadsOnly };

/// A subcommand as main dispatches it: its parser, its data directory's use, and its run, which
/// reads the options the subcommand's function bound.
struct Subcommand {
    CLI::App* parser = nullptr;
    DataUse data = DataUse::Owns;
    std::function<rr::ExitCode(const rr::EngineSettings&, const CommonOptions&)> run;
};

void AddCommonOptions(CLI::App& app, CommonOptions& common) {
    app.add_option("--data-dir", common.dataDir,
                   "where saves and logs live (default $XDG_DATA_HOME/roadrules)");
    app.add_option("--content", common.contentDir, "the game's content directory");
    app.add_option("--fps", common.fps, "headless frames per second of real time")
        ->check(Decimal(1.0, 10000.0));
    app.add_option("--seed", common.seed, "seed of the simulated services")->check(Seed());
}

/// `play`: the game in a window; `processStart` for the first frame's line.
Subcommand AddPlay(CLI::App& app, std::chrono::steady_clock::time_point processStart) {
    struct Options {
        rr::window::WindowOptions window;
        std::string windowSize;
        bool autopilot = false;
        int demoLevel = 1;
        std::string frameLog;
    };
    auto o = std::make_shared<Options>();
    o->window.processStart = processStart;
    CLI::App* play = app.add_subcommand("play", "the game in a window (the default)");
    play->add_option("--window", o->windowSize, "the window's size in pixels (default 1280x720)");
    play->add_flag("--fullscreen", o->window.fullscreen, "fill the screen");
    play->add_flag("--show-fps", o->window.showFps,
                   "a frame-time graph, the frame rate in the title, and when the first frame was shown");
    play->add_flag("--software", o->window.software, "draw with SDL's software renderer");
    auto* autopilotFlag = play->add_flag(
        "--autopilot", o->autopilot,
        "a demo: the autopilot drives the levels until a key, click or gamepad button takes over");
    play->add_option("--level", o->demoLevel, "the level the demo drives first (1 is the first)")
        ->check(WholeNumber(1, 1000))
        ->needs(autopilotFlag);
    play->add_option("--frame-log", o->frameLog,
                     "a line a frame for measuring: its times and the input it took");
    return {play, DataUse::Owns, [o](const rr::EngineSettings& settings, const CommonOptions& common) {
                rr::window::WindowOptions& options = o->window;
                if (!o->windowSize.empty()) {
                    const auto size = rr::window::ParseWindowSize(o->windowSize);
                    if (!size) {
                        std::cerr << "roadrules play: " << size.Error() << '\n';
                        return rr::ExitCode::CannotRun;
                    }
                    options.size = *size;
                }
                // In a window --fps caps the frame rate; without it the display's refresh paces the frames.
                if (common.fpsGiven) options.fpsCap = common.fps;
                if (o->autopilot) options.standIn = rr::WindowDemo::Factory(o->demoLevel);
                options.frameLog = o->frameLog;
                return rr::window::RunWindow(settings, options);
            }};
}

/// `run`: play scripts headless; the exit code is the worst of theirs.
Subcommand AddRun(CLI::App& app) {
    auto scripts = std::make_shared<std::vector<std::string>>();
    CLI::App* run = app.add_subcommand("run", "run play scripts headless");
    run->add_option("scripts", *scripts, "*.play files")->required();
    return {run, DataUse::FreshUnlessGiven,
            [scripts](const rr::EngineSettings& settings, const CommonOptions& common) {
                rr::play::RunOptions options{settings.contentDir, common.dataDir, common.fps, common.seed,
                                             settings.dataReadOnly};
                // The highest code: a script that could not run outweighs one that failed.
                rr::ExitCode worst = rr::ExitCode::Ok;
                for (const std::string& script : *scripts)
                    worst = std::max(worst, rr::play::RunScript(script, options));
                return worst;
            }};
}

Subcommand AddDemo(CLI::App& app) {
    CLI::App* demo = app.add_subcommand("demo", "a short built-in scene showing the engine's order of calls");
    return {demo, DataUse::Owns,
            [](const rr::EngineSettings& settings, const CommonOptions&) { return rr::RunDemo(settings); }};
}

Subcommand AddAutoplay(CLI::App& app) {
    auto o = std::make_shared<rr::AutoplayOptions>();
    CLI::App* autoplay = app.add_subcommand(
        "autoplay",
        "headless: the whole game as a player goes through it, with the simulated ads: the menu, "
        "every level driven by the autopilot, one skipped by a rewarded ad, a vehicle bought");
    autoplay->add_flag("--require-clean", o->requireClean,
                       "fail unless every level is driven cleanly: no life lost, no obstacle hit, every "
                       "rule point passed, a fifth of its time left, no error logged; the skipped level "
                       "is the one allowed not to be completed");
    autoplay
        ->add_option("--skip-level", o->skipLevel,
                     "the level to give up and skip by a rewarded ad (1 is the first; 0 skips none)")
        ->check(WholeNumber(0, std::numeric_limits<int>::max()));
    autoplay
        ->add_option("--vehicle", o->vehicle, "the garage vehicle to buy and drive after the levels (0 to 4)")
        ->check(WholeNumber(0, std::numeric_limits<int>::max()));
    autoplay->add_flag("--report-saves", o->reportSaves,
                       "after each level and the purchase, a line \"saved: KEY=VALUE ...\" of the cash, the "
                       "levels completed and the vehicles bought, as written to the save");
    return {autoplay, DataUse::Owns, [o](const rr::EngineSettings& settings, const CommonOptions&) {
                return rr::RunAutoplay(settings, *o);
            }};
}

Subcommand AddAnalytics(CLI::App& app) {
    CLI::App* analytics = app.add_subcommand(
        "analytics", "summarises the local analytics store: screen visits, ad events, revenue");
    return {analytics, DataUse::ReadsOnly, [](const rr::EngineSettings& settings, const CommonOptions&) {
                return rr::PrintAnalyticsSummary(settings.dataDir, std::cout);
            }};
}

Subcommand AddReport(CLI::App& app) {
    CLI::App* report = app.add_subcommand("report", "every level's best driving report, one line a level");
    return {report, DataUse::ReadsOnly, [](const rr::EngineSettings& settings, const CommonOptions&) {
                return rr::PrintDrivingReports(settings.dataDir, std::cout);
            }};
}

Subcommand AddMonkey(CLI::App& app) {
    auto events = std::make_shared<std::uint64_t>(10000);
    CLI::App* monkey = app.add_subcommand(
        "monkey",
        "headless: the whole game under seeded random taps, keys, restarts and ad faults, its rules "
        "checked after every frame; stops at the first rule broken");
    monkey->add_option("--events", *events, "how many random events to play")->check(CLI::PositiveNumber);
    return {monkey, DataUse::FreshUnlessGiven,
            [events](rr::EngineSettings settings, const CommonOptions& common) {
                if (common.dataDir.empty())
                    settings.dataDir.clear();  // not the player's own: a new one of its own
                return rr::RunMonkey(settings, *events);
            }};
}

/// The settings of the engine every subcommand starts from.
rr::EngineSettings SettingsOf(const CommonOptions& common) {
    rr::EngineSettings settings;
    settings.contentDir =
        common.contentDir.empty() ? DefaultContentDir() : std::filesystem::path(common.contentDir);
    settings.dataDir = common.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(common.dataDir);
    settings.frameSeconds = 1.0 / common.fps;
    settings.seed = common.seed;
    return settings;
}

}  // namespace

int main(int argc, char** argv) {
    const auto processStart = std::chrono::steady_clock::now();  // for the first frame's line
    rr::RegisterEverything();

    CLI::App app{"Road Rules: a top-down city driving game about traffic rules"};
    app.require_subcommand(0, 1);
    CommonOptions common;
    AddCommonOptions(app, common);
    const Subcommand play = AddPlay(app, processStart);
    const Subcommand subcommands[] = {
        play, AddRun(app), AddDemo(app), AddAutoplay(app), AddAnalytics(app), AddReport(app), AddMonkey(app)};
    for (const Subcommand& sub : subcommands) sub.parser->fallthrough();

    CLI11_PARSE(app, argc, argv);
    common.fpsGiven = app.count("--fps") > 0;

    const Subcommand* chosen = &play;  // the default
    for (const Subcommand& sub : subcommands)
        if (*sub.parser) chosen = &sub;
    rr::EngineSettings settings = SettingsOf(common);

    // One process owns a data directory until it ends. Scripts and the monkey without --data-dir
    // each get a fresh one of their own, and the analytics summary and the reports only read.
    const bool ownsDataDir = chosen->data == DataUse::Owns ||
                             (chosen->data == DataUse::FreshUnlessGiven && !common.dataDir.empty());
    std::optional<rr::DataDirectory> data;
    if (ownsDataDir) {
        rr::Result<rr::DataDirectory> opened = rr::DataDirectory::Open(settings.dataDir);
        if (!opened) {
            std::cerr << "roadrules: " << opened.Error() << '\n';
            return rr::ExitStatus(rr::ExitCode::DataNotKept);
        }
        data.emplace(opened.Take());
        settings.dataReadOnly = data->ReadOnly();
    }
    return rr::ExitStatus(chosen->run(settings, common));
}
