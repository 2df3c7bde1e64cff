// The level generator and endless play's levels, on the shipped content: every level made is
// read back through the game's loader, proven by the route search and rated inside its band.
#include "levelcheck/ShippedLevels.h"
#include "maze/EndlessLevels.h"
#include "maze/LevelGenerator.h"
#include "maze/LevelLoader.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace mightmaze::maze {
namespace {

class LevelGeneratorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_Folder = std::filesystem::temp_directory_path() /
                   fmt::format("mm_levelgen_tests_{}", ::getpid());
        std::filesystem::create_directories(s_Folder);
        auto opened = levelcheck::ContentChecker::Open(MM_CONTENT_DIR, s_Folder);
        ASSERT_TRUE(opened) << opened.error();
        s_Checker = std::move(opened.value());
        auto palette = FindPalette(s_Checker->templates());
        ASSERT_TRUE(palette) << palette.error();
        s_Palette = std::make_unique<LevelPalette>(std::move(*palette));
    }
    static void TearDownTestSuite() {
        s_Checker.reset();
        s_Palette.reset();
        std::error_code ignored;
        std::filesystem::remove_all(s_Folder, ignored);
    }

    // The level written as a file and checked as levelcheck checks any level file; its rating
    // read back from the file.
    static int WriteAndCheck(const GeneratedLevel& level) {
        const levelcheck::LevelFile file{level.data.level, level.data.isBonus,
                                         LevelAssetPath(level.data.level, level.data.isBonus)};
        std::ofstream(s_Folder / (levelcheck::LevelName(file) + ".json"))
            << LevelFileText(level.data);
        const levelcheck::LevelReport report = s_Checker->Check(file);
        for (const std::string& problem : report.problems) {
            ADD_FAILURE() << problem;
        }
        EXPECT_TRUE(report.ok());
        auto loaded = s_Checker->Load(file);
        return loaded ? RateLevel(*loaded).rating : -1;
    }

    static std::filesystem::path s_Folder;
    static std::unique_ptr<levelcheck::ContentChecker> s_Checker;
    static std::unique_ptr<LevelPalette> s_Palette;
};
std::filesystem::path LevelGeneratorTest::s_Folder;
std::unique_ptr<levelcheck::ContentChecker> LevelGeneratorTest::s_Checker;
std::unique_ptr<LevelPalette> LevelGeneratorTest::s_Palette;

TEST_F(LevelGeneratorTest, TheSameRequestMakesTheSameBytes) {
    ASSERT_NE(s_Palette, nullptr);
    const LevelRequest request{s_Palette->FindMaze("Maze_4x4"), 42, {30, 60}, 3};
    auto first = GenerateLevel(request, *s_Palette);
    auto again = GenerateLevel(request, *s_Palette);
    LevelRequest other = request;
    other.seed = 43;
    auto another = GenerateLevel(other, *s_Palette);
    ASSERT_TRUE(first && again && another);
    EXPECT_EQ(LevelFileText(first->data), LevelFileText(again->data));
    EXPECT_NE(LevelFileText(first->data), LevelFileText(another->data));
}

// levelgen gives level k of a run of seed s the seed s x 0x9E3779B97F4A7C15 + k x ...: the same
// level of runs of nearby seeds has seeds a multiple of that step apart, and each must be a level
// of its own.
TEST_F(LevelGeneratorTest, SeedsAStepOfTheDiceApartMakeOtherLevels) {
    ASSERT_NE(s_Palette, nullptr);
    constexpr std::uint64_t kStep = 0x9E3779B97F4A7C15ull;
    const engine::TemplateRef maze = s_Palette->FindMaze("Maze_3x3");
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        auto level = GenerateLevel({maze, seed * kStep, {25, 45}, 1}, *s_Palette);
        ASSERT_TRUE(level) << level.error();
        for (std::uint64_t apart : {1, 2}) {
            auto other = GenerateLevel({maze, (seed + apart) * kStep, {25, 45}, 1}, *s_Palette);
            ASSERT_TRUE(other) << other.error();
            EXPECT_NE(LevelFileText(level->data), LevelFileText(other->data))
                << "seeds " << seed << " and " << seed + apart << " steps";
        }
    }
}

