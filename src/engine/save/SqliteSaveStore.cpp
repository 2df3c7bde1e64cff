#include "engine/save/SqliteSaveStore.h"

#include "engine/Log.h"
#include "engine/save/JsonText.h"
#include "engine/save/SaveSalvage.h"
#include "engine/save/WalFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <ctime>
#include <iterator>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += std::string(suffix);
    return result;
}

bool Exists(const fs::path& file) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(file, ec));
}

// Makes renames and new files in the folder survive a power cut.
void SyncFolder(const fs::path& file) {
    fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        spdlog::warn("Cannot open the save folder {} to sync it", folder.string());
        return;
    }
    if (::fsync(fd) != 0) {
        spdlog::warn("Cannot sync the save folder {}", folder.string());
    }
    ::close(fd);
}

// Syncs the connection's database file through SQLite's file layer, as a commit would.
int SyncMainFile(sqlite3* db) {
    sqlite3_file* file = nullptr;
    int rc = sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file);
    if (rc != SQLITE_OK) {
        return rc;
    }
    if (file == nullptr || file->pMethods == nullptr) {
        return SQLITE_MISUSE;
    }
    return file->pMethods->xSync(file, SQLITE_SYNC_FULL);
}

void RemoveFileSet(const fs::path& file) {
    std::error_code ec;
    for (std::string_view suffix : {"", "-journal", "-wal", "-shm"}) {
        fs::remove(WithSuffix(file, suffix), ec);
    }
}

std::string Join(const std::vector<std::string>& parts) {
    std::string joined;
    for (const std::string& part : parts) {
        if (!joined.empty()) {
            joined += ", ";
        }
        joined += part;
    }
    return joined;
}

std::string SchemaSql() {
    return fmt::format(
        "CREATE TABLE IF NOT EXISTS records(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);"
        "CREATE TABLE IF NOT EXISTS meta(name TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
        "INSERT OR IGNORE INTO meta(name, value) VALUES('layout_version', {});",
        SqliteSaveStore::kLayoutVersion);
}

constexpr const char* kSaveSql =
    "INSERT INTO records(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";

// The value a save replaces becomes the key's previous generation, when it is JSON (a damaged
// value is no generation to fall back to) and differs from the new one (a save of the same value
// would otherwise leave no older one to fall back to).
constexpr const char* kKeepPreviousSql =
    "INSERT INTO records(key, value) SELECT ?2, value FROM records "
    "WHERE key = ?1 AND json_valid(value) AND value IS NOT ?3 "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";

// Binds text without copying it; the caller resets the statement before the text goes away.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // An empty view may have no data pointer, and a null pointer would bind NULL.
    sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(),
                        SQLITE_STATIC, SQLITE_UTF8);
}

enum class Found { Missing, Empty, Healthy, Damaged, Unusable };

struct Inspection {
    Found found;
    std::string what;
};

// A failed read at open: damage when SQLite says the file is not a database or is corrupt;
// anything else (a lock, an I/O error) is no proof of damage, and the file is left alone.
Inspection Classify(sqlite3* db, int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
            return {Found::Damaged, "it is not a database (" + sqlite::Describe(db, rc) + ")"};
        case SQLITE_CORRUPT:
            return {Found::Damaged, "it is corrupt (" + sqlite::Describe(db, rc) + ")"};
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return {Found::Unusable,
                    "it is locked by another program (" + sqlite::Describe(db, rc) + ")"};
        default:
            return {Found::Unusable, "it cannot be read (" + sqlite::Describe(db, rc) + ")"};
    }
}

