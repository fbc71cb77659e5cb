#include "platform/analyticssdk/AnalyticsStore.hpp"

#include <sqlite3.h>

#include <string_view>
#include <system_error>
#include <utility>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/store/DamagedFile.hpp"
#include "platform/engine/store/SqliteStoreFile.hpp"

namespace rr {
namespace {

// Bumped whenever the tables change; a file with another version is not read as ours.
constexpr int kSchemaVersion = 1;

// The user_version set at the end must equal kSchemaVersion, or ShapeOf would call a store made
// here foreign.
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

// WritePending binds by these numbers: 1 run, 2 kind, 3 to 5 first events, 6 to 9 ad events, 10 to
// 14 business events, 15 drop reason, 16 time. A change of order has to be made in both places.
// seq is left out so that SQLite numbers the rows.
constexpr const char* kInsertEvent =
    "INSERT INTO events(run, kind, name, parameter_name, parameter_value, ad_action, ad_type, ad_sdk, "
    "placement,"
    " currency, amount, item_type, item_id, cart_type, dropped, real_time)"
    " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)";

// The oldest events beyond the store's bound, and then the runs that no longer hold an event (a
// run's events follow the earlier runs'): both ranges of a primary key, cheap when empty.
constexpr const char* kTrimEvents = "DELETE FROM events WHERE seq <= (SELECT MAX(seq) FROM events) - ?1";
constexpr const char* kTrimRuns =
    "DELETE FROM runs WHERE run < (SELECT run FROM events ORDER BY seq LIMIT 1)";

// The time is UTC, and SQLite assigns the run number, which WritePending then asks for.
constexpr const char* kInsertRun = "INSERT INTO runs(started) VALUES(strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))";

// Read takes these columns by position, counted from 0 and not from 1 as bindings are: kind is 0,
// real_time is 14.
constexpr const char* kSelectEvents =
    "SELECT kind, name, parameter_name, parameter_value, ad_action, ad_type, ad_sdk, placement,"
    " currency, amount, item_type, item_id, cart_type, dropped, real_time FROM events ORDER BY seq";

std::string Shown(const std::filesystem::path& path) {
    return ShownPath(path);
}

// Owns a statement while one query runs.
struct Query {
    sqlite3_stmt* statement = nullptr;
    // Covers the early returns too. Finalizing a null statement does nothing, so a failed prepare
    // needs no test.
    ~Query() { sqlite3_finalize(statement); }
};

// Binds without a copy: `text` must outlive the statement's next step (the event's own strings,
// or the kind, action and type names, which are literals).
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A null pointer would bind NULL, and an empty name is a value the game may well send.
    return sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                             SQLITE_STATIC);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    return SqliteColumnText(statement, column);
}

bool IsNull(sqlite3_stmt* statement, int column) {
    return sqlite3_column_type(statement, column) == SQLITE_NULL;
}

// The tables a file holds: none (a new store), ours, or something else.
enum class Shape { Empty, Ours, Foreign };

// Gives two answers: `code` tells whether the queries ran, the Shape what they found. A failed
// query also returns Foreign, so callers must look at `code` before they believe the Shape.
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
    // SQLite reports version 0 for a file that never set one, so no tables and version 0 mean a
    // new store. No tables but version 3, or our two tables at version 2, count as foreign.
    if (!hasRuns && !hasEvents && !hasOthers && version == 0) return Shape::Empty;
    if (hasRuns && hasEvents && !hasOthers && version == kSchemaVersion) return Shape::Ours;
    return Shape::Foreign;
}

