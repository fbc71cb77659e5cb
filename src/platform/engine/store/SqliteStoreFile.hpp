#pragma once
// The one way the game opens an SQLite file that it keeps its data in (save.db, analytics.db),
// so every store gets the same care:
//
//   1. the folder is made; only a regular file (or none yet) is opened: a folder, a FIFO or a
//      device in its place is refused without touching it
//   2. a short busy timeout; no checkpoint on close until the file has passed its checks, so a
//      damaged file is moved aside exactly as it was found; a connection that writes locks the
//      file for itself (SQLite's exclusive locking mode) before its first read, which keeps the
//      write-ahead log's index in the process's memory rather than in a mapped -shm file
//   3. SQLite's integrity check, then the store's own check of its tables (and its reading of
//      what it keeps)
//   4. a read-only file is refused; write-ahead logging is switched on and verified (SQLite keeps
//      its old mode instead of failing); the store's synchronous level is set
//   5. the store's set-up: the tables of a new file, its prepared statements
//
// A file that fails for its own bytes (damaged, or not this store's) is moved aside as
// FILE.damaged-N with its -wal, -shm and -journal and a fresh one is opened in its place; one that
// cannot be used for another reason (read-only, disk full, locked) is left alone. Either way one
// error line says what happened and what it means for the player.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/base/Result.hpp"
#include "platform/engine/store/FileProblem.hpp"
#include "platform/engine/store/SqliteHandle.hpp"

namespace rr {

using StoreStatus = Result<void, FileProblem>;

/// A failure of an SQLite call on `db`: damage when SQLite says the file is corrupt or not a database.
Failure<FileProblem> SqliteFailure(sqlite3* db, int code);
/// A file that is not this store's: damage, with `reason`.
Failure<FileProblem> NotOurs(std::string reason);

struct StoreFileSteps {
    /// The data directory cannot be written this run: steps 1 to 3 only, on a read-only connection
    /// that is closed after them. What the file holds is read; nothing is created, changed or
    /// moved, and OpenStoreFile returns false (the store keeps its changes in memory).
    bool readOnly = false;
    /// "FULL" (a commit survives power loss) or "NORMAL" (it survives the app being killed).
    const char* synchronous = "FULL";
    /// Step 3, after the integrity check: the store's tables, or none at all (then `isNew`).
    std::function<StoreStatus(sqlite3* db, bool& isNew)> checkContents;
    /// Step 5.
    std::function<StoreStatus(sqlite3* db, bool isNew)> setUp;
    /// Drops what the store holds from a failed attempt (statements prepared on `db`, values read).
    std::function<void()> detach;
    /// An empty file is damage, not a new store: the store always writes its tables at once, so
    /// an empty one was cut short (a save emptied by a full disk or a failed copy).
    bool emptyIsDamaged = false;
    /// Told where a damaged file was moved (FILE.damaged-N), so that the player can be told.
    std::function<void(const std::filesystem::path& copy)> movedAside;
};

/// Opens `file` into `db` with the steps above, moving a damaged file aside and starting afresh.
/// False (after one error line) when the store has to do without its file this run; false with
/// no line when it was read read-only as asked.
bool OpenStoreFile(const std::filesystem::path& file, SqliteDatabase& db, const StoreFileSteps& steps,
                   const StoreFileWords& words);

/// Steps 1 to 3 on a read-only connection, for a reader that changes nothing (the analytics
/// summary): the file must be there and be a regular file, and nothing is moved or created. On
/// success `db` stays open for the caller's reading; a store held by the game running in its data
/// directory fails as in use.
StoreStatus OpenStoreFileToRead(const std::filesystem::path& file, SqliteDatabase& db,
                                const StoreFileSteps& steps);

/// Opens `file` read-only into `*db` (always set; close it) so that it reads in a folder that
/// cannot be written too; SQLite's result code.
int OpenReadOnly(const std::filesystem::path& file, sqlite3** db);

/// A column as text; empty for NULL.
std::string SqliteColumnText(sqlite3_stmt* statement, int column);

}  // namespace rr
