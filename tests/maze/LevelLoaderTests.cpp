/*
 * Tests loading a level file into MazeData and the template registration that loading rests on.
 * Shipped levels are loaded and built in a full scene; faulty ones are written to a temporary
 * folder, usually as a small change to a good level, and must be refused with an error that names
 * file and fault. Other tests hand room object JSON straight to its parser, register odd layouts
 * with a second engine, and list a folder of level files. Registration has to come before loading,
 * since a level's template names are looked up among the registered ones.
 */
#include "MazeSceneFixture.h"
#include "engine/Log.h"
#include "maze/ItemDefinition.h"
#include "maze/LevelLoader.h"
#include "maze/MazeLayout.h"

#include "TestNames.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace mightmaze::testing {
namespace {

using nlohmann::json;

// Level and bonus flag together pick the asset, so level 5 can appear twice. The room count is the
// expected number of both slots in the file and rooms in the built maze.
struct ShippedLevel {
    int level;
    bool bonus;
    int rooms;
};

// GoogleTest finds this overload through the argument's namespace and prints the asset path for a
// failing case instead of the struct's bytes.
void PrintTo(const ShippedLevel& c, std::ostream* out) {
    *out << LevelAssetPath(c.level, c.bonus);
}

// The scene fixture already derives from Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ShippedLevelTest : public MazeSceneTest,
                         public ::testing::WithParamInterface<ShippedLevel> {};

TEST_P(ShippedLevelTest, LoadsAndBuildsEveryRoom) {
    const ShippedLevel& c = GetParam();
    auto data = LoadMazeData(m_Resources, m_Engine.templates(), LevelAssetPath(c.level, c.bonus));
    ASSERT_TRUE(data.ok()) << data.error();
    EXPECT_EQ(data->level, c.level);
    EXPECT_EQ(data->isBonus, c.bonus);
    // This has to be an ASSERT: the loop below indexes the slots by room number up to c.rooms.
    ASSERT_EQ(static_cast<int>(data->slots.size()), c.rooms);

    m_Controller->LoadLevel(*data);
    ASSERT_NE(maze(), nullptr);
    ASSERT_EQ(maze()->RoomCount(), c.rooms);
    ASSERT_NE(maze()->FirstRoom(), nullptr);
    for (int i = 0; i < c.rooms; ++i) {
        const IRoomSlot* slot = room(i)->CurrentSlot();
        ASSERT_NE(slot, nullptr) << "room " << i;
        // Slot i of the file must end up in room i, so a builder that reorders rooms fails here
        // even when the counts agree.
        EXPECT_EQ(slot->Data().type, data->slots[static_cast<size_t>(i)].type) << "room " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Content, ShippedLevelTest,
                         ::testing::Values(ShippedLevel{1, false, 9}, ShippedLevel{2, false, 9},
                                           ShippedLevel{3, false, 12}, ShippedLevel{4, false, 12},
                                           ShippedLevel{5, false, 16}, ShippedLevel{5, true, 16}),
    mmtest::ParamName());

TEST_F(MazeSceneTest, LevelOneCanBeEnteredAndItsEntryRoomHoldsAnItem) {
    auto data = LoadMazeData(m_Resources, m_Engine.templates(), "LevelDatas/Level_1");
    ASSERT_TRUE(data.ok()) << data.error();
    // Only the slots come from the file. Play puts them on its default 3 x 3 maze and opens the
    // level, so the file's own maze template has no part in this test.
    Play(data->slots);
    ASSERT_EQ(maze()->FirstRoom(), room(1));
    ASSERT_EQ(room(1)->CurrentSlot()->Data().type, SlotType::Item);
    Walk(kUp);
    EXPECT_EQ(maze()->CurrentRoom(), room(1));
    // This depends on shipped content: the item in room 1 of level 1 has to raise the power, and
    // one that lowers it would fail the test.
    EXPECT_GT(player()->CurrentPower(), PlayerController::kStartPower);
}

// A content folder of its own: the shipped 3 x 3 layout, one without an entry room, the room
// objects, and one enemy template, so that a level file can be written per case.
class MalformedLevelTest : public ::testing::Test {
protected:
    MalformedLevelTest()
        : m_Root(std::filesystem::temp_directory_path() / FolderName()), m_Resources(m_Root) {
        // A folder left by an earlier run with the same process id would make the copies below
        // throw, because copying onto an existing file is an error by default.
        std::filesystem::remove_all(m_Root);
        std::filesystem::create_directories(m_Root / "LevelDatas");
        std::filesystem::create_directories(m_Root / "Mazes");
        // Without the recursive option this copies the files directly inside Slots but not those
        // in subfolders.
        std::filesystem::copy(std::filesystem::path(MM_CONTENT_DIR) / "Slots", m_Root / "Slots");
        const std::filesystem::path shipped =
            std::filesystem::path(MM_CONTENT_DIR) / "Mazes/Maze_3x3.json";
        std::filesystem::copy(shipped, m_Root / "Mazes/Maze_3x3.json");
        // The copy differs from the shipped layout only in having no isFirst mark. Registration
        // accepts it without a fault; the refusal comes when a level uses it.
        json noEntry = json::parse(std::ifstream(shipped));
        for (json& room : noEntry["rooms"]) {
            room.erase("isFirst");
        }
        Write("Mazes/NoEntry", noEntry.dump());
        DataManager::Bind(&m_Store);
        // The layouts and room objects must be in the folder by now. A file written later is
        // unknown to this engine, which is why some tests register again with a fresh one.
        m_Faults = RegisterMazeTemplates(m_Engine, m_Resources);
        // An empty builder is enough, since these tests load level data but never build a room
        // from it. The template carries no item definition, which the ItemOnAnEnemyTemplate case
        // needs.
        m_Engine.templates().Register("Characters/Enemy_Goblin", [](engine::GameObject&) {});
    }
    ~MalformedLevelTest() override {
        // DataManager was given the address of m_Store, so it must let go before that member is
        // destroyed.
        DataManager::Bind(nullptr);
        std::error_code ignored;
        // The error_code overload reports failure instead of throwing; an exception leaving a
        // destructor would end the whole test run.
        std::filesystem::remove_all(m_Root, ignored);
    }

    // One folder per test and process, so that tests run side by side do not share files.
    static std::string FolderName() {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A parameterised test's name holds a slash, which would make a nested folder:
        // "IsRefusedWithTheFileAndTheFault/NotJson" becomes
        // "IsRefusedWithTheFileAndTheFault_NotJson".
        std::replace(test.begin(), test.end(), '/', '_');
        return "mm_level_tests_" + std::to_string(::getpid()) + "_" + test;
    }

    void Write(const std::string& asset, const std::string& text) {
        // The asset name comes without its extension, and its folder must exist, as a failed open
        // goes unnoticed here. The temporary stream closes at the end of the statement, so the
        // text is on disk before the caller loads it.
        std::ofstream(m_Root / (asset + ".json")) << text;
    }

    // Nine slots to match the nine rooms of the 3 x 3 maze: items of power 1 to 8 in slots 0 to 7,
    // and an enemy of power 20 that holds an item in slot 8. The faulty cases edit slots by these
    // indexes, so a change here can alter which fault they meet.
    static json GoodLevel() {
        json slots = json::array();
        for (int i = 0; i < 9; ++i) {
            // nlohmann::json turns a braced list into an object when each element is a pair that
            // starts with a string, and into an array otherwise.
            slots.push_back({{"type", "Item"},
                             {"power", {{"type", "Sum"}, {"value", i + 1}}},
                             {"slotTemplate", "Slots/Item"}});
        }
        slots[8] = {{"type", "Enemy"},
                    {"power", {{"type", "Sum"}, {"value", 20}}},
                    {"hasItem", true},
                    {"slotTemplate", "Characters/Enemy_Goblin"}};
        return {
            {"level", 7}, {"isBonus", false}, {"mazeTemplate", "Mazes/Maze_3x3"}, {"slots", slots}};
    }

    engine::MemorySaveStore m_Store;
    engine::HeadlessBackend m_Backend;
    engine::Engine m_Engine{m_Backend};
    // Must stay declared before m_Resources: members are initialised in declaration order, and the
    // constructor builds m_Resources from this path.
    std::filesystem::path m_Root;
    engine::Resources m_Resources;
    std::vector<engine::Error> m_Faults;
};

TEST_F(MalformedLevelTest, AGoodLevelResolvesItsTemplates) {
    Write("LevelDatas/Level_7", GoodLevel().dump());
    auto data = LoadMazeData(m_Resources, m_Engine.templates(), "LevelDatas/Level_7");
    ASSERT_TRUE(data.ok()) << data.error();
    EXPECT_EQ(data->level, 7);
    EXPECT_EQ(data->mazeTemplate.name(), "Mazes/Maze_3x3");
    ASSERT_EQ(data->slots.size(), 9u);
    // Slot i holds the value i + 1, so slot 2 must read back as 3.
    EXPECT_EQ(data->slots[2].power, (Power{PowerType::Sum, 3}));
    EXPECT_EQ(data->slots[2].slotTemplate.name(), "Slots/Item");
    // Slot 2 has no "hasItem" field in the file, so this pins the default.
    EXPECT_FALSE(data->slots[2].hasItem);
    EXPECT_EQ(data->slots[8].type, SlotType::Enemy);
    EXPECT_TRUE(data->slots[8].hasItem);
}

struct MalformedCase {
    // Also becomes the end of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    // Turns the good level into the faulty file's text.
    std::string (*make)(json level);
    // A fragment to be found in the error, not the whole text.
    const char* fault;
};

void PrintTo(const MalformedCase& c, std::ostream* out) {
    *out << c.name;
}

class MalformedLevelTable : public MalformedLevelTest,
                            public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedLevelTable, IsRefusedWithTheFileAndTheFault) {
    // The fixture has already registered its templates at this point, which is no problem: level
    // files are read when they are loaded. GoodLevel gives each case its own copy to change.
    Write("LevelDatas/Level_7", GetParam().make(GoodLevel()));
    auto data = LoadMazeData(m_Resources, m_Engine.templates(), "LevelDatas/Level_7");
    ASSERT_FALSE(data.ok());
    // Checked apart from the fault, since the error must name the file whatever went wrong in it.
    EXPECT_NE(data.error().find("LevelDatas/Level_7"), std::string::npos) << data.error();
    EXPECT_NE(data.error().find(GetParam().fault), std::string::npos) << data.error();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, MalformedLevelTable,
    ::testing::Values(MalformedCase{"NotJson",
                                    [](json level) { return level.dump().substr(0, 40); },
                                    "does not parse"},
                      MalformedCase{"NotAnObject", [](json) { return std::string("[1, 2]"); },
                                    "must be an object, found [1,2]"},
                      MalformedCase{"SlotCountOff",
                                    [](json level) {
                                        // Leaves eight well-formed slots for nine rooms, so the
                                        // count is the only thing wrong.
                                        level["slots"].erase(level["slots"].begin());
                                        return level.dump();
                                    },
                                    "8 slots for the 9 rooms of maze \"Mazes/Maze_3x3\""},
                      MalformedCase{"UnknownType",
                                    [](json level) {
                                        level["slots"][4]["type"] = "Dragon";
                                        return level.dump();
                                    },
                                    "slot 4: \"type\" must be Enemy, Item,"},
                      MalformedCase{"UnknownTemplate",
                                    [](json level) {
                                        level["slots"][3]["slotTemplate"] = "Slots/Potion";
                                        return level.dump();
                                    },
                                    "slot 3: unknown template \"Slots/Potion\""},
                      MalformedCase{"UnknownMaze",
                                    [](json level) {
                                        level["mazeTemplate"] = "Mazes/Maze_9x9";
                                        return level.dump();
                                    },
                                    "unknown maze template \"Mazes/Maze_9x9\""},
                      MalformedCase{"NoIsFirstRoom",
                                    [](json level) {
                                        // The constructor registered this layout, so the name
                                        // resolves and the fault found is the missing entry room,
                                        // unlike in the UnknownMaze case.
                                        level["mazeTemplate"] = "Mazes/NoEntry";
                                        return level.dump();
                                    },
                                    "maze \"Mazes/NoEntry\" has no isFirst room"},
                      MalformedCase{"TemplateOfAnotherKind",
                                    [](json level) {
                                        // Slots/Trap is a known template, so the lookup succeeds.
                                        // The refusal comes from comparing the slot's type, Item,
                                        // with the type in the template's definition.
                                        level["slots"][0]["slotTemplate"] = "Slots/Trap";
                                        return level.dump();
                                    },
                                    "slot 0: template \"Slots/Trap\" builds a Trap, not a Item"},
                      MalformedCase{"ItemOnAnEnemyTemplate",
                                    [](json level) {
                                        // This template is known too but has no definition to
                                        // compare with, which gives a different message from the
                                        // Trap case.
                                        level["slots"][0]["slotTemplate"] =
                                            "Characters/Enemy_Goblin";
                                        return level.dump();
                                    },
                                    "slot 0: template \"Characters/Enemy_Goblin\" builds no Item"},
                      MalformedCase{"UnknownPowerType",
                                    [](json level) {
                                        level["slots"][1]["power"]["type"] = "Pow";
                                        return level.dump();
                                    },
                                    "slot 1: \"power.type\" must be Sum, Sub, Mul or Div"},
                      MalformedCase{"PowerOutOfRange",
                                    [](json level) {
                                        // 3000000000 is a whole number but lies above 2147483647,
                                        // the largest 32-bit signed value. It must be refused, not
                                        // wrapped to a negative power.
                                        level["slots"][1]["power"]["value"] = 3000000000LL;
                                        return level.dump();
                                    },
                                    "slot 1: \"power.value\" must be a whole number from"},
                      // A boss fight is staged over three times its power as health.
                      MalformedCase{"BossOfNegativePower",
                                    [](json level) {
                                        // The goblin template stays: only type and power change,
                                        // and the error has to be about the power.
                                        level["slots"][8]["type"] = "Boss";
                                        level["slots"][8]["power"]["value"] = -5;
                                        return level.dump();
                                    },
                                    "slot 8: Boss of power -5 gives a fight that cannot end"},
                      MalformedCase{"BossOfPowerZero",
                                    [](json level) {
                                        level["slots"][8]["type"] = "Boss";
                                        // Zero is the edge of the rule: three times 0 is still no
                                        // health, so a check for negative powers alone would miss
                                        // it.
                                        level["slots"][8]["power"]["value"] = 0;
                                        return level.dump();
                                    },
                                    "slot 8: Boss of power 0 gives a fight that cannot end"},
                      MalformedCase{"NoLevelNumber",
                                    [](json level) {
                                        level.erase("level");
                                        return level.dump();
                                    },
                                    "\"level\" is missing"}),
    [](const auto& info) { return std::string(info.param.name); });

// An ordinary fight ends in one blow whatever the enemy's power: such enemies load as written.
TEST_F(MalformedLevelTest, AnEnemyOfPowerBelowOneLoads) {
    // Each pass overwrites the same file and expects its own value back, so a loader that kept an
    // earlier read of the level would fail on the second pass. The last value is the lowest the
    // type can hold.
    for (const std::int32_t power : {0, -5, std::numeric_limits<std::int32_t>::min()}) {
        json level = GoodLevel();
        level["slots"][8]["power"]["value"] = power;
        Write("LevelDatas/Level_7", level.dump());
        auto data = LoadMazeData(m_Resources, m_Engine.templates(), "LevelDatas/Level_7");
        ASSERT_TRUE(data.ok()) << power << ": " << data.error();
        EXPECT_EQ(data->slots[8].type, SlotType::Enemy);
        EXPECT_EQ(data->slots[8].power.value, power);
    }
}

TEST_F(MalformedLevelTest, ALevelLoadReadsNoLayoutOrObjectFileAgain) {
    Write("LevelDatas/Level_7", GoodLevel().dump());
    // What registration read is what the loader uses: the files may be gone by then.
    std::filesystem::remove_all(m_Root / "Slots");
    std::filesystem::remove_all(m_Root / "Mazes");
    // The level file itself is still there; only the layouts and room objects it refers to are
    // gone.
    auto data = LoadMazeData(m_Resources, m_Engine.templates(), "LevelDatas/Level_7");
    ASSERT_TRUE(data.ok()) << data.error();
    EXPECT_EQ(data->slots.size(), 9u);
    // The definition parsed at registration must still be attached to the template, although its
    // file no longer exists.
    ASSERT_NE(data->slots[0].slotTemplate.definition<ItemDefinition>(), nullptr);
    EXPECT_EQ(data->slots[0].slotTemplate.definition<ItemDefinition>()->type, SlotType::Item);
}

TEST_F(MalformedLevelTest, AnOlderFileWithVectorsAsObjectsStillLoadsWithALogLine) {
    json older = json::parse(std::ifstream(m_Root / "Mazes/Maze_3x3.json"));
    // Turns a pair such as [1, 2] into {"x": 1, "y": 2}, keeping the numbers, so the result can be
    // compared with the shipped layout.
    const auto asObject = [](const json& pair) { return json{{"x", pair[0]}, {"y", pair[1]}}; };
    older["startPoint"] = asObject(older["startPoint"]);
    for (json& room : older["rooms"]) {
        room["position"] = asObject(room["position"]);
    }
    Write("Mazes/Older", older.dump());
    // Has to exist before the registration below, because that is when the log line is written.
    engine::LogCapture log;
    engine::HeadlessBackend backend;
    // The fixture's engine registered its templates before this file was written, so a second
    // engine reads the folder anew.
    engine::Engine fresh(backend);
    // The old form is no fault: it shows up in the log at info level only, and the layout is still
    // registered.
    EXPECT_TRUE(RegisterMazeTemplates(fresh, m_Resources).empty());
    const MazeLayout* read = fresh.templates().Find("Mazes/Older").definition<MazeLayout>();
    const MazeLayout* shipped = fresh.templates().Find("Mazes/Maze_3x3").definition<MazeLayout>();
    ASSERT_NE(read, nullptr);
    ASSERT_NE(shipped, nullptr);
    EXPECT_EQ(read->startPoint, shipped->startPoint);
    // One room stands for the rest; both layouts come from the same numbers, so any difference
    // would come from reading the object form.
    EXPECT_EQ(read->rooms[4].position, shipped->rooms[4].position);
    EXPECT_TRUE(log.HasFragment(spdlog::level::info,
                                "\"Mazes/Older\": room 0: \"position\" is written {\"x\", \"y\"}"));
}

struct ObjectFault {
    const char* name;
    // The JSON text itself, not an asset name; the test parses it directly.
    const char* asset;
    // Every fragment must appear in the error.
    std::vector<std::string> fragments;
};

void PrintTo(const ObjectFault& c, std::ostream* out) {
    *out << c.name;
}

// Needs no folder and no engine, since the parser takes JSON that is already in memory.
class RoomObjectFileTest : public ::testing::TestWithParam<ObjectFault> {};

TEST_P(RoomObjectFileTest, IsRefusedNamingTheFileAndTheField) {
    // The text must be valid JSON, as json::parse throws otherwise; the faults lie in the content.
    // The name passed along is what the errors are expected to quote.
    auto definition = ItemDefinition::FromJson(json::parse(GetParam().asset), "Slots/Odd");
    ASSERT_FALSE(definition.ok());
    for (const std::string& fragment : GetParam().fragments) {
        EXPECT_NE(definition.error().find(fragment), std::string::npos)
            << "missing \"" << fragment << "\" in: " << definition.error();
    }
}

// Each case should reach the check it is meant for: the chest has its sprites, so the missing
// coins are what is reported. Enemy is a valid slot type in a level, but a room object file may
// not use it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoomObjectFileTest,
    ::testing::Values(
        ObjectFault{"NotAnObject", "[1]", {"room object \"Slots/Odd\"", "must be an object"}},
        ObjectFault{"MissingType", "{}", {"\"type\" must be Item, Chest, DragonBall or Trap"}},
        ObjectFault{"CharacterType", R"({"type": "Enemy"})", {"\"type\"", "found \"Enemy\""}},
        ObjectFault{"TypeNotText", R"({"type": 3})", {"\"type\"", "found 3"}},
        ObjectFault{"VfxNotObject", R"({"type": "Item", "vfx": 3})", {"\"vfx\"", "found 3"}},
        ObjectFault{"VfxOrderNotNumber",
                    R"({"type": "DragonBall", "vfx": {"order": "front"}})",
                    {"room object \"Slots/Odd\": \"vfx.order\"", "\"front\""}},
        ObjectFault{"ChestWithoutCoins",
                    R"({"type": "Chest", "sprites": ["a", "b"]})",
                    {"coinGachas"}}),
    mmtest::ParamName());

