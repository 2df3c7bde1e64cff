/*
 * Checks how the player, settings and endless records are turned into JSON, read back and
 * recovered when the stored text is damaged. Most recovery tests put raw text into a memory store,
 * bind the store to DataManager and compare the record it returns, the log lines and the copy kept
 * under a ".damaged" key. DataManager's binding is static and shared, so a test that binds a store
 * must unbind it before the store is destroyed. A record is read on first use after a bind, so the
 * text and the log capture have to be in place before that first access.
 */
#include "ControllerScope.h"
#include "core/DataManager.h"
#include "core/PlayerData.h"
#include "core/SettingData.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/save/MemorySaveStore.h"

#include "TestNames.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <limits>
#include <string>

namespace mightmaze {
namespace {

using spdlog::level::err;
using spdlog::level::warn;

TEST(SkinTypeNames, MatchValues) {
    const std::pair<const char*, SkinType> names[] = {{"NoobElf", SkinType::NoobElf},
                                                      {"NoobViking", SkinType::NoobViking},
                                                      {"Female", SkinType::Female},
                                                      {"Boss", SkinType::Boss},
                                                      {"Hero", SkinType::Hero}};
    // The numbers matter as well as the names: a stored skin type may be a number (see the
    // SkinTypeAsNumber case), so reordering the enum would turn such skins into others.
    for (std::int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(static_cast<std::int32_t>(names[i].second), i);
        EXPECT_EQ(ToString(names[i].second), names[i].first);
        EXPECT_EQ(SkinTypeFromString(names[i].first), names[i].second);
    }
    EXPECT_EQ(SkinTypeFromString("hero"), std::nullopt);
}

TEST(SkinData, IdentityIsNameAndType) {
    SkinData skin;
    EXPECT_EQ(skin.skinName, "skin_noob_blue");
    EXPECT_EQ(skin.type, SkinType::NoobElf);
    EXPECT_TRUE(skin.Same("skin_noob_blue", SkinType::NoobElf));
    // Name and type together identify a skin: the same name with another type is another skin, and
    // the name is compared with its case.
    EXPECT_FALSE(skin.Same("skin_noob_blue", SkinType::Hero));
    EXPECT_FALSE(skin.Same("Skin_Noob_Blue", SkinType::NoobElf));
    EXPECT_TRUE(skin.Same(SkinData("skin_noob_blue", SkinType::NoobElf)));
    EXPECT_FALSE(skin.Same(SkinData("skin_joker", SkinType::NoobElf)));
}

TEST(PlayerDataJson, WritesTheSavedLayout) {
    PlayerData data;
    // Past the 32-bit range, so a narrower coin field or writer would fail here.
    data.coin = 5'000'000'000;
    nlohmann::json expected = nlohmann::json::parse(R"({
        "level": 1, "coin": 5000000000, "key": 0, "progressUnlocking": 0, "maxLevel": 16,
        "isBonus": false, "isTutorial": true,
        "skins": [{"skinName": "skin_noob_blue", "type": "NoobElf"}],
        "currentSkin": {"skinName": "skin_noob_blue", "type": "NoobElf"},
        "unlockingSkin": {"skinName": "skin_joker", "type": "Hero"}})");
    // Both sides are compared as JSON values, so field names, types and the order of the skins
    // list are pinned, but not the order of the fields or the spacing. The other values are those
    // of a new record, which makes this a check of the defaults too.
    EXPECT_EQ(ToJson(data), expected);
    EXPECT_EQ(ToJson(SettingData{false, true, false}),
              nlohmann::json::parse(R"({"soundOn": false, "musicOn": true, "hapticOn": false})"));
}

// A load gives back every field as saved: counts below zero and at the ends of their range too.
TEST(PlayerDataJson, CountsAtTheEndsOfTheirRangeRoundTrip) {
    // Negative counts are valid for coins and keys and must not be reset on load, unlike a level
    // below 1. The two 64-bit ends would lose digits if the number passed through a double on its
    // way.
    for (const std::int64_t coin : {std::int64_t{-1}, std::numeric_limits<std::int64_t>::min(),
                                    std::numeric_limits<std::int64_t>::max()}) {
        PlayerData data;
        data.coin = coin;
        data.key = -1;
        auto read = ReadPlayerData(nlohmann::json::parse(ToJsonText(data)));
        EXPECT_FALSE(read.lossy) << coin;
        EXPECT_EQ(read.record, data) << coin;
    }
}

// Skin names come from content and callers; whatever bytes they hold, the saved text must parse
// back to the same record.
TEST(PlayerDataJson, AwkwardSkinNamesRoundTrip) {
    PlayerData data;
    data.skins.emplace_back("quote\" back\\slash", SkinType::Hero);
    data.skins.emplace_back("line\nbreak\ttab\x01\x1f", SkinType::Female);
    // Covers UTF-8 characters of two, three and four bytes.
    data.skins.emplace_back("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\x89", SkinType::Boss);
    // Index 0 is the skin that a new record already owns, so this selects the name with the
    // control characters. It is taken from the owned list because loading replaces a selected skin
    // that is not owned.
    data.currentSkin = data.skins[2];
    data.unlockingSkin = SkinData("", SkinType::NoobViking);

    std::string text = ToJsonText(data);
    auto read = ReadPlayerData(nlohmann::json::parse(text));
    EXPECT_FALSE(read.lossy);
    EXPECT_EQ(read.record, data);
}

TEST(PlayerDataJson, InvalidUtf8IsReplacedNotWrittenRaw) {
    PlayerData data;
    data.skins.emplace_back("bad\xff\xc3(end\xe2\x82", SkinType::Hero);
    // The JSON parser rejects text that is not valid UTF-8, so raw bytes in the output would
    // already throw here, before the name is compared.
    nlohmann::json parsed = nlohmann::json::parse(ToJsonText(data));
    // One U+FFFD per broken sequence, as Unicode recommends: the stray byte, the lead byte
    // without its follower, and the three-byte sequence cut short.
    EXPECT_EQ(parsed["skins"][1]["skinName"], "bad\xef\xbf\xbd\xef\xbf\xbd(end\xef\xbf\xbd");
}

// A stored record that cannot be used as it is: what the player gets back, what the log says,
// and whether the stored text is kept aside before it can be overwritten.
struct DamagedCase {
    const char* name;
    const char* stored;
    // Makes only the changes that should survive, so an empty function means the player starts
    // again with a new record.
    std::function<void(PlayerData&)> expect;  // applied to a new record
    // Used only when `logFragment` is not empty.
    spdlog::level::level_enum level;
    const char* logFragment;  // empty: nothing at warning level or above
    bool keptAside;
    // What the kept text reads back as, when not exactly `stored`.
    const char* keptText = nullptr;
};

void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

SkeletonContainer ShippedCatalogue() {
    // Loads the real game content, so the cases depend on it: skin_joker and the default skin must
    // be in the catalogue, and skin_retired and skin_gone must stay out of it.
    auto catalogue = SkeletonContainer::Load(engine::Resources(MM_CONTENT_DIR));
    // A fatal assertion cannot be used in a function that returns a value. The failure is recorded
    // here and an empty catalogue returned, so the fixture can still be built.
    EXPECT_TRUE(catalogue.ok()) << catalogue.error();
    return catalogue.ok() ? std::move(*catalogue) : SkeletonContainer{};
}

// Read as the game reads it: with a game controller holding the shipped skin catalogue.
class DamagedPlayerRecord : public ::testing::TestWithParam<DamagedCase> {
protected:
    // Runs after the members are built, so the controller with its catalogue exists before any
    // record is read. The test body stores its text after this bind, which works because binding
    // alone does not read the record.
    void SetUp() override { DataManager::Bind(&m_Store); }
    // Unbinds while `m_Store` is still alive, since members are destroyed only after TearDown.
    void TearDown() override { DataManager::Bind(nullptr); }
    engine::MemorySaveStore m_Store;
    ControllerScope m_Scene{ShippedCatalogue()};
};

TEST_P(DamagedPlayerRecord, IsRecoveredFieldByField) {
    const DamagedCase& c = GetParam();
    m_Store.Put("player_data", c.stored);
    engine::LogCapture log;

    PlayerData expected;
    c.expect(expected);
    // The first access, which triggers the read, the repair, the log lines and the copy kept
    // aside; everything below looks at its effects.
    EXPECT_EQ(DataManager::PlayerData(), expected);

    if (*c.logFragment != '\0') {
        EXPECT_TRUE(log.HasFragment(c.level, c.logFragment)) << c.logFragment;
    } else {
        // A harmless repair may still log at a lower level, so only lines at warning level or
        // above count as a failure.
        for (const auto& line : log.Lines()) {
            EXPECT_LT(line.level, warn) << line.text;
        }
    }
    // Fatal, because the lines below dereference the kept text and would do so on an empty
    // optional if it were missing.
    ASSERT_EQ(m_Store.Contains("player_data.damaged"), c.keptAside);
    if (c.keptAside) {
        // The kept text gives back exactly what was stored (as a JSON string when it was not
        // JSON at all).
        std::string kept = *m_Store.LoadText("player_data.damaged");
        // Text that was not JSON is kept wrapped in a JSON string and has to be unwrapped first.
        // Text that was valid JSON is compared as it stands, down to its spacing.
        auto keptJson = nlohmann::json::parse(kept);
        std::string original = keptJson.is_string() ? keptJson.get<std::string>() : kept;
        EXPECT_EQ(original, c.keptText != nullptr ? c.keptText : c.stored);
        // Saving replaces the damaged record in the store; the copy kept aside must come through
        // unchanged.
        DataManager::SaveCoin(1);
        EXPECT_EQ(*m_Store.LoadText("player_data.damaged"), kept);
    }
}

const char* const kSkinsWithJoker =
    R"([{"skinName": "skin_noob_blue", "type": "NoobElf"}, {"skinName": "skin_joker", "type": "Hero"}])";

// The text is kept aside when a value in it could not be used or a field is unknown, as its
// content would be lost with the next save. Missing fields, numeric skin types, duplicates and
// skins that are not owned or no longer in the catalogue are repaired without a copy. Text that is
// no JSON object is logged as an error, a single bad field as a warning. Bounds hold per field:
// level 17 is refused against a maxLevel of 16, while level 12 survives a refused maxLevel of 40.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedPlayerRecord,
    ::testing::Values(
        DamagedCase{"NotJson", R"({"level": 7, "coin": 900)", [](PlayerData&) {}, err, "not JSON",
                    true},
        // Bytes that are not UTF-8 cannot be kept in JSON text; they are the damage itself.
        DamagedCase{"Garbage", "\x01\xff\xfe garbage 1200", [](PlayerData&) {}, err, "not JSON",
                    true, "\x01\xef\xbf\xbd\xef\xbf\xbd garbage 1200"},
        DamagedCase{"NotAnObject", "[7, 900]", [](PlayerData&) {}, err, "not a JSON object", true},
        DamagedCase{
            "WrongTypes",
            R"({"level": "7", "coin": 900, "key": true, "isBonus": 1, "isTutorial": false})",
            [](PlayerData& p) {
                // Values are not converted between types: the text "7" does not become level 7,
                // `true` does not count as one key, and 1 does not switch isBonus on. These fields
                // keep their defaults while the sound ones beside them are still read.
                p.coin = 900;
                p.isTutorial = false;
            },
            warn, R"("level" holds "7")", true},
        DamagedCase{"OutOfRange",
                    R"({"level": 0, "coin": 18446744073709551615, "key": 4294967296,
                        "progressUnlocking": 50})",
                    [](PlayerData& p) { p.progressUnlocking = 50; }, warn,
                    R"("coin" holds 18446744073709551615)", true},
        DamagedCase{"LevelAboveMaxLevel", R"({"level": 17, "coin": 5})",
                    [](PlayerData& p) { p.coin = 5; }, warn, R"("level" holds 17)", true},
        DamagedCase{"OlderLayoutMissingFields", R"({"level": 4, "coin": 120, "key": 2})",
                    [](PlayerData& p) {
                        // Absent fields take their defaults without a warning, so a record from a
                        // shorter layout loads quietly.
                        p.level = 4;
                        p.coin = 120;
                        p.key = 2;
                    },
                    warn, "", false},
        DamagedCase{"SkinTypeAsNumber",
                    R"({"skins": [{"skinName": "skin_noob_blue", "type": 0},
                                  {"skinName": "skin_joker", "type": 4}],
                        "currentSkin": {"skinName": "skin_joker", "type": 4}})",
                    [](PlayerData& p) {
                        // Type 4 is read as Hero through the enum's value. The default skin is
                        // already at index 0 of a new record, so the joker lands at index 1.
                        p.skins.emplace_back("skin_joker", SkinType::Hero);
                        p.currentSkin = p.skins[1];
                    },
                    warn, "", false},
        DamagedCase{"CurrentSkinNotOwned",
                    R"({"skins": [{"skinName": "skin_joker", "type": "Hero"}],
                        "currentSkin": {"skinName": "skin_boss_orc", "type": "Boss"}})",
                    [](PlayerData& p) {
                        // The stored list replaces the default one: a player who owns only the
                        // joker does not get the default skin added. The selection then falls to
                        // the first owned skin.
                        p.skins = {SkinData("skin_joker", SkinType::Hero)};
                        p.currentSkin = p.skins[0];
                    },
                    warn, R"(selected skin "skin_boss_orc"/Boss is not owned)", false},
        DamagedCase{"CurrentSkinMissingTakesFirstOwned",
                    R"({"skins": [{"skinName": "skin_joker", "type": "Hero"}]})",
                    [](PlayerData& p) {
                        // The default selection would be a skin this player does not own, so a
                        // missing selection also takes the first owned one, here without a
                        // warning.
                        p.skins = {SkinData("skin_joker", SkinType::Hero)};
                        p.currentSkin = p.skins[0];
                    },
                    warn, "", false},
        DamagedCase{"DuplicateOwnedSkins",
                    R"({"skins": [{"skinName": "skin_joker", "type": "Hero"},
                                  {"skinName": "skin_noob_blue", "type": "NoobElf"},
                                  {"skinName": "skin_joker", "type": "Hero"}]})",
                    [](PlayerData& p) {
                        // The first of two equal entries stays and the order is kept, so three
                        // stored entries become joker, then default skin.
                        p.skins = {SkinData("skin_joker", SkinType::Hero), SkinData()};
                        p.currentSkin = p.skins[0];
                    },
                    warn, R"("skin_joker"/Hero is listed twice)", false},
        DamagedCase{"EmptyOwnedList", R"({"skins": []})", [](PlayerData&) {}, warn, "default skin",
                    false},
        DamagedCase{"BadSkinEntryDropped",
                    R"({"skins": [{"skinName": "skin_joker", "type": "Dragon"},
                                  {"skinName": "skin_noob_blue", "type": "NoobElf"}, 42]})",
                    [](PlayerData&) {}, warn, R"("skins[0].type" holds "Dragon")", true},
        DamagedCase{"SkinsNotAList", R"({"coin": 3, "skins": {"skinName": "skin_joker"}})",
                    [](PlayerData& p) { p.coin = 3; }, warn, R"("skins" holds)", true},
        DamagedCase{"BadUnlockingSkinTakesDefault",
                    R"({"unlockingSkin": {"skinName": 5, "type": "Hero"}})", [](PlayerData&) {},
                    warn, R"("unlockingSkin.skinName" holds 5)", true},
        DamagedCase{"MaxLevelBeyondTheShippedLevels", R"({"level": 12, "maxLevel": 40})",
                    [](PlayerData& p) { p.level = 12; }, warn, R"("maxLevel" holds 40)", true},
        DamagedCase{"UnknownFieldKeptAside", R"({"level": 2, "gems": 40})",
                    [](PlayerData& p) { p.level = 2; }, warn, R"("gems" holds 40)", true},
        // An update took skins out of the catalogue: the selection falls back to the default
        // skin, the bar to the first skin not owned; every owned skin and the rest is kept.
        DamagedCase{"SelectedSkinNoLongerInTheCatalogue",
                    R"({"coin": 40, "skins": [{"skinName": "skin_noob_blue", "type": "NoobElf"},
                                  {"skinName": "skin_retired", "type": "Hero"},
                                  {"skinName": "skin_joker", "type": "Hero"}],
                        "currentSkin": {"skinName": "skin_retired", "type": "Hero"},
                        "unlockingSkin": {"skinName": "skin_hero_knight", "type": "Hero"},
                        "progressUnlocking": 30})",
                    [](PlayerData& p) {
                        p.coin = 40;
                        // A skin gone from the catalogue can no longer be selected, but it stays
                        // in the owned list.
                        p.skins = {SkinData(), SkinData("skin_retired", SkinType::Hero),
                                   SkinData("skin_joker", SkinType::Hero)};
                        p.currentSkin = SkinData();
                        p.unlockingSkin = SkinData("skin_hero_knight", SkinType::Hero);
                        p.progressUnlocking = 30;
                    },
                    warn, R"(selected skin "skin_retired"/Hero is not in the skin catalogue)",
                    false},
        DamagedCase{"SkinsNoLongerInTheCatalogueWithoutTheDefaultOwned",
                    R"({"skins": [{"skinName": "skin_retired", "type": "Hero"},
                                  {"skinName": "skin_joker", "type": "Hero"}],
                        "currentSkin": {"skinName": "skin_retired", "type": "Hero"},
                        "unlockingSkin": {"skinName": "skin_gone", "type": "Boss"},
                        "progressUnlocking": 60})",
                    [](PlayerData& p) {
                        p.skins = {SkinData("skin_retired", SkinType::Hero),
                                   SkinData("skin_joker", SkinType::Hero)};
                        // The default skin is not owned here, so the selection moves to the first
                        // owned skin that is still in the catalogue. That passes over index 0, the
                        // retired one.
                        p.currentSkin = p.skins[1];
                        // The bar moves to the default skin, which this player does not own yet,
                        // and the progress of 60 carries over to it.
                        p.unlockingSkin = SkinData();
                        p.progressUnlocking = 60;
                    },
                    warn, R"(skin bar leads to "skin_gone"/Boss)", false},
        // One flipped bit in a name: the coins cannot be read, and the record is kept aside so
        // that they can still be recovered.
        DamagedCase{"FlippedBitInAFieldName", R"({"level": 2, "cgin": 5000})",
                    [](PlayerData& p) { p.level = 2; }, warn, R"("cgin" holds 5000)", true}),
    mmtest::ParamName());

