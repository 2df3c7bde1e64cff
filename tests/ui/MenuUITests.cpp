// The main menu: the row of the current block of five levels with its marks and locks, the bonus
// layout, and the level each start button loads.
#include "UISceneFixture.h"

#include "core/DataManager.h"
#include "core/PlayerData.h"
#include "maze/Maze.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <utility>
#include <vector>

namespace mightmaze::uitest {
namespace {

// Each test seeds the saved player data, brings the menu up with ReachMenu, then reads widgets by
// their path or clicks a button and looks at the maze that was loaded. The row test compares whole
// strings, while the MenuTest cases change DataManager between one showing of the menu and the
// next. Saving comes before the menu is shown, because the expected widgets follow from the saved
// values. Where a click's events or sounds are checked exactly, the logs are emptied with
// TakeEvents and TakePlayed just before it.
struct RowCase {
    // Picks the block as well as the position in it: the row starts at (level - 1) / 5 * 5 + 1, so
    // 12 gives 11 to 15.
    std::int32_t level;
    // Positions above this level are expected locked: 12 in the block 11 to 15 gives "..xxx".
    std::int32_t maxLevel;
    std::vector<std::string> texts;
    // One character per position: 'x' shown, '.' hidden.
    std::string marks;
    // Same notation as the marks, so a locked position is an 'x' here.
    std::string locks;
    // The level to play next, and the levels after it not reached yet.
    std::string current;
    // Locked levels are left out: at level 11 of 12 just the second position is 'x', although 13
    // to 15 also come after it.
    std::string later;
};

class MenuRowTest : public UISceneTest, public ::testing::WithParamInterface<RowCase> {
protected:
    // Folding the five positions into one string lets a single comparison cover the row, and a
    // failure prints the whole pattern.
    std::string Shown(const std::string& part) const {
        std::string row;
        // The widgets are named by position from 0, not by level, so position 0 stands for level 6
        // in the second block.
        for (int i = 0; i < 5; ++i) {
            // fmt rather than `+`: g++ 12 warns falsely on that concatenation at -O3.
            row += ActiveAt(fmt::format("MenuUI/m_ProgressObj/{}/{}", i, part)) ? 'x' : '.';
        }
        return row;
    }
};

TEST_P(MenuRowTest, TheRowShowsTheBlockOfTheSavedLevelWithItsMarksAndLocks) {
    const RowCase& row = GetParam();
    PlayerData saved;
    saved.level = row.level;
    saved.maxLevel = row.maxLevel;
    // Has to come before ReachMenu, so that the menu is drawn from this progress.
    LoadSavedProgress(saved);
    ReachMenu();

    std::vector<std::string> texts;
    for (int i = 0; i < 5; ++i) {
        texts.push_back(TextAt(fmt::format("MenuUI/m_ProgressObj/{}/Text", i)));
    }
    EXPECT_EQ(texts, row.texts);
    EXPECT_EQ(Shown("Mark"), row.marks);
    EXPECT_EQ(Shown("Lock"), row.locks);
    EXPECT_EQ(Shown("Current"), row.current);
    EXPECT_EQ(Shown("Later"), row.later);
    EXPECT_EQ(TextAt("MenuUI/m_BattleLevelTxt"), fmt::format("Level {}", row.level));
    // The saved data leaves the bonus flag at its default, so the normal layout is expected: the
    // battle part shown, both bonus parts hidden.
    EXPECT_TRUE(ActiveAt("MenuUI/m_BattleObj"));
    EXPECT_FALSE(ActiveAt("MenuUI/m_PlayObj"));
    EXPECT_FALSE(ActiveAt("MenuUI/m_BonusTextObj"));
}

// The cases sit on the edges of a block. Level 3 marks the two levels before it, but level 5 marks
// all five, itself included; level 6 then starts a new block without marks. Levels 11 and 12 of 12
// differ in whether an unlocked level is still ahead, and 16 of 16 opens a block in which
// everything after the first position is locked.
INSTANTIATE_TEST_SUITE_P(
    SavedLevels, MenuRowTest,
    ::testing::Values(
        RowCase{1, 16, {"1", "2", "3", "4", "5"}, ".....", ".....", "x....", ".xxxx"},
        RowCase{3, 16, {"1", "2", "3", "4", "5"}, "xx...", ".....", "..x..", "...xx"},
        RowCase{5, 16, {"1", "2", "3", "4", "5"}, "xxxxx", ".....", "....x", "....."},
        RowCase{6, 16, {"6", "7", "8", "9", "10"}, ".....", ".....", "x....", ".xxxx"},
        RowCase{11, 12, {"11", "12", "13", "14", "15"}, ".....", "..xxx", "x....", ".x..."},
        RowCase{12, 12, {"11", "12", "13", "14", "15"}, "x....", "..xxx", ".x...", "....."},
        RowCase{16, 16, {"16", "17", "18", "19", "20"}, ".....", ".xxxx", "x....", "....."}),
    [](const ::testing::TestParamInfo<RowCase>& info) {
        // Test names must be unique within the suite, and the level alone would stop being enough
        // if one level were tried with two maxima. The result reads like "Level11Of12".
        return "Level" + std::to_string(info.param.level) + "Of" +
               std::to_string(info.param.maxLevel);
    });

using MenuTest = UISceneTest;

TEST_F(MenuTest, APendingBonusShowsTheBonusLayoutAndItsButtonLoadsTheBonusOfThatLevel) {
    // A bonus has no number of its own: it shares that of the level it belongs to, and isBonus
    // tells the two mazes apart.
    DataManager::SaveLevel(10);
    DataManager::SaveBonus(true);
    ReachMenu();
    EXPECT_FALSE(ActiveAt("MenuUI/m_ProgressObj"));
    EXPECT_FALSE(ActiveAt("MenuUI/m_BattleObj"));
    EXPECT_TRUE(ActiveAt("MenuUI/m_BonusTextObj"));
    EXPECT_TRUE(ActiveAt("MenuUI/m_PlayObj"));

    TakeEvents();
    // Compared as a difference, since requests may already have been counted on the way to the
    // menu.
    const size_t interstitials = ads().tally().interstitialRequests.size();
    Click("MenuUI/m_PlayBtn");
    // An assertion rather than an expectation, because the next lines dereference the maze.
    ASSERT_NE(scene().currentMaze(), nullptr);
    EXPECT_EQ(scene().currentMaze()->Data().level, 10);
    EXPECT_TRUE(scene().currentMaze()->Data().isBonus) << "the normal level 10 was loaded";
    EXPECT_EQ(ui().CurrentScreen(), "Gameplay");
    EXPECT_EQ(ads().tally().interstitialRequests.size(), interstitials + 1);
    EXPECT_TRUE(TakeEvents().empty()) << "the play button logs no event";
}

// Earns the flag by a real win instead of writing it, so it covers the saved level still being 10
// when the bonus is loaded.
TEST_F(MenuTest, TheBonusEarnedByWinningTheFifthLevelOfABlockIsTheOneThePlayButtonLoads) {
    PlayLevel(10);
    // The first argument says the level was won, the second that it was a bonus level.
    controller().EndLevel(true, false);
    ASSERT_TRUE(autopilot().CollectResultAndGoOn());
    ASSERT_TRUE(DataManager::PlayerData().isBonus);
    EXPECT_TRUE(ActiveAt("MenuUI/m_PlayObj"));
    Click("MenuUI/m_PlayBtn");
    ASSERT_NE(scene().currentMaze(), nullptr);
    EXPECT_EQ(scene().currentMaze()->Data().level, 10);
    EXPECT_TRUE(scene().currentMaze()->Data().isBonus);
}

TEST_F(MenuTest, TheBattleButtonLoadsTheSavedLevelAndLogsItsStart) {
    DataManager::SaveLevel(7);
    ReachMenu();
    TakeEvents();
    TakePlayed();
    Click("MenuUI/m_BattleBtn");
    ASSERT_NE(scene().currentMaze(), nullptr);
    EXPECT_EQ(scene().currentMaze()->Data().level, 7);
    EXPECT_FALSE(scene().currentMaze()->Data().isBonus);
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"level_7_start"});
    EXPECT_TRUE(Contains(TakePlayed().sounds, "sfx_button_click"));
    // The last request is the one the click made; its fields show that the button asks with no
    // placement and under normal capping.
    const auto& request = ads().tally().interstitialRequests.back();
    EXPECT_EQ(request.placement, "");
    EXPECT_FALSE(request.ignoreCapping);
    EXPECT_EQ(request.typeCapping, 0);
}

