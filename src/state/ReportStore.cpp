/*
 * Keeps the best report of each level in a map loaded from an SQLite file, and writes every new
 * best back through one prepared statement. The constructor hands OpenStoreFile its steps:
 * checkContents tests the tables and reads the rows, setUp creates the table for a new file and
 * prepares the write, and detach drops the statement. Offer changes the map first and the file
 * second, so a failed write still leaves the new best in memory. The static Read shares the checks
 * and the row parsing, but fills a map of its own and prepares no write.
 */
#include "state/ReportStore.hpp"

#include <sqlite3.h>

#include <string>
#include <utility>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/store/SqliteStoreFile.hpp"

namespace rr {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE reports(level INTEGER PRIMARY KEY NOT NULL, completed INTEGER NOT NULL, "
    "time_used REAL NOT NULL, time_limit REAL NOT NULL, lives INTEGER NOT NULL, reason TEXT NOT NULL, "
    "rows TEXT NOT NULL)";
// With level as the primary key, a new best replaces the level's old row instead of adding a
// second one. The placeholders ?1 to ?7 must stay in step with the bind indexes in Write.
constexpr const char* kPut =
    "INSERT OR REPLACE INTO reports(level, completed, time_used, time_limit, lives, reason, rows) "
    "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)";
// LoadReports reads these columns by position, 0 to 6, so a change of order here must be made
// there too.
constexpr const char* kSelect =
    "SELECT level, completed, time_used, time_limit, lives, reason, rows FROM reports ORDER BY level";

// Rows are kept one a line, each "+" (a tick) or "-" (a cross) and the row's text.
std::string RowsText(const std::vector<ReportRow>& rows) {
    std::string text;
    for (const ReportRow& row : rows) {
        std::string line = row.line;
        // A line break inside the text would split the row in two on reading, so it becomes a
        // space: a passed "a\nb" is stored as "+a b\n" and comes back as "a b".
        for (char& c : line)
            if (c == '\n') c = ' ';
        text += (row.passed ? "+" : "-") + line + "\n";
    }
    return text;
}

// Reverses RowsText. In "+ok\n-bad\n" the first pass finds end = 3, takes the two characters from
// position 1 and goes on at 4. Empty text succeeds with no rows. On failure the rows parsed so far
// stay in `rows`, so the caller must discard them.
bool ParseRows(const std::string& text, std::vector<ReportRow>& rows) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        // Each row needs its closing newline and at least a mark, which refuses text that was cut
        // short and blank lines; "+\n" passes as a row with empty text.
        if (end == std::string::npos || end == at) return false;
        const char mark = text[at];
        if (mark != '+' && mark != '-') return false;
        rows.push_back({mark == '+', text.substr(at + 1, end - at - 1)});
        at = end + 1;
    }
    return true;
}

struct Query {
    sqlite3_stmt* statement = nullptr;
    // Covers each return path, including a failed prepare, since sqlite3_finalize does nothing
    // with a null statement.
    ~Query() { sqlite3_finalize(statement); }
};

/// Whether `db` has no tables (isNew), our reports table, or is not ours.
StoreStatus CheckShape(sqlite3* db, bool& isNew) {
    bool ours = false, others = false;
    Query query;
    int code = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1,
                                  &query.statement, nullptr);
    if (code != SQLITE_OK) return SqliteFailure(db, code);
    while ((code = sqlite3_step(query.statement)) == SQLITE_ROW)
        (SqliteColumnText(query.statement, 0) == "reports" ? ours : others) = true;
    if (code != SQLITE_DONE) return SqliteFailure(db, code);
    if (!ours && others) return NotOurs("it holds other tables and no reports table");
    // A file without tables arrives here with both flags false and counts as new. A reports table
    // makes the file ours even when other tables stand beside it.
    isNew = !ours;
    return {};
}

StoreStatus LoadReports(sqlite3* db, std::map<int, LevelReport>& best) {
    Query query;
    int code = sqlite3_prepare_v2(db, kSelect, -1, &query.statement, nullptr);
    // CheckShape has already found the reports table by now, so a failed prepare is reported as a
    // column mismatch and not as an SQLite failure.
    if (code != SQLITE_OK)
        return NotOurs("its reports table does not have the columns the game reads (" +
                       std::string(sqlite3_errmsg(db)) + ")");
    while ((code = sqlite3_step(query.statement)) == SQLITE_ROW) {
        sqlite3_stmt* row = query.statement;
        LevelReport report;
        report.level = sqlite3_column_int(row, 0);
        report.completed = sqlite3_column_int(row, 1) != 0;
        report.timeUsed = static_cast<float>(sqlite3_column_double(row, 2));
        report.timeLimit = static_cast<float>(sqlite3_column_double(row, 3));
        report.livesLeft = sqlite3_column_int(row, 4);
        report.reason = SqliteColumnText(row, 5);
        // One unreadable row refuses the whole file, so a partly loaded set is not mistaken for a
        // complete one.
        if (report.level < 0 || !ParseRows(SqliteColumnText(row, 6), report.rows))
            return NotOurs("the report of level " + std::to_string(report.level) + " cannot be read");
        best[report.level] = std::move(report);
    }
    if (code != SQLITE_DONE) return SqliteFailure(db, code);
    return {};
}

}  // namespace

