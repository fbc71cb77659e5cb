/*
 * Keeps integer preferences in memory and saves their changes to an SQLite file in batches.
 * Opening checks the table's shape and loads its rows into m_values, which then answers the reads.
 * A change goes to m_values at once and, while a database is open, also to m_pending or
 * m_pendingClear; Flush() writes these in one transaction and forgets them only once it has
 * committed. If the file cannot be used, the same calls go on working in memory, and Saved() tells
 * whether progress is really being kept.
 */
#include "platform/engine/store/PreferenceStore.hpp"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/store/SqliteStoreFile.hpp"

namespace rr {
namespace {

// Keys are blobs so that any byte string is a key exactly as given: a TEXT column would invite
// encoding conversions and SQL string functions that stop at an embedded NUL.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key BLOB PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";
// ?1 and ?2 are the positions that BindKey() and WritePending() bind; the primary key makes a
// second put of a key replace its row.
constexpr const char* kPut = "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)";
constexpr const char* kErase = "DELETE FROM prefs WHERE key = ?1";

// Longer keys are refused: SQLite cannot bind them, and one that could never be written would make
// every later Flush() fail with it.
constexpr std::size_t kMaxKeyBytes = std::size_t{1} << 20;

using Values = std::map<std::string, int, std::less<>>;

std::string Shown(const std::filesystem::path& path) { return ShownPath(path); }

// Keys may hold any bytes; an error line shows them readably.
std::string ShownKey(std::string_view key) {
    std::string out = "\"";
    for (const char c : key) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == '"' || c == '\\') {
            // Room for a backslash, x, two hex digits and the closing NUL: a newline becomes \x0a,
            // a quote \x22. Bytes from 0x80 up pass unchanged, so UTF-8 text stays legible.
            std::array<char, 5> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "\\x%02x", byte);
            out += escaped.data();
        } else {
            out += c;
        }
    }
    return out + "\"";
}



// SQLITE_STATIC makes SQLite keep the pointer instead of copying, so the key's bytes must stay in
// place until the statement has run and its bindings are cleared.
int BindKey(sqlite3_stmt* statement, std::string_view key) {
    // A null pointer would bind NULL rather than an empty blob, and the empty string is a valid key.
    const char* bytes = key.empty() ? "" : key.data();
    return sqlite3_bind_blob(statement, 1, bytes, static_cast<int>(key.size()), SQLITE_STATIC);
}

std::string ColumnText(sqlite3_stmt* statement, int column) { return SqliteColumnText(statement, column); }

int Prepare(sqlite3* db, const char* sql, sqlite3_stmt** statement) {
    return sqlite3_prepare_v2(db, sql, -1, statement, nullptr);
}

// Owns a statement only while one check runs.
struct Query {
    sqlite3_stmt* statement = nullptr;
    // Finalizing a null statement does nothing, so an early return after a failed Prepare() needs
    // no case of its own.
    ~Query() { sqlite3_finalize(statement); }
};

// A file with no tables is a new save; one with our prefs table must have exactly its two columns.
StoreStatus CheckShape(sqlite3* db, bool& needsTable) {
    bool hasPrefs = false;
    bool hasOthers = false;
    {
        Query query;
        int code = Prepare(db, "SELECT name FROM sqlite_master WHERE type = 'table'", &query.statement);
        if (code != SQLITE_OK) return SqliteFailure(db, code);
        while ((code = sqlite3_step(query.statement)) == SQLITE_ROW) {
            (ColumnText(query.statement, 0) == "prefs" ? hasPrefs : hasOthers) = true;
        }
        if (code != SQLITE_DONE) return SqliteFailure(db, code);
    }
    needsTable = !hasPrefs;
    if (!hasPrefs) {
        // Other tables without prefs point to some other program's database, which must not get
        // our table added. Other tables beside a prefs table are accepted.
        if (hasOthers) return NotOurs("it holds other tables and no prefs table");
        return {};
    }

    struct Column {
        std::string name;
        bool key;
    };
    std::vector<Column> columns;
    Query query;
    int code = Prepare(db, "PRAGMA table_info(prefs)", &query.statement);
    if (code != SQLITE_OK) return SqliteFailure(db, code);
    while ((code = sqlite3_step(query.statement)) == SQLITE_ROW) {
        // In table_info rows, column 1 is the name and column 5 the place in the primary key, 0
        // for a column outside it.
        columns.push_back({ColumnText(query.statement, 1), sqlite3_column_int(query.statement, 5) != 0});
    }
    if (code != SQLITE_DONE) return SqliteFailure(db, code);
    const bool expected = columns.size() == 2 && columns[0].name == "key" && columns[0].key &&
                          columns[1].name == "value" && !columns[1].key;
    if (!expected) return NotOurs("its prefs table does not have the columns (key, value)");
    return {};
}