// A sample of two levels of every layout, in bands across the scale (scripts/levelgen-thousand
// makes a thousand): each is proven and rated inside its band when read back from its file, and the
// sample holds every kind of room and operation a shipped normal level may hold.
TEST_F(LevelGeneratorTest, ASampleOverEveryLayoutIsProvenAndRatedInsideItsBand) {
    ASSERT_NE(s_Palette, nullptr);
    ASSERT_EQ(s_Palette->mazes.size(), 8u);
    const Difficulty bands[] = {{0, 30}, {25, 50}, {40, 65}, {55, 80}};
    std::set<std::pair<SlotType, PowerType>> kinds;
    bool keys = false;
    std::int32_t number = 1;
    for (const engine::TemplateRef& maze : s_Palette->mazes) {
        for (std::uint64_t seed : {1, 2}) {
            const Difficulty band = bands[static_cast<size_t>(number + 1) % 4];
            SCOPED_TRACE(
                fmt::format("{} band {}-{} seed {}", maze.name(), band.lowest, band.highest, seed));
            auto level = GenerateLevel({maze, seed, band, number++}, *s_Palette);
            ASSERT_TRUE(level) << level.error();
            const int rating = WriteAndCheck(*level);
            EXPECT_GE(rating, band.lowest);
            EXPECT_LE(rating, band.highest);
            EXPECT_EQ(rating, level->rating.rating);
            for (const SlotData& slot : level->data.slots) {
                kinds.emplace(slot.type, slot.power.type);
                keys = keys || (slot.type == SlotType::Enemy && slot.hasItem);
            }
        }
    }
    // A bonus level: chests and dragon balls, two of them holding a skin, won by claiming all.
    LevelRequest bonus{s_Palette->FindMaze("Maze_4x4"), 3, {}, 5, true};
    auto made = GenerateLevel(bonus, *s_Palette);
    ASSERT_TRUE(made) << made.error();
    EXPECT_GE(WriteAndCheck(*made), 0);
    int skins = 0;
    for (const SlotData& slot : made->data.slots) {
        EXPECT_TRUE(slot.type == SlotType::Chest || slot.type == SlotType::DragonBall);
        skins += slot.hasItem ? 1 : 0;
    }
    EXPECT_EQ(skins, 2);

    const std::set<std::pair<SlotType, PowerType>> everyKind{
        {SlotType::Enemy, PowerType::Sum},      {SlotType::Boss, PowerType::Sum},
        {SlotType::Item, PowerType::Sum},       {SlotType::Item, PowerType::Mul},
        {SlotType::Chest, PowerType::Sum},      {SlotType::Chest, PowerType::Mul},
        {SlotType::DragonBall, PowerType::Sum}, {SlotType::DragonBall, PowerType::Mul},
        {SlotType::Trap, PowerType::Sub},       {SlotType::Trap, PowerType::Div}};
    EXPECT_EQ(kinds, everyKind);
    EXPECT_TRUE(keys) << "no enemy carries a key";
}

TEST_F(LevelGeneratorTest, ABandNoLevelOfTheLayoutReachesIsAnErrorNamingIt) {
    ASSERT_NE(s_Palette, nullptr);
    auto level = GenerateLevel({s_Palette->FindMaze("Maze_2x3"), 5, {99, 100}, 1}, *s_Palette);
    ASSERT_FALSE(level);
    EXPECT_NE(level.error().find("Mazes/Maze_2x3\" rated 99-100"), std::string::npos)
        << level.error();
}