ReportStore::ReportStore() = default;

ReportStore::ReportStore(std::filesystem::path file, bool readOnly) : m_file(std::move(file)) {
    StoreFileSteps steps;
    steps.readOnly = readOnly;
    steps.synchronous = "FULL";
    steps.checkContents = [this](sqlite3* db, bool& isNew) -> StoreStatus {
        if (StoreStatus shape = CheckShape(db, isNew); !shape) return shape;
        // Rows are gathered in a local map, so m_best changes only after the whole read succeeded.
        // For a new file the empty map replaces whatever an earlier pass had loaded.
        std::map<int, LevelReport> loaded;
        if (!isNew)
            if (StoreStatus rows = LoadReports(db, loaded); !rows) return rows;
        m_best = std::move(loaded);
        return {};
    };
    steps.setUp = [this](sqlite3* db, bool isNew) -> StoreStatus {
        if (isNew)
            if (const int code = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr); code != SQLITE_OK)
                return SqliteFailure(db, code);
        sqlite3_stmt* put = nullptr;
        const int code = sqlite3_prepare_v2(db, kPut, -1, &put, nullptr);
        // m_put takes the handle before the result is tested. A failed prepare sets it to null,
        // and Write then returns false.
        m_put.reset(put);
        if (code != SQLITE_OK) return SqliteFailure(db, code);
        return {};
    };
    // What was read stays: a read-only run closes the connection after reading, and a moved-aside
    // file is read again as an empty one.
    steps.detach = [this] { m_put.reset(); };
    OpenStoreFile(m_file, m_db, steps,
                  {"Driving reports", "this session's reports will not be kept", "started with no reports"});
}

ReportStore::~ReportStore() = default;

Result<std::vector<LevelReport>> ReportStore::Read(const std::filesystem::path& file) {
    std::map<int, LevelReport> best;
    StoreFileSteps steps;
    steps.checkContents = [&best](sqlite3* db, bool& isNew) -> StoreStatus {
        if (StoreStatus shape = CheckShape(db, isNew); !shape) return shape;
        // A file with no tables passes this step without a read and leaves the map empty.
        return isNew ? StoreStatus{} : LoadReports(db, best);
    };
    steps.detach = [&best] { best.clear(); };
    SqliteDatabase db;
    if (const StoreStatus read = OpenStoreFileToRead(file, db, steps); !read)
        return Fail("cannot read " + ShownPath(file) + ": " + read.Error().reason);
    std::vector<LevelReport> reports;
    // The map is ordered by its key, so the reports come out by ascending level.
    for (auto& [level, report] : best) reports.push_back(std::move(report));
    return reports;
}

ReportStore& ReportStore::Of(Engine& engine) {
    if (ReportStore* store = engine.Services().Find<ReportStore>()) return *store;
    const EngineSettings& settings = engine.Settings();
    if (settings.dataDir.empty()) return engine.Services().Get<ReportStore>();
    return engine.Services().Get<ReportStore>(settings.dataDir / kFileName, settings.dataReadOnly);
}

bool ReportStore::Offer(const LevelReport& report) {
    const auto found = m_best.find(report.level);
    // A level without a best takes any report, completed or not. After that BetterThan decides,
    // and a report that does not beat the best changes neither map nor file.
    if (found != m_best.end() && !report.BetterThan(found->second)) return false;
    m_best[report.level] = report;
    // A memory-only store skips the write silently. A failed write is logged with the level
    // counted from 1, and the result stays true because the map did change.
    if (m_db && !Write(report))
        Log::Error("Driving reports: could not write level " + std::to_string(report.level + 1) +
                   "'s report to " + ShownPath(m_file) + " (" +
                   SqliteErrorText(m_db.get(), sqlite3_errcode(m_db.get())) +
                   "); it is kept for this session only");
    return true;
}

bool ReportStore::Write(const LevelReport& report) {
    sqlite3_stmt* put = m_put.get();
    if (!put) return false;
    const std::string rows = RowsText(report.rows);
    sqlite3_reset(put);
    sqlite3_bind_int(put, 1, report.level);
    sqlite3_bind_int(put, 2, report.completed ? 1 : 0);
    sqlite3_bind_double(put, 3, report.timeUsed);
    sqlite3_bind_double(put, 4, report.timeLimit);
    sqlite3_bind_int(put, 5, report.livesLeft);
    sqlite3_bind_text(put, 6, report.reason.c_str(), static_cast<int>(report.reason.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_text(put, 7, rows.c_str(), static_cast<int>(rows.size()), SQLITE_TRANSIENT);
    const int code = sqlite3_step(put);
    // Resetting right after the step ends the statement, so it does not stay open until the next
    // Offer.
    sqlite3_reset(put);
    return code == SQLITE_DONE;
}

const LevelReport* ReportStore::Best(int level) const {
    // The pointer leads into m_best. Offers for other levels leave it valid, since map entries do
    // not move, but a better report for this level overwrites what it points to.
    const auto found = m_best.find(level);
    return found != m_best.end() ? &found->second : nullptr;
}

std::vector<LevelReport> ReportStore::All() const {
    std::vector<LevelReport> all;
    for (const auto& [level, report] : m_best) all.push_back(report);
    return all;
}

}  // namespace rr
