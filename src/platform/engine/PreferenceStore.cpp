#include "platform/engine/PreferenceStore.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/engine/DamagedFile.hpp"
#include "platform/engine/Log.hpp"

namespace rr {
namespace {

// Keys are blobs so that any byte string is a key exactly as given: a TEXT column would invite
// encoding conversions and SQL string functions that stop at an embedded NUL.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key BLOB PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";
constexpr const char* kPut = "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)";
constexpr const char* kErase = "DELETE FROM prefs WHERE key = ?1";

// Longer keys are refused: SQLite cannot bind them, and one that could never be written would make
// every later Flush() fail with it.
constexpr std::size_t kMaxKeyBytes = std::size_t{1} << 20;

// Only another copy of the game would hold the file; waiting long for it would only stall a frame.
constexpr int kBusyTimeoutMs = 200;

enum class Verdict {
    Healthy,
    Damaged,   // the bytes are bad or not ours: move the file aside and start again
    Unusable,  // the file may well be fine but cannot be used now: leave it alone
};

using Values = std::map<std::string, int, std::less<>>;

std::string Shown(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Keys may hold any bytes; an error line shows them readably.
std::string ShownKey(std::string_view key) {
    std::string out = "\"";
    for (const char c : key) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == '"' || c == '\\') {
            std::array<char, 5> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "\\x%02x", byte);
            out += escaped.data();
        } else {
            out += c;
        }
    }
    return out + "\"";
}



int BindKey(sqlite3_stmt* statement, std::string_view key) {
    // A null pointer would bind NULL rather than an empty blob, and the empty string is a valid key.
    const char* bytes = key.empty() ? "" : key.data();
    return sqlite3_bind_blob(statement, 1, bytes, static_cast<int>(key.size()), SQLITE_STATIC);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    const int size = sqlite3_column_bytes(statement, column);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
                           : std::string();
}

struct OpenResult {
    Verdict verdict = Verdict::Healthy;
    std::string reason;
};

OpenResult Failed(sqlite3* db, int code) {
    return {IsSqliteDamage(code) ? Verdict::Damaged : Verdict::Unusable, SqliteErrorText(db, code)};
}

int Prepare(sqlite3* db, const char* sql, sqlite3_stmt** statement) {
    return sqlite3_prepare_v2(db, sql, -1, statement, nullptr);
}

// Owns a statement only while one check runs.
struct Query {
    sqlite3_stmt* statement = nullptr;
    ~Query() { sqlite3_finalize(statement); }
};

OpenResult CheckIntegrity(sqlite3* db) {
    Query query;
    int code = Prepare(db, "PRAGMA integrity_check(1)", &query.statement);
    if (code != SQLITE_OK) return Failed(db, code);
    code = sqlite3_step(query.statement);
    if (code != SQLITE_ROW) return Failed(db, code);
    std::string first = ColumnText(query.statement, 0);
    if (first == "ok") return {};
    // SQLite's report spans lines; the log gets one.
    std::replace(first.begin(), first.end(), '\n', ' ');
    return {Verdict::Damaged, "integrity check failed: " + first};
}

// A file with no tables is a new save; one with our prefs table must have exactly its two columns.
OpenResult CheckShape(sqlite3* db, bool& needsTable) {
    bool hasPrefs = false;
    bool hasOthers = false;
    {
        Query query;
        int code = Prepare(db, "SELECT name FROM sqlite_master WHERE type = 'table'", &query.statement);
        if (code != SQLITE_OK) return Failed(db, code);
        while ((code = sqlite3_step(query.statement)) == SQLITE_ROW) {
            (ColumnText(query.statement, 0) == "prefs" ? hasPrefs : hasOthers) = true;
        }
        if (code != SQLITE_DONE) return Failed(db, code);
    }
    needsTable = !hasPrefs;
    if (!hasPrefs) {
        if (hasOthers) return {Verdict::Damaged, "it holds other tables and no prefs table"};
        return {};
    }

    struct Column {
        std::string name;
        bool key;
    };
    std::vector<Column> columns;
    Query query;
    int code = Prepare(db, "PRAGMA table_info(prefs)", &query.statement);
    if (code != SQLITE_OK) return Failed(db, code);
    while ((code = sqlite3_step(query.statement)) == SQLITE_ROW) {
        columns.push_back({ColumnText(query.statement, 1), sqlite3_column_int(query.statement, 5) != 0});
    }
    if (code != SQLITE_DONE) return Failed(db, code);
    const bool expected = columns.size() == 2 && columns[0].name == "key" && columns[0].key &&
                          columns[1].name == "value" && !columns[1].key;
    if (!expected) return {Verdict::Damaged, "its prefs table does not have the columns (key, value)"};
    return {};
}

