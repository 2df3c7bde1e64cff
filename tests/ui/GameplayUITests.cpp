// The in-game HUD: its label and buttons, the opening of a level (pet choice, camera move, lucky
// box, start tutorial), the tap that starts play, retry and the double-power offer.
#include "UISceneFixture.h"

#include "characters/PlayerController.h"
#include "core/DataManager.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "ui/CoinCounter.h"
#include "ui/KeyUI.h"
#include "ui/Tutorial.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace mightmaze::uitest {
namespace {

using HudTest = UISceneTest;

// The level is saved before the menu starts it, because the saved number decides what is played
// and labelled: 7 gives "Level 7".
TEST_F(HudTest, ANormalLevelIsLabelledWithItsNumberAndOffersRetryAndDoublePower) {
    DataManager::SaveLevel(7);
    StartLevelFromMenu();
    EXPECT_EQ(TextAt("GameplayUI/m_LevelTxt"), "Level 7");
    EXPECT_TRUE(ActiveAt("GameplayUI/m_RetryBtn"));
    EXPECT_TRUE(ActiveAt("GameplayUI/m_X2PowerBtn"));
}

// The bonus flag wins over the number: level 5 is saved too, yet the label shows no 5.
TEST_F(HudTest, ABonusLevelIsLabelledBonusAndHasNeitherRetryNorDoublePower) {
    DataManager::SaveLevel(5);
    DataManager::SaveBonus(true);
    StartLevelFromMenu();
    EXPECT_EQ(TextAt("GameplayUI/m_LevelTxt"), "Level Bonus");
    EXPECT_FALSE(ActiveAt("GameplayUI/m_RetryBtn"));
    EXPECT_FALSE(ActiveAt("GameplayUI/m_X2PowerBtn"));
}

// One level to start, given as the saved number and the bonus flag, with the caption its tutorial
// must show. The name becomes the last part of the test's name, so it has to be unique and made of
// letters, digits or underscores.
struct GoalCase {
    const char* name;
    std::int32_t level;
    bool isBonus;
    // Which of the start tutorial's captions the level shows: its enemies, or its rooms.
    bool beatEnemies;
};

// UISceneTest is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class GoalTest : public UISceneTest, public ::testing::WithParamInterface<GoalCase> {};

TEST_P(GoalTest, TheStartTutorialNamesTheGoalOfTheLevelItStarts) {
    const GoalCase& goal = GetParam();
    DataManager::SaveLevel(goal.level);
    DataManager::SaveBonus(goal.isBonus);
    StartLevelFromMenu();
    // The tutorial comes only after the camera move, so its captions are read once it is open.
    ASSERT_TRUE(StepUntil([this] { return PopupOpen("StartTutorial"); }));
    // Both captions are checked against the same flag, so showing the two together, or neither,
    // fails.
    EXPECT_EQ(ActiveAt("GameplayUI/StartTutorial/Band/Caption"), goal.beatEnemies);
    EXPECT_EQ(ActiveAt("GameplayUI/StartTutorial/Band/BonusCaption"), !goal.beatEnemies);
}

INSTANTIATE_TEST_SUITE_P(Levels, GoalTest,
                         ::testing::Values(GoalCase{"Level2", 2, false, true},
                                           GoalCase{"Bonus5", 5, true, false}),
                         [](const ::testing::TestParamInfo<GoalCase>& info) {
                             return info.param.name;
                         });

TEST_F(HudTest, TheStickAndTheDoublePowerLeaveTheScreenForABossFightAndComeBackWithPlay) {
    // Level 1: up, up, up, then the boss on the right; it is not the last enemy.
    PlayLevel(1);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(autopilot().Walk({0.0f, 1.0f}));
    }
    EXPECT_TRUE(ActiveAt("GameplayUI/joystick"));
    EXPECT_TRUE(ActiveAt("GameplayUI/m_X2PowerBtn"));
    auto* stick = Get<engine::Joystick>("GameplayUI/joystick");
    ASSERT_NE(stick, nullptr);
    // Holding the stick to the right walks the player into the boss, and the wait ends on the
    // frame that the state becomes Fighting.
    stick->SetDirection({1.0f, 0.0f});
    ASSERT_TRUE(StepUntil([this] { return controller().CurrentState() == GameState::Fighting; }));
    // The stick is let go here so that no direction is still held when the fight gives play back.
    stick->Reset();
    Frames(1);
    EXPECT_FALSE(ActiveAt("GameplayUI/joystick")) << "the stick is drawn in the fight";
    EXPECT_FALSE(ActiveAt("GameplayUI/m_X2PowerBtn")) << "the double power is drawn in the fight";