/// Whether this run's events can go in and be read back, and the reader takes every row there (a
/// known kind; for an ad, a known action and type). Tables of our names without the columns the
/// game writes or reads, or one row the reader refuses, make the store useless, so it is damaged.
StoreStatus CheckEventRows(sqlite3* db) {
    // Preparing a statement makes SQLite look up its tables and columns without running it, so
    // this check adds no rows.
    for (const char* statement : {kInsertRun, kInsertEvent, kSelectEvents}) {
        Query check;
        if (sqlite3_prepare_v2(db, statement, -1, &check.statement, nullptr) != SQLITE_OK)
            return NotOurs("its tables do not have the columns the game writes and reads (" +
                           std::string(sqlite3_errmsg(db)) + ")");
    }
    Query query;
    // DISTINCT gives each combination one row, so the loop stays short however many events are
    // stored.
    int code = sqlite3_prepare_v2(db, "SELECT DISTINCT kind, ad_action, ad_type FROM events", -1,
                                  &query.statement, nullptr);
    if (code != SQLITE_OK) return SqliteFailure(db, code);
    while ((code = sqlite3_step(query.statement)) == SQLITE_ROW) {
        const std::string kindName = ColumnText(query.statement, 0);
        const auto kind = ParseAnalyticsEventKind(kindName);
        if (!kind) return NotOurs("it holds an event of unknown kind \"" + kindName + "\"");
        // The other kinds leave both columns NULL, so only ad events are held to this.
        if (*kind == AnalyticsEventKind::Ad &&
            (!ParseAdAction(ColumnText(query.statement, 1)) || !ParseAdType(ColumnText(query.statement, 2))))
            return NotOurs("it holds an ad event with an unknown action or type");
    }
    if (code != SQLITE_DONE) return SqliteFailure(db, code);
    return {};
}

// Ends the open transaction unwritten; what failed, taken before the rollback can replace it.
Status RollBack(sqlite3* db, int failedCode) {
    std::string text = SqliteErrorText(db, failedCode);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return Fail(std::move(text));
}

// The run's row, added on its first write; SQLite's result code.
int EnsureRun(sqlite3* db, std::int64_t& run) {
    if (run != 0) return SQLITE_OK;
    const int code = sqlite3_exec(db, kInsertRun, nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) run = sqlite3_last_insert_rowid(db);
    return code;
}

void BindFirstColumns(sqlite3_stmt* insert, const AnalyticsEvent& e) {
    BindText(insert, 3, e.name);
    if (e.hasParameter) {
        BindText(insert, 4, e.parameterName);
        BindText(insert, 5, e.parameterValue);
    }
}

void BindAdColumns(sqlite3_stmt* insert, const AnalyticsEvent& e) {
    BindText(insert, 6, AdActionName(e.action));
    BindText(insert, 7, AdTypeName(e.adType));
    BindText(insert, 8, e.sdkName);
    BindText(insert, 9, e.placement);
}

void BindBusinessColumns(sqlite3_stmt* insert, const AnalyticsEvent& e) {
    BindText(insert, 10, e.currency);
    sqlite3_bind_int(insert, 11, e.amount);
    BindText(insert, 12, e.itemType);
    BindText(insert, 13, e.itemId);
    BindText(insert, 14, e.cartType);
}

// One event of `run` through kInsertEvent; SQLite's result code (SQLITE_DONE when it is in).
int InsertEvent(sqlite3_stmt* insert, std::int64_t run, const AnalyticsEvent& e) {
    sqlite3_reset(insert);
    sqlite3_clear_bindings(insert);  // the columns of other kinds stay NULL
    sqlite3_bind_int64(insert, 1, run);
    BindText(insert, 2, AnalyticsEventKindName(e.kind));
    switch (e.kind) {
        case AnalyticsEventKind::First:
            BindFirstColumns(insert, e);
            break;
        case AnalyticsEventKind::Ad:
            BindAdColumns(insert, e);
            break;
        case AnalyticsEventKind::Business:
            BindBusinessColumns(insert, e);
            break;
    }
    if (!e.dropReason.empty()) BindText(insert, 15, e.dropReason);
    sqlite3_bind_double(insert, 16, e.realTime);
    const int code = sqlite3_step(insert);
    sqlite3_reset(insert);
    return code;
}

Failure<std::string> CannotRead(sqlite3* db, const std::string& name, int code) {
    return Fail("cannot read " + name + ": " + SqliteErrorText(db, code));
}