OpenResult LoadRows(sqlite3* db, Values& values) {
    Query query;
    int code = Prepare(db, "SELECT key, value FROM prefs", &query.statement);
    if (code != SQLITE_OK) return Failed(db, code);
    while ((code = sqlite3_step(query.statement)) == SQLITE_ROW) {
        sqlite3_stmt* row = query.statement;
        if (sqlite3_column_type(row, 0) != SQLITE_BLOB) {
            return {Verdict::Damaged, "a key is stored as something other than bytes"};
        }
        const void* bytes = sqlite3_column_blob(row, 0);
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(row, 0));
        std::string key =
            bytes != nullptr ? std::string(static_cast<const char*>(bytes), size) : std::string();

        const std::int64_t value = sqlite3_column_int64(row, 1);
        const bool isInt32 = sqlite3_column_type(row, 1) == SQLITE_INTEGER &&
                             value >= std::numeric_limits<int>::min() &&
                             value <= std::numeric_limits<int>::max();
        if (!isInt32)
            return {Verdict::Damaged,
                    "key " + ShownKey(key) + " holds something other than a 32-bit integer"};
        values[std::move(key)] = static_cast<int>(value);
    }
    if (code != SQLITE_DONE) return Failed(db, code);
    return {};
}

OpenResult Execute(sqlite3* db, const char* sql) {
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return Failed(db, code);
    return {};
}

OpenResult UseWriteAheadLog(sqlite3* db) {
    Query query;
    int code = Prepare(db, "PRAGMA journal_mode=WAL", &query.statement);
    if (code != SQLITE_OK) return Failed(db, code);
    code = sqlite3_step(query.statement);
    if (code != SQLITE_ROW) return Failed(db, code);
    // SQLite reports the mode it kept when it cannot switch instead of failing.
    const std::string mode = ColumnText(query.statement, 0);
    if (mode != "wal")
        return {Verdict::Unusable, "it cannot use write-ahead logging (journal mode stays " + mode + ")"};
    return {};
}

using CompanionsPresent = std::array<bool, kSqliteCompanions.size()>;

CompanionsPresent FindCompanions(const std::filesystem::path& file) {
    CompanionsPresent present{};
    for (std::size_t i = 0; i < kSqliteCompanions.size(); ++i)
        present[i] = PathExists(PathWithSuffix(file, kSqliteCompanions[i]));
    return present;
}

// Opening a file whose header asks for write-ahead logging creates an empty -wal and an -shm beside it
// even when nothing is written. Those are ours, not part of what was found, so they do not move with it.
void RemoveCompanionsCreatedSince(const std::filesystem::path& file, const CompanionsPresent& before) {
    for (std::size_t i = 0; i < kSqliteCompanions.size(); ++i) {
        if (before[i]) continue;
        std::error_code ignored;
        std::filesystem::remove(PathWithSuffix(file, kSqliteCompanions[i]), ignored);
    }
}

// Why a damaged file stayed where it was.
std::string MoveFailure(const std::filesystem::path& file, const DamagedFileMove& moved) {
    if (moved.failedFrom.empty())
        return "every name up to " + Shown(file) + ".damaged-" + std::to_string(kMaxDamagedNumber) +
               " is taken";
    return "could not rename " + Shown(moved.failedFrom) + " to " + Shown(moved.failedTo) + ": " +
           moved.failure.message();
}

}  // namespace

PreferenceStore::PreferenceStore() = default;

