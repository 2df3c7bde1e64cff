// Owning handles for SQLite connections and statements, shared by the save store and the salvage
// of damaged save files, so that every exit path closes what it opened.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine::sqlite {

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

struct Opened {
    Connection db;  // null when the open failed
    int rc = SQLITE_OK;
    std::string error;
};

// Opens the file with the given SQLITE_OPEN_* flags (SQLITE_OPEN_NOMUTEX is added: a connection
// is only ever used by one thread) and the given busy timeout.
Opened Open(const std::filesystem::path& file, int flags, int busyTimeoutMs);

// Opens the file for reading only, as a file that nothing changes (no lock, no log, no -shm):
// for a save folder in which nothing can be created.
Opened OpenImmutable(const std::filesystem::path& file, int busyTimeoutMs);

// A prepared statement, or null with rc set (the message is sqlite3_errmsg(db)).
Statement Prepare(sqlite3* db, std::string_view sql, int& rc, unsigned prepareFlags = 0);

// Runs statements that return no rows; false (rc and message set) on the first failure.
bool Exec(sqlite3* db, const char* sql, int& rc);

// The message of the connection's last error, with its result code.
std::string Describe(sqlite3* db, int rc);

// The text of a result column (empty for NULL).
std::string_view ColumnText(sqlite3_stmt* statement, int column);

}  // namespace engine::sqlite
