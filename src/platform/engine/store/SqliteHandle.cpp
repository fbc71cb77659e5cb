/*
 * Releases SQLite handles and turns result codes into a damage verdict or a readable message.
 */
#include "platform/engine/store/SqliteHandle.hpp"

#include <sqlite3.h>

#include <system_error>

namespace rr {

void SqliteDeleter::operator()(sqlite3* db) const {
    // With statements still unfinalized, this defers the close instead of failing.
    sqlite3_close_v2(db);
}

void SqliteDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

bool IsSqliteDamage(int code) {
    // Extended codes keep the primary one in the low byte: SQLITE_CORRUPT_VTAB, 267, becomes 11,
    // SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string SqliteErrorText(sqlite3* db, int code) {
    if (db == nullptr) return sqlite3_errstr(code);
    std::string text = sqlite3_errmsg(db);
    if (const int systemError = sqlite3_system_errno(db); systemError != 0)
        text += ": " + std::generic_category().message(systemError);
    return text;
}

}  // namespace rr