    // The loop is bounded: 60 blows of 20 frames make 1200 frames, after which a fight that never
    // ends fails the assertion below instead of hanging the run.
    for (int blow = 0; blow < 60 && controller().CurrentState() == GameState::Fighting; ++blow) {
        Tap();
        Frames(20);
    }
    ASSERT_EQ(controller().CurrentState(), GameState::Playing) << "the fight did not end in play";
    Frames(1);
    EXPECT_TRUE(ActiveAt("GameplayUI/joystick"));
    EXPECT_TRUE(ActiveAt("GameplayUI/m_X2PowerBtn"));
    // Being visible is not enough. The offer was not taken before the fight, so it must still be
    // clickable after it.
    EXPECT_TRUE(CanClick("GameplayUI/m_X2PowerBtn")) << "the offer was lost in the fight";
}

// Each blow of a boss fight shows the damage it took rising from where it hit, the player's
// blows on the boss and the boss's on the player; the ordinary fights before it show none.
TEST_F(HudTest, EachBlowOfABossFightShowsItsDamageRisingFromTheHit) {
    PlayLevel(1);
    // Collects the texts of the blow labels shown at this moment. There are three labels, numbered
    // 0 to 2, and a hidden one adds nothing, so an empty result means that no number is on screen.
    const auto shownBlows = [this] {
        std::vector<std::string> shown;
        for (int i = 0; i < 3; ++i) {
            const std::string path = fmt::format("GameplayUI/m_BlowTxt{}", i);
            if (ActiveAt(path)) {
                shown.push_back(TextAt(path));
            }
        }
        return shown;
    };
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(autopilot().Walk({0.0f, 1.0f}));
        EXPECT_TRUE(shownBlows().empty()) << "an ordinary fight showed a number";
    }
    Get<engine::Joystick>("GameplayUI/joystick")->SetDirection({1.0f, 0.0f});
    ASSERT_TRUE(StepUntil([this] { return controller().CurrentState() == GameState::Fighting; }));
    Get<engine::Joystick>("GameplayUI/joystick")->Reset();
    // Level 1's boss has power 12; the player comes to it with 19.
    const std::set<std::string> blows{"-12", fmt::format("-{}", scene().player()->CurrentPower())};
    // A set, because the same number shows for many frames and the order of the blows does not
    // matter. It must end equal to the expected pair, -12 and -19, so a missing number and an
    // extra one both fail.
    std::set<std::string> seen;
    // The start values lie beyond real positions, so the first sighting of the label sets both. If
    // the label is never seen, highest minus lowest stays far below zero and the check for a rise
    // of 100 fails.
    float lowest = 1e9f;
    float highest = -1e9f;
    // Frames are stepped one by one and the labels read after each, so a number shown only briefly
    // is still seen. The limit of 1200 ends the loop if the fight does not.
    for (int frame = 0; frame < 1200 && controller().CurrentState() == GameState::Fighting;
         ++frame) {
        // The boss strikes a second after the fight begins: the player's taps come after it.
        if (frame >= 90 && frame % 40 == 0) {
            // The two conditions together put the first tap at frame 120, the first multiple of 40
            // from 90 on, and the next ones at 160, 200 and so on.
            m_Backend.PushTap();
        }
        m_Engine.Step();
        for (const std::string& number : shownBlows()) {
            seen.insert(number);
        }
        if (ActiveAt("GameplayUI/m_BlowTxt0")) {
            const float y = Get<engine::RectTransform>("GameplayUI/m_BlowTxt0")->anchoredPosition.y;
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
        }
    }
    ASSERT_EQ(controller().CurrentState(), GameState::Playing);
    EXPECT_EQ(seen, blows);
    EXPECT_GT(highest - lowest, 100.0f) << "the number does not rise";
    // A number from the last blow may still be rising when the fight ends, so it gets 60 frames to
    // go away.
    Frames(60);
    EXPECT_TRUE(shownBlows().empty()) << "a number outlives its rise";
}