TEST(RoomObjectFile, AnUnknownFieldIsNamedInAWarningAndLeftOut) {
    engine::LogCapture log;
    auto definition = ItemDefinition::FromJson(
        json::parse(R"({"type": "Item", "sprite": "s", "lableSize": 2,
                        "vfx": {"texture": "glow", "layr": "Top"}})"),
        "Slots/Odd");
    ASSERT_TRUE(definition.ok()) << definition.error();
    // The misspelt key must not set anything, so the field equals that of a default-constructed
    // definition and not the 2 in the text.
    EXPECT_EQ(definition->labelSize, ItemDefinition{}.labelSize);
    // Must be an ASSERT, as the next line dereferences the optional.
    ASSERT_TRUE(definition->vfx.has_value());
    EXPECT_EQ(definition->vfx->layer, ItemVfx{}.layer);
    EXPECT_TRUE(log.HasFragment(spdlog::level::warn,
                                "room object \"Slots/Odd\": unknown field \"lableSize\""));
    // A field inside "vfx" is reported with its path, so the two warnings can be told apart.
    EXPECT_TRUE(log.HasFragment(spdlog::level::warn, "unknown field \"vfx.layr\""));
}

TEST_F(MalformedLevelTest, AMissingLevelFileIsRefused) {
    // No test step writes Level_8, and the folder itself exists, so only the file is missing.
    auto data = LoadMazeData(m_Resources, m_Engine.templates(), "LevelDatas/Level_8");
    ASSERT_FALSE(data.ok());
    EXPECT_NE(data.error().find("LevelDatas/Level_8"), std::string::npos) << data.error();
    EXPECT_NE(data.error().find("not found"), std::string::npos) << data.error();
}

