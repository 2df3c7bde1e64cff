/*
 * Checks the progress and settings records that DataManager keeps in memory and writes to a save
 * store. DataManager is used through static calls, so its state outlives a test; Bind chooses the
 * store and drops the cached records, and the tests use it both to isolate themselves and to force
 * a reload. The usual pattern is to save through DataManager, compare its cached record with the
 * text in a MemorySaveStore, then bind again and compare once more. Operations that pick the next
 * skin to unlock need a GameController with a catalogue, which ControllerScope supplies. The later
 * tests make loads or saves fail, or damage stored text, to fix what survives.
 */
#include "ControllerScope.h"
#include "core/DataManager.h"
#include "core/GameController.h"
#include "engine/Log.h"
#include "engine/save/MemorySaveStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

namespace mightmaze {
namespace {

using spdlog::level::err;
using spdlog::level::warn;

// Sets no animations or asset references; name, type and price are enough for these tests.
SkeletonData Entry(std::string skin, SkinType type) {
    SkeletonData entry;
    entry.skin = std::move(skin);
    entry.type = type;
    entry.price = 500;
    return entry;
}

// A catalogue small enough to own completely.
SkeletonContainer SmallCatalogue() {
    // The order matters: with skin_noob_blue owned and skin_joker as the target, both
    // skin_noob_red and skin_witch are free, and the tests expect the earlier one, skin_noob_red,
    // to be picked.
    return {{Entry("skin_noob_blue", SkinType::NoobElf), Entry("skin_noob_red", SkinType::NoobElf),
             Entry("skin_joker", SkinType::Hero), Entry("skin_witch", SkinType::Female)}};
}

// GoogleTest builds a new fixture for each test, so each starts with an empty store.
class DataManagerTest : public ::testing::Test {
protected:
    void SetUp() override { DataManager::Bind(&m_Store); }
    // DataManager would otherwise go on pointing at m_Store after the fixture is destroyed.
    void TearDown() override { DataManager::Bind(nullptr); }

    // The record as it is stored now.
    PlayerData Stored() {
        // Reads the store directly, past the cached record, so a change that was never written
        // shows up as a difference.
        auto text = m_Store.LoadText("player_data");
        EXPECT_TRUE(text.has_value());
        // An ASSERT cannot be used in a function that returns a value, so a missing record fails
        // the EXPECT above and a default record is returned instead of dereferencing an empty
        // optional.
        return text ? ReadPlayerData(nlohmann::json::parse(*text)).record : PlayerData{};
    }