// One start of a level and whether the pet choice comes before its camera move. Without the pet
// choice the camera must already be moving when the level starts.
struct OpeningCase {
    std::int32_t level;
    bool isBonus;
    bool offersPet;
};

class OpeningTest : public UISceneTest, public ::testing::WithParamInterface<OpeningCase> {};

// The test has two paths. Without the offer the camera state is checked at once and the popup must
// stay away; with it, the popup must come after half a second and hold the camera back until a pet
// is chosen.
TEST_P(OpeningTest, ThePetChoiceComesFirstFromLevelFiveOnOtherwiseTheCameraMovesAtOnce) {
    const OpeningCase& opening = GetParam();
    DataManager::SaveLevel(opening.level);
    DataManager::SaveBonus(opening.isBonus);
    StartLevelFromMenu();
    if (!opening.offersPet) {
        EXPECT_EQ(CameraStateNow(), CameraState::Start) << "the opening did not start at once";
        // A popup that came late would pass a check made at once, so twice the half second of its
        // usual delay goes by first.
        Frames(60);
        EXPECT_FALSE(PopupOpen("ChoosePetPopup"));
        return;
    }
    EXPECT_NE(CameraStateNow(), CameraState::Start) << "the camera moved before the pet choice";
    // Half a second is 30 frames here: after 29 the popup must still be closed, and the next one
    // opens it. The pair of checks pins the delay to a single frame.
    Frames(29);
    EXPECT_FALSE(PopupOpen("ChoosePetPopup")) << "the pet choice came before 0.5 s";
    Frames(1);
    EXPECT_TRUE(PopupOpen("ChoosePetPopup"));
    // Two more seconds pass with no choice made, to show that the opening waits for the player and
    // not for a timer.
    Frames(120);
    EXPECT_NE(CameraStateNow(), CameraState::Start) << "the opening went on under the choice";
}

// The rows stand around the threshold: 4 is just below it, 5 is on it and 12 is well above. The
// bonus row repeats 5 to show that a bonus level skips the choice although its number would
// qualify.
INSTANTIATE_TEST_SUITE_P(Levels, OpeningTest,
                         ::testing::Values(OpeningCase{4, false, false},
                                           OpeningCase{5, false, true}, OpeningCase{5, true, false},
                                           OpeningCase{12, false, true}),
                         [](const ::testing::TestParamInfo<OpeningCase>& info) {
                             // Two rows have level 5, and test names must differ within a suite,
                             // so the bonus one gets a suffix: Level5 and Level5Bonus.
                             return "Level" + std::to_string(info.param.level) +
                                    (info.param.isBonus ? "Bonus" : "");
                         });

TEST_F(HudTest, ThreeSavedKeysOpenTheLuckyBoxAfterTheCameraMoveAndTheTutorialAfterItCloses) {
    DataManager::SaveLevel(2);
    DataManager::SaveKey(3);
    // Every skin owned: every box holds coins, so no skin offer comes in between.
    for (const SkeletonData& skin : controller().GetAllSkeletonData()) {
        // Skins that are already owned are skipped, so UnlockSkin is called just for the ones
        // still locked.
        if (!DataManager::CheckSkinUnlocked(skin.skin, skin.type)) {
            DataManager::UnlockSkin(skin.skin, skin.type);
        }
    }
    StartLevelFromMenu();
    ASSERT_TRUE(StepUntil([&] { return PopupOpen("LuckyBoxPopup"); }, 600));
    EXPECT_TRUE(Requested("ShowOnStartGame()")) << "the box opened before the camera move ended";
    EXPECT_FALSE(PopupOpen("StartTutorial"));
    // The tutorial would follow the camera move by itself, so three seconds pass to show that the
    // open box holds it back.
    Frames(180);
    EXPECT_TRUE(PopupOpen("LuckyBoxPopup"));
    EXPECT_FALSE(PopupOpen("StartTutorial")) << "the tutorial came while the box was open";

    // The close button comes once the keys are spent on the boxes.
    EXPECT_FALSE(ActiveAt("LuckyBoxPopup/m_NoThanksBtn"));
    for (int box = 0; box < 3; ++box) {
        // Each click spends one key, so the three saved keys are gone after the loop and the close
        // button can be used.
        Click("LuckyBoxPopup/m_LuckyBoxes/" + std::to_string(box));
    }
    EXPECT_EQ(DataManager::PlayerData().key, 0);
    Click("LuckyBoxPopup/m_NoThanksBtn");
    // The tutorial follows the close by half a second: still closed after 29 frames, open on the
    // 30th.
    Frames(29);
    EXPECT_FALSE(PopupOpen("StartTutorial"));
    Frames(1);
    EXPECT_TRUE(PopupOpen("StartTutorial"));
}

