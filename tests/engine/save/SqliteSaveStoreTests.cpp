// The file store: what is saved outlives the store, the process and its connection; checkpoints
// lose nothing; a save that cannot be made says so and leaves the previous value; a file that
// cannot be used is left alone.
#include "SaveTestSupport.h"
#include "engine/Log.h"
#include "engine/save/SqliteSaveStore.h"

#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <chrono>
#include <csignal>
#include <functional>
#include <thread>
#include <algorithm>

namespace engine {
namespace {

using test::ProgressRecord;
using test::RawConnection;
using test::RawExec;
using test::ReadBytes;
using test::ScratchFolder;
namespace fs = std::filesystem;

// A failed open is recorded as a non-fatal failure with its error text and comes back as null, so
// each caller has to stop at its own ASSERT_TRUE(store) before using the pointer.
std::unique_ptr<SqliteSaveStore> OpenStore(const fs::path& file, SqliteSaveStoreDef def = {}) {
    auto opened = SqliteSaveStore::Open(file, def);
    EXPECT_TRUE(opened) << opened.error();
    return opened ? std::move(opened.value()) : nullptr;
}

TEST(SqliteSaveStoreTest, RecordsAndSingleValuesSurviveCloseAndReopen) {
    ScratchFolder folder;
    const fs::path file = folder.Path() / "nested" / "folder" / "save.db";
    // Keys come from code, but nothing a key or value holds is ever read as SQL.
    const std::string oddKey = "it's\"; DROP TABLE records; --";
    // 100004 characters, far more than one 4096-byte database page, so the value has to be split
    // over many pages and joined again on loading.
    const std::string large = "[\"" + std::string(100000, 'x') + "\"]";
    {
        auto store = OpenStore(file);
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->SaveText("player_data", ProgressRecord(1500)));
        ASSERT_TRUE(
            store->SaveText("setting_data", R"({"soundOn":false,"musicOn":true,"hapticOn":true})"));
        ASSERT_TRUE(store->SaveText(oddKey, R"({"drop":"'); DELETE FROM records; --"})"));
        ASSERT_TRUE(store->SaveText("big", large));
        ASSERT_TRUE(store->SetInt("CountOpenGame", 2));
        ASSERT_TRUE(store->SetBool("IS_SHOW_RATE", true));
        ASSERT_TRUE(store->SetDouble("time_pause_to_show_AOA", 12.75));
        ASSERT_TRUE(store->SetString("OPEN_AD_UNIT_ID", "ca-app-pub/123"));
    }
    // SQLite removes the -wal file when the last connection closes cleanly, after copying the log
    // into the database. Its absence shows that the values read below come from the database file
    // itself.
    EXPECT_FALSE(fs::exists(fs::path(file.string() + "-wal")));
    auto store = OpenStore(file);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->LoadText("player_data"), ProgressRecord(1500));
    EXPECT_EQ(store->LoadText("setting_data"),
              R"({"soundOn":false,"musicOn":true,"hapticOn":true})");
    EXPECT_EQ(store->LoadText(oddKey), R"({"drop":"'); DELETE FROM records; --"})");
    EXPECT_EQ(store->LoadText("big"), large);
    EXPECT_EQ(store->GetInt("CountOpenGame", 0), 2);
    EXPECT_TRUE(store->GetBool("IS_SHOW_RATE", false));
    EXPECT_EQ(store->GetDouble("time_pause_to_show_AOA", 0), 12.75);
    EXPECT_EQ(store->GetString("OPEN_AD_UNIT_ID", ""), "ca-app-pub/123");
    EXPECT_TRUE(store->DamagedCopy().empty());
}

TEST(SqliteSaveStoreTest, ASaveIsVisibleToAnotherConnectionAsSoonAsItReturns) {
    ScratchFolder folder;
    auto store = OpenStore(folder.File());
    ASSERT_TRUE(store);
    sqlite::Connection other = RawConnection(folder.File());
    for (long long coin : {10, 20, 30}) {
        ASSERT_TRUE(store->SaveText("player_data", ProgressRecord(coin)));
        int rc = SQLITE_OK;
        // Prepared anew each round: a statement left standing on its row keeps its read snapshot
        // open, and a later round would then see the older coin count.
        sqlite::Statement select =
            sqlite::Prepare(other.get(), "SELECT value FROM records WHERE key = 'player_data'", rc);
        ASSERT_TRUE(select);
        ASSERT_EQ(sqlite3_step(select.get()), SQLITE_ROW);
        EXPECT_EQ(sqlite::ColumnText(select.get(), 0), ProgressRecord(coin));
    }
}

// The process is killed right after the save returns: no close, no checkpoint, no destructor.
TEST(SqliteSaveStoreTest, ASaveSurvivesTheProcessBeingKilledRightAfterIt) {
    ScratchFolder folder;
    {
        // An older value to fall back on: if the child's save is lost, the load at the end gives 1
        // and not 777.
        auto store = OpenStore(folder.File());
        ASSERT_TRUE(store && store->SaveText("player_data", ProgressRecord(1)));
    }
    // The store above is closed by now. An SQLite connection must not be carried across a fork, so
    // child and parent each open their own.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto opened = SqliteSaveStore::Open(folder.File());
        if (opened && opened.value()->SaveText("player_data", ProgressRecord(777))) {
            // SIGKILL cannot be caught, so the process ends here with the store still open and its
            // destructor not run.
            raise(SIGKILL);
        }
        // Reached when opening or saving failed. _exit skips the exit handlers of the copied test
        // runner, and the ordinary exit status makes the parent's signal check fail.
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child could not save";
    auto store = OpenStore(folder.File());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->LoadText("player_data"), ProgressRecord(777));
    EXPECT_TRUE(store->DamagedCopy().empty());
}

TEST(SqliteSaveStoreTest, BackgroundCheckpointsLoseNothing) {
    ScratchFolder folder;
    SqliteSaveStoreDef def;
    def.checkpointFrames = 2;
    long long coin = 0;
    {
        auto store = OpenStore(folder.File(), def);
        ASSERT_TRUE(store);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Checkpoints run at times the test does not control, so the loop saves until three are
        // done, with a deadline in case none comes. Seven saves are the least that fill every
        // coin_ key.
        while ((coin < 7 || store->CheckpointsDone() < 3) &&
               std::chrono::steady_clock::now() < deadline) {
            ASSERT_TRUE(store->SaveText("player_data", ProgressRecord(++coin)));
            // Saves 1 to 6 write coin_1 to coin_6 and save 7 writes coin_0; later saves overwrite
            // these seven keys.
            ASSERT_TRUE(store->SetInt("coin_" + std::to_string(coin % 7), static_cast<int>(coin)));
            ASSERT_EQ(store->LoadText("player_data"), ProgressRecord(coin));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_GE(store->CheckpointsDone(), 3u) << "no background checkpoint ran";
        ASSERT_TRUE(store->SaveText("player_data", ProgressRecord(-1)));
    }
    EXPECT_FALSE(fs::exists(fs::path(folder.File().string() + "-wal")));
    auto records = test::RawRecords(folder.File());
    EXPECT_EQ(records["player_data"], ProgressRecord(-1));
    EXPECT_EQ(records["player_data@previous"], ProgressRecord(coin))
        << "the previous generation is the save before the last";
    // Without the previous generations, player_data and the seven coin_ keys remain: 8 records.
    std::erase_if(records, [](const auto& record) { return record.first.ends_with("@previous"); });
    EXPECT_EQ(records.size(), 8u);
}

// Something outside the store makes its saves fail, then is lifted again.
struct FailureCase {
    const char* name;
    // The failure holds for files the store opens after it is imposed.
    bool reopen;
    const char* logged;
    // Imposes the failure; the returned action lifts it. Calls GTEST_SKIP when it cannot be made.
    std::function<std::function<void()>(const fs::path& file)> impose;
};

class FailingSaveTest : public ::testing::TestWithParam<FailureCase> {};

// Every cause goes through the same steps: save good values, impose the failure, see two saves
// refused, read the old values while it still holds, lift it, then open the file again.
TEST_P(FailingSaveTest, ReturnsFalseLogsAndKeepsThePreviousValue) {
    const FailureCase& c = GetParam();
    ScratchFolder folder;
    SqliteSaveStoreDef def;
    // A save that meets a lock waits up to this long before it gives up, so a short time keeps the
    // locked case quick.
    def.busyTimeout = std::chrono::milliseconds(20);
    auto store = OpenStore(folder.File(), def);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SaveText("player_data", ProgressRecord(100)));
    ASSERT_TRUE(store->SetInt("CountOpenGame", 5));

    if (c.reopen) {
        store.reset();
    }
    std::function<void()> lift = c.impose(folder.File());
    // GTEST_SKIP leaves just the function it is written in, so a skip made inside impose has to be
    // noticed here to end the test.
    if (IsSkipped()) {
        return;
    }
    if (c.reopen) {
        store = OpenStore(folder.File(), def);
        ASSERT_TRUE(store);
    }
    {
        LogCapture log;
        EXPECT_FALSE(store->SaveText("player_data", ProgressRecord(200)));
        EXPECT_FALSE(store->SetInt("CountOpenGame", 6));
        EXPECT_TRUE(log.HasFragment(spdlog::level::err, "Saving \"player_data\""));
        EXPECT_TRUE(log.HasFragment(spdlog::level::err, c.logged));
        EXPECT_TRUE(log.HasFragment(spdlog::level::err, "the previous value is kept"));
    }
    EXPECT_EQ(store->LoadText("player_data"), ProgressRecord(100));
    EXPECT_EQ(store->GetInt("CountOpenGame", 0), 5);
    lift();

    if (!c.reopen) {
        // The store goes on working once the cause is gone.
        EXPECT_TRUE(store->SaveText("setting_data", R"({"soundOn":true})"));
    }
    // Closed first, because the assignment below would otherwise open the new store while the old
    // one was still alive.
    store.reset();
    store = OpenStore(folder.File(), def);
    ASSERT_TRUE(store);
    // The refused 200 and 6 must not turn up later, once the file can be written again.
    EXPECT_EQ(store->LoadText("player_data"), ProgressRecord(100));
    EXPECT_EQ(store->GetInt("CountOpenGame", 0), 5);
    EXPECT_TRUE(store->DamagedCopy().empty());
}

// BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write, while readers
// in WAL mode go on. std::function needs a copyable callable, so the connection is held through a
// shared pointer, which also keeps the lock alive until it is lifted.
std::function<void()> HoldWriteLock(const fs::path& file) {
    auto other = std::make_shared<sqlite::Connection>(RawConnection(file));
    RawExec(other->get(), "BEGIN IMMEDIATE");
    return [other] { RawExec(other->get(), "ROLLBACK"); };
}

// Like a full disk: the log cannot grow.
std::function<void()> LimitFileSize(const fs::path& file) {
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with an error the store can report.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    // The limit is the log's present size, so a frame added at its end is refused. The store must
    // be open, or there is no log to measure. Only the soft limit changes, because an unprivileged
    // process could not raise a lowered hard limit again.
    limited.rlim_cur = fs::file_size(file.string() + "-wal");
    setrlimit(RLIMIT_FSIZE, &limited);
    return [old, previousHandler] {
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previousHandler);
    };
}

// Read-only for everyone, root included: without write permission and marked immutable.
std::function<void()> MakeReadOnly(const fs::path& file) {
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Clears the immutable flag before touching the permissions, because an immutable file's mode
    // cannot be changed. If the flag is not set, it just gives the owner write permission back.
    auto restore = [file] {
        int fd = open(file.c_str(), O_RDONLY);
        int flags = 0;
        if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL)) {
            flags &= ~FS_IMMUTABLE_FL;
            ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0) {
            close(fd);
        }
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    };
    if (geteuid() == 0) {
        int fd = open(file.c_str(), O_RDONLY);
        int flags = 0;
        // The flags are read first and written back with one bit added, so the file's other flags
        // stay. A failing step leaves done false, for instance on a file system without such
        // flags.
        bool done = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                    (flags |= FS_IMMUTABLE_FL, ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
        if (fd >= 0) {
            close(fd);
        }
        if (!done) {
            restore();
            // GTEST_SKIP returns without a value, which this function cannot do; the lambda gives
            // it a void function to return from.
            [] { GTEST_SKIP() << "running as root without a way to make a file immutable"; }();
            return [] {};
        }
    }
    return restore;
}

