/*
 * Runs one monkey session and turns its report into console output and an exit code. The data
 * directory is settled first, then the run happens with console logging off, and the report is
 * judged in order: no start, a broken rule, success. A directory made here is deleted only on
 * success.
 */
#include "app/monkey/RunMonkey.hpp"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/monkey/Monkey.hpp"
#include "platform/engine/base/Log.hpp"

namespace rr {

ExitCode RunMonkey(EngineSettings settings, std::uint64_t events) {
    const bool ownDataDir = settings.dataDir.empty();
    if (ownDataDir) {
        // mkdtemp replaces the XXXXXX in place, so `pattern` holds the real path afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "roadrules-monkey-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::cerr << "roadrules monkey: cannot create a temporary data directory\n";
            return ExitCode::CannotRun;
        }
        settings.dataDir = pattern;
    }
    // The game's own lines still go to the log file; the console gets the verdict.
    Log::SetConsole(false);
    // The report is declared outside the block because it outlives the monkey, which is destroyed
    // before console logging returns and before the directory is removed.
    MonkeyReport report;
    {
        Monkey monkey(settings, MonkeySettings{settings.seed, events});
        report = monkey.Run();
    }
    Log::SetConsole(true);
    const std::string seed = "seed " + std::to_string(settings.seed);
    // With no start there is no event or frame to name, so only the reason is printed.
    if (report.starts == 0) {
        std::cerr << "roadrules monkey: " << report.broken << '\n';
        return ExitCode::CannotRun;
    }
    if (!report.broken.empty()) {
        std::cerr << "roadrules monkey: " << seed << ", event " << report.events << " (frame "
                  << report.frames << "): " << report.broken << '\n';
        std::cerr << "  at the break: " << report.state << '\n';
        for (const std::string& line : report.lastEvents) std::cerr << "  " << line << '\n';
        std::cerr << "  the data directory is " << settings.dataDir.string() << '\n';
        return ExitCode::Failed;
    }
    if (ownDataDir) {
        // The error code overload keeps a failed removal from throwing, so it cannot change the
        // verdict.
        std::error_code ignored;
        std::filesystem::remove_all(settings.dataDir, ignored);
    }
    std::cout << "monkey: " << seed << ", " << report.events << " events, " << report.frames << " frames, "
              << report.starts << " starts of the app, " << report.levelsStarted << " levels started, "
              << report.levelsCompleted << " completed for the first time, " << report.adsShown
              << " full-screen ads, " << report.rewardsPaid << " rewards paid: every rule held\n";
    return ExitCode::Ok;
}

}  // namespace rr