TEST(DamagedRecords, SettingsFieldWithAFlippedNameIsLoggedAndKeptAside) {
    engine::MemorySaveStore store;
    store.Put("setting_data", R"({"soundOn": false, "muslcOn": false})");
    DataManager::Bind(&store);
    engine::LogCapture log;
    // The value under the misspelt name is not guessed to belong to musicOn, which takes its
    // default of true; soundOn is still read as false.
    EXPECT_EQ(DataManager::SettingData(), (SettingData{false, true, true}));
    EXPECT_TRUE(log.HasFragment(warn, R"(setting_data: "muslcOn" holds false)"));
    EXPECT_TRUE(store.Contains("setting_data.damaged"));
    DataManager::Bind(nullptr);
}

TEST(DamagedRecords, SettingsFieldOfWrongTypeTakesDefault) {
    engine::MemorySaveStore store;
    store.Put("setting_data", R"({"soundOn": "no", "musicOn": false})");
    DataManager::Bind(&store);
    engine::LogCapture log;
    // Only soundOn falls back to its default; musicOn keeps the stored false.
    EXPECT_EQ(DataManager::SettingData(), (SettingData{true, false, true}));
    EXPECT_TRUE(log.HasFragment(warn, R"(setting_data: "soundOn" holds "no")"));
    EXPECT_TRUE(store.Contains("setting_data.damaged"));
    DataManager::Bind(nullptr);
}

