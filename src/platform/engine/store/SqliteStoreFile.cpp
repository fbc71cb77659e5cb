#include "platform/engine/store/SqliteStoreFile.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <system_error>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/store/DamagedFile.hpp"

namespace rr {
namespace {

// Only another copy of the game would hold the file; waiting long for it would only stall a frame.
constexpr int kBusyTimeoutMs = 200;

StoreStatus Execute(sqlite3* db, const std::string& sql) {
    const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return SqliteFailure(db, code);
    return {};
}

/// The first row's first column of `sql`, as text.
Result<std::string, FileProblem> QueryText(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    SqliteStatement statement(raw);
    if (code != SQLITE_OK) return SqliteFailure(db, code);
    code = sqlite3_step(statement.get());
    if (code != SQLITE_ROW) return SqliteFailure(db, code);
    return SqliteColumnText(statement.get(), 0);
}

StoreStatus CheckIntegrity(sqlite3* db) {
    auto first = QueryText(db, "PRAGMA integrity_check(1)");
    if (!first) return Fail(first.Error());
    if (*first == "ok") return {};
    // SQLite's report spans lines; the log gets one.
    std::replace(first->begin(), first->end(), '\n', ' ');
    return NotOurs("integrity check failed: " + *first);
}

[[maybe_unused]] StoreStatus UseWriteAheadLog(sqlite3* db) {
    auto mode = QueryText(db, "PRAGMA journal_mode=WAL");
    if (!mode) return Fail(mode.Error());
    // SQLite reports the mode it kept when it cannot switch instead of failing.
    if (*mode != "wal")
        return Fail(
            FileProblem{false, "it cannot use write-ahead logging (journal mode stays " + *mode + ")"});
    return {};
}

#ifdef __EMSCRIPTEN__
/// The web build's files live in memory and reach the browser's IndexedDB whole, copied after a
/// flush has committed. Write-ahead logging needs a shared-memory file (-shm) that the browser's
/// file system cannot map, and a rollback journal on files that vanish with the page guards
/// nothing the copy does not; so the journal stays in memory, where a failed flush still rolls back.
StoreStatus UseMemoryJournal(sqlite3* db) {
    auto mode = QueryText(db, "PRAGMA journal_mode=MEMORY");
    if (!mode) return Fail(mode.Error());
    if (*mode != "memory")
        return Fail(
            FileProblem{false, "it cannot keep its journal in memory (journal mode stays " + *mode + ")"});
    return {};
}
constexpr auto ChooseJournal = UseMemoryJournal;
#else
constexpr auto ChooseJournal = UseWriteAheadLog;
#endif

#ifdef __EMSCRIPTEN__
StoreStatus HoldFileAlone(sqlite3*) {
    return {};
}
#else
/// A store is written by the one process that holds the data directory, so its connection locks
/// the file for itself before it first reads it. SQLite then keeps the write-ahead log's index in
/// the process's own memory instead of a -shm file mapped into it: a mapped file that can no longer
/// be written (made immutable, its disk gone) would end the game with SIGBUS at the next write,
/// where a write to the log only fails and is said. A reader while the game runs (the analytics
/// summary) finds the file locked and says so.
StoreStatus HoldFileAlone(sqlite3* db) {
    auto mode = QueryText(db, "PRAGMA locking_mode=EXCLUSIVE");
    if (!mode) return Fail(FileProblem{false, mode.Error().reason});
    if (*mode != "exclusive")
        return Fail(
            FileProblem{false, "it cannot lock the file for itself (locking mode stays " + *mode + ")"});
    return {};
}
#endif

/// Steps 1 to 3 on a connection just opened (`code` is what the open returned): SQLite's own
/// check, then the store's. The log stays unfolded on close until the file is known to be good.
/// A connection that is to write holds the file alone from its first read.
StoreStatus CheckOpened(int code, sqlite3* raw, SqliteDatabase& db, const StoreFileSteps& steps, bool& isNew,
                        bool toWrite) {
    db.reset(raw);
    if (code != SQLITE_OK) return Fail(FileProblem{false, SqliteErrorText(raw, code)});
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (toWrite)
        if (StoreStatus s = HoldFileAlone(raw); !s) return s;
    if (StoreStatus s = CheckIntegrity(raw); !s) return s;
    return steps.checkContents(raw, isNew);
}

bool IsLink(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::symlink;
}

/// A store written through a symbolic link would change a file wherever the link leads: the file
/// and the ones SQLite keeps beside it are written only where they are.
std::optional<std::string> LinkAmong(const std::filesystem::path& file) {
    if (IsLink(file)) return "it is a symbolic link, and the game writes no store through one";
    for (const std::string_view companion : kSqliteCompanions)
        if (IsLink(PathWithSuffix(file, companion)))
            return "its " + std::string(companion) +
                   " file is a symbolic link, and the game writes no store through one";
    return std::nullopt;
}

StoreStatus Attach(const std::filesystem::path& file, SqliteDatabase& db, const StoreFileSteps& steps) {
    // An empty name would make SQLite open a temporary file that vanishes on close.
    if (file.empty()) return Fail(FileProblem{false, "no file name was given"});
    const std::filesystem::path folder = file.parent_path();
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error)
            return Fail(FileProblem{
                false, "could not create the folder " + ShownPath(folder) + ": " + error.message()});
    }
    std::error_code statusError;
    const auto type = std::filesystem::status(file, statusError).type();
    if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular)
        return Fail(FileProblem{false, "something other than a file is in its place"});
    if (const std::optional<std::string> link = LinkAmong(file)) return Fail(FileProblem{false, *link});
    std::error_code sizeError;
    if (steps.emptyIsDamaged && type == std::filesystem::file_type::regular &&
        std::filesystem::file_size(file, sizeError) == 0 && !sizeError)
        return NotOurs("it is empty");

    sqlite3* raw = nullptr;
    const std::string name = ShownPath(file);
    const int code = sqlite3_open_v2(
        name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    bool isNew = false;
    if (StoreStatus s = CheckOpened(code, raw, db, steps, isNew, true); !s) return s;
    // From here on the file is good: a failure to set it up for writing is not damage.
    const auto notDamage = [](StoreStatus s) -> StoreStatus {
        if (s) return s;
        return Fail(FileProblem{false, s.Error().reason});
    };
    if (sqlite3_db_readonly(raw, "main") == 1) return Fail(FileProblem{false, "the file is read-only"});
    if (StoreStatus s = notDamage(ChooseJournal(raw)); !s) return s;
    if (StoreStatus s = notDamage(Execute(raw, std::string("PRAGMA synchronous=") + steps.synchronous)); !s) return s;
    if (StoreStatus s = notDamage(steps.setUp(raw, isNew)); !s) return s;
    // Healthy now, so closing may fold the log back into the file and remove it.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {};
}