TEST_F(HudTest, ATapStartsPlayOnlyOnTheVisibleTutorialAndOnlyOnce) {
    DataManager::SaveLevel(2);
    StartLevelFromMenu();
    auto* tutorial = Get<Tutorial>("GameplayUI/StartTutorial");
    int hided = 0;
    // Counts how often the tutorial reports that it was hidden. The three quick taps below must
    // raise this to 1 and no further.
    tutorial->onHided.Add([&hided]() { ++hided; });

    // A tap during the camera move, before the tutorial is up, starts nothing.
    Tap();
    EXPECT_EQ(controller().CurrentState(), GameState::None);
    ASSERT_TRUE(StepUntil([&] { return PopupOpen("StartTutorial"); }, 600));
    EXPECT_EQ(controller().CurrentState(), GameState::None);
    // Empties the record of what was played, so the count of bgm_ingame below covers only the taps
    // that follow.
    TakePlayed();

    // The first tap should start play. The other two arrive right behind it, where a tutorial that
    // still listened would start play again.
    Tap();
    Tap();
    Tap();
    Frames(30);
    EXPECT_EQ(controller().CurrentState(), GameState::Playing);
    EXPECT_FALSE(PopupOpen("StartTutorial"));
    EXPECT_EQ(hided, 1);
    EXPECT_EQ(CountOf(TakePlayed().music, "bgm_ingame"), 1) << "play was started more than once";
}

TEST_F(HudTest, RetryFinishesTheGameCancelsPendingStepsAndPlaysTheLobbyMusicUntilTheTap) {
    PlayLevel(2);
    bool lateStepRan = false;
    // Stands for a step that the old game left pending, due one second later. The retry has to
    // cancel it, or it would run in the middle of the new start.
    m_Engine.tweens().DelayedCall(1.0f, [&lateStepRan]() { lateStepRan = true; });
    // The offer is used up before the retry; otherwise finding it clickable afterwards would prove
    // nothing.
    Click("GameplayUI/m_X2PowerBtn");
    ASSERT_FALSE(CanClick("GameplayUI/m_X2PowerBtn"));
    // The events and sounds of the setup are dropped, so the exact comparisons below see only what
    // the retry itself causes.
    TakeEvents();
    TakePlayed();
    const size_t interstitials = ads().tally().interstitialRequests.size();

    Click("GameplayUI/m_RetryBtn");
    // The stub ad manager completes at once, so the retry has fully run by now: had the game
    // been finished after the level was re-opened, the lobby music would be stopped.
    EXPECT_EQ(controller().CurrentState(), GameState::Finish);
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"click_ingame_reload"});
    ASSERT_EQ(ads().tally().interstitialRequests.size(), interstitials + 1);
    EXPECT_EQ(ads().tally().interstitialRequests.back().typeCapping, 0);
    const Played played = TakePlayed();
    EXPECT_TRUE(Contains(played.sounds, "sfx_button_click"));
    // The whole list is compared, so the lobby music must be requested exactly once and no other
    // music beside it.
    EXPECT_EQ(played.music, std::vector<std::string>{"bgm_lobby"});
    EXPECT_TRUE(Requested("ShowGameplay(true)"));
    EXPECT_EQ(ui().CurrentScreen(), "Gameplay");
    EXPECT_TRUE(CanClick("GameplayUI/m_X2PowerBtn")) << "the offer is not back for the new start";

    // Once false this stays false: a single frame with another clip, or with the music stopped,
    // fails the check after the wait.
    bool lobbyThroughout = true;
    ASSERT_TRUE(StepUntil(
        [&] {
            lobbyThroughout = lobbyThroughout && m_Engine.music().clip().name == "bgm_lobby" &&
                              m_Engine.music().isPlaying();
            return PopupOpen("StartTutorial");
        },
        600));
    EXPECT_TRUE(lobbyThroughout) << "the lobby music did not play until the tap";
    EXPECT_FALSE(lateStepRan) << "a delayed call pending before the retry still ran";
    Tap();
    Frames(1);
    EXPECT_EQ(controller().CurrentState(), GameState::Playing);
    EXPECT_EQ(m_Engine.music().clip().name, "bgm_ingame");
}

