/*
 * Wraps SQLite's C calls for opening, preparing, running and reading text. Both ways of opening
 * end in one function, which hands over a connection only on success, so callers can test the
 * handle alone. Later failures come back through rc, to be described before another call on that
 * connection replaces its message.
 */
#include "engine/save/SqliteHandle.h"

#include <fmt/format.h>

namespace engine::sqlite {

Opened Open(const std::filesystem::path& file, int flags, int busyTimeoutMs) {
    Opened opened;
    sqlite3* db = nullptr;
    opened.rc = sqlite3_open_v2(file.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    // Taken over before the check, because SQLite usually hands back a handle even when opening
    // fails, and it must still be closed.
    Connection owned(db);
    if (opened.rc != SQLITE_OK) {
        opened.error =
            db == nullptr ? std::string(sqlite3_errstr(opened.rc)) : Describe(db, opened.rc);
        return opened;
    }
    sqlite3_busy_timeout(db, busyTimeoutMs);
    // Codes now carry detail in their upper bits, so callers mask with 0xff to compare primary
    // codes.
    sqlite3_extended_result_codes(db, 1);
    opened.db = std::move(owned);
    return opened;
}

Opened OpenImmutable(const std::filesystem::path& file, int busyTimeoutMs) {
    // A URI path: every byte that could end or change the path is percent-encoded.
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        // A space (0x20) becomes %20; a literal % becomes %25, so SQLite's decoding restores the
        // original name.
        if (c == '?' || c == '#' || c == '%' || c < 0x21 || c > 0x7e) {
            uri += fmt::format("%{:02X}", c);
        } else {
            uri += static_cast<char>(c);
        }
    }
    uri += "?immutable=1";
    return Open(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, busyTimeoutMs);
}

Statement Prepare(sqlite3* db, std::string_view sql, int& rc, unsigned prepareFlags) {
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), prepareFlags, &statement,
                            nullptr);
    return Statement(rc == SQLITE_OK ? statement : nullptr);
}

bool Exec(sqlite3* db, const char* sql, int& rc) {
    rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK;
}

std::string Describe(sqlite3* db, int rc) {
    return fmt::format("{} (code {})", sqlite3_errmsg(db), rc);
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    if (text == nullptr) {
        return {};
    }
    // The view points into SQLite's memory and ends with the next step, reset or finalize.
    return {reinterpret_cast<const char*>(text),
            static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

}  // namespace engine::sqlite
