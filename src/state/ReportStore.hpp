#pragma once
// The best driving report of each level (LevelReport), kept in reports.db in the data directory
// beside the save and opened the way the save is (SqliteStoreFile.hpp): a damaged file is moved
// aside and the game starts with no reports; a data directory that cannot be written keeps this
// run's reports in memory. A report is written when it is offered and beats the level's best, in
// one synced commit, so a best that was shown survives the game being killed right after.
//
// One store per engine (an engine service), opened on first use.

#include <filesystem>
#include <map>
#include <vector>

#include "platform/engine/base/Result.hpp"
#include "platform/engine/core/EngineServices.hpp"
#include "platform/engine/store/SqliteHandle.hpp"
#include "state/LevelReport.hpp"

namespace rr {

class Engine;

class ReportStore : public EngineService {
public:
    static constexpr const char* kFileName = "reports.db";

    /// Reports in memory only.
    ReportStore();
    /// Opens (or creates) `file`; with `readOnly` it is only read, and nothing is created or moved.
    explicit ReportStore(std::filesystem::path file, bool readOnly = false);
    ~ReportStore() override;

    /// The engine's store: reports.db in its data directory (memory only without one).
    static ReportStore& Of(Engine& engine);

    /// Keeps `report` as its level's best when it beats the best so far (LevelReport::BetterThan);
    /// true when it became the best. Written to the file at once.
    bool Offer(const LevelReport& report);
    /// The level's best report, or nullptr when it was never driven.
    const LevelReport* Best(int level) const;
    /// Every level's best, by level.
    std::vector<LevelReport> All() const;
    /// The file holds (or will hold) what is offered: false for memory only, or after a failure.
    bool IsPersistent() const { return m_db != nullptr; }

    /// Every level's best from `file`, read without creating or changing it; fails, saying why
    /// (missing, not a report store, damaged, held by the game running in its data directory).
    static Result<std::vector<LevelReport>> Read(const std::filesystem::path& file);

private:
    bool Write(const LevelReport& report);

    std::filesystem::path m_file;
    std::map<int, LevelReport> m_best;
    SqliteDatabase m_db;  // before the statement, so that it is finalized first
    SqliteStatement m_put;
};

}  // namespace rr
