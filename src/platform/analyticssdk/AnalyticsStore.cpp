#include "platform/analyticssdk/AnalyticsStore.hpp"

#include <sqlite3.h>

#include <system_error>
#include <utility>

#include "platform/engine/DamagedFile.hpp"
#include "platform/engine/Log.hpp"

namespace rr {
namespace {

// Bumped whenever the tables change; a file with another version is not read as ours.
constexpr int kSchemaVersion = 1;

constexpr const char* kCreateTables =
    "CREATE TABLE runs(run INTEGER PRIMARY KEY, started TEXT NOT NULL);"
    "CREATE TABLE events("
    " seq INTEGER PRIMARY KEY,"
    " run INTEGER NOT NULL REFERENCES runs(run),"
    " kind TEXT NOT NULL,"   // first, ad, business
    " name TEXT,"            // first
    " parameter_name TEXT,"  // first, NULL without a parameter
    " parameter_value TEXT,"
    " ad_action TEXT, ad_type TEXT, ad_sdk TEXT, placement TEXT,"                    // ad
    " currency TEXT, amount INTEGER, item_type TEXT, item_id TEXT, cart_type TEXT,"  // business
    " dropped TEXT,"              // why the real service would drop it; NULL when it would not
    " real_time REAL NOT NULL);"  // seconds since the app started
    "PRAGMA user_version = 1;";

constexpr const char* kInsertEvent =
    "INSERT INTO events(run, kind, name, parameter_name, parameter_value, ad_action, ad_type, ad_sdk, "
    "placement,"
    " currency, amount, item_type, item_id, cart_type, dropped, real_time)"
    " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)";

constexpr const char* kSelectEvents =
    "SELECT kind, name, parameter_name, parameter_value, ad_action, ad_type, ad_sdk, placement,"
    " currency, amount, item_type, item_id, cart_type, dropped, real_time FROM events ORDER BY seq";

// Only another copy of the game would hold the file; waiting long for it would stall a frame.
constexpr int kBusyTimeoutMs = 200;

std::string Shown(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}



// Owns a statement while one query runs.
struct Query {
    sqlite3_stmt* statement = nullptr;
    ~Query() { sqlite3_finalize(statement); }
};

int BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    // A null pointer would bind NULL, and an empty name is a value the game may well send.
    return sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                             SQLITE_STATIC);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    const int size = sqlite3_column_bytes(statement, column);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
                           : std::string();
}

bool IsNull(sqlite3_stmt* statement, int column) {
    return sqlite3_column_type(statement, column) == SQLITE_NULL;
}

// The tables a file holds: none (a new store), ours, or something else.
enum class Shape { Empty, Ours, Foreign };

Shape ShapeOf(sqlite3* db, int& code) {
    int version = 0;
    bool hasRuns = false, hasEvents = false, hasOthers = false;
    {
        Query query;
        code = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &query.statement, nullptr);
        if (code != SQLITE_OK) return Shape::Foreign;
        code = sqlite3_step(query.statement);
        if (code != SQLITE_ROW) return Shape::Foreign;
        version = sqlite3_column_int(query.statement, 0);
    }
    Query query;
    code = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &query.statement,
                              nullptr);
    if (code != SQLITE_OK) return Shape::Foreign;
    while ((code = sqlite3_step(query.statement)) == SQLITE_ROW) {
        const std::string name = ColumnText(query.statement, 0);
        (name == "runs" ? hasRuns : name == "events" ? hasEvents : hasOthers) = true;
    }
    if (code != SQLITE_DONE) return Shape::Foreign;
    code = SQLITE_OK;
    if (!hasRuns && !hasEvents && !hasOthers && version == 0) return Shape::Empty;
    if (hasRuns && hasEvents && !hasOthers && version == kSchemaVersion) return Shape::Ours;
    return Shape::Foreign;
}

// Why a damaged file stayed where it was.
std::string MoveFailure(const std::filesystem::path& file, const DamagedFileMove& moved) {
    if (moved.failedFrom.empty())
        return "every name up to " + Shown(file) + ".damaged-" + std::to_string(kMaxDamagedNumber) +
               " is taken";
    return "could not rename " + Shown(moved.failedFrom) + ": " + moved.failure.message();
}

}  // namespace

AnalyticsStore::AnalyticsStore() = default;