// Looks at the file through a read-only connection, which changes nothing in it (a read-write
// one would checkpoint its log into a file that may have to be kept aside as it was found).
Inspection Inspect(const fs::path& file, int busyTimeoutMs) {
    if (!Exists(file)) {
        return {Found::Missing, {}};
    }
    sqlite::Opened opened = sqlite::Open(file, SQLITE_OPEN_READONLY, busyTimeoutMs);
    if (!opened.db) {
        return {Found::Unusable, "it cannot be opened (" + opened.error + ")"};
    }
    sqlite3* db = opened.db.get();
    int rc = SQLITE_OK;

    // The full check, not the quick one: only it compares the key index with the rows, and a
    // damaged index hides a record from every load (and the next save writes a second row).
    sqlite::Statement check = sqlite::Prepare(db, "PRAGMA integrity_check(20)", rc);
    if (!check) {
        return Classify(db, rc);
    }
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) {
        return Classify(db, rc);
    }
    std::string verdict(sqlite::ColumnText(check.get(), 0));
    if (verdict != "ok") {
        while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
            verdict += "; ";
            verdict += sqlite::ColumnText(check.get(), 0);
        }
        return {Found::Damaged, "its integrity check reports: " + verdict};
    }
    check.reset();

    sqlite::Statement shape = sqlite::Prepare(
        db,
        "SELECT (SELECT count(*) FROM sqlite_schema),"
        " (SELECT count(*) FROM pragma_table_info('records') WHERE name IN ('key', 'value')),"
        " (SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'records'),"
        " (SELECT page_count FROM pragma_page_count),"
        " (SELECT count(*) FROM pragma_table_info('records')),"
        // Anything but the two tables and their key indexes: a trigger, a view or a table of its
        // own would change or hide what the game saves and loads.
        " (SELECT group_concat(type || ' \"' || name || '\"', ', ') FROM sqlite_schema"
        "  WHERE NOT ((type = 'table' AND name IN ('records', 'meta')) OR"
        "   (type = 'index' AND sql IS NULL AND"
        "    name IN ('sqlite_autoindex_records_1', 'sqlite_autoindex_meta_1'))))",
        rc);
    if (!shape || (rc = sqlite3_step(shape.get())) != SQLITE_ROW) {
        return Classify(db, rc);
    }
    const int objects = sqlite3_column_int(shape.get(), 0);
    const int columns = sqlite3_column_int(shape.get(), 1);
    const int tables = sqlite3_column_int(shape.get(), 2);
    const int pages = sqlite3_column_int(shape.get(), 3);
    const int allColumns = sqlite3_column_int(shape.get(), 4);
    const std::string foreign(sqlite::ColumnText(shape.get(), 5));
    if (objects == 0 && pages <= 1) {
        return {Found::Empty, {}};
    }
    if (tables == 0) {
        return {Found::Damaged, "it has no records table"};
    }
    if (columns != 2) {
        return {Found::Damaged, "its records table has no key or no value column"};
    }
    if (allColumns != 2) {
        return {Found::Damaged, "its records table has columns the game never makes"};
    }
    if (!foreign.empty()) {
        return {Found::Damaged, "it holds objects the game never makes: " + foreign};
    }
    shape.reset();

    sqlite::Statement rows = sqlite::Prepare(db, "SELECT key, value FROM records", rc);
    if (!rows) {
        return Classify(db, rc);
    }
    std::vector<std::string> notJson;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        if (sqlite3_column_type(rows.get(), 1) == SQLITE_NULL ||
            !IsJsonText(sqlite::ColumnText(rows.get(), 1))) {
            notJson.push_back(fmt::format("\"{}\"", sqlite::ColumnText(rows.get(), 0)));
        }
    }
    if (rc != SQLITE_DONE) {
        return Classify(db, rc);
    }
    if (!notJson.empty()) {
        return {Found::Damaged, fmt::format("the values under {} are not JSON the game can read "
                                            "(or nest deeper than {} levels)",
                                            Join(notJson), kMaxJsonDepth)};
    }
    return {Found::Healthy, {}};
}

// The first free name <file>.damaged-<UTC yyyymmdd-hhmmss>[-N] (free for its -wal and -shm too),
// so that an earlier damaged copy is never overwritten.
fs::path AsideName(const fs::path& file) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const fs::path base = WithSuffix(file, std::string(".damaged-") + stamp);
    for (int n = 1;; ++n) {
        fs::path candidate = n == 1 ? base : WithSuffix(base, fmt::format("-{}", n));
        if (!Exists(candidate) && !Exists(WithSuffix(candidate, "-wal")) &&
            !Exists(WithSuffix(candidate, "-shm"))) {
            return candidate;
        }
    }
}