TEST_F(MalformedLevelTest, ABrokenLayoutOrObjectFileIsSkippedAndReported) {
    // Looks at the fixture's own registration first: the copied content and the NoEntry layout
    // give no faults, so the two found below come from the files written next.
    EXPECT_TRUE(m_Faults.empty());
    Write("Mazes/Broken", "{\"rows\": 2, \"cols\": 2, \"rooms\": []}");
    Write("Slots/CoinlessChest", R"({"type": "Chest", "sprites": ["a", "b"]})");
    engine::HeadlessBackend backend;
    engine::Engine fresh(backend);
    const auto faults = RegisterMazeTemplates(fresh, m_Resources);
    ASSERT_EQ(faults.size(), 2u);
    // The order matters: the layout's fault comes before the room object's.
    EXPECT_NE(faults[0].message.find("Mazes/Broken"), std::string::npos) << faults[0].message;
    EXPECT_NE(faults[1].message.find("Slots/CoinlessChest"), std::string::npos)
        << faults[1].message;
    EXPECT_NE(faults[1].message.find("coinGachas"), std::string::npos) << faults[1].message;
    EXPECT_FALSE(fresh.templates().Contains("Mazes/Broken"));
    // One bad file must not keep its neighbours from being registered, in either folder.
    EXPECT_TRUE(fresh.templates().Contains("Mazes/Maze_3x3"));
    EXPECT_TRUE(fresh.templates().Contains("Slots/Chest"));
}