AnalyticsStore::AnalyticsStore(std::filesystem::path file) : m_file(std::move(file)) {
    const std::string name = Shown(m_file);
    bool damaged = false;
    const std::string problem = Attach(damaged);
    if (problem.empty()) return;
    m_insert.reset();
    m_db.reset();
    if (!damaged) {
        Log::Error("Analytics: cannot use " + name + " (" + problem +
                   "); this run's events are kept in memory only");
        return;
    }
    const DamagedFileMove moved = MoveDamagedAside(m_file, kSqliteCompanions);
    if (moved.target.empty()) {
        Log::Error("Analytics: " + name + " is damaged (" + problem + ") and could not be moved aside (" +
                   MoveFailure(m_file, moved) +
                   "); it was left as it is and this run's events are kept in memory only");
        return;
    }
    bool freshDamaged = false;
    const std::string freshProblem = Attach(freshDamaged);
    if (!freshProblem.empty()) {
        m_insert.reset();
        m_db.reset();
        Log::Error("Analytics: " + name + " is damaged (" + problem + "); moved it to " +
                   Shown(moved.target) + ", but a new one could not be created (" + freshProblem +
                   "); this run's events are kept in memory only");
        return;
    }
    Log::Error("Analytics: " + name + " is damaged (" + problem + "); moved it to " + Shown(moved.target) +
               " and started a new event store");
}

AnalyticsStore::~AnalyticsStore() {
    if (HasPending()) Flush();
}

std::string AnalyticsStore::Attach(bool& damaged) {
    damaged = false;
    std::error_code dirError;
    if (m_file.has_parent_path()) std::filesystem::create_directories(m_file.parent_path(), dirError);

    sqlite3* raw = nullptr;
    int code =
        sqlite3_open_v2(Shown(m_file).c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    m_db.reset(raw);
    if (code != SQLITE_OK) return SqliteErrorText(raw, code);
    sqlite3_busy_timeout(m_db.get(), kBusyTimeoutMs);

    const Shape shape = ShapeOf(m_db.get(), code);
    if (code != SQLITE_OK) {
        damaged = IsSqliteDamage(code);
        return SqliteErrorText(m_db.get(), code);
    }
    if (shape == Shape::Foreign) {
        damaged = true;
        return "it is not an analytics store of this game";
    }
    // Write-ahead logging: a crash mid-write never loses what was committed before it. NORMAL sync
    // keeps every commit through an app crash; only an operating-system crash may lose the last few.
    code = sqlite3_exec(m_db.get(), "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr,
                        nullptr);
    if (code != SQLITE_OK) {
        damaged = IsSqliteDamage(code);
        return SqliteErrorText(m_db.get(), code);
    }
    if (shape == Shape::Empty) {
        code = sqlite3_exec(m_db.get(), (std::string("BEGIN;") + kCreateTables + "COMMIT;").c_str(), nullptr,
                            nullptr, nullptr);
        if (code != SQLITE_OK) {
            const std::string text = SqliteErrorText(m_db.get(), code);
            sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            damaged = IsSqliteDamage(code);
            return text;
        }
    }
    sqlite3_stmt* insert = nullptr;
    code = sqlite3_prepare_v2(m_db.get(), kInsertEvent, -1, &insert, nullptr);
    m_insert.reset(insert);
    if (code != SQLITE_OK) {
        damaged = IsSqliteDamage(code);
        return SqliteErrorText(m_db.get(), code);
    }
    return {};
}

void AnalyticsStore::Add(AnalyticsEvent event) {
    m_events.push_back(std::move(event));
}

bool AnalyticsStore::Flush() {
    if (!HasPending()) return true;
    if (!m_db) {
        m_flushed = m_events.size();
        return true;
    }
    const std::string problem = WritePending();
    if (!problem.empty()) {
        if (problem != m_lastFlushError)
            Log::Error("Analytics: could not write events to " + Shown(m_file) + " (" + problem +
                       "); they are kept and written again next frame");
        m_lastFlushError = problem;
        return false;
    }
    if (!m_lastFlushError.empty())
        Log::Info("Analytics: writing events to " + Shown(m_file) + " works again");
    m_lastFlushError.clear();
    return true;
}

std::string AnalyticsStore::WritePending() {
    sqlite3* db = m_db.get();
    int code = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return SqliteErrorText(db, code);
    auto fail = [&](int failedCode) {
        std::string text = SqliteErrorText(db, failedCode);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return text;
    };

    std::int64_t run = m_run;
    if (run == 0) {
        code = sqlite3_exec(db, "INSERT INTO runs(started) VALUES(strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))",
                            nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) return fail(code);
        run = sqlite3_last_insert_rowid(db);
    }

    sqlite3_stmt* insert = m_insert.get();
    for (std::size_t i = m_flushed; i < m_events.size(); ++i) {
        const AnalyticsEvent& e = m_events[i];
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);  // the columns of other kinds stay NULL
        const std::string kind(AnalyticsEventKindName(e.kind));
        std::string action, type;
        sqlite3_bind_int64(insert, 1, run);
        BindText(insert, 2, kind);
        switch (e.kind) {
            case AnalyticsEventKind::First:
                BindText(insert, 3, e.name);
                if (e.hasParameter) {
                    BindText(insert, 4, e.parameterName);
                    BindText(insert, 5, e.parameterValue);
                }
                break;
            case AnalyticsEventKind::Ad:
                action = AdActionName(e.action);
                type = AdTypeName(e.adType);
                BindText(insert, 6, action);
                BindText(insert, 7, type);
                BindText(insert, 8, e.sdkName);
                BindText(insert, 9, e.placement);
                break;
            case AnalyticsEventKind::Business:
                BindText(insert, 10, e.currency);
                sqlite3_bind_int(insert, 11, e.amount);
                BindText(insert, 12, e.itemType);
                BindText(insert, 13, e.itemId);
                BindText(insert, 14, e.cartType);
                break;
        }
        if (!e.dropReason.empty()) BindText(insert, 15, e.dropReason);
        sqlite3_bind_double(insert, 16, e.realTime);
        code = sqlite3_step(insert);
        sqlite3_reset(insert);
        if (code != SQLITE_DONE) return fail(code);
    }
    code = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return fail(code);
    m_run = run;
    m_flushed = m_events.size();
    return {};
}