// Renames the file with its -wal and -shm; the log goes first, so that it can never end up beside
// a file it does not belong to. On failure everything is put back and the reason returned.
std::string MoveFileSet(const fs::path& from, const fs::path& to) {
    std::vector<std::string_view> moved;
    std::error_code ec;
    for (std::string_view suffix : {"-wal", "-shm", ""}) {
        fs::path source = WithSuffix(from, suffix);
        if (!suffix.empty() && !Exists(source)) {
            continue;
        }
        fs::rename(source, WithSuffix(to, suffix), ec);
        if (ec) {
            std::string reason = fmt::format("cannot rename {} to {}: {}", source.string(),
                                             WithSuffix(to, suffix).string(), ec.message());
            for (std::string_view back : moved) {
                fs::rename(WithSuffix(to, back), WithSuffix(from, back), ec);
            }
            return reason;
        }
        moved.push_back(suffix);
    }
    SyncFolder(to);
    return {};
}

// Writes a complete store holding the salvaged values at `file` (a rollback-journal file, so that
// nothing but the one file is left once it is closed). Returns why it failed, or empty.
std::string WriteFreshStore(const fs::path& file, const std::map<std::string, std::string>& values,
                            int busyTimeoutMs) {
    sqlite::Opened opened =
        sqlite::Open(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, busyTimeoutMs);
    if (!opened.db) {
        return opened.error;
    }
    sqlite3* db = opened.db.get();
    int rc = SQLITE_OK;
    if (!sqlite::Exec(db, "PRAGMA synchronous = FULL; BEGIN IMMEDIATE", rc) ||
        !sqlite::Exec(db, SchemaSql().c_str(), rc)) {
        return sqlite::Describe(db, rc);
    }
    sqlite::Statement insert = sqlite::Prepare(db, kSaveSql, rc);
    if (!insert) {
        return sqlite::Describe(db, rc);
    }
    for (const auto& [key, value] : values) {
        BindText(insert.get(), 1, key);
        BindText(insert.get(), 2, value);
        rc = sqlite3_step(insert.get());
        sqlite3_reset(insert.get());
        if (rc != SQLITE_DONE) {
            return sqlite::Describe(db, rc);
        }
    }
    insert.reset();
    if (!sqlite::Exec(db, "COMMIT", rc)) {
        return sqlite::Describe(db, rc);
    }
    rc = sqlite3_close(opened.db.release());
    if (rc != SQLITE_OK) {
        return fmt::format("closing it failed ({})", sqlite3_errstr(rc));
    }
    return {};
}

void LogSalvage(const fs::path& aside, const SalvageReport& report) {
    if (report.values.empty()) {
        spdlog::error("Nothing could be read back from the damaged save file {}", aside.string());
    } else {
        std::vector<std::string> keys;
        for (const auto& entry : report.values) {
            keys.push_back("\"" + entry.first + "\"");
        }
        spdlog::warn("Recovered {} saved values from the damaged save file {}: {}", keys.size(),
                     aside.string(), Join(keys));
    }
    if (!report.lost.empty()) {
        spdlog::error("Lost from the damaged save file {}: {}", aside.string(), Join(report.lost));
    }
    if (!report.unreadable.empty()) {
        spdlog::error(
            "The damaged save file {} could not be read in full: {}. Its raw bytes were "
            "searched for saved values, and more may be lost than is named here",
            aside.string(), report.unreadable);
    } else if (report.lost.empty()) {
        spdlog::info("Every value in the damaged save file {} was recovered", aside.string());
    }
}

// Salvages the damaged file into a fresh store written beside it, then moves the damaged file
// aside and the fresh one into its place. Until the last rename the damaged file stays where it
// was, so a failure (or a crash) leaves everything to be tried again at the next open.
Result<fs::path> Recover(const fs::path& file, const std::string& what, int busyTimeoutMs,
                         const WalCheck* damagedLog) {
    SalvageReport report =
        damagedLog != nullptr ? SalvageDamagedLog(file, *damagedLog) : SalvageSaveFile(file);
    const fs::path recovering = WithSuffix(file, ".recovering");
    RemoveFileSet(recovering);
    std::string failure = WriteFreshStore(recovering, report.values, busyTimeoutMs);
    if (!failure.empty()) {
        RemoveFileSet(recovering);
        return Error{
            fmt::format("The save file {} is damaged ({}), and a fresh one cannot be "
                        "written beside it: {}. The damaged file is left as it is",
                        file.string(), what, failure)};
    }
    const fs::path aside = AsideName(file);
    failure = MoveFileSet(file, aside);
    if (!failure.empty()) {
        RemoveFileSet(recovering);
        return Error{
            fmt::format("The save file {} is damaged ({}), and it cannot be moved aside: "
                        "{}. The damaged file is left as it is",
                        file.string(), what, failure)};
    }
    std::error_code ec;
    fs::rename(recovering, file, ec);
    if (ec) {
        MoveFileSet(aside, file);
        RemoveFileSet(recovering);
        return Error{
            fmt::format("The save file {} is damaged ({}), and the fresh one cannot take "
                        "its place: {}. The damaged file is left as it is",
                        file.string(), what, ec.message())};
    }
    SyncFolder(file);
    spdlog::error(
        "The save file {} is damaged: {}. It is kept as {}, and a fresh save file "
        "starts from what could be read back from it",
        file.string(), what, aside.string());
    LogSalvage(aside, report);
    return aside;
}