// A path as the path of a file: URI, with the characters that would end or escape it encoded.
std::string UriPath(const std::string& path) {
    std::string out;
    for (const char c : path) {
        if (c == '?' || c == '#' || c == '%') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

// Steps 1 to 3 on a connection that cannot write: a folder that cannot be written still lets
// SQLite read a database whose log was folded back into it when it was last closed.
StoreStatus ReadOnlyAttach(const std::filesystem::path& file, SqliteDatabase& db,
                           const StoreFileSteps& steps) {
    std::error_code statusError;
    const auto type = std::filesystem::status(file, statusError).type();
    if (type == std::filesystem::file_type::not_found) return {};
    if (type != std::filesystem::file_type::regular)
        return Fail(FileProblem{false, "something other than a file is in its place"});
    sqlite3* raw = nullptr;
    const int code = OpenReadOnly(file, &raw);
    bool isNew = false;
    return CheckOpened(code, raw, db, steps, isNew, false);
}

void Detach(SqliteDatabase& db, const StoreFileSteps& steps) {
    if (steps.detach) steps.detach();  // statements first: they belong to the connection
    db.reset();
}

using CompanionsPresent = std::array<bool, kSqliteCompanions.size()>;

CompanionsPresent FindCompanions(const std::filesystem::path& file) {
    CompanionsPresent present{};
    for (std::size_t i = 0; i < kSqliteCompanions.size(); ++i)
        present[i] = PathExists(PathWithSuffix(file, kSqliteCompanions[i]));
    return present;
}

// Opening a file whose header asks for write-ahead logging creates an empty -wal and an -shm beside
// it even when nothing is written. Those are ours, not part of what was found, so they do not move with it.
void RemoveCompanionsCreatedSince(const std::filesystem::path& file, const CompanionsPresent& before) {
    for (std::size_t i = 0; i < kSqliteCompanions.size(); ++i) {
        if (before[i]) continue;
        std::error_code ignored;
        std::filesystem::remove(PathWithSuffix(file, kSqliteCompanions[i]), ignored);
    }
}

}  // namespace

StoreStatus OpenStoreFileToRead(const std::filesystem::path& file, SqliteDatabase& db,
                                const StoreFileSteps& steps) {
    if (!PathExists(file)) return Fail(FileProblem{false, "it does not exist"});
    StoreStatus read = ReadOnlyAttach(file, db, steps);
    if (read && db) return read;
    if (read) return Fail(FileProblem{false, "it does not exist"});  // a link to nothing
    // The game that holds the data directory holds its stores alone while it runs.
    if (db && (sqlite3_errcode(db.get()) & 0xff) == SQLITE_BUSY)
        read = Fail(FileProblem{false, "it is in use by the roadrules running in its data directory"});
    Detach(db, steps);
    return read;
}

int OpenReadOnly(const std::filesystem::path& file, sqlite3** db) {
    // SQLite reads a write-ahead-logged file only through its -shm, which it cannot make in a
    // folder it cannot write, unless told that nothing changes the file: true when no log holds
    // frames that are not in it yet (a clean close folds them in and removes the log).
    std::error_code walError;
    const auto walSize = std::filesystem::file_size(PathWithSuffix(file, "-wal"), walError);
    std::string name = ShownPath(file);
    int flags = SQLITE_OPEN_READONLY;
    if (walError || walSize == 0) {
        name = "file:" + UriPath(name) + "?immutable=1";
        flags |= SQLITE_OPEN_URI;
    }
    return sqlite3_open_v2(name.c_str(), db, flags, nullptr);
}

Failure<FileProblem> SqliteFailure(sqlite3* db, int code) {
    return Fail(FileProblem{IsSqliteDamage(code), SqliteErrorText(db, code)});
}

Failure<FileProblem> NotOurs(std::string reason) {
    return Fail(FileProblem{true, std::move(reason)});
}

bool OpenStoreFile(const std::filesystem::path& file, SqliteDatabase& db, const StoreFileSteps& steps,
                   const StoreFileWords& words) {
    const std::string owner(words.owner), lost(words.lost), name = ShownPath(file);
    if (steps.readOnly) {
        const StoreStatus read = ReadOnlyAttach(file, db, steps);
        Detach(db, steps);
        if (!read)
            Log::Error(owner + ": cannot read " + name + " (" + read.Error().reason +
                       (read.Error().damaged ? "; it is damaged and left as it is" : "") + "); " + lost);
        return false;
    }
    const CompanionsPresent companionsFound = FindCompanions(file);
    const StoreStatus first = Attach(file, db, steps);
    if (first) return true;
    Detach(db, steps);
    const FileProblem& problem = first.Error();
    if (!problem.damaged) {
        // What the file holds is still read when it can be (a full disk, a read-only file), so
        // the session plays from it; it is only not written.
        static_cast<void>(ReadOnlyAttach(file, db, steps));
        Detach(db, steps);
        SayCannotUse(file, problem.reason, words);
        return false;
    }

    RemoveCompanionsCreatedSince(file, companionsFound);
    const DamagedFileMove moved = MoveAsideAndSay(file, problem.reason, kSqliteCompanions, words, false);
    if (moved.target.empty()) return false;
    if (steps.movedAside) steps.movedAside(moved.target);

    const StoreStatus fresh = Attach(file, db, steps);
    if (!fresh) {
        Detach(db, steps);
        Log::Error(owner + ": " + name + " is damaged (" + problem.reason + "); " + MovedText(moved) +
                   ", but a new one could not be created (" + fresh.Error().reason + "); " + lost);
        return false;
    }
    Log::Error(owner + ": " + name + " is damaged (" + problem.reason + "); " + MovedText(moved) + " and " +
               std::string(words.freshStart));
    return true;
}

std::string SqliteColumnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    const int size = sqlite3_column_bytes(statement, column);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
                           : std::string();
}

}  // namespace rr
