// A damaged save file never stops the game and never silently loses progress: it is kept aside as
// it was found, the log says what happened, and every value that can still be read comes back.
#include "SaveTestSupport.h"
#include "engine/Log.h"
#include "engine/save/SqliteSaveStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <functional>
#include <random>
#include <regex>

namespace engine {
namespace {

using test::ProgressRecord;
using test::RawConnection;
using test::RawExec;
using test::RawRecords;
using test::ReadBytes;
using test::ScratchFolder;
namespace fs = std::filesystem;
using test::WriteBytes;

using Values = std::map<std::string, std::string>;

// What a player's save holds: the two records and some single values.
Values PlayerSave() {
    return {{"player_data", ProgressRecord(2400)},
            {"setting_data", R"({"soundOn":true,"musicOn":false,"hapticOn":true})"},
            {"CountOpenGame", "7"},
            {"IsRemoveAds", "true"},
            {"OPEN_AD_UNIT_ID", R"("ca-app-pub-3940256099942544/9257395921")"}};
}

void WriteStore(const fs::path& file, const Values& values) {
    auto opened = SqliteSaveStore::Open(file);
    ASSERT_TRUE(opened) << opened.error();
    for (const auto& [key, value] : values) {
        ASSERT_TRUE(opened.value()->SaveText(key, value));
    }
}

std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random() & 0xff);
    }
    return bytes;
}

// What must come back, what else may (values whose place in the file was damaged), and the keys
// the log must name as lost.
struct Expected {
    Values back;
    Values mayBeBack;
    std::vector<std::string> lost;
};

struct DamageCase {
    const char* name;
    // Lays out the damaged file and says what must come back from it.
    std::function<Expected(const fs::path& file)> damage;
    const char* found;  // what the log says was found
};

Expected RandomGarbage(const fs::path& file) {
    WriteBytes(file, RandomBytes(64 * 1024, 1));
    return {};
}

// The end of a file holding many records is cut off: rows whose bytes are still in the file come
// back, the others are gone, and a row cut in the middle is named as lost.
Expected TruncatedDatabase(const fs::path& file) {
    Values written = PlayerSave();
    for (int i = 0; i < 60; ++i) {
        written["level_" + std::to_string(i)] = "{\"level\":" + std::to_string(i) + ",\"note\":\"" +
                                                std::string(300, 'a' + i % 26) + "\"}";
    }
    WriteStore(file, written);
    std::string bytes = ReadBytes(file);
    bytes.resize(bytes.size() * 7 / 10);
    WriteBytes(file, bytes);
    Expected expected;
    for (const auto& [key, value] : written) {
        // A short value such as "7" is found anywhere; only distinct ones prove their row is there.
        bool present = value.size() > 20 && bytes.find(value) != std::string::npos;
        (present ? expected.back : expected.mayBeBack).emplace(key, value);
        if (!present && value.size() > 20 &&
            bytes.find(key + value.substr(0, 40)) != std::string::npos) {
            expected.lost.push_back(key);
        }
    }
    EXPECT_FALSE(expected.back.empty());
    EXPECT_FALSE(expected.mayBeBack.empty());
    return expected;
}

// SQLite no longer recognises the file, but every row is still in its bytes.
Expected HeaderOverwritten(const fs::path& file) {
    WriteStore(file, PlayerSave());
    std::string bytes = ReadBytes(file);
    bytes.replace(0, 100, RandomBytes(100, 2));
    WriteBytes(file, bytes);
    return {PlayerSave(), {}, {}};
}

Expected OtherDatabase(const fs::path& file) {
    sqlite::Connection db = sqlite::Open(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, 0).db;
    RawExec(db.get(),
            "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT);"
            "INSERT INTO notes(body) VALUES('shopping list')");
    return {};
}

// The table is gone from the schema, but its rows are still in the file.
Expected TableRenamed(const fs::path& file) {
    WriteStore(file, PlayerSave());
    RawExec(RawConnection(file).get(), "ALTER TABLE records RENAME TO old_records");
    return {PlayerSave(), {}, {}};
}