// A fresh store left complete by a recovery that was cut short before it took the damaged file's
// place takes it now; one left while the damaged file is still there is removed (the recovery
// runs again). Returns why the store cannot go on, or empty.
std::string FinishInterruptedRecovery(const fs::path& file) {
    const fs::path recovering = WithSuffix(file, ".recovering");
    if (!Exists(recovering)) {
        return {};
    }
    if (Exists(file) || Exists(WithSuffix(file, "-wal")) ||
        Exists(WithSuffix(recovering, "-journal"))) {
        RemoveFileSet(recovering);
        return {};
    }
    std::error_code ec;
    fs::rename(recovering, file, ec);
    if (ec) {
        return fmt::format("a recovered save file {} cannot take its place: {}",
                           recovering.string(), ec.message());
    }
    SyncFolder(file);
    spdlog::warn("Finished a recovery of the save file that was cut short: {} is now {}",
                 recovering.string(), file.string());
    return {};
}

// True when a file can be made in the save folder. It is tried rather than asked, since root may
// write anywhere the permissions forbid, but not in a folder marked immutable.
bool FolderWritable(const fs::path& file) {
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const fs::path probe = folder / fmt::format(".{}.probe-{}", file.filename().string(), getpid());
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = ::open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(probe.c_str());
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
        ::unlink(probe.c_str());
    }
    return false;
}

bool StartsHotJournal(const fs::path& journal) {
    static constexpr unsigned char kMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    unsigned char head[8] = {};
    int fd = ::open(journal.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    const bool read = regular && ::read(fd, head, sizeof head) == static_cast<ssize_t>(sizeof head);
    ::close(fd);
    return read && std::equal(std::begin(head), std::end(head), std::begin(kMagic));
}

// A save in rollback-journal mode that was cut short leaves a hot journal, which only a
// connection that may write can roll back (a read-only one cannot read the file at all until
// then). Rolling back restores the last complete save, as SQLite would at any write.
void RollBackHotJournal(const fs::path& file, int busyTimeoutMs) {
    const fs::path journal = WithSuffix(file, "-journal");
    if (!StartsHotJournal(journal)) {
        return;
    }
    sqlite::Opened opened = sqlite::Open(file, SQLITE_OPEN_READWRITE, busyTimeoutMs);
    int rc = SQLITE_OK;
    sqlite::Statement read =
        opened.db ? sqlite::Prepare(opened.db.get(), "SELECT count(*) FROM sqlite_schema", rc)
                  : nullptr;
    if (read) {
        rc = sqlite3_step(read.get());
    }
    read.reset();
    opened.db.reset();
    if (StartsHotJournal(journal)) {
        spdlog::error("The save file {} holds an unfinished save that cannot be rolled back",
                      file.string());
    } else {
        spdlog::warn(
            "The save file {} held an unfinished save; it was rolled back to the last complete "
            "save",
            file.string());
    }
}

// The layout the file says it was written in, read as an immutable file, which makes no log or
// index beside it; none when the file holds no such mark or cannot be read (the checks that
// follow say why).
std::optional<int> StoredLayout(const fs::path& file, int busyTimeoutMs) {
    if (!Exists(file)) {
        return std::nullopt;
    }
    sqlite::Opened opened = sqlite::OpenImmutable(file, busyTimeoutMs);
    int rc = SQLITE_OK;
    sqlite::Statement version =
        opened.db ? sqlite::Prepare(opened.db.get(),
                                    "SELECT value FROM meta WHERE name = 'layout_version'", rc)
                  : nullptr;
    if (!version || sqlite3_step(version.get()) != SQLITE_ROW ||
        sqlite3_column_type(version.get(), 0) != SQLITE_INTEGER) {
        return std::nullopt;
    }
    return static_cast<int>(std::clamp<sqlite3_int64>(sqlite3_column_int64(version.get(), 0), 0,
                                                      std::numeric_limits<int>::max()));
}

// Where this version keeps its own save beside one written by a newer layout: save-layout1.db
// beside save.db.
fs::path OwnLayoutFile(const fs::path& file) {
    return file.parent_path() / fmt::format("{}-layout{}{}", file.stem().string(),
                                            SqliteSaveStore::kLayoutVersion,
                                            file.extension().string());
}

}  // namespace