// Each switch of the settings draws its row's icon crossed out while it is off, and on again when
// it is switched back on.
TEST_F(MenuTest, EachSettingsSwitchDrawsItsIconOffWhileItIsOff) {
    ReachMenu();
    Click("MenuUI/m_SettingBtn");
    // The first name builds the widget paths and the second the sprite names, so "Sound" leads to
    // SoundIcon and "sound" to ui_sound_on.
    for (const auto& [field, icon] : {std::pair{"Sound", "sound"}, std::pair{"Music", "music"},
                                      std::pair{"Haptic", "haptic"}}) {
        const std::string row = fmt::format("MenuUI/SettingPanel/{}", field);
        const std::string button = fmt::format("MenuUI/SettingPanel/m_{}SwitchBtn", field);
        // Reports the sprite of whichever icon is active, trying the lit one first. With both
        // active it would still answer with the lit one, which is why the hidden icon is checked
        // separately below. "nothing" makes a row without an icon fail with a readable value.
        const auto drawn = [&]() {
            return ActiveAt(row + "Icon")      ? Get<engine::Image>(row + "Icon")->sprite
                   : ActiveAt(row + "IconOff") ? Get<engine::Image>(row + "IconOff")->sprite
                                               : std::string("nothing");
        };
        EXPECT_EQ(drawn(), fmt::format("ui_{}_on", icon));
        Click(button);
        EXPECT_EQ(drawn(), fmt::format("ui_{}_off", icon)) << field << " switched off";
        EXPECT_FALSE(ActiveAt(row + "Icon")) << "both icons drawn";
        Click(button);
        EXPECT_EQ(drawn(), fmt::format("ui_{}_on", icon)) << field << " switched on again";
        EXPECT_FALSE(ActiveAt(row + "IconOff")) << "both icons drawn";
    }
}