TEST(DamagedRecords, EarlierBackupIsNeverOverwritten) {
    engine::MemorySaveStore store;
    store.Put("player_data", "first damage");
    DataManager::Bind(&store);
    // Saving one field needs the whole record, so this reads the damaged text first and puts it
    // aside before writing over it.
    DataManager::SaveCoin(10);
    store.Put("player_data", "second damage");
    // Binding the same store again drops the record held in memory. Without this the next access
    // would return the 10 coins saved above and not look at the new text.
    DataManager::Bind(&store);
    EXPECT_EQ(DataManager::PlayerData().coin, 0);
    // A further read with no save call in between, to see whether a second copy of the same text
    // appears.
    DataManager::Bind(&store);
    EXPECT_EQ(DataManager::PlayerData().coin, 0);

    // Neither text is JSON, so both were kept as JSON strings and are parsed before the
    // comparison. The second damage goes under a numbered key, leaving the first copy as it was.
    EXPECT_EQ(nlohmann::json::parse(*store.LoadText("player_data.damaged")), "first damage");
    EXPECT_EQ(nlohmann::json::parse(*store.LoadText("player_data.damaged.2")), "second damage");
    // The same damaged text seen again is not kept twice.
    EXPECT_FALSE(store.Contains("player_data.damaged.3"));
    DataManager::Bind(nullptr);
}

}  // namespace
}  // namespace mightmaze