class SqliteSaveStore::Checkpointer {
public:
    // Null (logged) when the second connection cannot be opened: saves go on, and the log is then
    // checkpointed only on close.
    static std::unique_ptr<Checkpointer> Start(const fs::path& file) {
        sqlite::Opened opened = sqlite::Open(file, SQLITE_OPEN_READWRITE, 0);
        int rc = SQLITE_OK;
        if (!opened.db || !sqlite::Exec(opened.db.get(), "PRAGMA synchronous = FULL", rc)) {
            spdlog::warn(
                "The save file {} gets no background checkpoints ({}); its log is "
                "checkpointed on close",
                file.string(), opened.db ? sqlite::Describe(opened.db.get(), rc) : opened.error);
            return nullptr;
        }
        return std::unique_ptr<Checkpointer>(new Checkpointer(std::move(opened.db)));
    }

    ~Checkpointer() {
        {
            std::lock_guard lock(m_Mutex);
            m_Stopping = true;
        }
        m_Wake.notify_one();
        m_Thread.join();
    }
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    void Request() {
        {
            std::lock_guard lock(m_Mutex);
            m_Requested = true;
        }
        m_Wake.notify_one();
    }

    std::uint64_t Done() const { return m_Done.load(std::memory_order_relaxed); }

private:
    explicit Checkpointer(sqlite::Connection db)
        : m_Db(std::move(db)), m_Thread([this] { Run(); }) {}

    void Run() {
        std::unique_lock lock(m_Mutex);
        for (;;) {
            m_Wake.wait(lock, [this] { return m_Requested || m_Stopping; });
            if (m_Stopping) {
                return;
            }
            m_Requested = false;
            lock.unlock();
            // PASSIVE takes no lock a save needs: the saving connection keeps appending meanwhile.
            int rc = sqlite3_wal_checkpoint_v2(m_Db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                               nullptr, nullptr);
            if (rc == SQLITE_OK) {
                m_Done.fetch_add(1, std::memory_order_relaxed);
            } else if ((rc & 0xff) != SQLITE_BUSY) {
                spdlog::warn("A background checkpoint of the save file failed: {}",
                             sqlite::Describe(m_Db.get(), rc));
            }
            lock.lock();
        }
    }

    sqlite::Connection m_Db;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_Requested = false;
    bool m_Stopping = false;
    std::atomic<std::uint64_t> m_Done{0};
    // Last, so that the thread starts once everything it uses is ready.
    std::thread m_Thread;
};