    engine::MemorySaveStore m_Store;
};

// Reading the records of an empty store must yield usable defaults without saving them, hence the
// save count of zero at the end.
TEST_F(DataManagerTest, FirstLaunchGivesNewRecordsAndWritesNothing) {
    const PlayerData& data = DataManager::PlayerData();
    EXPECT_EQ(data.level, 1);
    EXPECT_EQ(data.coin, 0);
    EXPECT_EQ(data.key, 0);
    EXPECT_EQ(data.progressUnlocking, 0);
    EXPECT_EQ(data.maxLevel, 16);
    EXPECT_FALSE(data.isBonus);
    EXPECT_TRUE(data.isTutorial);
    // Stops here if the list is empty, since the next lines use its first element.
    ASSERT_EQ(data.skins.size(), 1u);
    EXPECT_TRUE(data.skins[0].Same("skin_noob_blue", SkinType::NoobElf));
    EXPECT_TRUE(data.currentSkin.Same(data.skins[0]));
    EXPECT_TRUE(data.unlockingSkin.Same("skin_joker", SkinType::Hero));
    EXPECT_EQ(DataManager::SettingData(), (SettingData{true, true, true}));
    EXPECT_EQ(m_Store.SaveCount(), 0);
}

// Pairs a call on DataManager with the same change made by hand on a copy of the record. The test
// compares whole records, so a side effect on a field that the change does not mention makes the
// case fail.
struct SaveCase {
    const char* name;
    std::function<void()> operation;
    std::function<void(PlayerData&)> change;
};

void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes WithParamInterface rather than TestWithParam, because DataManagerTest already brings the
// ::testing::Test base and a second one would make it ambiguous.
class DataManagerSave : public DataManagerTest, public ::testing::WithParamInterface<SaveCase> {};

// Each operation changes its field, writes the whole record once inside the call, and a reload
// from the store gives the same record back.
TEST_P(DataManagerSave, WritesWholeRecordAndReloadsEqual) {
    ControllerScope controller(SmallCatalogue());
    // Moves key and progress away from their defaults, so that a reset is visible: unlocking the
    // target has to bring progress from 50 back to 0.
    DataManager::SaveKey(2);
    DataManager::SaveProgressUnlocking(50);
    // A copy taken before the operation; a reference could follow the cached record and make the
    // comparison meaningless.
    PlayerData expected = DataManager::PlayerData();
    int savesBefore = m_Store.SaveCount();

    GetParam().operation();
    GetParam().change(expected);

    EXPECT_EQ(m_Store.SaveCount(), savesBefore + 1);
    EXPECT_EQ(DataManager::PlayerData(), expected);
    EXPECT_EQ(Stored(), expected);
    // Binding the same store again drops the cache, so the next read has to come from the stored
    // text.
    DataManager::Bind(&m_Store);
    EXPECT_EQ(DataManager::PlayerData(), expected);
}

// The cases cover the edges of each operation. SaveCoin64Bit uses 9'000'000'000'000, far above the
// 32-bit limit of about 2.1 billion. Unlocking skin_noob_blue as Hero adds a second skin, since
// the owned one is a NoobElf. For progress, 75 and 125 are stored as given, while 100 is the value
// that moves the target on and sets progress to 0.
INSTANTIATE_TEST_SUITE_P(
    Operations, DataManagerSave,
    ::testing::Values(
        SaveCase{"SaveLevel", [] { DataManager::SaveLevel(7); },
                 [](PlayerData& p) { p.level = 7; }},
        SaveCase{"SaveBonus", [] { DataManager::SaveBonus(true); },
                 [](PlayerData& p) { p.isBonus = true; }},
        SaveCase{"SaveTutorial", [] { DataManager::SaveTutorial(false); },
                 [](PlayerData& p) { p.isTutorial = false; }},
        SaveCase{"SaveCoin64Bit", [] { DataManager::SaveCoin(9'000'000'000'000); },
                 [](PlayerData& p) { p.coin = 9'000'000'000'000; }},
        SaveCase{"SaveKey", [] { DataManager::SaveKey(3); }, [](PlayerData& p) { p.key = 3; }},
        SaveCase{"UnlockSkin", [] { DataManager::UnlockSkin("skin_witch", SkinType::Female); },
                 [](PlayerData& p) { p.skins.emplace_back("skin_witch", SkinType::Female); }},
        SaveCase{"UnlockSameNameOtherType",
                 [] { DataManager::UnlockSkin("skin_noob_blue", SkinType::Hero); },
                 [](PlayerData& p) { p.skins.emplace_back("skin_noob_blue", SkinType::Hero); }},
        SaveCase{"UnlockUnlockingSkinMovesTarget",
                 [] { DataManager::UnlockSkin("skin_joker", SkinType::Hero); },
                 [](PlayerData& p) {
                     // The skin just bought by progress was the target, so three things change in
                     // one save: it joins the owned list, the target moves to skin_noob_red, and
                     // the progress of 50 restarts at 0.
                     p.skins.emplace_back("skin_joker", SkinType::Hero);
                     p.unlockingSkin = SkinData("skin_noob_red", SkinType::NoobElf);
                     p.progressUnlocking = 0;
                 }},
        SaveCase{"Progress75", [] { DataManager::SaveProgressUnlocking(75); },
                 [](PlayerData& p) { p.progressUnlocking = 75; }},
        SaveCase{"Progress125NotClamped", [] { DataManager::SaveProgressUnlocking(125); },
                 [](PlayerData& p) { p.progressUnlocking = 125; }},
        SaveCase{"Progress100MovesToNextSkin", [] { DataManager::SaveProgressUnlocking(100); },
                 // Neither owned (noob_blue) nor the current target (joker): noob_red.
                 [](PlayerData& p) {
                     p.progressUnlocking = 0;
                     p.unlockingSkin = SkinData("skin_noob_red", SkinType::NoobElf);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// The total is set as given and has no lower bound: a negative count reads back as saved.
TEST_F(DataManagerTest, ANegativeCoinTotalIsSavedAndReadBackAsSaved) {
    for (const std::int64_t coin : {std::int64_t{-1}, std::int64_t{-40}}) {
        DataManager::SaveCoin(coin);
        EXPECT_EQ(DataManager::PlayerData().coin, coin);
        // Opened after the save, so the log holds what the reload says about the value. A negative
        // total must be neither warned about nor treated as damage that puts the record aside.
        engine::LogCapture log;
        DataManager::Bind(&m_Store);
        EXPECT_EQ(DataManager::PlayerData().coin, coin);
        EXPECT_FALSE(log.HasFragment(warn, R"("coin" holds)"));
        EXPECT_FALSE(m_Store.Contains("player_data.damaged"));
    }
}

// A purchase is one save of its final state: no moment on disk has the skin without the payment.
TEST_F(DataManagerTest, APurchaseIsSavedOnceAsItsFinalState) {
    // Needed for the bar to move on: the next target is looked up in the controller's catalogue.
    ControllerScope controller(SmallCatalogue());
    DataManager::SaveCoin(1200);
    const int saves = m_Store.SaveCount();

    // Takes the price as an argument: 1200 - 500 leaves the 700 checked below, and the skin is
    // added and selected within the same save.
    EXPECT_TRUE(DataManager::SavePurchase("skin_joker", SkinType::Hero, 500, true));

    EXPECT_EQ(m_Store.SaveCount(), saves + 1);
    PlayerData expected = DataManager::PlayerData();
    EXPECT_EQ(Stored(), expected);
    EXPECT_EQ(expected.coin, 700);
    EXPECT_TRUE(expected.skins.back().Same("skin_joker", SkinType::Hero));
    EXPECT_TRUE(expected.currentSkin.Same("skin_joker", SkinType::Hero));
    // The bar led to the skin bought, so it moves on as an unlock moves it.
    EXPECT_TRUE(expected.unlockingSkin.Same("skin_noob_red", SkinType::NoobElf));

    engine::LogCapture log;
    // Buying an owned skin is refused before payment: the result is false, the coins stay at 700
    // instead of dropping to 200, and nothing is written.
    EXPECT_FALSE(DataManager::SavePurchase("skin_joker", SkinType::Hero, 500, true));
    EXPECT_TRUE(log.Has(err, "Skin is exist!"));
    EXPECT_EQ(m_Store.SaveCount(), saves + 1);
    EXPECT_EQ(DataManager::PlayerData().coin, 700);
}

TEST_F(DataManagerTest, SelectSkinWritesOnceForTheSelection) {
    // The skin has to be owned before it can be selected; the save count is taken afterwards so
    // that this unlock is not counted.
    DataManager::UnlockSkin("skin_witch", SkinType::Female);
    int saves = m_Store.SaveCount();
    DataManager::SavePlayerSkinSelected("skin_witch", SkinType::Female);
    EXPECT_EQ(m_Store.SaveCount(), saves + 1);
    EXPECT_TRUE(DataManager::CheckCurrentSkin("skin_witch", SkinType::Female));
    EXPECT_FALSE(DataManager::CheckCurrentSkin("skin_noob_blue", SkinType::NoobElf));
    EXPECT_TRUE(Stored().currentSkin.Same("skin_witch", SkinType::Female));
}

TEST_F(DataManagerTest, UnlockingAnOwnedSkinChangesNothing) {
    DataManager::SaveCoin(10);
    PlayerData before = DataManager::PlayerData();
    int saves = m_Store.SaveCount();
    engine::LogCapture log;

    // This skin is owned from the start, as part of the new record.
    DataManager::UnlockSkin("skin_noob_blue", SkinType::NoobElf);

    EXPECT_TRUE(log.Has(err, "Skin is exist!"));
    EXPECT_EQ(DataManager::PlayerData(), before);
    EXPECT_EQ(m_Store.SaveCount(), saves);
}

TEST_F(DataManagerTest, SelectingAnUnownedSkinChangesNothing) {
    // Owns the skin as Hero, so that the first selection below fails on the type alone; the second
    // asks for a skin that is not owned at all.
    DataManager::UnlockSkin("skin_joker", SkinType::Hero);
    PlayerData before = DataManager::PlayerData();
    int saves = m_Store.SaveCount();
    engine::LogCapture log;

    DataManager::SavePlayerSkinSelected("skin_joker", SkinType::NoobElf);
    DataManager::SavePlayerSkinSelected("skin_witch", SkinType::Female);

    EXPECT_TRUE(log.Has(err, "Skin not found!"));
    EXPECT_EQ(DataManager::PlayerData(), before);
    EXPECT_EQ(m_Store.SaveCount(), saves);
}

TEST_F(DataManagerTest, ChecksCompareNameAndType) {
    DataManager::UnlockSkin("skin_witch", SkinType::Female);
    EXPECT_TRUE(DataManager::CheckSkinUnlocked("skin_witch", SkinType::Female));
    EXPECT_TRUE(DataManager::CheckSkinUnlocked("skin_noob_blue", SkinType::NoobElf));
    EXPECT_FALSE(DataManager::CheckSkinUnlocked("skin_witch", SkinType::Boss));
    // Names are compared with case, so a different capital letter means a different skin.
    EXPECT_FALSE(DataManager::CheckSkinUnlocked("Skin_Witch", SkinType::Female));
    EXPECT_TRUE(DataManager::CheckCurrentSkin("skin_noob_blue", SkinType::NoobElf));
    EXPECT_TRUE(DataManager::CheckUnlockingSkin("skin_joker", SkinType::Hero));
    EXPECT_FALSE(DataManager::CheckUnlockingSkin("skin_joker", SkinType::NoobElf));
}

TEST_F(DataManagerTest, UnlockingTheTargetWhenAllAreOwnedKeepsTarget) {
    ControllerScope controller(SmallCatalogue());
    DataManager::SaveProgressUnlocking(75);
    // The target, skin_joker, is unlocked last on purpose. By then the other catalogue skins are
    // owned and the search for a next target finds nothing, so the target stays and progress keeps
    // its 75 instead of returning to 0.
    DataManager::UnlockSkin("skin_noob_red", SkinType::NoobElf);
    DataManager::UnlockSkin("skin_witch", SkinType::Female);
    DataManager::UnlockSkin("skin_joker", SkinType::Hero);

    EXPECT_TRUE(DataManager::CheckUnlockingSkin("skin_joker", SkinType::Hero));
    EXPECT_EQ(DataManager::PlayerData().progressUnlocking, 75);
    // The unlock itself still has to reach the store even though the target did not move.
    EXPECT_EQ(Stored(), DataManager::PlayerData());
}

TEST_F(DataManagerTest, ProgressAt100WithNoOtherSkinKeepsPreviousProgress) {
    ControllerScope controller(SmallCatalogue());
    // Leaves skin_joker as the one skin not owned. It is already the target, so it does not count
    // as a next one.
    DataManager::UnlockSkin("skin_noob_red", SkinType::NoobElf);
    DataManager::UnlockSkin("skin_witch", SkinType::Female);
    DataManager::SaveProgressUnlocking(75);
    int saves = m_Store.SaveCount();

    // With nothing to move on to, 100 is not stored: progress stays at 75, and the call still
    // makes one save.
    DataManager::SaveProgressUnlocking(100);

    EXPECT_EQ(DataManager::PlayerData().progressUnlocking, 75);
    EXPECT_TRUE(DataManager::CheckUnlockingSkin("skin_joker", SkinType::Hero));
    EXPECT_EQ(m_Store.SaveCount(), saves + 1);
}

// No ControllerScope here, so there is no catalogue to search. Reaching 100 keeps the earlier 25,
// and unlocking the target leaves the target where it is; both end in a warning rather than a
// failure.
TEST_F(DataManagerTest, WithoutControllerTheCatalogueWalkFindsNothing) {
    engine::LogCapture log;
    DataManager::SaveProgressUnlocking(25);
    DataManager::SaveProgressUnlocking(100);
    DataManager::UnlockSkin("skin_joker", SkinType::Hero);

    EXPECT_TRUE(log.HasFragment(warn, "no game controller"));
    EXPECT_TRUE(DataManager::CheckUnlockingSkin("skin_joker", SkinType::Hero));
    EXPECT_EQ(DataManager::PlayerData().progressUnlocking, 25);
}

TEST_F(DataManagerTest, ReloadGivesEqualRecords) {
    // Two models with a skin of the same name, both in the catalogue (a reload repairs a selected
    // skin the catalogue lacks).
    SkeletonContainer catalogue = SmallCatalogue();
    catalogue.skeletonDatas.push_back(Entry("skin_joker", SkinType::Female));
    ControllerScope controller(std::move(catalogue));
    DataManager::SaveLevel(12);
    DataManager::SaveBonus(true);
    DataManager::SaveTutorial(false);
    // Too large for 32 bits, so a narrowing anywhere on the way to the store and back would change
    // it.
    DataManager::SaveCoin(123456789012);
    DataManager::SaveKey(1);
    DataManager::UnlockSkin("skin_witch", SkinType::Female);
    DataManager::UnlockSkin("skin_joker", SkinType::Hero);
    DataManager::UnlockSkin("skin_joker", SkinType::Female);
    DataManager::SavePlayerSkinSelected("skin_joker", SkinType::Female);
    // Set after the unlocks, because unlocking the target skin_joker resets progress to 0.
    DataManager::SaveProgressUnlocking(50);
    DataManager::SaveSettingData(false, true, false);
    // Copies, since the Bind below drops the cached records they are compared with.
    PlayerData player = DataManager::PlayerData();
    SettingData settings = DataManager::SettingData();

    DataManager::Bind(&m_Store);

    EXPECT_EQ(DataManager::PlayerData(), player);
    EXPECT_EQ(DataManager::SettingData(), settings);
    // The four are the initial skin_noob_blue, skin_witch, and skin_joker once as Hero and once as
    // Female.
    EXPECT_EQ(DataManager::PlayerData().skins.size(), 4u);
}

TEST_F(DataManagerTest, SettingsAreSavedUnderTheirOwnKey) {
    int saves = m_Store.SaveCount();
    DataManager::SaveSettingData(true, false, true);
    EXPECT_EQ(m_Store.SaveCount(), saves + 1);
    // Compares parsed JSON, so spacing and the order of the fields in the stored text do not
    // matter.
    EXPECT_EQ(nlohmann::json::parse(*m_Store.LoadText("setting_data")),
              nlohmann::json::parse(R"({"soundOn": true, "musicOn": false, "hapticOn": true})"));
    // Saving settings must not create a progress record as a side effect.
    EXPECT_FALSE(m_Store.Contains("player_data"));
}

TEST_F(DataManagerTest, FailedSaveKeepsChangeForTheNextSave) {
    DataManager::SaveCoin(100);
    m_Store.SetFailSaves(true);
    engine::LogCapture log;

    // The call changes the cached record first and then fails to write it, so memory holds 250
    // while the store still has 100.
    DataManager::SaveCoin(250);

    EXPECT_TRUE(log.HasFragment(err, "player_data: the save failed"));
    EXPECT_EQ(DataManager::PlayerData().coin, 250);
    EXPECT_EQ(Stored().coin, 100);

    m_Store.SetFailSaves(false);
    // Saving the key writes the whole record, and that carries the coin total that failed to be
    // saved earlier.
    DataManager::SaveKey(1);
    EXPECT_EQ(Stored().coin, 250);
    EXPECT_EQ(Stored().key, 1);
}

TEST_F(DataManagerTest, AnUnreadableStoreIsNeverSavedOver) {
    DataManager::SaveCoin(900);
    DataManager::SaveSettingData(false, true, true);
    // Drops the cache before loads start to fail; otherwise the records in memory would answer and
    // the failing load would not be reached.
    DataManager::Bind(&m_Store);
    m_Store.SetFailLoads(true);
    engine::LogCapture log;

    // The run goes on from new records, but the progress in the store stays as it was.
    EXPECT_EQ(DataManager::PlayerData().coin, 0);
    // Changes the run in memory but must not be written: a store that cannot be read may still
    // hold good progress, here the 900 coins.
    DataManager::SaveCoin(5);
    DataManager::SaveSettingData(true, true, true);
    EXPECT_TRUE(log.HasFragment(err, "player_data: the stored record cannot be read"));
    EXPECT_TRUE(log.HasFragment(err, "player_data: not saved"));

    m_Store.SetFailLoads(false);
    EXPECT_EQ(Stored().coin, 900);
    // The failed load is remembered as new records, so reading the real ones again takes another
    // Bind.
    DataManager::Bind(&m_Store);
    EXPECT_EQ(DataManager::PlayerData().coin, 900);
    EXPECT_FALSE(DataManager::SettingData().soundOn);
}

// One flipped byte in the progress record once cost all of it (level 1, no coins): the record
// falls back to its previous generation, one save older, and the damaged one is kept aside.
struct DamagedRecordCase {
    const char* name;
    // Damages the stored record in place.
    std::function<void(engine::MemorySaveStore& store, std::string& stored)> damage;
    std::int64_t coin;  // what the game then plays on with
    // Whether a copy must be found under player_data.damaged after the reload.
    bool keptAside;
};

// Joins the fixture with the parameter interface in the same way as DataManagerSave.
class DamagedRecordTest : public DataManagerTest,
                          public ::testing::WithParamInterface<DamagedRecordCase> {};

TEST_P(DamagedRecordTest, FallsBackToThePreviousGenerationAndCostsAtMostTheLastSave) {
    DataManager::SaveLevel(4);
    // Two coin saves in a row give the generations different totals: 250 in player_data and 100 in
    // player_data@previous. Both have level 4, so falling back loses the last save and nothing
    // more.
    DataManager::SaveCoin(100);
    DataManager::SaveCoin(250);
    std::string stored = *m_Store.LoadText("player_data");
    GetParam().damage(m_Store, stored);
    engine::LogCapture log;
    DataManager::Bind(&m_Store);
    EXPECT_EQ(DataManager::PlayerData().coin, GetParam().coin);
    // A total of 0 marks the case where neither generation can be used, and then the level is back
    // at 1 as well.
    EXPECT_EQ(DataManager::PlayerData().level, GetParam().coin == 0 ? 1 : 4);
    EXPECT_EQ(m_Store.Contains("player_data.damaged"), GetParam().keptAside);
    if (GetParam().coin == 100) {
        EXPECT_TRUE(log.HasFragment(warn, "player_data: playing on from its previous generation"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedRecordTest,
    ::testing::Values(DamagedRecordCase{"AFieldNameFlipped",
                                        [](engine::MemorySaveStore& store, std::string& stored) {
                                            // The replacement has the same six characters in
                                            // length, quotes included, and the text stays valid
                                            // JSON. The damage therefore has to be noticed from
                                            // the field names and not by the parser.
                                            stored.replace(stored.find("\"coin\""), 6, "\"cgin\"");
                                            store.Put("player_data", stored);
                                        },
                                        100, true},
                      DamagedRecordCase{"NoLongerJson",
                                        [](engine::MemorySaveStore& store, std::string& stored) {
                                            // The text now opens as a list but still closes as an
                                            // object, so it no longer parses.
                                            stored[0] = '[';
                                            store.Put("player_data", stored);
                                        },
                                        100, true},
                      // A salvage of a damaged file could not read the record back, but its
                      // previous generation sat elsewhere in the file.
                      DamagedRecordCase{"LostInASalvage",
                                        [](engine::MemorySaveStore& store, std::string&) {
                                            // Builds a store that holds just the previous
                                            // generation and moves it over the bound one; the
                                            // store object keeps its address, so DataManager's
                                            // pointer stays good. With no player_data left, there
                                            // is nothing to put aside, hence the false below.
                                            engine::MemorySaveStore copy;
                                            copy.Put("player_data@previous",
                                                     *store.LoadText("player_data@previous"));
                                            store = std::move(copy);
                                        },
                                        100, false},
                      DamagedRecordCase{"BothGenerationsDamaged",
                                        [](engine::MemorySaveStore& store, std::string& stored) {
                                            // Both generations get the same broken text, so the
                                            // game starts from a new record with 0 coins, but the
                                            // damaged one is still kept.
                                            stored[0] = '[';
                                            store.Put("player_data", stored);
                                            store.Put("player_data@previous", stored);
                                        },
                                        0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataManagerUnbound, RunsOnNewRecordsAndLogsSaves) {
    // Also clears whatever an earlier test left cached, which the comparison with a default record
    // depends on.
    DataManager::Bind(nullptr);
    engine::LogCapture log;
    EXPECT_EQ(DataManager::PlayerData(), PlayerData{});
    // Without a store the change lives in memory alone: the value reads back as 30 and the failed
    // save is logged as an error.
    DataManager::SaveCoin(30);
    EXPECT_EQ(DataManager::PlayerData().coin, 30);
    EXPECT_TRUE(log.HasFragment(err, "no save store is bound"));
}

TEST(DataManagerBind, DropsTheCachedRecords) {
    engine::MemorySaveStore first;
    engine::MemorySaveStore second;
    DataManager::Bind(&first);
    DataManager::SaveCoin(5);
    DataManager::SaveSettingData(false, false, false);
    // The second store is empty, so defaults here prove that neither record was carried over from
    // the first.
    DataManager::Bind(&second);
    EXPECT_EQ(DataManager::PlayerData().coin, 0);
    EXPECT_TRUE(DataManager::SettingData().soundOn);
    // Going back finds the 5 coins again, which shows that changing stores did not write the
    // defaults into the first one.
    DataManager::Bind(&first);
    EXPECT_EQ(DataManager::PlayerData().coin, 5);
    // Both stores are locals, so DataManager must let go of them before the test returns.
    DataManager::Bind(nullptr);
}

}  // namespace
}  // namespace mightmaze