// Endless levels: the layouts in turn, the band rising slowly and never falling, the same
// level for the same number, each proven and inside its band.
TEST_F(LevelGeneratorTest, EndlessLevelsTakeTheLayoutsInTurnAndRiseSlowly) {
    ASSERT_NE(s_Palette, nullptr);
    const size_t layouts = s_Palette->mazes.size();
    for (std::int32_t number = 1; number <= static_cast<std::int32_t>(layouts); ++number) {
        SCOPED_TRACE(fmt::format("endless level {}", number));
        EXPECT_EQ(EndlessLevelRequest(number, *s_Palette).maze.name(),
                  EndlessLevelRequest(number + static_cast<std::int32_t>(layouts), *s_Palette)
                      .maze.name());
        // The smaller half of the layouts is made here (the sample above makes every layout,
        // scripts/endless-bot plays the first fifty endless levels).
        if (number > static_cast<std::int32_t>(layouts / 2)) {
            continue;
        }
        auto level = MakeEndlessLevel(number, *s_Palette);
        ASSERT_TRUE(level) << level.error();
        EXPECT_EQ(level->data.level, number);
        const int rating = WriteAndCheck(*level);
        EXPECT_GE(rating, EndlessDifficulty(number).lowest);
        EXPECT_LE(rating, EndlessDifficulty(number).highest);
    }
    std::set<std::string> names;
    for (size_t i = 1; i <= layouts; ++i) {
        names.insert(EndlessLevelRequest(static_cast<std::int32_t>(i), *s_Palette).maze.name());
    }
    EXPECT_EQ(names.size(), layouts);
    EXPECT_EQ(LevelFileText(MakeEndlessLevel(3, *s_Palette)->data),
              LevelFileText(MakeEndlessLevel(3, *s_Palette)->data));

    int lowest = EndlessDifficulty(1).lowest;
    for (std::int32_t number = 2; number <= 1000; ++number) {
        const Difficulty band = EndlessDifficulty(number);
        EXPECT_GE(band.lowest, lowest);
        EXPECT_LE(band.lowest, lowest + 1) << "at endless level " << number;
        lowest = band.lowest;
    }
    EXPECT_EQ(EndlessDifficulty(1).lowest + 2, EndlessDifficulty(11).lowest);
    EXPECT_LE(EndlessDifficulty(100000).highest, 75);
}

struct DifficultyText {
    const char* text;
    bool valid;
    int lowest;
    int highest;
};

class DifficultyParse : public ::testing::TestWithParam<DifficultyText> {};

TEST_P(DifficultyParse, ReadsABandWithinTheScale) {
    const DifficultyText& c = GetParam();
    auto band = ParseDifficulty(c.text);
    ASSERT_EQ(band.ok(), c.valid) << c.text;
    if (c.valid) {
        EXPECT_EQ(band->lowest, c.lowest);
        EXPECT_EQ(band->highest, c.highest);
    } else {
        EXPECT_NE(band.error().find("is no difficulty band"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DifficultyParse,
    ::testing::Values(DifficultyText{"30-60", true, 30, 60}, DifficultyText{"45", true, 45, 45},
                      DifficultyText{"0-100", true, 0, 100}, DifficultyText{"60-30", false, 0, 0},
                      DifficultyText{"-5", false, 0, 0}, DifficultyText{"20-101", false, 0, 0},
                      DifficultyText{"a-b", false, 0, 0}, DifficultyText{"30-", false, 0, 0},
                      DifficultyText{"", false, 0, 0}));

TEST(LevelPalette, ContentWithoutTheKindsOfRoomsIsAnErrorNamingThem) {
    engine::HeadlessBackend backend;
    engine::Engine engine(backend);
    auto palette = FindPalette(engine.templates());
    ASSERT_FALSE(palette);
    EXPECT_EQ(palette.error(),
              "the content has no maze layouts, an item, a chest, a dragon ball, a trap, enemies "
              "(Characters/Enemy_*), bosses (Characters/Boss_*) to make levels of");
}

}  // namespace
}  // namespace mightmaze::maze