Result<std::unique_ptr<SqliteSaveStore>> SqliteSaveStore::Open(const fs::path& dbFile,
                                                               const SqliteSaveStoreDef& def) {
    const int busyMs = static_cast<int>(def.busyTimeout.count());
    std::error_code ec;
    if (!dbFile.parent_path().empty()) {
        fs::create_directories(dbFile.parent_path(), ec);
        if (ec) {
            return Error{fmt::format("The save folder {} cannot be created: {}",
                                     dbFile.parent_path().string(), ec.message())};
        }
    }
    // A FIFO or a device would block the open or be read without end; a folder is no file.
    if (std::error_code typeError; Exists(dbFile) && !fs::is_regular_file(dbFile, typeError)) {
        return Error{fmt::format("The save file {} is not a regular file; it is left as it is",
                                 dbFile.string())};
    }
    if (std::string failure = FinishInterruptedRecovery(dbFile); !failure.empty()) {
        return Error{fmt::format("The save file {} cannot be used: {}", dbFile.string(), failure)};
    }

    if (Exists(dbFile) && !FolderWritable(dbFile)) {
        return OpenInReadOnlyFolder(dbFile, busyMs);
    }
    fs::path aside;
    // Before any connection opens the file, which would reset the log's index and drop a log
    // that cannot be replayed without a word.
    WalCheck log = Exists(dbFile) ? CheckWal(dbFile) : WalCheck{};
    // A save this version does not understand is never written over: the player's progress in
    // it is for the newer version, and this one plays on a save of its own beside it.
    // Looked at once the log is checked (the first connection resets the log's index).
    if (const std::optional<int> layout =
            log.Damaged() ? std::nullopt : StoredLayout(dbFile, busyMs);
        layout && *layout > kLayoutVersion) {
        const fs::path own = OwnLayoutFile(dbFile);
        spdlog::warn(
            "The save file {} was written by a newer version of the game (layout {}); this "
            "version (layout {}) leaves it as it is and keeps its own progress in {}",
            dbFile.string(), *layout, kLayoutVersion, own.string());
        return Open(own, def);
    }
    RollBackHotJournal(dbFile, busyMs);
    Inspection inspection = log.Damaged() ? Inspection{Found::Damaged, log.damage}
                                          : Inspect(dbFile, busyMs);
    switch (inspection.found) {
        case Found::Unusable:
            return Error{fmt::format("The save file {} cannot be used: {}. It is left as it is",
                                     dbFile.string(), inspection.what)};
        case Found::Damaged: {
            Result<fs::path> recovered =
                Recover(dbFile, inspection.what, busyMs, log.Damaged() ? &log : nullptr);
            if (!recovered) {
                return Error{recovered.error()};
            }
            aside = *recovered;
            break;
        }
        case Found::Empty:
            spdlog::info("The save file {} is empty; a new save starts in it", dbFile.string());
            break;
        case Found::Missing:
        case Found::Healthy:
            break;
    }

    sqlite::Opened opened =
        sqlite::Open(dbFile, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, busyMs);
    if (!opened.db) {
        return Error{
            fmt::format("The save file {} cannot be opened: {}", dbFile.string(), opened.error)};
    }
    sqlite3* db = opened.db.get();
    const bool readOnly = sqlite3_db_readonly(db, "main") == 1;
    int rc = SQLITE_OK;
    // A fresh file holds nothing saved yet, so its switch to the log is written without the
    // four syncs of a rollback journal (the most of a first launch's open when the disk is
    // busy); the one page that switch wrote is synced below, before any save can be taken.
    const bool fresh =
        !readOnly && (inspection.found == Found::Missing || inspection.found == Found::Empty);
    if (fresh && !sqlite::Exec(db, "PRAGMA synchronous = OFF", rc)) {
        return Error{fmt::format("The save file {} cannot be set up: {}", dbFile.string(),
                                 sqlite::Describe(db, rc))};
    }
    // WAL: a save appends to the log and syncs it once. FULL: that sync happens at every commit,
    // so a save is durable when it returns.
    if (!readOnly) {
        sqlite::Statement mode = sqlite::Prepare(db, "PRAGMA journal_mode = WAL", rc);
        if (!mode || sqlite3_step(mode.get()) != SQLITE_ROW) {
            return Error{fmt::format("The save file {} cannot be set up: {}", dbFile.string(),
                                     sqlite::Describe(db, sqlite3_errcode(db)))};
        }
        if (sqlite::ColumnText(mode.get(), 0) != "wal") {
            spdlog::warn(
                "The save file {} runs without a write-ahead log (journal mode {}): saves "
                "stay durable but are slower",
                dbFile.string(), sqlite::ColumnText(mode.get(), 0));
        }
    }
    if (!sqlite::Exec(db, "PRAGMA synchronous = FULL", rc) ||
        (!readOnly &&
         !sqlite::Exec(db, ("BEGIN IMMEDIATE;" + SchemaSql() + "COMMIT").c_str(), rc))) {
        return Error{fmt::format("The save file {} cannot be set up: {}", dbFile.string(),
                                 sqlite::Describe(db, rc))};
    }
    if (fresh && (rc = SyncMainFile(db)) != SQLITE_OK) {
        return Error{fmt::format("The new save file {} cannot be made durable: {}",
                                 dbFile.string(), sqlite3_errstr(rc))};
    }
    std::unique_ptr<SqliteSaveStore> store(
        new SqliteSaveStore(dbFile, std::move(opened.db), readOnly));
    if (!store->Prepare()) {
        return Error{
            fmt::format("The save file {} cannot be read: {}", dbFile.string(),
                        sqlite::Describe(store->m_Db.get(), sqlite3_errcode(store->m_Db.get())))};
    }
    store->m_DamagedCopy = aside;
    if (readOnly) {
        spdlog::error(
            "The save file {} can only be read: saved progress loads, but nothing new "
            "will be kept",
            dbFile.string());
        return store;
    }
    store->m_CheckpointFrames = std::max(1, def.checkpointFrames);
    store->m_LogLimitFrames = std::max(1, def.logLimitFrames);
    store->m_NextCheckpointAt = store->m_CheckpointFrames;
    store->m_Checkpointer = Checkpointer::Start(dbFile);
    // Our hook replaces SQLite's automatic checkpoint, which would run inside a save.
    sqlite3_wal_hook(store->m_Db.get(), &SqliteSaveStore::OnWalCommit, store.get());
    return store;
}

