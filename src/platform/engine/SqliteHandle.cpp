/*
 * Releases SQLite connections and statements; close_v2 defers closing while statements remain
 * unfinalized.
 */
#include "platform/engine/SqliteHandle.hpp"

#include <sqlite3.h>

namespace rr {

void SqliteDeleter::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void SqliteDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

}  // namespace rr
