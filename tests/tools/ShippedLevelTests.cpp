// The shipped levels: each loads through the game's loader, is sound content and can be won;
// and the checker's own content rules refuse the faults they are there for.
#include "levelcheck/ShippedLevels.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

namespace mightmaze::levelcheck {

using namespace mightmaze::maze;

// Names the level in test output instead of its bytes.
void PrintTo(const LevelFile& file, std::ostream* out) {
    *out << file.assetPath;
}

namespace {

// The suite runs once per shipped level file, and those runs share one checker opened on the real
// content folder, so a test added here must not change the content; tests that do so belong on
// FaultyLevel, which works on a copy.
class ShippedLevel : public ::testing::TestWithParam<LevelFile> {
protected:
    static void SetUpTestSuite() {
        auto opened = ContentChecker::Open(MM_CONTENT_DIR);
        // ASSERT_TRUE leaves only this function, so after a failed Open s_Checker stays null; the
        // test body checks for that before using it.
        ASSERT_TRUE(opened) << opened.error();
        s_Checker = std::move(opened.value());
    }
    // Frees the checker while the test program is still running, rather than during the
    // destruction of statics at exit.
    static void TearDownTestSuite() { s_Checker.reset(); }
    // Registering the templates once serves every level.
    static std::unique_ptr<ContentChecker> s_Checker;
};
std::unique_ptr<ContentChecker> ShippedLevel::s_Checker;

TEST_P(ShippedLevel, LoadsAndCanBeWon) {
    ASSERT_NE(s_Checker, nullptr);
    // These faults belong to the shared checker and not to one level, so a single one fails the
    // test of every level.
    EXPECT_TRUE(s_Checker->contentFaults().empty());
    const LevelReport report = s_Checker->Check(GetParam());
    // Reporting the problems one by one shows them all in a single run, where a bare ok() would
    // only say that the level failed.
    for (const std::string& problem : report.problems) {
        ADD_FAILURE() << problem;
    }
    // The verdict is unset when the loader refuses the file, so it must be tested before it is
    // dereferenced. The same holds for the route below: front() of an empty vector is undefined.
    ASSERT_TRUE(report.verdict);
    EXPECT_TRUE(report.verdict->winnable);
    ASSERT_FALSE(report.verdict->route.empty());
    // Entering the maze is itself the first push, and it goes up into the entry room.
    EXPECT_EQ(report.verdict->route.front(), Direction::Up);
}

INSTANTIATE_TEST_SUITE_P(Content, ShippedLevel, ::testing::ValuesIn(ShippedLevelFiles()),
                         [](const auto& info) {
                             // GoogleTest wants unique names of letters, digits and underscores.
                             // The suffix keeps level 5 ("Level_5") apart from the bonus level
                             // after it ("Level_5_Bonus"), since both have the number 5.
                             return fmt::format("Level_{}{}", info.param.level,
                                                info.param.isBonus ? "_Bonus" : "");
                         });

TEST(ShippedLevels, AreTheSixteenLevelsAndABonusAfterEveryFifth) {
    std::vector<std::string> paths;
    for (const LevelFile& file : ShippedLevelFiles()) {
        paths.push_back(file.assetPath);
    }
    // Sixteen levels and three bonuses make 19. Levels 1 to 5 take indices 0 to 4, so their bonus
    // is at 5; levels 6 to 10 take 6 to 10, with the bonus at 11; levels 11 to 15 take 12 to 16,
    // with the bonus at 17, and level 16 comes last. The assertion also guards the fixed indices
    // below.
    ASSERT_EQ(paths.size(), 19u);
    EXPECT_EQ(paths.front(), "LevelDatas/Level_1");
    EXPECT_EQ(paths[5], "LevelDatas/Level_5_Bonus");
    EXPECT_EQ(paths[11], "LevelDatas/Level_10_Bonus");
    EXPECT_EQ(paths[17], "LevelDatas/Level_15_Bonus");
    EXPECT_EQ(paths.back(), "LevelDatas/Level_16");
}

// Every enemy of a normal level must be beaten to win it, so each key there is collected; three
// keys open the lucky box.
TEST(ShippedLevels, ThreeKeysAreCollectedWithinTheFirstFiveLevels) {
    auto checker = ContentChecker::Open(MM_CONTENT_DIR);
    ASSERT_TRUE(checker) << checker.error();
    int keys = 0;
    for (const LevelFile& file : ShippedLevelFiles()) {
        if (file.level > 5 || file.isBonus) {
            continue;
        }
        auto data = (*checker)->Load(file);
        ASSERT_TRUE(data) << data.error();
        for (const SlotData& slot : data->slots) {
            // The slot type matters because hasItem is also set on chests and dragon balls, where
            // it stands for a skin; on a character it means a key.
            keys += IsCharacterSlot(slot.type) && slot.hasItem ? 1 : 0;
        }
    }
    EXPECT_GE(keys, 3);
}

// The grid the checker reads from a maze template is the one the game builds from the layout.
TEST(ShippedLevels, GridComesFromTheMazeTemplate) {
    auto checker = ContentChecker::Open(MM_CONTENT_DIR);
    ASSERT_TRUE(checker) << checker.error();
    auto data = (*checker)->Load({3, false, "LevelDatas/Level_3"});
    ASSERT_TRUE(data) << data.error();
    const LevelGrid grid = GridOf(data->mazeTemplate);
    EXPECT_EQ(grid.rows, 3);
    EXPECT_EQ(grid.cols, 4);
    // Rooms are numbered from the bottom left along the row, so room 1 is the second from the left
    // in the bottom row of four.
    EXPECT_EQ(grid.firstRoom, 1);
    // Without a grid CheckLevel has to find the same one by itself; a different size or entry
    // would be likely to show as a different route.
    EXPECT_EQ(RouteText(CheckLevel(*data).route), RouteText(CheckLevel(*data, grid).route));
}

// A copy of the shipped content with one level file replaced.
class FaultyLevel : public ::testing::Test {
protected:
    FaultyLevel() : m_Root(std::filesystem::temp_directory_path() / FolderName()) {
        // A run that was killed never reaches the destructor. Its leftover folder must go first,
        // because the copy below does not overwrite and throws on a file that already exists.
        std::filesystem::remove_all(m_Root);
        std::filesystem::copy(MM_CONTENT_DIR, m_Root, std::filesystem::copy_options::recursive);
    }
    ~FaultyLevel() override {
        // The overload taking an error code is used because an exception leaving a destructor
        // would end the whole test program.
        std::error_code ignored;
        std::filesystem::remove_all(m_Root, ignored);
    }