StoreStatus LoadRows(sqlite3* db, Values& values) {
    Query query;
    int code = Prepare(db, "SELECT key, value FROM prefs", &query.statement);
    if (code != SQLITE_OK) return SqliteFailure(db, code);
    while ((code = sqlite3_step(query.statement)) == SQLITE_ROW) {
        sqlite3_stmt* row = query.statement;
        // A BLOB column does not convert what is put in it, so a text key 'ab' and a blob key of
        // the same bytes could be two rows that end up as one entry in the map.
        if (sqlite3_column_type(row, 0) != SQLITE_BLOB) {
            return NotOurs("a key is stored as something other than bytes");
        }
        const void* bytes = sqlite3_column_blob(row, 0);
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(row, 0));
        std::string key =
            bytes != nullptr ? std::string(static_cast<const char*>(bytes), size) : std::string();

        // Read as 64 bits so that a value out of range is seen and not cut down: 2147483648 is
        // refused here, where a 32-bit read would give -2147483648.
        const std::int64_t value = sqlite3_column_int64(row, 1);
        const bool isInt32 = sqlite3_column_type(row, 1) == SQLITE_INTEGER &&
                             value >= std::numeric_limits<int>::min() &&
                             value <= std::numeric_limits<int>::max();
        if (!isInt32)
            return NotOurs("key " + ShownKey(key) + " holds something other than a 32-bit integer");
        values[std::move(key)] = static_cast<int>(value);
    }
    // Anything but SQLITE_DONE means the reading stopped early, so a partly read table is reported
    // as a failure.
    if (code != SQLITE_DONE) return SqliteFailure(db, code);
    return {};
}

}  // namespace

// Without a file there is no database: values live in memory, nothing is queued, and Saved() does
// not count that as a failure.
PreferenceStore::PreferenceStore() = default;

PreferenceStore::PreferenceStore(std::filesystem::path file) : m_file(std::move(file)) {
    Open(false);
}

// m_readOnly also keeps Saved() from reporting a missing database as lost progress.
PreferenceStore::PreferenceStore(std::filesystem::path file, ReadOnly)
    : m_file(std::move(file)), m_readOnly(true) {
    Open(true);
}

void PreferenceStore::Open(bool readOnly) {
    StoreFileSteps steps;
    steps.readOnly = readOnly;
    // FULL syncs the log on every commit, so a flushed frame survives the game being killed or the
    // machine losing power right after.
    steps.synchronous = "FULL";
    // Rows are gathered in a local map, so a file that fails partway through leaves m_values
    // untouched. `isNew` is set by CheckShape() when prefs is missing, and there are then no rows
    // to read.
    steps.checkContents = [this](sqlite3* db, bool& isNew) -> StoreStatus {
        if (StoreStatus shape = CheckShape(db, isNew); !shape) return shape;
        Values loaded;
        if (!isNew)
            if (StoreStatus rows = LoadRows(db, loaded); !rows) return rows;
        // The file is good: what it holds is kept for this session, even if it cannot be written.
        m_values = std::move(loaded);
        return {};
    };
    steps.setUp = [this](sqlite3* db, bool isNew) { return PrepareStatements(db, isNew); };
    steps.detach = [this] { Detach(); };
    steps.emptyIsDamaged = true;
    steps.movedAside = [this](const std::filesystem::path& copy) { m_damagedCopy = copy; };
    if (!OpenStoreFile(
            m_file, m_db, steps,
            {"Preferences", "progress this session will not be saved", "started with empty preferences"}))
        return;
    // The identity is taken only after a successful open, so it is that of the file now in use.
    // Without it CheckFileIsThere() does nothing.
    struct stat info {};
    if (::stat(m_file.c_str(), &info) == 0) m_opened = FileIdentity{info.st_dev, info.st_ino};
}

// Hands the path over once; a second call returns an empty path.
std::filesystem::path PreferenceStore::TakeDamagedCopy() {
    return std::exchange(m_damagedCopy, {});
}

// Looks at most once a second: a check at 12.5 puts the next at 13.5. Comparing device and inode
// also catches a different file under the same name. m_fileGone stays set, so the loss is logged a
// single time.
void PreferenceStore::CheckFileIsThere(double realSeconds) {
    if (!m_opened || m_fileGone || realSeconds < m_nextFileCheck) return;
    m_nextFileCheck = realSeconds + 1.0;
    struct stat info {};
    if (::stat(m_file.c_str(), &info) == 0 && info.st_dev == m_opened->device &&
        info.st_ino == m_opened->inode)
        return;
    m_fileGone = true;
    Log::Error("Preferences: " + Shown(m_file) +
               " was removed while the game ran (its data directory deleted or replaced); progress is no "
               "longer being kept");
}