// The read-only case reopens because permission bits are checked when a file is opened: a store
// already holding it could go on writing. The other two act on a store that is open.
INSTANTIATE_TEST_SUITE_P(
    Causes, FailingSaveTest,
    ::testing::Values(FailureCase{"LockedByAnotherProgram", false, "locked", HoldWriteLock},
                      FailureCase{"DiskFull", false, "failed", LimitFileSize},
                      FailureCase{"ReadOnlyFile", true, "can only be read", MakeReadOnly}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST(SqliteSaveStoreTest, ReadOnlyFileSaysAtOpenThatNothingWillBeKept) {
    ScratchFolder folder;
    {
        auto store = OpenStore(folder.File());
        ASSERT_TRUE(store && store->SetInt("CountOpenGame", 9));
    }
    std::function<void()> lift = MakeReadOnly(folder.File());
    if (IsSkipped()) {
        return;
    }
    LogCapture log;
    auto store = OpenStore(folder.File());
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->IsReadOnly());
    EXPECT_TRUE(log.HasFragment(spdlog::level::err, "can only be read"));
    EXPECT_TRUE(log.HasFragment(spdlog::level::err, folder.File().string()));
    EXPECT_EQ(store->GetInt("CountOpenGame", 0), 9);
    store.reset();
    lift();
}

// A file left in rollback-journal mode by a save that was cut short: its hot journal is rolled
// back, so the last complete save loads and new saves work.
TEST(SqliteSaveStoreTest, AHotJournalIsRolledBackToTheLastCompleteSave) {
    ScratchFolder folder;
    const fs::path writing = folder.Path() / "writing.db";
    {
        sqlite::Connection db =
            sqlite::Open(writing, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, 0).db;
        RawExec(db.get(),
                "PRAGMA journal_mode = DELETE;"
                "CREATE TABLE records(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);"
                "INSERT INTO records VALUES('player_data', '" + ProgressRecord(300) + "')");
        // A save that spills into the file before it commits, copied as it stands: a crash there.
        RawExec(db.get(), "PRAGMA cache_size = 1; BEGIN; UPDATE records SET value = '" +
                              ProgressRecord(5) + "' || hex(zeroblob(20000))");
        // The 20000 zero bytes become 40000 hex digits, about ten 4096-byte pages. With cache_size
        // = 1 they do not fit in memory, so changed pages reach the file before any commit, and
        // the journal holds the original ones.
        ASSERT_TRUE(fs::exists(writing.string() + "-journal"));
        fs::copy_file(writing, folder.File());
        // SQLite finds a journal by its name, the database's path with "-journal" added, so the
        // copy must be named after the copied database.
        fs::copy_file(writing.string() + "-journal", folder.File().string() + "-journal");
        RawExec(db.get(), "ROLLBACK");
    }
    // The original is back at 300 by now. Equal bytes would mean the copy held no unfinished
    // change, and the rollback below would prove nothing.
    ASSERT_NE(ReadBytes(folder.File()), ReadBytes(writing)) << "nothing spilled into the file";

    LogCapture log;
    auto store = OpenStore(folder.File());
    ASSERT_TRUE(store);
    EXPECT_TRUE(log.HasFragment(spdlog::level::warn, "rolled back"));
    EXPECT_TRUE(store->DamagedCopy().empty());
    EXPECT_EQ(store->LoadText("player_data"), ProgressRecord(300));
    EXPECT_TRUE(store->SaveText("player_data", ProgressRecord(301)));
    store.reset();
    EXPECT_EQ(test::RawRecords(folder.File())["player_data"], ProgressRecord(301));
}

// Marks the folder so that nothing can be made in it, root included; the returned action lifts it.
std::function<void()> MakeFolderReadOnly(const fs::path& folder) {
    // Without write permission, files in the folder can still be opened, but none can be created
    // or removed.
    if (geteuid() != 0) {
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        return [folder] { fs::permissions(folder, fs::perms::owner_all); };
    }
    auto setImmutable = [folder](bool on) {
        int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        bool done = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                    (flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL,
                     ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
        if (fd >= 0) {
            close(fd);
        }
        return done;
    };
    if (!setImmutable(true)) {
        [] { GTEST_SKIP() << "running as root without a way to make a folder immutable"; }();
        return [] {};
    }
    return [setImmutable] { setImmutable(false); };
}

TEST(SqliteSaveStoreTest, AReadOnlyFolderLoadsTheSaveAndSaysNothingWillBeKept) {
    ScratchFolder folder;
    {
        auto store = OpenStore(folder.File());
        ASSERT_TRUE(store && store->SaveText("player_data", ProgressRecord(42)));
    }
    // The file itself stays writable. It is the folder that stops SQLite from creating the -wal
    // and -shm files it needs beside a database in WAL mode.
    std::function<void()> lift = MakeFolderReadOnly(folder.Path());
    if (IsSkipped()) {
        return;
    }
    {
        LogCapture log;
        auto store = OpenStore(folder.File());
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->IsReadOnly());
        EXPECT_EQ(store->LoadText("player_data"), ProgressRecord(42));
        EXPECT_TRUE(log.HasFragment(spdlog::level::err, "nothing new will be kept"));
        EXPECT_FALSE(store->SaveText("player_data", ProgressRecord(43)));
    }
    lift();
    auto store = OpenStore(folder.File());
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->IsReadOnly());
    EXPECT_EQ(store->LoadText("player_data"), ProgressRecord(42));
}