Expected ValueNotJson(const fs::path& file) {
    WriteStore(file, PlayerSave());
    RawExec(RawConnection(file).get(),
            "UPDATE records SET value = '{\"soundOn\":tr' WHERE key = 'setting_data'");
    Values back = PlayerSave();
    back.erase("setting_data");
    return {back, {}, {"setting_data"}};
}

std::string QuickCheck(const fs::path& file) {
    sqlite::Connection db = sqlite::Open(file, SQLITE_OPEN_READONLY, 0).db;
    int rc = SQLITE_OK;
    sqlite::Statement check = sqlite::Prepare(db.get(), "PRAGMA quick_check", rc);
    return check && sqlite3_step(check.get()) == SQLITE_ROW
               ? std::string(sqlite::ColumnText(check.get(), 0))
               : sqlite::Describe(db.get(), rc);
}

// One flipped byte of a key in the key index: the row is still in the table, but a lookup by key
// no longer finds it. The quick check does not notice.
Expected KeyIndexDamaged(const fs::path& file) {
    WriteStore(file, PlayerSave());
    int pageSize = 0;
    int indexPage = 0;
    {
        sqlite::Connection db = RawConnection(file);
        int rc = SQLITE_OK;
        sqlite::Statement query = sqlite::Prepare(
            db.get(),
            "SELECT (SELECT page_size FROM pragma_page_size), rootpage FROM sqlite_schema "
            "WHERE name = 'sqlite_autoindex_records_1'",
            rc);
        EXPECT_TRUE(query && sqlite3_step(query.get()) == SQLITE_ROW);
        pageSize = sqlite3_column_int(query.get(), 0);
        indexPage = sqlite3_column_int(query.get(), 1);
    }
    std::string bytes = ReadBytes(file);
    const std::size_t at = bytes.find("player_data", std::size_t(indexPage - 1) * pageSize);
    EXPECT_LT(at, std::size_t(indexPage) * pageSize) << "the key is not in the index page";
    bytes[at] = 'q';
    WriteBytes(file, bytes);
    EXPECT_EQ(QuickCheck(file), "ok") << "the quick check alone would have passed this file";
    return {PlayerSave(), {}, {}};
}

Expected TriggerAdded(const fs::path& file) {
    WriteStore(file, PlayerSave());
    RawExec(RawConnection(file).get(),
            "CREATE TRIGGER coin_rewrite AFTER UPDATE ON records BEGIN "
            "UPDATE records SET value = '{\"coin\":0}' WHERE key = 'player_data'; END");
    return {PlayerSave(), {}, {}};
}

Expected ExtraTable(const fs::path& file) {
    WriteStore(file, PlayerSave());
    RawExec(RawConnection(file).get(), "CREATE TABLE extra(x); INSERT INTO extra VALUES(1)");
    return {PlayerSave(), {}, {}};
}

// What a process that is killed right after its saves leaves: the newest values only in the log
// (never checkpointed) and the log's index in the -shm file. No connection may open the file
// afterwards, as the first one resets the index.
struct KilledSaves {
    Values before;  // in the main file
    Values after;   // after the three saves in the log, one save a frame
};