// A folder of levels lists its level files in the order they are played and nothing else.
TEST_F(MalformedLevelTest, AFolderListsItsLevelFilesInPlayingOrder) {
    const std::filesystem::path folder = m_Root / "levels";
    // This creates a directory, not a file, despite the extension.
    std::filesystem::create_directories(folder / "Level_3.json");
    // Four of these names belong in the list. A number of 0, a leading zero, a lower-case "bonus"
    // and another extension each keep a name out.
    for (const char* name :
         {"Level_10.json", "Level_2.json", "Level_5_Bonus.json", "Level_5.json", "Level_0.json",
          "Level_05.json", "Level_5_bonus.json", "notes.txt", "Level_7.json.bak"}) {
        // The content is no loadable level, so the listing has to go by names alone.
        std::ofstream(folder / name) << "{}";
    }
    const auto files = ListLevelFiles(folder);
    ASSERT_TRUE(files) << files.error();
    // A folder named like a level is listed too: loading it is refused with its name.
    const std::vector<LevelFileName> expected{
        {2, false}, {3, false}, {5, false}, {5, true}, {10, false}};
    // The order is by number, where sorting the names as text would put 10 before 2, and a bonus
    // level follows the normal level of the same number.
    EXPECT_EQ(*files, expected);

    // A folder that cannot be read is an error, so a caller can tell it from a folder without
    // levels.
    const auto missing = ListLevelFiles(m_Root / "missing");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("missing\" cannot be read"), std::string::npos)
        << missing.error();
}

}  // namespace
}  // namespace mightmaze::testing