PreferenceStore::PreferenceStore(std::filesystem::path file) : m_file(std::move(file)) {
    const std::string name = Shown(m_file);
    const CompanionsPresent companionsFound = FindCompanions(m_file);
    bool damaged = false;
    const std::string problem = Attach(damaged);
    if (problem.empty()) return;
    Detach();

    if (!damaged) {
        Log::Error("Preferences: cannot use " + name + " (" + problem +
                   "); progress this session will not be saved");
        return;
    }

    // Nothing read from a damaged file is trusted.
    m_values.clear();
    RemoveCompanionsCreatedSince(m_file, companionsFound);
    const DamagedFileMove moved = MoveDamagedAside(m_file, kSqliteCompanions);
    if (moved.target.empty()) {
        Log::Error("Preferences: " + name + " is damaged (" + problem + ") and could not be moved aside (" +
                   MoveFailure(m_file, moved) +
                   "); it was left as it is and progress this session will not be saved");
        return;
    }
    std::string movedText = "moved it to " + Shown(moved.target);
    for (const std::string& companion : moved.companionsMoved) {
        movedText += ", its " + companion + " file to " + Shown(PathWithSuffix(moved.target, companion));
    }
    bool freshDamaged = false;
    const std::string freshProblem = Attach(freshDamaged);
    if (!freshProblem.empty()) {
        Detach();
        m_values.clear();
        Log::Error("Preferences: " + name + " is damaged (" + problem + "); " + movedText +
                   ", but a new one could not be created (" + freshProblem +
                   "); progress this session will not be saved");
        return;
    }
    Log::Error("Preferences: " + name + " is damaged (" + problem + "); " + movedText +
               " and started with empty preferences");
}

PreferenceStore::~PreferenceStore() {
    if (IsDirty()) Flush();
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const auto found = m_values.find(key);
    return found != m_values.end() ? found->second : defaultValue;
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    if (key.size() > kMaxKeyBytes) {
        Log::Error("Preferences: refused to store a key of " + std::to_string(key.size()) +
                   " bytes starting " + ShownKey(key.substr(0, 40)) + "; keys may be at most " +
                   std::to_string(kMaxKeyBytes) + " bytes");
        return;
    }
    auto found = m_values.find(key);
    if (found != m_values.end()) {
        // The file already has this value or a pending write of it, so a frame that rewrites the same
        // cash total every frame costs no transaction.
        if (found->second == value) return;
        found->second = value;
    } else {
        m_values.emplace(std::string(key), value);
    }
    if (!m_db) return;
    auto pending = m_pending.find(key);
    if (pending != m_pending.end()) {
        pending->second = value;
    } else {
        m_pending.emplace(std::string(key), value);
    }
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return m_values.find(key) != m_values.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    const auto found = m_values.find(key);
    // A key missing from memory is missing from the file too, or already has its delete pending.
    if (found == m_values.end()) return;
    m_values.erase(found);
    if (!m_db) return;
    auto pending = m_pending.find(key);
    if (pending != m_pending.end()) {
        pending->second = std::nullopt;
    } else {
        m_pending.emplace(std::string(key), std::nullopt);
    }
}

void PreferenceStore::DeleteAll() {
    if (m_values.empty()) return;
    m_values.clear();
    if (!m_db) return;
    m_pending.clear();
    m_pendingClear = true;
}

bool PreferenceStore::IsDirty() const {
    return m_pendingClear || !m_pending.empty();
}

bool PreferenceStore::Flush() {
    if (!IsDirty()) return true;
    std::string failure = WritePending();
    if (!failure.empty()) {
        if (failure != m_lastFlushError) {
            Log::Error("Preferences: could not save to " + Shown(m_file) + " (" + failure +
                       "); the changes are kept and saving will be retried");
        }
        m_lastFlushError = std::move(failure);
        return false;
    }
    if (!m_lastFlushError.empty()) Log::Info("Preferences: saving to " + Shown(m_file) + " works again");
    m_lastFlushError.clear();
    m_pending.clear();
    m_pendingClear = false;
    return true;
}

const std::filesystem::path& PreferenceStore::File() const {
    return m_file;
}