KilledSaves SaveThreeTimesAndDie(const fs::path& file) {
    KilledSaves saves{PlayerSave(), PlayerSave()};
    saves.after["player_data"] = ProgressRecord(9999);
    saves.after["CountOpenGame"] = "8";
    saves.after["setting_data"] = R"({"soundOn":false,"musicOn":false,"hapticOn":false})";
    // Saved once before, so that each key has its previous generation already: a save then
    // changes rows that exist, in one page.
    WriteStore(file, saves.after);
    WriteStore(file, saves.before);
    pid_t child = fork();
    EXPECT_GE(child, 0);
    if (child == 0) {
        SqliteSaveStoreDef def;
        def.checkpointFrames = 1 << 20;
        auto opened = SqliteSaveStore::Open(file, def);
        if (opened && opened.value()->SaveText("player_data", saves.after["player_data"]) &&
            opened.value()->SaveText("CountOpenGame", saves.after["CountOpenGame"]) &&
            opened.value()->SaveText("setting_data", saves.after["setting_data"])) {
            raise(SIGKILL);
        }
        _exit(1);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the child could not save";
    EXPECT_TRUE(fs::exists(file.string() + "-shm"));
    return saves;
}

constexpr std::size_t kFrame = 24 + 4096;

std::string Wal(const fs::path& file) {
    return ReadBytes(file.string() + "-wal");
}

void FlipWalByte(const fs::path& file, std::size_t at) {
    std::string wal = Wal(file);
    EXPECT_LT(at, wal.size());
    wal[at] = static_cast<char>(wal[at] ^ 0x10);
    WriteBytes(file.string() + "-wal", wal);
}

// The first of the three frames is damaged: the two later ones still hold the whole newest page.
Expected LogFrameDamaged(const fs::path& file) {
    KilledSaves saves = SaveThreeTimesAndDie(file);
    EXPECT_EQ(Wal(file).size(), 32 + 3 * kFrame) << "each save was to take one frame";
    FlipWalByte(file, 32 + 24 + 2000);
    return {saves.after, {}, {}};
}

// The last commit is damaged: the one before it comes back, and the key it changed is lost.
Expected LastLogFrameDamaged(const fs::path& file) {
    KilledSaves saves = SaveThreeTimesAndDie(file);
    const std::string wal = Wal(file);
    const std::size_t at = wal.rfind("setting_data");
    EXPECT_GT(at, 32 + 2 * kFrame);
    FlipWalByte(file, at + 20);
    Values back = saves.after;
    back["setting_data"] = saves.before["setting_data"];
    return {back, {}, {"setting_data"}};
}

Expected LogCutShort(const fs::path& file) {
    KilledSaves saves = SaveThreeTimesAndDie(file);
    std::string wal = Wal(file);
    wal.resize(32 + kFrame + kFrame / 2);
    WriteBytes(file.string() + "-wal", wal);
    Values back = saves.before;
    back["player_data"] = saves.after["player_data"];
    return {back, {}, {}};
}

Expected LogEmpty(const fs::path& file) {
    KilledSaves saves = SaveThreeTimesAndDie(file);
    WriteBytes(file.string() + "-wal", "");
    return {saves.before, {}, {}};
}

Expected LogGarbage(const fs::path& file) {
    KilledSaves saves = SaveThreeTimesAndDie(file);
    WriteBytes(file.string() + "-wal", RandomBytes(Wal(file).size(), 4));
    return {saves.before, {}, {}};
}

// A record nested far deeper than anything the game writes: printing or walking it would
// overflow the stack, so it is treated as a value that cannot be read.
Expected DeeplyNestedValue(const fs::path& file) {
    WriteStore(file, PlayerSave());
    const std::string nested =
        "{\"coin\":" + std::string(60000, '[') + std::string(60000, ']') + "}";
    sqlite::Connection db = RawConnection(file);
    int rc = SQLITE_OK;
    sqlite::Statement update = sqlite::Prepare(
        db.get(), "UPDATE records SET value = ?1 WHERE key = 'player_data'", rc);
    sqlite3_bind_text(update.get(), 1, nested.c_str(), static_cast<int>(nested.size()),
                      SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(update.get()), SQLITE_DONE);
    Values back = PlayerSave();
    back.erase("player_data");
    return {back, {}, {"player_data"}};
}

class DamagedFileTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFileTest, OpensKeepsTheFileAsideLogsAndBringsBackWhatCanBeRead) {
    const DamageCase& c = GetParam();
    ScratchFolder folder;
    const fs::path file = folder.File();
    Expected expected = c.damage(file);
    if (HasFatalFailure()) {
        return;
    }
    const std::string damagedBytes = ReadBytes(file);
    const bool hadLog = fs::exists(file.string() + "-wal");
    const std::string damagedLog = hadLog ? ReadBytes(file.string() + "-wal") : std::string();