// Opens `file` through the store's own read-only opening: a FIFO or a folder in its place is
// refused unopened, and nothing is created, changed or moved.
Status OpenToRead(const std::filesystem::path& file, const std::string& name, SqliteDatabase& db) {
    StoreFileSteps steps;
    bool foreign = false;
    steps.checkContents = [&foreign](sqlite3* opened, bool&) -> StoreStatus {
        int code = SQLITE_OK;
        const Shape shape = ShapeOf(opened, code);
        if (code != SQLITE_OK) return SqliteFailure(opened, code);
        foreign = shape != Shape::Ours;
        if (foreign) return NotOurs("it is not an analytics store of this game");
        return {};
    };
    if (const StoreStatus opened = OpenStoreFileToRead(file, db, steps); !opened) {
        if (foreign) return Fail(name + " is not an analytics store of this game");
        return Fail("cannot read " + name + ": " + opened.Error().reason);
    }
    return {};
}

// The runs the store holds; SQLite's result code when they cannot be counted.
int CountRuns(sqlite3* db, std::int64_t& runs) {
    Query query;
    int code = sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM runs", -1, &query.statement, nullptr);
    if (code != SQLITE_OK) return code;
    code = sqlite3_step(query.statement);
    if (code != SQLITE_ROW) return code;
    runs = sqlite3_column_int64(query.statement, 0);
    return SQLITE_OK;
}

// One row of kSelectEvents; fails, naming the file, on a kind, ad action or ad type the game does
// not know.
Result<AnalyticsEvent> EventOfRow(sqlite3_stmt* row, const std::string& name) {
    AnalyticsEvent e;
    const auto kind = ParseAnalyticsEventKind(ColumnText(row, 0));
    if (!kind) return Fail(name + " holds an event of unknown kind \"" + ColumnText(row, 0) + "\"");
    e.kind = *kind;
    e.name = ColumnText(row, 1);
    e.hasParameter = !IsNull(row, 2);
    e.parameterName = ColumnText(row, 2);
    e.parameterValue = ColumnText(row, 3);
    if (e.kind == AnalyticsEventKind::Ad) {
        const auto action = ParseAdAction(ColumnText(row, 4));
        const auto type = ParseAdType(ColumnText(row, 5));
        if (!action || !type) return Fail(name + " holds an ad event with an unknown action or type");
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
    return e;
}

// Every event of the store, in the order they were sent.
Status ReadEvents(sqlite3* db, const std::string& name, std::vector<AnalyticsEvent>& events) {
    Query query;
    int code = sqlite3_prepare_v2(db, kSelectEvents, -1, &query.statement, nullptr);
    if (code != SQLITE_OK) return CannotRead(db, name, code);
    while ((code = sqlite3_step(query.statement)) == SQLITE_ROW) {
        Result<AnalyticsEvent> event = EventOfRow(query.statement, name);
        if (!event) return Fail(event.Error());
        events.push_back(event.Take());
    }
    if (code != SQLITE_DONE) return CannotRead(db, name, code);
    return {};
}

}  // namespace

AnalyticsStore::AnalyticsStore() = default;

AnalyticsStore::AnalyticsStore(std::filesystem::path file, std::int64_t maxEvents)
    : m_file(std::move(file)), m_maxEvents(maxEvents) {
    StoreFileSteps steps;
    // NORMAL keeps every commit through an app crash; only an operating-system crash may lose the
    // last few events, which is a fair price for not syncing every frame.
    steps.synchronous = "NORMAL";
    steps.checkContents = [](sqlite3* db, bool& isNew) -> StoreStatus {
        int code = SQLITE_OK;
        const Shape shape = ShapeOf(db, code);
        if (code != SQLITE_OK) return SqliteFailure(db, code);
        if (shape == Shape::Foreign) return NotOurs("it is not an analytics store of this game");
        isNew = shape == Shape::Empty;
        return isNew ? StoreStatus{} : CheckEventRows(db);
    };
    steps.setUp = [this](sqlite3* db, bool isNew) { return PrepareTables(db, isNew); };
    steps.detach = [this] {
        m_insert.reset();
        m_trimEvents.reset();
        m_trimRuns.reset();
    };
    OpenStoreFile(m_file, m_db, steps,
                  {"Analytics", "this run's events are kept in memory only", "started a new event store"});
}