// A retry goes through the same opening as a first start: the pet choice comes after 30 frames and
// the camera waits for it.
TEST_F(HudTest, RetryFromLevelFiveOnOffersThePetChoiceAgain) {
    PlayLevel(5);
    Click("GameplayUI/m_RetryBtn");
    Frames(30);
    EXPECT_TRUE(PopupOpen("ChoosePetPopup"));
    EXPECT_NE(CameraStateNow(), CameraState::Start);
}

TEST_F(HudTest, TheDoublePowerButtonAddsItsPowerOnceAndIsThenNotClickable) {
    PlayLevel(2);
    PlayerController* player = scene().player();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->CurrentPower(), PlayerController::kStartPower);
    TakeEvents();
    // Ad requests are compared with the count from before the click, so earlier ones do not
    // matter.
    const size_t rewarded = ads().tally().rewardedRequests.size();

    Click("GameplayUI/m_X2PowerBtn");
    EXPECT_EQ(player->CurrentPower(), PlayerController::kStartPower * 2);
    // The doubled power pops under an "x2" over the player, which rises away.
    ASSERT_TRUE(ActiveAt("GameplayUI/m_X2Pop"));
    EXPECT_EQ(TextAt("GameplayUI/m_X2Pop"), "x2");
    EXPECT_GT(Find("GameplayUI/m_X2Pop")->transform()->localScale().x, 1.2f) << "no punch";
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"click_ingame_x2"});
    EXPECT_EQ(ads().tally().rewardedRequests.size(), rewarded + 1);
    EXPECT_FALSE(Get<engine::Button>("GameplayUI/m_X2PowerBtn")->interactable());
    // The click is also tried by path and must be refused, since a button could report itself as
    // not interactable and still react.
    EXPECT_FALSE(engine::ClickByPath(m_Engine, "GameplayUI/m_X2PowerBtn").ok());
    // The pop has two stages: 15 frames after the click the punch is over and the scale is back at
    // 1, and after 45 more, one second in all, the label is hidden.
    Frames(15);
    EXPECT_FLOAT_EQ(Find("GameplayUI/m_X2Pop")->transform()->localScale().x, 1.0f);
    Frames(45);
    EXPECT_FALSE(ActiveAt("GameplayUI/m_X2Pop"));
    EXPECT_EQ(player->CurrentPower(), PlayerController::kStartPower * 2);
}

