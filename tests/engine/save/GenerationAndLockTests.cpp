// What lies beside a save's values: the previous generation of each, kept by every save; a save
// of several values in one transaction; a save of a newer layout never written over; and the
// lock by which one game holds its save folder.
#include "SaveTestSupport.h"
#include "engine/Log.h"
#include "engine/save/MemorySaveStore.h"
#include "engine/save/SaveFolderLock.h"
#include "engine/save/SqliteSaveStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <memory>
#include <variant>

namespace engine {
namespace {

using test::RawConnection;
using test::RawExec;
using test::ReadBytes;
using test::ScratchFolder;
namespace fs = std::filesystem;

// Both stores keep generations the same way; each case runs on each.
struct StoreCase {
    const char* name;
    // Opens an empty store for one test. A null result means the open failed, so the tests assert
    // the pointer before using it.
    std::function<std::unique_ptr<ISaveStore>(const fs::path& file)> open;
};

// The fixture holds no state: each test builds its own folder and gets its store through
// GetParam().open, so nothing carries over between the memory and the SQLite runs.
class GenerationTest : public ::testing::TestWithParam<StoreCase> {};

// Walks one key through the saves 1, 2, 2, 3 and checks the previous generation after each change.
// A repeated value must not count as a replacement, or current and previous would both be 2 and
// the older value 1 would be gone.
TEST_P(GenerationTest, ASaveKeepsTheLastDifferentGoodValueAsThePreviousGeneration) {
    ScratchFolder folder;
    auto store = GetParam().open(folder.File());
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->LoadPrevious("player_data").found()) << "nothing was replaced yet";
    ASSERT_TRUE(store->SaveText("player_data", R"({"coin":1})"));
    ASSERT_TRUE(store->SaveText("player_data", R"({"coin":2})"));
    EXPECT_EQ(store->LoadPrevious("player_data").text, R"({"coin":1})");
    // The same value again leaves the older one to fall back to.
    ASSERT_TRUE(store->SaveText("player_data", R"({"coin":2})"));
    EXPECT_EQ(store->LoadPrevious("player_data").text, R"({"coin":1})");
    ASSERT_TRUE(store->SaveText("player_data", R"({"coin":3})"));
    // Saving 3 replaces a stored 2 that differs from it, so 2 becomes the previous generation and
    // takes the place of 1.
    EXPECT_EQ(store->LoadPrevious("player_data").text, R"({"coin":2})");
    EXPECT_EQ(store->LoadText("player_data"), R"({"coin":3})");
    EXPECT_FALSE(store->LoadPrevious("setting_data").found()) << "each key has its own";
}

TEST_P(GenerationTest, ASaveOfSeveralValuesIsAllOrNothing) {
    ScratchFolder folder;
    auto store = GetParam().open(folder.File());
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SaveText("a", "1"));
    // The bad value stands last on purpose: "a" and "b" are valid and come before it, so a store
    // that wrote values as it went would already have changed them when it reached "c".
    const KeyedText refused[] = {{"a", "2"}, {"b", "2"}, {"c", "not json"}};
    LogCapture log;
    EXPECT_FALSE(store->SaveTexts(refused));
    EXPECT_EQ(store->LoadText("a"), "1");
    EXPECT_FALSE(store->LoadText("b"));
    EXPECT_TRUE(log.HasFragment(spdlog::level::err, "Not saving \"c\""));
    const KeyedText taken[] = {{"a", "3"}, {"b", "3"}};
    ASSERT_TRUE(store->SaveTexts(taken));
    EXPECT_EQ(store->LoadText("a"), "3");
    EXPECT_EQ(store->LoadText("b"), "3");
    // The previous value is 1, not 2, which shows that the refused batch left no trace in the
    // generations either.
    EXPECT_EQ(store->LoadPrevious("a").text, "1");
}