AnalyticsStore::~AnalyticsStore() {
    // The last chance for waiting events, as the copy in memory goes with the object.
    if (HasPending()) Flush();
}

StoreStatus AnalyticsStore::PrepareTables(sqlite3* db, bool isNew) {
    if (isNew) {
        const int code = sqlite3_exec(db, (std::string("BEGIN;") + kCreateTables + "COMMIT;").c_str(),
                                      nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) {
            const auto failure = SqliteFailure(db, code);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return failure;
        }
    }
    for (const auto& [sql, statement] :
         {std::pair{kInsertEvent, &m_insert}, std::pair{kTrimEvents, &m_trimEvents},
          std::pair{kTrimRuns, &m_trimRuns}}) {
        sqlite3_stmt* prepared = nullptr;
        const int code = sqlite3_prepare_v2(db, sql, -1, &prepared, nullptr);
        statement->reset(prepared);
        if (code != SQLITE_OK) return SqliteFailure(db, code);
    }
    return {};
}

int AnalyticsStore::TrimOldest() {
    sqlite3_bind_int64(m_trimEvents.get(), 1, m_maxEvents);
    int code = sqlite3_step(m_trimEvents.get());
    sqlite3_reset(m_trimEvents.get());
    if (code != SQLITE_DONE) return code;
    code = sqlite3_step(m_trimRuns.get());
    sqlite3_reset(m_trimRuns.get());
    return code;
}

void AnalyticsStore::Add(AnalyticsEvent event) {
    m_events.push_back(std::move(event));
}

bool AnalyticsStore::Flush() {
    if (!HasPending()) return true;
    if (!m_db) {
        // With no database there is nowhere to write, so the events count as flushed; they remain
        // in m_events for readers of this run.
        m_flushed = m_events.size();
        return true;
    }
    const Status written = WritePending();
    if (!written) {
        const std::string& problem = written.Error();
        // The same problem, met frame after frame, is logged once; a different text is logged
        // anew.
        if (problem != m_lastFlushError)
            Log::Error("Analytics: could not write events to " + Shown(m_file) + " (" + problem +
                       "); they are kept and written again next frame");
        m_lastFlushError = problem;
        return false;
    }
    // A remembered problem means the last attempt failed, so recovery is logged once. Clearing the
    // text lets the same problem be logged if it returns.
    if (!m_lastFlushError.empty())
        Log::Info("Analytics: writing events to " + Shown(m_file) + " works again");
    m_lastFlushError.clear();
    return true;
}

Status AnalyticsStore::WritePending() {
    sqlite3* db = m_db.get();
    if (const int code = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); code != SQLITE_OK)
        return Fail(SqliteErrorText(db, code));
    std::int64_t run = m_run;
    if (const int code = WriteTransaction(db, run); code != SQLITE_OK) return RollBack(db, code);
    m_run = run;
    m_flushed = m_events.size();
    return {};
}

int AnalyticsStore::WriteTransaction(sqlite3* db, std::int64_t& run) {
    if (const int code = EnsureRun(db, run); code != SQLITE_OK) return code;
    for (std::size_t i = m_flushed; i < m_events.size(); ++i)
        if (const int code = InsertEvent(m_insert.get(), run, m_events[i]); code != SQLITE_DONE) return code;
    if (const int code = TrimOldest(); code != SQLITE_DONE) return code;
    return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

Result<AnalyticsStore::Contents> AnalyticsStore::Read(const std::filesystem::path& file) {
    const std::string name = Shown(file);
    if (!PathExists(file)) return Fail(name + " does not exist");
    SqliteDatabase db;
    if (const Status opened = OpenToRead(file, name, db); !opened) return Fail(opened.Error());
    Contents contents;
    if (const int code = CountRuns(db.get(), contents.runs); code != SQLITE_OK)
        return CannotRead(db.get(), name, code);
    if (const Status read = ReadEvents(db.get(), name, contents.events); !read) return Fail(read.Error());
    return contents;
}

}  // namespace rr