SqliteSaveStore::SqliteSaveStore(fs::path path, sqlite::Connection db, bool readOnly)
    : m_Path(std::move(path)), m_ReadOnly(readOnly), m_Db(std::move(db)) {}

bool SqliteSaveStore::Prepare() {
    int rc = SQLITE_OK;
    m_Load = sqlite::Prepare(m_Db.get(), "SELECT value FROM records WHERE key = ?1", rc,
                             SQLITE_PREPARE_PERSISTENT);
    if (!m_Load) {
        return false;
    }
    m_Save = sqlite::Prepare(m_Db.get(), kSaveSql, rc, SQLITE_PREPARE_PERSISTENT);
    m_KeepPrevious = sqlite::Prepare(m_Db.get(), kKeepPreviousSql, rc, SQLITE_PREPARE_PERSISTENT);
    return m_Save != nullptr && m_KeepPrevious != nullptr;
}

SqliteSaveStore::~SqliteSaveStore() {
    sqlite3_wal_hook(m_Db.get(), nullptr, nullptr);
    m_Checkpointer.reset();
    m_Load.reset();
    m_Save.reset();
    m_KeepPrevious.reset();
    if (!m_ReadOnly) {
        int rc = sqlite3_wal_checkpoint_v2(m_Db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                           nullptr);
        if (rc != SQLITE_OK) {
            spdlog::warn(
                "The save file {} was not checkpointed on close ({}); its log is applied "
                "at the next open",
                m_Path.string(), sqlite::Describe(m_Db.get(), rc));
        }
    }
    sqlite3* db = m_Db.release();
    if (sqlite3_close(db) != SQLITE_OK) {
        spdlog::warn("The save file {} did not close cleanly: {}", m_Path.string(),
                     sqlite3_errmsg(db));
        sqlite3_close_v2(db);
    }
}

Result<std::unique_ptr<SqliteSaveStore>> SqliteSaveStore::OpenInReadOnlyFolder(const fs::path& dbFile,
                                                                               int busyTimeoutMs) {
    sqlite::Opened opened = sqlite::OpenImmutable(dbFile, busyTimeoutMs);
    if (!opened.db) {
        return Error{fmt::format("The save file {} cannot be opened in its read-only folder: {}",
                                 dbFile.string(), opened.error)};
    }
    std::unique_ptr<SqliteSaveStore> store(new SqliteSaveStore(dbFile, std::move(opened.db), true));
    if (!store->Prepare()) {
        return Error{
            fmt::format("The save file {} cannot be read: {}", dbFile.string(),
                        sqlite::Describe(store->m_Db.get(), sqlite3_errcode(store->m_Db.get())))};
    }
    std::error_code ec;
    const fs::path wal = WithSuffix(dbFile, "-wal");
    if (Exists(wal) && fs::file_size(wal, ec) > 0) {
        spdlog::error(
            "The save file {} has a write-ahead log that cannot be applied in a read-only "
            "folder; the saves in it are not loaded, and the log is left as it is",
            dbFile.string());
    }
    spdlog::error(
        "The save folder {} cannot be written: the save file {} can only be read; saved "
        "progress loads, but nothing new will be kept",
        dbFile.parent_path().string(), dbFile.string());
    return store;
}

std::uint64_t SqliteSaveStore::CheckpointsDone() const {
    return m_Checkpointer ? m_Checkpointer->Done() : 0;
}

