// The moments around a level's end: the second before its result popup, leaving the HUD with
// popups still pending, a key that lands as the level ends, and play going on after a revive.
#include "UISceneFixture.h"

#include "characters/PlayerController.h"
#include "core/DataManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace mightmaze::uitest {
namespace {

// Plays levels to their end in a UI scene and checks what the player can see and press around that
// moment. The tests start a level, call EndLevel, step the engine by frames and then read the open
// popups, the HUD's buttons and the saved progress. LevelEndTest holds the probes they share,
// while the two parameterised suites vary the outcome and the moment at which the HUD is left.
// Result popups come with a delay, so the frame counts run from the EndLevel call.
constexpr std::string_view kResultPopups[] = {"VictoryPopup", "DefeatPopup", "BonusPopup"};

class LevelEndTest : public UISceneTest {
protected:
    // Gives a number rather than a yes or no, so that two result popups open at once can be told
    // from one.
    int ResultPopupsOpen() const {
        int open = 0;
        for (std::string_view popup : kResultPopups) {
            open += PopupOpen(popup) ? 1 : 0;
        }
        return open;
    }
    // The buttons left over the HUD that a player could press, by path.
    std::vector<std::string> PressableHudButtons() const {
        // Collecting paths instead of a count makes a failed comparison print which buttons could
        // still be pressed.
        std::vector<std::string> pressable;
        for (const char* path :
             {"GameplayUI/m_BackBtn", "GameplayUI/m_RetryBtn", "GameplayUI/m_X2PowerBtn"}) {
            if (CanClick(path)) {
                pressable.push_back(path);
            }
        }
        return pressable;
    }
};

struct EndCase {
    const char* name;
    bool isWinned;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// EndCase.
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class PendingResultTest : public LevelEndTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(PendingResultTest, TheHudTakesNoPressesFromTheEndUntilThePopupCloses) {
    PlayLevel(2);
    controller().EndLevel(GetParam().isWinned, false);
    // A copy taken after EndLevel: what the end itself has saved by then is already in it, and
    // only a later change can fail the checks below.
    const PlayerData saved = DataManager::PlayerData();

    // Probes at frames 0, 20 and 40 and leaves the loop at frame 60, when the one-second delay of
    // the popup is up.
    for (int frame = 0; frame < 60; frame += 20) {
        EXPECT_EQ(PressableHudButtons(), std::vector<std::string>{}) << "at frame " << frame;
        for (const char* path : {"GameplayUI/m_BackBtn", "GameplayUI/m_RetryBtn",
                                 "GameplayUI/m_X2PowerBtn"}) {
            // Goes through the engine directly because a refusal is the expected result and has to
            // be read as a value.
            EXPECT_FALSE(engine::ClickByPath(m_Engine, path).ok()) << path;
        }
        Frames(20);
    }
    Frames(1);
    EXPECT_EQ(ui().CurrentScreen(), "Gameplay");
    EXPECT_EQ(ResultPopupsOpen(), 1);
    EXPECT_TRUE(PopupOpen(GetParam().isWinned ? "VictoryPopup" : "DefeatPopup"));
    EXPECT_EQ(DataManager::PlayerData().level, saved.level);
    EXPECT_EQ(DataManager::PlayerData().progressUnlocking, saved.progressUnlocking);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, PendingResultTest,
                         ::testing::Values(EndCase{"Won", true}, EndCase{"Lost", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelEndTest, AWonLevelMovesTheSavedLevelOnOnceAndItsNextButtonLeadsToTheLevelAfter) {
    PlayLevel(2);
    controller().EndLevel(true, false);
    ASSERT_TRUE(StepUntil([&] { return CanClick("VictoryPopup/m_NextBtn"); }, 120));
    EXPECT_EQ(DataManager::PlayerData().level, 3);
    Click("VictoryPopup/m_NextBtn");
    ASSERT_TRUE(StepUntil([&] { return ui().CurrentScreen() == "Menu"; }, 120));
    // The win has already turned 2 into 3; the same value here shows that leaving the popup does
    // not advance the level a second time.
    EXPECT_EQ(DataManager::PlayerData().level, 3);
    EXPECT_EQ(DataManager::PlayerData().progressUnlocking, 25);

    StartLevelFromMenu();
    EXPECT_EQ(TextAt("GameplayUI/m_LevelTxt"), "Level 3");
    EXPECT_EQ(PressableHudButtons().size(), 3u) << "the HUD stayed locked on the next level";
}

struct LeaveCase {
    const char* name;
    // Frames after the level's end at which the HUD is left.
    int leaveAfter;
};

void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}

class LeaveWithPendingPopupTest : public LevelEndTest,
                                  public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveWithPendingPopupTest, NothingOfTheFinishedLevelAppearsOverTheMenuOrTheNextLevel) {
    // The fourth win fills the bar, whose end offers the skin: the last link of the chain.
    DataManager::SaveProgressUnlocking(75);
    PlayLevel(2);
    controller().EndLevel(true, false);
    Frames(GetParam().leaveAfter);
    controller().QuitGame();
    ui().ShowMenu();

    // The bar ends 120 frames after a win, so 180 more frames outlast the steps that were pending
    // when the HUD was left.
    Frames(180);
    EXPECT_EQ(ui().OpenPopups(), std::vector<std::string>{});
    EXPECT_FALSE(Requested("OpenNewSkinPopup(" +
                           DataManager::PlayerData().unlockingSkin.skinName + ")"));
    StartLevelFromMenu();
    // Waits once more on the new level, since a leftover step might show itself only with the HUD
    // back on screen.
    Frames(180);
    EXPECT_EQ(ResultPopupsOpen(), 0);
    EXPECT_FALSE(PopupOpen("NewSkinPopup"));
    EXPECT_EQ(ui().CurrentScreen(), "Gameplay");
}

// Counted from the win, the popup opens at frame 60, the bar waits until 90 and fills until 120.
// So 30, 75 and 100 each fall inside a different stage of the chain.
INSTANTIATE_TEST_SUITE_P(Moments, LeaveWithPendingPopupTest,
                         ::testing::Values(LeaveCase{"BeforeThePopup", 30},
                                           LeaveCase{"DuringTheBarsWait", 75},
                                           LeaveCase{"DuringTheBarsFill", 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelEndTest, TheThirdKeyOnTheLastEnemyOpensTheLuckyBoxOnlyAtTheNextLevelsStart) {
    // Every skin owned: the boxes hold coins, so no skin offer comes in between.
    for (const SkeletonData& skin : controller().GetAllSkeletonData()) {
        DataManager::UnlockSkin(skin.skin, skin.type);
    }
    // With two keys saved, the one moved after the win is the third, which makes the box due while
    // the level is already over.
    DataManager::SaveKey(2);
    PlayLevel(2);
    controller().EndLevel(true, false);
    ui().MoveKeyUI(scene().player()->transform()->position());
    ASSERT_TRUE(StepUntil([&] { return CanClick("VictoryPopup/m_NextBtn"); }, 120));
    Frames(60);
    EXPECT_EQ(DataManager::PlayerData().key, 3);
    EXPECT_FALSE(PopupOpen("LuckyBoxPopup")) << "the box opened with the victory popup";

    Click("VictoryPopup/m_NextBtn");
    ASSERT_TRUE(StepUntil([&] { return ui().CurrentScreen() == "Menu"; }, 120));
    EXPECT_FALSE(PopupOpen("LuckyBoxPopup"));
    StartLevelFromMenu();
    ASSERT_TRUE(StepUntil([&] { return PopupOpen("LuckyBoxPopup"); }, 600));
    EXPECT_EQ(ResultPopupsOpen(), 0);
    const auto& requests = ui().Requests();
    // Two levels are started here, one by PlayLevel and one from the menu, so a third request
    // would mean that an opening ran again.
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "ShowOnStartGame()"), 2);
}

TEST_F(LevelEndTest, AReviveAfterAFightLostWithoutATapPutsTheFightHintAwayAndFreesTheHud) {
    PlayLevel(2);
    // The hint is left untapped, so it is still up when the fight is lost and the revive has to
    // clear it.
    ui().ShowFightTutorial();
    ASSERT_TRUE(StepUntil([&] { return PopupOpen("FightTutorial"); }, 60));
    controller().EndLevel(false, false);
    ASSERT_TRUE(StepUntil([&] { return CanClick("DefeatPopup/m_ReviveBtn"); }, 120));

    Click("DefeatPopup/m_ReviveBtn");
    Frames(60);
    EXPECT_FALSE(PopupOpen("FightTutorial"));
    EXPECT_FALSE(PopupOpen("DefeatPopup"));
    EXPECT_EQ(PressableHudButtons().size(), 3u);
}

}  // namespace
}  // namespace mightmaze::uitest