std::optional<AnalyticsStore::Contents> AnalyticsStore::Read(const std::filesystem::path& file,
                                                             std::string& error) {
    const std::string name = Shown(file);
    if (!PathExists(file)) {
        error = name + " does not exist";
        return std::nullopt;
    }
    // Read-write without create: a store in write-ahead mode is read through its -shm file, which
    // a read-only connection may not be able to set up. Nothing here writes.
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_close_v2(raw);
        raw = nullptr;
        code = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    }
    SqliteDatabase db(raw);
    if (code != SQLITE_OK) {
        error = "cannot open " + name + ": " + SqliteErrorText(raw, code);
        return std::nullopt;
    }
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    const Shape shape = ShapeOf(db.get(), code);
    if (code != SQLITE_OK) {
        error = "cannot read " + name + ": " + SqliteErrorText(db.get(), code);
        return std::nullopt;
    }
    if (shape != Shape::Ours) {
        error = name + " is not an analytics store of this game";
        return std::nullopt;
    }

    Contents contents;
    {
        Query query;
        code = sqlite3_prepare_v2(db.get(), "SELECT COUNT(*) FROM runs", -1, &query.statement, nullptr);
        if (code == SQLITE_OK && (code = sqlite3_step(query.statement)) == SQLITE_ROW) {
            contents.runs = sqlite3_column_int64(query.statement, 0);
            code = SQLITE_OK;
        }
    }
    Query query;
    if (code == SQLITE_OK) code = sqlite3_prepare_v2(db.get(), kSelectEvents, -1, &query.statement, nullptr);
    while (code == SQLITE_OK || code == SQLITE_ROW) {
        code = sqlite3_step(query.statement);
        if (code != SQLITE_ROW) break;
        sqlite3_stmt* row = query.statement;
        AnalyticsEvent e;
        const auto kind = ParseAnalyticsEventKind(ColumnText(row, 0));
        if (!kind) {
            error = name + " holds an event of unknown kind \"" + ColumnText(row, 0) + "\"";
            return std::nullopt;
        }
        e.kind = *kind;
        e.name = ColumnText(row, 1);
        e.hasParameter = !IsNull(row, 2);
        e.parameterName = ColumnText(row, 2);
        e.parameterValue = ColumnText(row, 3);
        if (e.kind == AnalyticsEventKind::Ad) {
            const auto action = ParseAdAction(ColumnText(row, 4));
            const auto type = ParseAdType(ColumnText(row, 5));
            if (!action || !type) {
                error = name + " holds an ad event with an unknown action or type";
                return std::nullopt;
            }
            e.action = *action;
            e.adType = *type;
        }
        e.sdkName = ColumnText(row, 6);
        e.placement = ColumnText(row, 7);
        e.currency = ColumnText(row, 8);
        e.amount = sqlite3_column_int(row, 9);
        e.itemType = ColumnText(row, 10);
        e.itemId = ColumnText(row, 11);
        e.cartType = ColumnText(row, 12);
        e.dropReason = ColumnText(row, 13);
        e.realTime = sqlite3_column_double(row, 14);
        contents.events.push_back(std::move(e));
    }
    if (code != SQLITE_DONE) {
        error = "cannot read " + name + ": " + SqliteErrorText(db.get(), code);
        return std::nullopt;
    }
    return contents;
}

}  // namespace rr