bool PreferenceStore::IsPersistent() const {
    return m_db != nullptr;
}

std::string PreferenceStore::Attach(bool& damaged) {
    damaged = false;
    const auto report = [&damaged](const OpenResult& result) {
        damaged = result.verdict == Verdict::Damaged;
        return result.reason;
    };
    // An empty name would make SQLite open a temporary file that vanishes on close.
    if (m_file.empty()) return "no file name was given";
    const std::filesystem::path folder = m_file.parent_path();
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) return "could not create the folder " + Shown(folder) + ": " + error.message();
    }

    std::error_code statusError;
    const auto type = std::filesystem::status(m_file, statusError).type();
    if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular) {
        return "something other than a file is in its place";
    }

    sqlite3* raw = nullptr;
    const std::u8string name = m_file.u8string();
    const int code = sqlite3_open_v2(reinterpret_cast<const char*>(name.c_str()), &raw,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    m_db.reset(raw);
    if (code != SQLITE_OK) return SqliteErrorText(raw, code);
    sqlite3* db = m_db.get();
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Until the file has passed its checks, closing must not checkpoint a leftover WAL into it: a
    // damaged file is moved aside exactly as it was found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    OpenResult result = CheckIntegrity(db);
    if (result.verdict != Verdict::Healthy) return report(result);
    bool needsTable = false;
    result = CheckShape(db, needsTable);
    if (result.verdict != Verdict::Healthy) return report(result);
    Values loaded;
    if (!needsTable) {
        result = LoadRows(db, loaded);
        if (result.verdict != Verdict::Healthy) return report(result);
    }
    // From here on the file is good: a failure to set it up for writing is not damage, and what it holds
    // is kept for this session.
    m_values = std::move(loaded);

    if (sqlite3_db_readonly(db, "main") == 1) return "the file is read-only";
    result = UseWriteAheadLog(db);
    if (result.verdict != Verdict::Healthy) return result.reason;
    // FULL syncs the log on every commit, so a flushed frame survives the game being killed or the
    // machine losing power right after.
    result = Execute(db, "PRAGMA synchronous=FULL");
    if (result.verdict != Verdict::Healthy) return result.reason;
    if (needsTable) {
        result = Execute(db, kCreateTable);
        if (result.verdict != Verdict::Healthy) return result.reason;
    }

    sqlite3_stmt* put = nullptr;
    int prepared = Prepare(db, kPut, &put);
    m_put.reset(put);
    if (prepared != SQLITE_OK) return Failed(db, prepared).reason;
    sqlite3_stmt* erase = nullptr;
    prepared = Prepare(db, kErase, &erase);
    m_erase.reset(erase);
    if (prepared != SQLITE_OK) return Failed(db, prepared).reason;

    // Healthy now, so closing may fold the log back into the file and remove it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {};
}

void PreferenceStore::Detach() {
    m_put.reset();
    m_erase.reset();
    m_db.reset();
    m_pending.clear();
    m_pendingClear = false;
}

std::string PreferenceStore::WritePending() {
    sqlite3* db = m_db.get();
    int code = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return SqliteErrorText(db, code);
    // The message is taken before ROLLBACK replaces it.
    const auto rollBack = [db](int failure) {
        std::string message = SqliteErrorText(db, failure);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return message;
    };

    if (m_pendingClear) {
        code = sqlite3_exec(db, "DELETE FROM prefs", nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) return rollBack(code);
    }
    for (const auto& [key, value] : m_pending) {
        sqlite3_stmt* statement = value ? m_put.get() : m_erase.get();
        code = BindKey(statement, key);
        if (code == SQLITE_OK && value) code = sqlite3_bind_int(statement, 2, *value);
        if (code == SQLITE_OK) code = sqlite3_step(statement);
        const std::string message = code != SQLITE_DONE ? SqliteErrorText(db, code) : "";
        sqlite3_reset(statement);
        // The bound key points into m_pending, which changes after this.
        sqlite3_clear_bindings(statement);
        if (code != SQLITE_DONE) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return message;
        }
    }
    code = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return rollBack(code);
    return {};
}

}  // namespace rr