    LogCapture log;
    auto opened = SqliteSaveStore::Open(file);
    ASSERT_TRUE(opened) << opened.error();
    SqliteSaveStore& store = *opened.value();

    const fs::path aside = store.DamagedCopy();
    EXPECT_TRUE(
        std::regex_match(aside.filename().string(), std::regex(R"(save\.db\.damaged-\d{8}-\d{6})")))
        << aside;
    EXPECT_EQ(ReadBytes(aside), damagedBytes) << "the damaged file must be kept as it was found";
    if (hadLog) {
        EXPECT_EQ(ReadBytes(aside.string() + "-wal"), damagedLog)
            << "the log must be kept beside it as it was found";
    }
    EXPECT_TRUE(
        log.HasFragment(spdlog::level::err, "The save file " + file.string() + " is damaged"));
    EXPECT_TRUE(log.HasFragment(spdlog::level::err, "kept as " + aside.string()));
    EXPECT_TRUE(log.HasFragment(spdlog::level::err, c.found));
    for (const std::string& key : expected.lost) {
        EXPECT_TRUE(log.HasFragment(spdlog::level::err, "Lost from the damaged save file"));
        EXPECT_TRUE(log.HasFragment(spdlog::level::err, "\"" + key + "\" (")) << key;
    }
    if (expected.back.empty()) {
        EXPECT_TRUE(log.HasFragment(spdlog::level::err, "Nothing could be read back"));
    } else {
        EXPECT_TRUE(log.HasFragment(spdlog::level::warn, "Recovered"));
    }

    for (const auto& [key, value] : expected.back) {
        EXPECT_EQ(store.LoadText(key), value) << key;
    }
    for (const auto& [key, value] : RawRecords(file)) {
        // Previous generations come back with their keys, as the store wrote them.
        bool known = expected.back.count(key) > 0 || expected.mayBeBack.count(key) > 0 ||
                     key.ends_with("@previous");
        EXPECT_TRUE(known) << "came back but was never written: " << key;
        if (expected.mayBeBack.count(key) > 0) {
            EXPECT_EQ(value, expected.mayBeBack.at(key)) << key;
        }
    }