// Background checkpoints that never catch up (here: never run) leave the log to its limit.
TEST(SqliteSaveStoreTest, TheLogStaysWithinItsLimitUnderSustainedSaves) {
    ScratchFolder folder;
    SqliteSaveStoreDef def;
    // 1048576 frames, far beyond what 120 small saves write, so no background checkpoint becomes
    // due and logLimitFrames alone holds the log down.
    def.checkpointFrames = 1 << 20;
    def.logLimitFrames = 8;
    const fs::path wal = folder.File().string() + "-wal";
    {
        auto store = OpenStore(folder.File(), def);
        ASSERT_TRUE(store);
        std::uintmax_t largest = 0;
        for (int i = 0; i < 60; ++i) {
            ASSERT_TRUE(store->SaveText("player_data", ProgressRecord(i)));
            ASSERT_TRUE(store->SetInt("CountOpenGame", i));
            largest = std::max(largest, fs::file_size(wal));
        }
        EXPECT_GT(store->LogRestarts(), 0u);
        // A WAL file has a 32-byte header, and each frame is a 24-byte header plus a 4096-byte
        // page. Eight frames and two more as allowance give 32 + 10 * 4120 = 41232 bytes, which
        // 120 saves of at least a frame each would pass without a restart.
        EXPECT_LE(largest, 32 + (8 + 2) * (24 + 4096));
        EXPECT_EQ(store->LoadText("player_data"), ProgressRecord(59));
    }
    auto store = OpenStore(folder.File(), def);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->LoadText("player_data"), ProgressRecord(59));
    EXPECT_EQ(store->GetInt("CountOpenGame", 0), 59);
}

