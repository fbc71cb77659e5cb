#pragma once
// Owning handles for what SQLite hands out, shared by the stores that keep the game's files in
// SQLite (save.db, analytics.db). Only their sources include sqlite3.h.

#include <array>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace rr {

/// Suffixes of the files SQLite keeps beside a database FILE (FILE-wal, FILE-shm, FILE-journal).
/// They belong to it: a stale log or journal left beside a fresh database would be replayed into
/// it, so they move whenever the database moves.
inline constexpr std::array<std::string_view, 3> kSqliteCompanions = {"-wal", "-shm", "-journal"};

/// Releases a connection with sqlite3_close_v2 and a statement with sqlite3_finalize.
struct SqliteDeleter {
    void operator()(sqlite3* db) const;
    void operator()(sqlite3_stmt* statement) const;
};

/// An open connection, closed when the handle goes. Keep it declared before the statements
/// prepared on it so that they are finalized first.
using SqliteDatabase = std::unique_ptr<sqlite3, SqliteDeleter>;
/// A prepared statement, finalized when the handle goes.
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteDeleter>;

/// Whether a result code says the file itself is damaged (corrupt, or not a database at all).
bool IsSqliteDamage(int code);
/// SQLite's message for `code` on `db` (or alone when `db` is null), plus the system's reason when
/// there is one ("Permission denied", "No space left on device"): what a player can act on.
std::string SqliteErrorText(sqlite3* db, int code);

}  // namespace rr