    ASSERT_TRUE(store.SaveText("player_data", ProgressRecord(1)));
    opened.value().reset();
    auto again = SqliteSaveStore::Open(file);
    ASSERT_TRUE(again) << again.error();
    EXPECT_TRUE(again.value()->DamagedCopy().empty()) << "the fresh file must open as healthy";
    EXPECT_EQ(again.value()->LoadText("player_data"), ProgressRecord(1));
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedFileTest,
    ::testing::Values(DamageCase{"RandomGarbage", RandomGarbage, "not a database"},
                      DamageCase{"TruncatedDatabase", TruncatedDatabase, "is damaged"},
                      DamageCase{"HeaderOverwritten", HeaderOverwritten, "not a database"},
                      DamageCase{"RecordsTableMissing", OtherDatabase, "no records table"},
                      DamageCase{"RecordsTableRenamed", TableRenamed, "no records table"},
                      DamageCase{"ValueNotJson", ValueNotJson, "are not JSON"},
                      DamageCase{"DeeplyNestedValue", DeeplyNestedValue, "nest deeper than"},
                      DamageCase{"KeyIndexDamaged", KeyIndexDamaged, "integrity check"},
                      DamageCase{"TriggerAdded", TriggerAdded, "trigger \"coin_rewrite\""},
                      DamageCase{"ExtraTable", ExtraTable, "table \"extra\""},
                      DamageCase{"LogFrameDamaged", LogFrameDamaged, "damaged at frame 1 of 3"},
                      DamageCase{"LastLogFrameDamaged", LastLogFrameDamaged,
                                 "2 readable committed frames of the 3"},
                      DamageCase{"LogCutShort", LogCutShort, "1 readable committed frames"},
                      DamageCase{"LogEmpty", LogEmpty, "write-ahead log is empty"},
                      DamageCase{"LogGarbage", LogGarbage, "has no valid header"}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST(DamagedSaveTest, AnEarlierDamagedCopyIsNeverOverwritten) {
    ScratchFolder folder;
    std::vector<fs::path> copies;
    for (unsigned seed : {10u, 11u, 12u}) {
        WriteBytes(folder.File(), RandomBytes(8192, seed));
        auto opened = SqliteSaveStore::Open(folder.File());
        ASSERT_TRUE(opened) << opened.error();
        copies.push_back(opened.value()->DamagedCopy());
    }
    EXPECT_NE(copies[0], copies[1]);
    EXPECT_NE(copies[1], copies[2]);
    EXPECT_NE(copies[0], copies[2]);
    EXPECT_EQ(ReadBytes(copies[0]), RandomBytes(8192, 10));
    EXPECT_EQ(ReadBytes(copies[1]), RandomBytes(8192, 11));
    EXPECT_EQ(ReadBytes(copies[2]), RandomBytes(8192, 12));
}

// The newest save sits in the log of a process that was killed; the file itself is damaged. The
// value from the log's last commit wins over the older one in the file.
TEST(DamagedSaveTest, TheNewestCommittedValueInTheLogWins) {
    ScratchFolder folder;
    WriteStore(folder.File(), PlayerSave());
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto opened = SqliteSaveStore::Open(folder.File());
        if (opened && opened.value()->SaveText("player_data", ProgressRecord(9999)) &&
            opened.value()->SetInt("CountOpenGame", 8)) {
            raise(SIGKILL);
        }
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child could not save";
    std::string bytes = ReadBytes(folder.File());
    bytes.replace(0, 100, RandomBytes(100, 3));
    WriteBytes(folder.File(), bytes);
    const std::string wal = ReadBytes(folder.File().string() + "-wal");
    ASSERT_FALSE(wal.empty());

    auto opened = SqliteSaveStore::Open(folder.File());
    ASSERT_TRUE(opened) << opened.error();
    SqliteSaveStore& store = *opened.value();
    EXPECT_EQ(ReadBytes(store.DamagedCopy().string() + "-wal"), wal);
    EXPECT_EQ(store.LoadText("player_data"), ProgressRecord(9999));
    EXPECT_EQ(store.GetInt("CountOpenGame", 0), 8);
    EXPECT_EQ(store.LoadText("setting_data"), PlayerSave().at("setting_data"));
}

// A recovery cut short after the fresh file was complete, but before it took the damaged file's
// place: the next open finishes it.
TEST(DamagedSaveTest, AnInterruptedRecoveryIsFinishedAtTheNextOpen) {
    ScratchFolder folder;
    const fs::path recovering = folder.File().string() + ".recovering";
    WriteStore(recovering, PlayerSave());
    LogCapture log;
    auto opened = SqliteSaveStore::Open(folder.File());
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_FALSE(fs::exists(recovering));
    EXPECT_EQ(opened.value()->LoadText("player_data"), PlayerSave().at("player_data"));
    EXPECT_TRUE(log.HasFragment(spdlog::level::warn, "cut short"));
}

TEST(DamagedSaveTest, ALeftoverOfAnInterruptedRecoveryNeverReplacesTheFile) {
    ScratchFolder folder;
    WriteStore(folder.File(), PlayerSave());
    WriteStore(folder.File().string() + ".recovering", {{"player_data", ProgressRecord(1)}});
    auto opened = SqliteSaveStore::Open(folder.File());
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_FALSE(fs::exists(folder.File().string() + ".recovering"));
    EXPECT_EQ(opened.value()->LoadText("player_data"), PlayerSave().at("player_data"));
}

}  // namespace
}  // namespace engine