namespace mightmaze {
namespace {

// The endless record is its own: its saves touch no other record, it reads back whole, and a
// damaged field costs only that field.
TEST(EndlessRecord, SavesOnItsOwnAndReadsBack) {
    engine::MemorySaveStore store;
    DataManager::Bind(&store);
    EXPECT_EQ(DataManager::EndlessData(), (EndlessData{false, 1, 0}));
    DataManager::UnlockEndless();
    DataManager::SaveEndlessWon(1);
    // Winning level n records n as the best and moves the level to n + 1, so after level 2 the
    // record holds level 3 and best 2.
    DataManager::SaveEndlessWon(2);
    EXPECT_FALSE(store.Contains("player_data"));
    // Bound again so that the comparison below reads the stored text, not the record left in
    // memory by the saves.
    DataManager::Bind(&store);
    EXPECT_EQ(DataManager::EndlessData(), (EndlessData{true, 3, 2}));
    DataManager::Bind(nullptr);
}

TEST(EndlessRecord, ADamagedFieldTakesItsDefaultAndTheRecordIsKeptAside) {
    engine::MemorySaveStore store;
    store.Put("endless_data", R"({"unlocked": true, "level": -4, "best": 9})");
    DataManager::Bind(&store);
    engine::LogCapture log;
    // Level -4 falls back to 1 while the best of 9 stays, so the two fields are not checked
    // against each other.
    EXPECT_EQ(DataManager::EndlessData(), (EndlessData{true, 1, 9}));
    EXPECT_TRUE(log.HasFragment(warn, R"(endless_data: "level" holds -4)"));
    EXPECT_TRUE(store.Contains("endless_data.damaged"));
    DataManager::Bind(nullptr);
}

}  // namespace
}  // namespace mightmaze