TEST_F(HudTest, TheThirdKeyFliesIntoTheLastSlotAndOpensTheLuckyBoxWhenItLands) {
    // With two keys saved, the one that flies in is the third and fills the last slot, which is
    // what opens the lucky box.
    DataManager::SaveKey(2);
    PlayLevel(2);
    ASSERT_TRUE(ActiveAt("GameplayUI/m_Keys/1/m_Unlock"));
    ASSERT_FALSE(ActiveAt("GameplayUI/m_Keys/2/m_Unlock"));
    // The player's world position stands for the place where a key dropped. It is projected to the
    // screen to give the point where the flight must begin.
    const engine::Vec3 drop = scene().player()->transform()->position();
    const engine::Vec2 from = ui().WorldToScreenPoint(drop);
    TakePlayed();

    ui().MoveKeyUI(drop);
    auto* effect = Get<engine::RectTransform>("GameplayUI/m_KeyEffect");
    EXPECT_TRUE(ActiveAt("GameplayUI/m_KeyEffect"));
    EXPECT_EQ(effect->anchoredPosition, from);
    // The flight takes 30 frames. The key is saved when it lands and not when it starts, so one
    // frame earlier the count must still be 2.
    Frames(29);
    EXPECT_EQ(DataManager::PlayerData().key, 2) << "the key counted before it landed";
    Frames(1);
    EXPECT_EQ(DataManager::PlayerData().key, 3);
    EXPECT_FALSE(ActiveAt("GameplayUI/m_KeyEffect"));
    EXPECT_TRUE(ActiveAt("GameplayUI/m_Keys/2/m_Unlock"));
    const engine::Vec2 slot = Get<KeyUI>("GameplayUI/m_Keys/2")->Position();
    EXPECT_NEAR(effect->position().x, slot.x, 0.5f);
    EXPECT_NEAR(effect->position().y, slot.y, 0.5f);
    EXPECT_TRUE(Contains(TakePlayed().sounds, "sfx_unlock_new_chess"));
    // A second half second runs from the landing to the popup, so the box opens 60 frames after
    // the key set off.
    Frames(29);
    EXPECT_FALSE(PopupOpen("LuckyBoxPopup"));
    Frames(1);
    EXPECT_TRUE(PopupOpen("LuckyBoxPopup"));
    EXPECT_EQ(controller().CurrentState(), GameState::Pause);
}

TEST_F(HudTest, ARetryDuringAKeyFlightKeepsTheKeyAndPutsThePictureAway) {
    DataManager::SaveKey(1);
    PlayLevel(2);
    ui().MoveKeyUI(scene().player()->transform()->position());
    // Ten frames are a third of the flight, so the retry comes while the key is still in the air.
    Frames(10);
    ASSERT_TRUE(ActiveAt("GameplayUI/m_KeyEffect"));

    Click("GameplayUI/m_RetryBtn");
    EXPECT_FALSE(ActiveAt("GameplayUI/m_KeyEffect"));
    // The retry cuts the flight short, but the key must not be lost: it is counted at once, 1 + 1
    // = 2.
    EXPECT_EQ(DataManager::PlayerData().key, 2);
    // Twice the length of a flight passes. A landing still pending from before the retry would
    // count the key again and make it 3.
    Frames(60);
    EXPECT_EQ(DataManager::PlayerData().key, 2);
    EXPECT_TRUE(ActiveAt("GameplayUI/m_Keys/1/m_Unlock"));
}

// Coins won during play (as a chest pays them): the balance is saved at once, the coins fly to
// the counter, and the counter counts up to the saved balance as they land.
class CoinFlightTest : public HudTest {
protected:
    static constexpr const char* kCounter = "GameplayUI/Coins/m_CoinTxt";
    // Counts the coin pictures on screen, out of the six numbered 0 to 5. A result of 0 means that
    // the flight is over or was put away.
    int CoinsFlying() const {
        int flying = 0;
        for (int i = 0; i < 6; ++i) {
            flying += ActiveAt(fmt::format("GameplayUI/m_CoinEffect{}", i)) ? 1 : 0;
        }
        return flying;
    }
};

TEST_F(CoinFlightTest, WonCoinsFlyToTheCounterWhichCountsUpToTheSavedBalance) {
    DataManager::SaveCoin(40);
    PlayLevel(2);
    ASSERT_EQ(TextAt(kCounter), "40");
    // Paying and showing are two separate calls: AddCoin changes the saved balance, and MoveCoinUI
    // starts the flight with the same amount. The counter must hold back its rise although the
    // balance is already saved.
    controller().AddCoin(300);
    ui().MoveCoinUI(scene().player()->transform()->position(), 300);
    EXPECT_EQ(DataManager::PlayerData().coin, 340) << "the coins wait for their flight";
    EXPECT_GT(CoinsFlying(), 0);
    Frames(15);
    EXPECT_EQ(TextAt(kCounter), "40") << "counted before a coin landed";

    // Keeps a text only when it differs from the one before, so the list holds the steps of the
    // count and not one entry per frame.
    std::vector<std::string> shown;
    for (int frame = 0; frame < 90; ++frame) {
        Frames(1);
        if (shown.empty() || shown.back() != TextAt(kCounter)) {
            shown.push_back(TextAt(kCounter));
        }
    }
    EXPECT_EQ(shown.back(), "340");
    EXPECT_GE(shown.size(), 5u) << "the counter jumped instead of counting up";
    for (size_t i = 1; i < shown.size(); ++i) {
        // With no repeats in a row, each step must be strictly greater than the last. The amounts
        // stay below 1000, so the texts are plain digits that stoi can read.
        EXPECT_LT(std::stoi(shown[i - 1]), std::stoi(shown[i])) << "the counter went back";
    }
    EXPECT_EQ(CoinsFlying(), 0);
    EXPECT_EQ(Get<CoinCounter>(kCounter)->shown(), 340);
}