// Last chance to write what is still queued; a failure here is logged by Flush() but cannot be
// retried.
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
    // Without a database nothing may be queued, or IsDirty() would stay true with no way to write.
    if (!m_db) return;
    // One entry per key, the latest change winning: setting 1, 2 and 3 before a flush writes one
    // row, and setting a key after deleting it turns the queued delete back into a put.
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
        // An empty optional stands for a delete. If the key was never written, the DELETE matches
        // no row and does no harm.
        pending->second = std::nullopt;
    } else {
        m_pending.emplace(std::string(key), std::nullopt);
    }
}

void PreferenceStore::DeleteAll() {
    // With no values left, each key still in the file already has its removal queued, so there is
    // nothing to add.
    if (m_values.empty()) return;
    m_values.clear();
    if (!m_db) return;
    // Earlier queued changes are moot, as the clear runs before the queue. Setting a, clearing,
    // then setting b empties the table and writes only b.
    m_pending.clear();
    m_pendingClear = true;
}

bool PreferenceStore::IsDirty() const {
    return m_pendingClear || !m_pending.empty();
}

bool PreferenceStore::Flush() {
    if (!IsDirty()) return true;
    const Status written = WritePending();
    if (!written) {
        const std::string& failure = written.Error();
        // Logged only when the text differs from the last failure, so a full disk retried every
        // frame gives one line. The queue is kept, and the next call writes all of it again.
        if (failure != m_lastFlushError) {
            Log::Error("Preferences: could not save to " + Shown(m_file) + " (" + failure +
                       "); the changes are kept and saving will be retried");
        }
        m_lastFlushError = failure;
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

Status PreferenceStore::Saved() const {
    // Comes first because a write through an already open file can succeed after its name is gone,
    // which leaves nothing dirty to notice.
    if (m_fileGone)
        return Fail("progress is no longer being kept: " + Shown(m_file) + " was removed while the game ran");
    // Any queued change counts as unsaved, so ask after a Flush().
    if (IsDirty())
        return Fail("progress could not be saved to " + Shown(m_file) + " (" + m_lastFlushError + ")");
    if (!m_file.empty() && !m_db && !m_readOnly)
        return Fail("progress could not be saved: " + Shown(m_file) + " could not be used");
    return {};
}

StoreStatus PreferenceStore::PrepareStatements(sqlite3* db, bool isNew) {
    // The table must exist before the statements are prepared, since SQLite resolves table names
    // while preparing.
    if (isNew) {
        const int code = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) return SqliteFailure(db, code);
    }
    sqlite3_stmt* put = nullptr;
    int code = Prepare(db, kPut, &put);
    // Ownership is taken before the code is checked, so no path leaves the statement without an
    // owner.
    m_put.reset(put);
    if (code != SQLITE_OK) return SqliteFailure(db, code);
    sqlite3_stmt* erase = nullptr;
    code = Prepare(db, kErase, &erase);
    m_erase.reset(erase);
    if (code != SQLITE_OK) return SqliteFailure(db, code);
    return {};
}

// SQLite does not fully close a connection that still has statements, so both go first. The queue
// is dropped because it has nowhere to go, while m_values stays for the session.
void PreferenceStore::Detach() {
    m_put.reset();
    m_erase.reset();
    m_pending.clear();
    m_pendingClear = false;
}

Status PreferenceStore::WritePending() {
    // Not null here: changes are queued only while m_db is set, and Flush() returns early when
    // none are.
    sqlite3* db = m_db.get();
    // IMMEDIATE takes the write lock up front, so a database busy elsewhere fails here, with no
    // transaction to roll back.
    int code = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return Fail(SqliteErrorText(db, code));
    // The message is taken before ROLLBACK replaces it.
    const auto rollBack = [db](int failure) {
        std::string message = SqliteErrorText(db, failure);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return Fail(std::move(message));
    };

    if (m_pendingClear) {
        code = sqlite3_exec(db, "DELETE FROM prefs", nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) return rollBack(code);
    }
    for (const auto& [key, value] : m_pending) {
        // Tests whether a value is present, not whether it is nonzero: a stored 0 is a put.
        sqlite3_stmt* statement = value ? m_put.get() : m_erase.get();
        code = BindKey(statement, key);
        if (code == SQLITE_OK && value) code = sqlite3_bind_int(statement, 2, *value);
        if (code == SQLITE_OK) code = sqlite3_step(statement);
        // A failed bind skips the later calls and keeps its code, so this one test covers binding
        // and stepping. The text is copied before further SQLite calls can replace it.
        const std::string message = code != SQLITE_DONE ? SqliteErrorText(db, code) : "";
        sqlite3_reset(statement);
        // The bound key points into m_pending, which changes after this.
        sqlite3_clear_bindings(statement);
        if (code != SQLITE_DONE) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return Fail(message);
        }
    }
    code = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // A failed COMMIT can leave the transaction open, and the next BEGIN would then fail, so it is
    // rolled back too.
    if (code != SQLITE_OK) return rollBack(code);
    return {};
}

}  // namespace rr