int SqliteSaveStore::OnWalCommit(void* self, sqlite3* db, const char*, int frames) {
    auto* store = static_cast<SqliteSaveStore*>(self);
    // Fewer frames than before: the log was restarted after a complete checkpoint.
    if (frames < store->m_LogFrames) {
        store->m_NextCheckpointAt = store->m_CheckpointFrames;
    }
    store->m_LogFrames = frames;
    // While saves come faster than checkpoints finish, the log cannot restart and only grows; a
    // checkpoint per further stretch of frames then keeps the file current without running
    // checkpoints back to back.
    if (frames >= store->m_NextCheckpointAt && store->m_Checkpointer) {
        store->m_Checkpointer->Request();
        store->m_NextCheckpointAt = frames + store->m_CheckpointFrames;
    }
    // Saves that come faster than background checkpoints finish would grow the log without end:
    // past its limit this save waits for a checkpoint that lets the next one start the log over.
    if (frames >= store->m_LogLimitFrames) {
        int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr,
                                           nullptr);
        if (rc == SQLITE_OK) {
            ++store->m_LogRestarts;
        } else if ((rc & 0xff) != SQLITE_BUSY) {
            spdlog::warn("A checkpoint of the save file's full log failed: {}",
                         sqlite::Describe(db, rc));
        }
    }
    return SQLITE_OK;
}

LoadedText SqliteSaveStore::Load(std::string_view key) {
    sqlite3_stmt* load = m_Load.get();
    BindText(load, 1, key);
    int rc = sqlite3_step(load);
    LoadedText value;
    if (rc == SQLITE_ROW) {
        value.status = LoadedText::Status::Found;
        value.text = sqlite::ColumnText(load, 0);
    } else if (rc != SQLITE_DONE) {
        value.status = LoadedText::Status::Unreadable;
        spdlog::error("Loading \"{}\" from {} failed: {}", key, m_Path.string(),
                      sqlite::Describe(m_Db.get(), rc));
    }
    sqlite3_reset(load);
    sqlite3_clear_bindings(load);
    return value;
}

bool SqliteSaveStore::SaveTexts(std::span<const KeyedText> values) {
    for (const KeyedText& value : values) {
        if (!IsJsonText(value.json)) {
            spdlog::error("Not saving \"{}\": the text is not JSON; the previous value is kept",
                          value.key);
            return false;
        }
    }
    const std::string_view first = values.empty() ? std::string_view() : values.front().key;
    if (m_ReadOnly) {
        spdlog::error(
            "Saving \"{}\" failed: the save file {} can only be read; the previous value "
            "is kept",
            first, m_Path.string());
        return false;
    }
    int rc = SQLITE_OK;
    std::string_view failedKey = first;
    std::string failure;
    if (!sqlite::Exec(m_Db.get(), "BEGIN IMMEDIATE", rc)) {
        failure = sqlite::Describe(m_Db.get(), rc);
    }
    for (const KeyedText& value : values) {
        if (!failure.empty()) {
            break;
        }
        const std::string previousKey = PreviousGenerationKey(value.key);
        sqlite3_stmt* keep = m_KeepPrevious.get();
        BindText(keep, 1, value.key);
        BindText(keep, 2, previousKey);
        BindText(keep, 3, value.json);
        rc = sqlite3_step(keep);
        sqlite3_reset(keep);
        sqlite3_clear_bindings(keep);
        if (rc == SQLITE_DONE) {
            sqlite3_stmt* save = m_Save.get();
            BindText(save, 1, value.key);
            BindText(save, 2, value.json);
            rc = sqlite3_step(save);
            sqlite3_reset(save);
            sqlite3_clear_bindings(save);
        }
        if (rc != SQLITE_DONE) {
            failedKey = value.key;
            failure = sqlite::Describe(m_Db.get(), rc);
        }
    }
    if (failure.empty() && !sqlite::Exec(m_Db.get(), "COMMIT", rc)) {
        failure = sqlite::Describe(m_Db.get(), rc);
    }
    if (!failure.empty()) {
        if (sqlite3_get_autocommit(m_Db.get()) == 0) {
            sqlite::Exec(m_Db.get(), "ROLLBACK", rc);
        }
        spdlog::error("Saving \"{}\" to {} failed: {}; the previous value is kept", failedKey,
                      m_Path.string(), failure);
        return false;
    }
    return true;
}

}  // namespace engine