INSTANTIATE_TEST_SUITE_P(
    Stores, GenerationTest,
    ::testing::Values(StoreCase{"Memory",
                                [](const fs::path&) -> std::unique_ptr<ISaveStore> {
                                    // The memory store has no use for the path and starts empty
                                    // every time.
                                    return std::make_unique<MemorySaveStore>();
                                }},
                      StoreCase{"Sqlite",
                                [](const fs::path& file) -> std::unique_ptr<ISaveStore> {
                                    auto opened = SqliteSaveStore::Open(file);
                                    // EXPECT is used because ASSERT returns without a value and
                                    // cannot stand in a lambda that returns a pointer. The failure
                                    // reaches the test as nullptr.
                                    EXPECT_TRUE(opened) << opened.error();
                                    return opened ? std::move(opened.value()) : nullptr;
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteGenerationTest, ADamagedValueIsNoGenerationToFallBackTo) {
    ScratchFolder folder;
    {
        // The inner scope closes the store before another connection edits the file. By then the
        // current value is 2 and the previous one is 1.
        auto store = SqliteSaveStore::Open(folder.File());
        ASSERT_TRUE(store);
        ASSERT_TRUE((*store)->SaveText("player_data", R"({"coin":1})"));
        ASSERT_TRUE((*store)->SaveText("player_data", R"({"coin":2})"));
    }
    // The new value lacks its closing brace, so it is not JSON. It is written with plain SQL
    // because SaveText refuses such text.
    RawExec(RawConnection(folder.File()).get(),
            "UPDATE records SET value = '{\"coin\":2' WHERE key = 'player_data'");
    auto store = SqliteSaveStore::Open(folder.File());
    ASSERT_TRUE(store);
    // This save replaces the broken 2. Had that text been kept as the previous generation, it
    // would have pushed out 1, the last value that can still be parsed.
    ASSERT_TRUE((*store)->SaveText("player_data", R"({"coin":3})"));
    EXPECT_EQ((*store)->LoadPrevious("player_data").text, R"({"coin":1})");
}

// A save written by a newer version (layout 99) was once read as layout 1 and then written over.
TEST(NewerLayoutTest, TheNewerSaveIsLeftAsItWasAndThisVersionPlaysOnASaveBesideIt) {
    ScratchFolder folder;
    {
        auto store = SqliteSaveStore::Open(folder.File());
        ASSERT_TRUE(store);
        ASSERT_TRUE((*store)->SaveText("player_data", R"({"level":9,"coin":900})"));
    }
    RawExec(RawConnection(folder.File()).get(),
            "UPDATE meta SET value = 99 WHERE name = 'layout_version'");
    // With no write-ahead log left, the main file holds the whole save, so comparing its bytes is
    // enough to prove that nothing changed.
    ASSERT_FALSE(fs::exists(folder.File().string() + "-wal"));
    const std::string newer = ReadBytes(folder.File());
    const fs::path beside = folder.Path() / "save-layout1.db";
    {
        // The scope ends the store before the bytes are compared, so anything written on closing
        // would be noticed too.
        LogCapture log;
        auto store = SqliteSaveStore::Open(folder.File());
        ASSERT_TRUE(store) << store.error();
        EXPECT_EQ((*store)->Path(), beside);
        EXPECT_TRUE(log.HasFragment(spdlog::level::warn,
                                    "written by a newer version of the game "
                                    "(layout 99)"));
        EXPECT_TRUE(log.HasFragment(spdlog::level::warn, beside.string()));
        EXPECT_FALSE((*store)->LoadText("player_data")) << "a layout it does not know is not read";
        ASSERT_TRUE((*store)->SaveText("player_data", R"({"level":1,"coin":5})"));
    }
    EXPECT_EQ(ReadBytes(folder.File()), newer) << "the newer save must be left as it was";
    EXPECT_FALSE(fs::exists(folder.File().string() + "-wal"));
    // The main file still says layout 99, so this open must choose the file beside it again and
    // find the progress saved there. The empty DamagedCopy shows that a newer layout is not
    // treated as damage.
    auto again = SqliteSaveStore::Open(folder.File());
    ASSERT_TRUE(again);
    EXPECT_EQ((*again)->Path(), beside);
    EXPECT_EQ((*again)->LoadText("player_data"), R"({"level":1,"coin":5})");
    EXPECT_TRUE((*again)->DamagedCopy().empty());
}

// Every entry of the folder with its size and change time: what "nothing changed" means.
std::map<std::string, std::pair<std::uintmax_t, std::int64_t>> Listing(const fs::path& folder) {
    std::map<std::string, std::pair<std::uintmax_t, std::int64_t>> listing;
    for (const auto& entry : fs::directory_iterator(folder)) {
        struct stat info {};
        // lstat describes the entry itself, so a symbolic link would be listed with its own size
        // and time, not those of its target.
        EXPECT_EQ(::lstat(entry.path().c_str(), &info), 0);
        // The time is kept in whole nanoseconds, so that even a quick rewrite of the same size
        // shows: 2 s and 5 ns become 2000000005.
        listing[entry.path().filename().string()] = {
            static_cast<std::uintmax_t>(info.st_size),
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
    }
    return listing;
}

TEST(SaveFolderLockTest, OneGameHoldsTheFolderAndASecondIsRefusedWithoutAChange) {
    ScratchFolder folder;
    auto first = SaveFolderLock::Take(folder.Path());
    ASSERT_TRUE(std::holds_alternative<SaveFolderLock>(first));
    // Taken after the first lock, so that whatever taking it left in the folder is part of the
    // baseline and only the second attempt is measured.
    const auto before = Listing(folder.Path());

    const auto second = SaveFolderLock::Take(folder.Path());
    ASSERT_TRUE(std::holds_alternative<SaveFolderLock::Refused>(second));
    const auto& refused = std::get<SaveFolderLock::Refused>(second);
    EXPECT_EQ(refused.why, SaveFolderLock::Refusal::HeldByAnotherGame);
    EXPECT_NE(refused.message.find("already running"), std::string::npos) << refused.message;
    EXPECT_NE(refused.message.find(folder.Path().string()), std::string::npos);
    EXPECT_EQ(Listing(folder.Path()), before);

    // The lock goes with its holder (a game that ends, or is killed).
    first = SaveFolderLock::Refused{};
    // Assigning Refused to the variant destroyed the lock it held, so the folder can be taken
    // again within the same process.
    EXPECT_TRUE(std::holds_alternative<SaveFolderLock>(SaveFolderLock::Take(folder.Path())));
}

// A plain blocking open of a FIFO waits until its other end is opened, which nobody does here, so
// a lock that opened it that way would hang the test.
TEST(SaveFolderLockTest, ALockFileThatIsAFifoIsRefusedWithoutWaiting) {
    ScratchFolder folder;
    const fs::path fifo = folder.Path() / std::string(kLockFileName);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto taken = SaveFolderLock::Take(folder.Path());
    ASSERT_TRUE(std::holds_alternative<SaveFolderLock::Refused>(taken));
    const auto& refused = std::get<SaveFolderLock::Refused>(taken);
    // The reason differs from HeldByAnotherGame: no other game is running, the lock file itself
    // cannot be used.
    EXPECT_EQ(refused.why, SaveFolderLock::Refusal::Unusable);
    EXPECT_NE(refused.message.find("is not a regular file"), std::string::npos) << refused.message;
    // The refusal must leave the FIFO in place, neither deleting it nor putting a regular file
    // there.
    EXPECT_TRUE(fs::is_fifo(fifo));
}

}  // namespace
}  // namespace engine