TEST(SqliteSaveStoreTest, OpenFailsWhenTheFolderCannotBeMade) {
    ScratchFolder folder;
    // A plain file where a folder is needed makes creating the path fail for every user, root
    // included.
    test::WriteBytes(folder.Path() / "plain-file", "not a folder");
    auto opened = SqliteSaveStore::Open(folder.Path() / "plain-file" / "saves" / "save.db");
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.error().find("cannot be created"), std::string::npos) << opened.error();
}

// A lock is no sign of damage: the file must not be moved aside or touched.
TEST(SqliteSaveStoreTest, AFileLockedByAnotherProgramIsLeftAlone) {
    ScratchFolder folder;
    {
        auto store = OpenStore(folder.File());
        ASSERT_TRUE(store && store->SaveText("player_data", ProgressRecord(5)));
    }
    sqlite::Connection other = RawConnection(folder.File());
    // In WAL mode BEGIN EXCLUSIVE alone still lets others read. With locking_mode EXCLUSIVE the
    // connection shuts out readers too, so even opening the store meets the lock.
    RawExec(other.get(), "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE");
    const std::string before = ReadBytes(folder.File());

    SqliteSaveStoreDef def;
    def.busyTimeout = std::chrono::milliseconds(20);
    auto opened = SqliteSaveStore::Open(folder.File(), def);
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.error().find("locked"), std::string::npos) << opened.error();

    RawExec(other.get(), "COMMIT");
    // COMMIT ends the transaction, but the EXCLUSIVE locking mode keeps the file lock until the
    // connection closes.
    other.reset();
    EXPECT_EQ(ReadBytes(folder.File()), before);
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
        EXPECT_EQ(entry.path().string().find(".damaged-"), std::string::npos) << entry.path();
    }
    auto store = OpenStore(folder.File());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->LoadText("player_data"), ProgressRecord(5));
}

}  // namespace
}  // namespace engine