// Endless play is offered once it is open and no bonus level is pending, beside the shop, which
// keeps its place whether it is offered or not; its button makes the endless level the record
// has reached, hands it to the controller as that endless level and logs its start.
TEST_F(MenuTest, TheEndlessButtonShowsOnceOpenAndStartsTheEndlessLevelReached) {
    // Looks the widget up anew at each call and measures in canvas units, so positions from
    // different showings of the menu can be compared.
    const auto centre = [this](const char* path) {
        return Get<engine::RectTransform>(path)->canvasRect().center();
    };
    ReachMenu();
    EXPECT_FALSE(ActiveAt("MenuUI/m_EndlessBtn")) << "before level 16 is won";
    // Taken while the endless button is hidden, as the reference for the shop's place once it is
    // shown.
    const engine::Vec2 shop = centre("MenuUI/m_SkinBtn");

    // Endless play is opened together with a pending bonus, so the bonus alone can account for the
    // button staying hidden; clearing it below is then the one change that reveals it.
    DataManager::UnlockEndless();
    // Two endless levels won means the third is next, hence the 3 in the label, the maze and the
    // event.
    DataManager::SaveEndlessWon(2);
    DataManager::SaveBonus(true);
    ui().ShowMenu();
    ReachMenu();
    EXPECT_FALSE(ActiveAt("MenuUI/m_EndlessBtn")) << "while a bonus level is pending";

    DataManager::SaveBonus(false);
    ui().ShowMenu();
    ReachMenu();
    ASSERT_TRUE(ActiveAt("MenuUI/m_EndlessBtn"));
    EXPECT_EQ(centre("MenuUI/m_SkinBtn"), shop);
    const engine::Vec2 endless = centre("MenuUI/m_EndlessBtn");
    // Mirrored about the middle of the 1080-unit-wide layout: a shop centred at 200 would put the
    // endless button at 880.
    EXPECT_FLOAT_EQ(endless.x, 1080.0f - shop.x) << "not the shop's mirror image";
    EXPECT_FLOAT_EQ(endless.y, shop.y);
    EXPECT_EQ(TextAt("MenuUI/m_EndlessBtn/m_EndlessLevelTxt"), "Level 3");
    TakeEvents();
    Click("MenuUI/m_EndlessBtn");
    ASSERT_NE(scene().currentMaze(), nullptr);
    EXPECT_EQ(controller().EndlessLevel(), 3);
    EXPECT_EQ(scene().currentMaze()->Data().level, 3);
    EXPECT_EQ(TextAt("GameplayUI/m_LevelTxt"), "Endless 3");
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"endless_3_start"});
    // The expected 1 is the untouched starting level, as nothing in this test saves one.
    EXPECT_EQ(DataManager::PlayerData().level, 1) << "the cycle's level is left alone";
}

}  // namespace
}  // namespace mightmaze::uitest