TEST_F(CoinFlightTest, ARetryDuringAFlightShowsTheBalanceAndPutsTheCoinsAway) {
    PlayLevel(2);
    controller().AddCoin(120);
    ui().MoveCoinUI(scene().player()->transform()->position(), 120);
    Frames(8);
    ASSERT_GT(CoinsFlying(), 0);
    // Nothing is stepped after this click before the checks, so the retry itself must put the
    // coins away and set the counter to the full balance.
    Click("GameplayUI/m_RetryBtn");
    EXPECT_EQ(CoinsFlying(), 0);
    EXPECT_EQ(TextAt(kCounter), "120");
    // A count still running from the broken flight would move the text during these frames.
    Frames(60);
    EXPECT_EQ(TextAt(kCounter), "120");
    EXPECT_EQ(DataManager::PlayerData().coin, 120);
}

// A spend shows at once: only a rise is counted up.
TEST_F(CoinFlightTest, ASpendShowsAtOnce) {
    DataManager::SaveCoin(500);
    PlayLevel(2);
    // No frame is stepped between the spend and the reading, so 500 - 200 = 300 must stand there
    // at once.
    controller().AddCoin(-200);
    EXPECT_EQ(TextAt(kCounter), "300");
}

// The victory's reward flies from the popup's coins to the counter as the popup closes, and the
// menu after it shows the saved balance.
TEST_F(CoinFlightTest, TheVictorysRewardFliesFromThePopupToTheCounter) {
    PlayLevel(2);
    controller().EndLevel(true, false);
    ASSERT_TRUE(StepUntil([&] { return CanClick("VictoryPopup/m_NextBtn"); }, 120));
    // Read before the click, because the popup closes with it and its place is needed to check
    // where the coins set off.
    const engine::Vec2 reward = Get<engine::RectTransform>("VictoryPopup/Card/m_CointTxt")->position();
    Click("VictoryPopup/m_NextBtn");
    ASSERT_GT(CoinsFlying(), 0);
    const auto* coin = Get<engine::RectTransform>("GameplayUI/m_CoinEffect0");
    EXPECT_NEAR(coin->position().x, reward.x, 1.0f);
    EXPECT_NEAR(coin->position().y, reward.y, 1.0f);
    ASSERT_TRUE(StepUntil([&] { return ui().CurrentScreen() == "Menu"; }, 120));
    // The menu's balance counts the reward up to the saved balance.
    const std::string saved = fmt::format("{}", DataManager::PlayerData().coin);
    // The menu must not open on the final balance, or there would be no count to see. It then has
    // 60 frames to reach it.
    EXPECT_NE(TextAt("MenuUI/Coins/m_CoinText"), saved);
    EXPECT_TRUE(StepUntil([&] { return TextAt("MenuUI/Coins/m_CoinText") == saved; }, 60));
}

TEST_F(HudTest, AResultPopupFreezesTheStick) {
    PlayLevel(2);
    engine::Joystick* stick = scene().joystick();
    ASSERT_NE(stick, nullptr);
    ASSERT_TRUE(stick->isEnabled());
    // A direction is held when the result comes, so the last check shows that the stick is also
    // reset and not merely disabled.
    stick->SetDirection({1.0f, 0.0f});
    controller().EndLevel(false, false);
    EXPECT_FALSE(stick->isEnabled());
    EXPECT_EQ(stick->Direction(), (engine::Vec2{0.0f, 0.0f}));
}

}  // namespace
}  // namespace mightmaze::uitest