    // One folder per test; a parameterised test's name holds a "/".
    static std::string FolderName() {
        // The test info is already set while the fixture is being constructed.
        // "FailsTheCheck/NegativePrice" gives "mm_levelcheck_FailsTheCheck_NegativePrice"; with
        // the slash kept it would be a folder inside another, and the clean-up would leave the
        // outer one behind.
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '_');
        return "mm_levelcheck_" + test;
    }

    LevelReport CheckWritten(const LevelFile& file, const std::string& json) {
        // The temporary stream is closed at the end of this statement, so the whole file is on
        // disk before the checker opens the folder.
        std::ofstream(m_Root / (file.assetPath + ".json")) << json;
        auto checker = ContentChecker::Open(m_Root);
        EXPECT_TRUE(checker) << checker.error();
        // ASSERT cannot be used in a function that returns a value, so a failed Open is recorded
        // by the EXPECT above and an empty report goes back to the caller.
        return checker ? (*checker)->Check(file) : LevelReport{};
    }

    // Writes a 3 x 3 level whose nine slots are a, b and then a seven more times, so b is the one
    // odd room at index 1. The level is pasted in as text, and doubled braces come out as single
    // ones.
    static std::string Row(const std::string& level, bool isBonus, const std::string& a,
                           const std::string& b) {
        return fmt::format(
            R"({{"level": {}, "isBonus": {}, "mazeTemplate": "Mazes/Maze_3x3", "slots": [{}, {}, )"
            R"({}, {}, {}, {}, {}, {}, {}]}})",
            level, isBonus, a, b, a, a, a, a, a, a, a);
    }

