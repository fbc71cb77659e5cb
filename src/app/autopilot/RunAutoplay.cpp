#include "app/autopilot/RunAutoplay.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/autopilot/GameTour.hpp"
#include "app/start/GameStart.hpp"
#include "platform/analyticssdk/AnalyticsStore.hpp"
#include "platform/engine/base/Log.hpp"
#include "state/PreferenceKeys.hpp"

namespace rr {
namespace {

/// Error lines logged since `from`, to the console; returns how many.
int ReportErrors(std::size_t& from) {
    int errors = 0;
    for (const LogLine& line : Log::Since(from)) {
        if (line.level != LogLevel::Error) continue;
        std::cerr << "  error: " << line.text << '\n';
        ++errors;
    }
    from = Log::Position();
    return errors;
}

/// "ads: 38 full-screen ads on screen, each closed by the player (interstitial 36, ...); 1 reward earned"
std::string AdsLine(const AdWatcher& ads) {
    std::string line =
        "ads: " + std::to_string(ads.SeenInAll()) + " full-screen ads on screen, each closed by the player (";
    bool first = true;
    for (const AdFormat format : kAllAdFormats) {
        if (format == AdFormat::Banner || ads.Seen(format) == 0) continue;
        line +=
            (first ? "" : ", ") + std::string(AdFormatName(format)) + " " + std::to_string(ads.Seen(format));
        first = false;
    }
    line += first ? "none); " : "); ";
    line +=
        std::to_string(ads.RewardsEarned()) + (ads.RewardsEarned() == 1 ? " reward" : " rewards") + " earned";
    if (ads.FormsAnswered() > 0)
        line += "; " + std::to_string(ads.FormsAnswered()) + " consent forms accepted";
    return line;
}

/// Counts by a label, in the order each label first appears.
class Tally {
public:
    void Add(const std::string& label, std::int64_t count, std::int64_t amount = 0) {
        auto found =
            std::find_if(m_rows.begin(), m_rows.end(), [&](const Row& r) { return r.label == label; });
        if (found == m_rows.end()) found = m_rows.insert(m_rows.end(), Row{label, 0, 0});
        found->count += count;
        found->amount += amount;
    }
    /// "MAINMENU 13, GamePlay 13", or with amounts "\"Banner\" 3600 from 3, ..."
    std::string Join(bool amounts) const {
        std::string text;
        for (const Row& row : m_rows) {
            if (!text.empty()) text += ", ";
            text += row.label + " ";
            text += amounts ? std::to_string(row.amount) + " from " + std::to_string(row.count)
                            : std::to_string(row.count);
        }
        return text.empty() ? "none" : text;
    }

private:
    struct Row {
        std::string label;
        std::int64_t count;
        std::int64_t amount;
    };
    std::vector<Row> m_rows;
};

/// What the analytics store holds (this run's events, after those of earlier runs in the same
/// data directory): its screen visits, the ad events and the revenue
/// by currency and format, as the analytics services were sent them.
void PrintStoreSummary(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = dataDir / AnalyticsStore::kFileName;
    const auto contents = AnalyticsStore::Read(file);
    if (!contents) {
        std::cout << "analytics.db: " << contents.Error() << '\n';
        return;
    }
    Tally screens, adEvents;
    std::vector<std::pair<std::string, Tally>> revenue;  // by currency, then format
    std::int64_t dropped = 0;
    for (const AnalyticsEvent& e : contents->events) {
        if (!e.dropReason.empty()) ++dropped;
        switch (e.kind) {
            case AnalyticsEventKind::First:
                if (!e.hasParameter) screens.Add(e.name, 1);
                break;
            case AnalyticsEventKind::Ad:
                adEvents.Add(std::string(AdActionName(e.action)) + " " + std::string(AdTypeName(e.adType)),
                             1);
                break;
            case AnalyticsEventKind::Business: {
                auto currency = std::find_if(revenue.begin(), revenue.end(),
                                             [&](const auto& r) { return r.first == e.currency; });
                if (currency == revenue.end())
                    currency = revenue.insert(revenue.end(), {e.currency, Tally{}});
                currency->second.Add(nlohmann::json(e.itemType).dump(), 1, e.amount);
                break;
            }
        }
    }
    std::cout << "analytics.db (" << contents->runs << (contents->runs == 1 ? " run" : " runs")
              << "): " << contents->events.size() << " events (" << dropped
              << " the real services would drop); screen visits " << screens.Join(false) << "; ad events "
              << adEvents.Join(false) << '\n';
    if (revenue.empty()) std::cout << "revenue: none\n";
    for (const auto& [currency, formats] : revenue)
        std::cout << "revenue " << currency << " (amounts as sent, by format): " << formats.Join(true)
                  << '\n';
}

/// The "saved:" line of AutoplayOptions::reportSaves, or nothing when the save cannot be written.
/// The store is flushed first when anything is still waiting (the engine flushes at the end of
/// every frame that wrote), so the line never names a value a kill could still take away.
std::optional<std::string> SavedLine(PreferenceStore& prefs, const TourReport& progress) {
    if (prefs.IsDirty() && !prefs.Flush()) return std::nullopt;
    std::string line =
        "saved: " + std::string(prefs::kTotalCash) + "=" + std::to_string(prefs.GetInt(prefs::kTotalCash));
    for (int n = 0; n < progress.levelCount; ++n)
        line += " " + prefs::LevelKey(n) + "=" + std::to_string(prefs.GetInt(prefs::LevelKey(n)));
    for (int v = 0; v < progress.vehicleCount; ++v)
        line += " " + prefs::VehicleKey(v) + "=" + std::to_string(prefs.GetInt(prefs::VehicleKey(v)));
    return line;
}

/// What one drive through the game came to.
struct TourRun {
    TourReport report;
    AdWatcher ads;
    std::string bootError;  ///< the game could not start
    double gameSeconds = 0.0;
    int errors = 0;  ///< error lines in the log while it ran
    Status kept;     ///< whether the data directory kept what the run saved
};

/// Starts the game and lets the tour play it through, writing a line per level and garage visit.
TourRun DriveTour(const EngineSettings& settings, const AutoplayOptions& options) {
    TourSettings tour;
    tour.skipLevel = options.skipLevel;
    tour.garageVehicle = options.vehicle;
    TourRun run;
    std::size_t logRead = 0;  // the start clears the log
    {
        Result<std::unique_ptr<Engine>> started = StartGame(settings, nullptr, std::monostate{});
        if (!started) {
            run.bootError = started.Error();
            return run;
        }
        Engine& engine = **started;
        const GameTour* progress = nullptr;
        const auto reportSaved = [&] {
            if (!options.reportSaves || !progress) return;
            if (const auto line = SavedLine(engine.Prefs(), progress->Progress()))
                std::cout << *line << std::endl;
        };
        TourListener listener;
        listener.level = [&](const LevelResult& result) {
            std::cout << result.Line() << std::endl;
            if (!result.report.empty()) std::cout << "  report: " << result.report << std::endl;
            run.errors += ReportErrors(logRead);
            reportSaved();
        };
        listener.garage = [&](const GarageVisit& visit) {
            std::cout << visit.Line() << std::endl;
            reportSaved();
        };
        GameTour game(engine, tour, std::move(listener));
        progress = &game;
        run.report = game.Run();
        run.ads = game.Ads();
        run.gameSeconds = engine.Clock().gameTime;
        run.kept = engine.KeepData();
    }  // the engine goes, and the analytics store is flushed and closed with it
    run.errors += ReportErrors(logRead);
    return run;
}

/// The closing lines: the garage when it was not visited, the ads, the stores, the levels, the speed.
void PrintSummary(const EngineSettings& settings, const TourRun& run, double wallSeconds) {
    const TourReport& report = run.report;
    if (!report.garage.done) std::cout << report.garage.Line() << '\n';
    std::cout << AdsLine(run.ads) << '\n';
    if (!settings.dataDir.empty()) PrintStoreSummary(settings.dataDir);

    std::set<int> completed;
    int clean = 0;
    int skipped = 0;
    for (const LevelResult& result : report.levels) {
        if (result.completed) completed.insert(result.level);
        clean += result.IsClean() ? 1 : 0;
        skipped += result.skipped ? 1 : 0;
    }
    char line[240];
    std::snprintf(
        line, sizeof line,
        "autoplay: %zu of %d levels completed, %d drives clean, %d skipped by a rewarded ad, %d error lines",
        completed.size(), report.levelCount, clean, skipped, run.errors);
    std::cout << line << '\n';
    std::snprintf(line, sizeof line, "speed: %.0f game s per wall s (%.1f game s in %.3f wall s)",
                  wallSeconds > 0.0 ? run.gameSeconds / wallSeconds : 0.0, run.gameSeconds, wallSeconds);
    std::cout << line << std::endl;
}

}  // namespace

ExitCode RunAutoplay(const EngineSettings& settings, const AutoplayOptions& options) {
    // The report is a line per level; the game's own lines still go to the log file.
    Log::SetConsole(false);
    const auto wallStart = std::chrono::steady_clock::now();
    const TourRun run = DriveTour(settings, options);
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    Log::SetConsole(true);
    const TourReport& report = run.report;
    if (!run.bootError.empty() || report.levelCount == 0) {
        std::cerr << "roadrules autoplay: " << (run.bootError.empty() ? report.failure : run.bootError)
                  << '\n';
        return ExitCode::CannotRun;
    }
    if (!report.failure.empty()) std::cerr << "roadrules autoplay: " << report.failure << '\n';
    PrintSummary(settings, run, wallSeconds);

    // The run is no good to the player if what it earned is gone.
    if (!run.kept) {
        std::cerr << "roadrules autoplay: " << run.kept.Error() << '\n';
        return ExitCode::DataNotKept;
    }
    const bool passed = options.requireClean ? report.IsClean() && run.errors == 0 : report.AllCompleted();
    return passed ? ExitCode::Ok : ExitCode::Failed;
}

}  // namespace rr