    std::filesystem::path m_Root;
};

constexpr const char* kItem =
    R"({"type": "Item", "power": {"type": "Sum", "value": 1}, "slotTemplate": "Slots/Item"})";
constexpr const char* kChest =
    R"({"type": "Chest", "power": {"type": "Sum", "value": 1}, "slotTemplate": "Slots/Chest"})";

std::string EnemyWith(const std::string& templateName, int power) {
    return fmt::format(
        R"({{"type": "Enemy", "power": {{"type": "Sum", "value": {}}}, "slotTemplate": "{}"}})",
        power, templateName);
}

// Looks for part of a message, so a test depends on the words that identify the fault and not on
// the full sentence.
bool Mentions(const LevelReport& report, const std::string& text) {
    for (const std::string& problem : report.problems) {
        if (problem.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST_F(FaultyLevel, UnwinnableLevelFails) {
    const LevelFile file{1, false, "LevelDatas/Level_1"};
    const LevelReport report =
        CheckWritten(file, Row("1", false, kItem, EnemyWith("Characters/Enemy_Goblin", 1000)));
    // Being unwinnable is no content problem: the eight gains of 1 raise the starting power of 3
    // to 11 at most, far below 1000, and only the verdict says so. ok() has to take both into
    // account.
    EXPECT_TRUE(report.problems.empty());
    ASSERT_TRUE(report.verdict);
    EXPECT_FALSE(report.verdict->winnable);
    EXPECT_FALSE(report.ok());
}

TEST_F(FaultyLevel, BonusLevelWithAnEnemyFails) {
    const LevelFile file{5, true, "LevelDatas/Level_5_Bonus"};
    // An enemy of power 1 is easily beaten, so it is the rule for bonus levels that fails this
    // file and not the fight.
    const LevelReport report =
        CheckWritten(file, Row("5", true, kChest, EnemyWith("Characters/Enemy_Goblin", 1)));
    EXPECT_TRUE(Mentions(report, "holds no enemy")) << fmt::format("{}", report.problems);
    EXPECT_FALSE(report.ok());
}

TEST_F(FaultyLevel, BonusLevelWithAnItemOrATrapFails) {
    const LevelFile file{5, true, "LevelDatas/Level_5_Bonus"};
    const LevelReport report = CheckWritten(file, Row("5", true, kChest, kItem));
    EXPECT_TRUE(Mentions(report, "holds only chests and dragon balls"))
        << fmt::format("{}", report.problems);
    EXPECT_FALSE(report.ok());
}

TEST_F(FaultyLevel, NormalLevelWithoutAnEnemyFails) {
    const LevelFile file{2, false, "LevelDatas/Level_2"};
    const LevelReport report = CheckWritten(file, Row("2", false, kItem, kChest));
    EXPECT_TRUE(Mentions(report, "has no enemy")) << fmt::format("{}", report.problems);
    EXPECT_FALSE(report.ok());
}

TEST_F(FaultyLevel, EnemySlotOfThePlayerTemplateFails) {
    const LevelFile file{3, false, "LevelDatas/Level_3"};
    const LevelReport report =
        CheckWritten(file, Row("3", false, kItem, EnemyWith("Characters/Player", 1)));
    EXPECT_TRUE(Mentions(report, "is not an enemy template")) << fmt::format("{}", report.problems);
    EXPECT_FALSE(report.ok());
}

TEST_F(FaultyLevel, FileOfAnotherLevelFails) {
    const LevelFile file{4, false, "LevelDatas/Level_4"};
    // The body says 7 while the file is that of level 4; the rooms themselves are ordinary.
    const LevelReport report =
        CheckWritten(file, Row("7", false, kItem, EnemyWith("Characters/Enemy_Goblin", 1)));
    EXPECT_TRUE(Mentions(report, "says it is level 7")) << fmt::format("{}", report.problems);
    EXPECT_FALSE(report.ok());
}

TEST_F(FaultyLevel, FileTheLoaderRefusesFails) {
    const LevelFile file{1, false, "LevelDatas/Level_1"};
    const LevelReport report = CheckWritten(file, R"({"level": 1, "slots": []})");
    EXPECT_FALSE(report.verdict);
    EXPECT_FALSE(report.problems.empty());
    EXPECT_FALSE(report.ok());
}

// An ordinary fight ends in one blow whatever the enemy's power.
TEST_F(FaultyLevel, AnEnemyOfPowerBelowOneIsWinnable) {
    // Both powers are below the player's starting 3, so the enemy can be beaten without a gain.
    // Each pass overwrites the same file and opens a new checker.
    for (const int power : {0, -5}) {
        const LevelFile file{1, false, "LevelDatas/Level_1"};
        const LevelReport report =
            CheckWritten(file, Row("1", false, kItem, EnemyWith("Characters/Enemy_Goblin", power)));
        EXPECT_TRUE(report.problems.empty()) << power << ": " << fmt::format("{}", report.problems);
        ASSERT_TRUE(report.verdict) << power;
        EXPECT_TRUE(report.verdict->winnable) << power;
    }
}

TEST_F(FaultyLevel, BossOfNegativePowerIsRefusedNotCalledWinnable) {
    const LevelFile file{1, false, "LevelDatas/Level_1"};
    const LevelReport report = CheckWritten(
        file, Row("1", false, kItem,
                  R"({"type": "Boss", "power": {"type": "Sum", "value": -5}, )"
                  R"("slotTemplate": "Characters/Enemy_Goblin"})"));
    // Judged by comparing powers alone, 3 beats -5 and the level would look winnable, so the
    // refusal has to leave no verdict at all.
    EXPECT_FALSE(report.verdict);
    EXPECT_TRUE(Mentions(report, "Boss of power -5 gives a fight that cannot end"))
        << fmt::format("{}", report.problems);
    EXPECT_FALSE(report.ok());
}

struct RefusedContent {
    const char* name;
    // The file under the content folder and how it is changed.
    const char* asset;
    // A plain function pointer is enough because the lambdas in the cases capture nothing. It
    // edits the parsed asset in place.
    void (*change)(nlohmann::json& asset);
    const char* fault;
};

void PrintTo(const RefusedContent& c, std::ostream* out) {
    *out << c.name;
}

// FaultyLevel already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ContentTheGameRefuses : public FaultyLevel,
                              public ::testing::WithParamInterface<RefusedContent> {};

// The checker opens the content as the game scene does, so what stops the game fails here.
TEST_P(ContentTheGameRefuses, FailsTheCheck) {
    const RefusedContent& c = GetParam();
    const std::filesystem::path file = m_Root / c.asset;
    nlohmann::json asset = nlohmann::json::parse(std::ifstream(file));
    c.change(asset);
    // A parsed value cannot hold malformed JSON, so a case marks its asset as discarded to ask for
    // text that breaks off inside an array.
    std::ofstream(file) << (asset.is_discarded() ? std::string("{\"music\": [") : asset.dump());
    auto checker = ContentChecker::Open(m_Root);
    // Open itself must fail here, before a level is checked, and error() may be read only once
    // that is certain.
    ASSERT_FALSE(checker);
    EXPECT_NE(checker.error().find(c.fault), std::string::npos) << checker.error();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContentTheGameRefuses,
    ::testing::Values(
        RefusedContent{"DuplicateCatalogueEntry", "Skins/SkinCatalogue.json",
                       [](nlohmann::json& a) {
                           // Appends a copy of the first entry, so the catalogue stays well-formed
                           // JSON but lists the same skin twice.
                           a["skeletonDatas"].push_back(a["skeletonDatas"][0]);
                       },
                       "The skin catalogue cannot be used"},
        RefusedContent{"NegativePrice", "Skins/SkinCatalogue.json",
                       [](nlohmann::json& a) { a["skeletonDatas"][1]["price"] = -10; },
                       "\"price\" must be a whole number from 0"},
        RefusedContent{"BrokenCatalogue", "Skins/SkinCatalogue.json",
                       [](nlohmann::json& a) { a = nlohmann::json::array(); },
                       "The skin catalogue cannot be used"},
        RefusedContent{"BrokenClipLists", "Audio/AudioClips.json",
                       [](nlohmann::json& a) { a = nlohmann::json(nlohmann::json::value_t::discarded); },
                       "The clip lists cannot be used"},
        RefusedContent{"ClipListOfNumbers", "Audio/AudioClips.json",
                       [](nlohmann::json& a) { a["sounds"] = {1, 2}; },
                       "The clip lists cannot be used"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mightmaze::levelcheck
