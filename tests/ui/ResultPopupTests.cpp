// The result and offer popups: the victory bar toward the next skin, what each button pays, plays,
// logs and asks of the ad manager, the pet choice, and the new-skin offer's pause and resume.
#include "UISceneFixture.h"

#include "characters/PlayerController.h"
#include "core/DataManager.h"
#include "core/SkinData.h"
#include "engine/ParticleRenderer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/NewSkinPopup.h"
#include "ui/VictoryPopup.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mightmaze::uitest {
namespace {

// Ends a level through the controller or the UI, steps frames until a result or offer popup is up,
// then clicks its buttons and checks coins, events, sounds, ad requests and game state. Time is
// counted in frames, 60 to the second, so Frames(30) is half a second. ResultTest holds the
// readers and the skin search that the parameterised fixtures inherit. Balances and request counts
// are noted, and logs emptied, after the popup can be clicked and before the click, so that the
// differences belong to the click. The constant is the bonus reward the button cases put in before
// ending the level, which makes the payout known beforehand.
constexpr std::int32_t kBonusChestCoins = 40;

class ResultTest : public UISceneTest {
protected:
    // A fraction from 0 to 1, where BarText gives a whole percentage: 0.25 goes with "25%".
    float BarFill() const { return Get<engine::Image>("VictoryPopup/m_FillImg")->fillAmount(); }
    std::string BarText() const { return TextAt("VictoryPopup/m_PercentTxt"); }
    // Reads the saved player data rather than a label, so it shows what was really paid.
    std::int64_t Coins() const { return DataManager::PlayerData().coin; }
    // A catalogue skin the player does not own yet.
    SkeletonData SkinNotOwned() {
        // Takes the first match in catalogue order and returns it by value, so the caller keeps
        // its entry whatever is unlocked later.
        for (const SkeletonData& entry : controller().GetAllSkeletonData()) {
            // Ownership goes by name and type together.
            if (!DataManager::CheckSkinUnlocked(entry.skin, entry.type)) {
                return entry;
            }
        }
        // FAIL and ASSERT return without a value and cannot be used in a function that returns
        // one. This records the failure and the test goes on with an empty entry.
        ADD_FAILURE() << "every skin is owned";
        return {};
    }
};

// Counted from EndLevel, the progress is saved at frame 0, the popup opens at frame 60, the bar
// starts after frame 90 and is full at frame 120. The frame counts below add up to these points,
// so changing one shifts all that follow.
TEST_F(ResultTest, TheVictoryBarIsSavedAtOnceAndFillsAfterOneSecondAndAHalfForHalfASecond) {
    PlayLevel(2);
    // Copied before the win, so the sprites are compared with the skin the bar was working toward
    // when the level ended.
    const SkinData target = DataManager::PlayerData().unlockingSkin;
    const SkeletonData* entry = controller().GetSkeletonData(target.skinName, target.type);
    ASSERT_NE(entry, nullptr);
    TakePlayed();

    controller().EndLevel(true, false);
    EXPECT_EQ(DataManager::PlayerData().progressUnlocking, 25) << "not saved at once";
    // The saved progress is already 25 while the widgets still show the old value, which is where
    // the animation will start from.
    EXPECT_EQ(BarText(), "0%");
    EXPECT_FLOAT_EQ(BarFill(), 0.0f);
    EXPECT_EQ(Get<engine::Image>("VictoryPopup/m_ProgressImg")->sprite, entry->grayUnlock);
    EXPECT_EQ(Get<engine::Image>("VictoryPopup/m_FillImg")->sprite, entry->colorUnlock);
    EXPECT_EQ(TextAt("VictoryPopup/m_CointTxt"),
              std::to_string(Get<VictoryPopup>("VictoryPopup")->CoinReward()));
    EXPECT_TRUE(Contains(TakePlayed().sounds, "sfx_ingame_win"));

    // One frame short of a second, so that together with the next single frame the opening is
    // pinned to frame 60 exactly.
    Frames(59);
    EXPECT_FALSE(PopupOpen("VictoryPopup")) << "shown before 1 s";
    EXPECT_FALSE(ads().mrecVisible());
    Frames(1);
    ASSERT_TRUE(PopupOpen("VictoryPopup"));
    EXPECT_TRUE(ads().mrecVisible());
    // Centred across; the offset moves it up to the top edge, which holds it.
    const engine::Vec2 mrec = ads().GetMRecScreenSize();
    const engine::ScreenInfo screen = m_Engine.screen();
    EXPECT_FLOAT_EQ(ads().tally().mrecPosition.x,
                    (static_cast<float>(screen.width) - mrec.x) * 0.5f);
    EXPECT_FLOAT_EQ(ads().tally().mrecPosition.y, 0.0f);

    // Reaches frame 90, the end of the wait, where the fill must still be exactly 0.
    Frames(30);
    EXPECT_FLOAT_EQ(BarFill(), 0.0f) << "the bar moved before its half-second wait";
    // Frame 105 is halfway through the fill. The bar is between its ends, but the text has not
    // changed.
    Frames(15);
    EXPECT_GT(BarFill(), 0.0f);
    EXPECT_LT(BarFill(), 0.25f);
    EXPECT_EQ(BarText(), "0%");
    // Frame 119, the last before the end: the text still holds its old value and jumps to 25% on
    // the next frame.
    Frames(14);
    EXPECT_EQ(BarText(), "0%");
    Frames(1);
    EXPECT_EQ(BarText(), "25%") << "the bar did not end 2 s after the win";
    EXPECT_FLOAT_EQ(BarFill(), 0.25f);
    // One more second leaves time for an offer to appear wrongly; at 25 of 100 none is due.
    Frames(60);
    EXPECT_FALSE(PopupOpen("NewSkinPopup"));
    EXPECT_EQ(DataManager::PlayerData().progressUnlocking, 25);
}

// The victory comes in with its celebration: bursts go off as it appears and its title rises
// into its place, where it rests; the popup's entrance ends on its resting look.
TEST_F(ResultTest, TheVictoryAppearsWithBurstsAndItsTitleRisingIntoPlace) {
    PlayLevel(2);
    const auto* title = Get<engine::RectTransform>("VictoryPopup/Card/Title");
    // A copy of the resting position, taken before the entrance moves the title; reading it later
    // through the pointer would give the moving value.
    const engine::Vec2 place = title->anchoredPosition;
    const auto* stars = Get<engine::ParticleRenderer>("VictoryPopup/Card/Ribbon");
    const auto* sparks = Get<engine::ParticleRenderer>("VictoryPopup/Card/Coin");
    controller().EndLevel(true, false);
    // Stops on the first frame with the popup open, so the checks below see the beginning of the
    // entrance. The limit of 120 frames is twice the expected second.
    ASSERT_TRUE(StepUntil([&] { return PopupOpen("VictoryPopup"); }, 120));
    EXPECT_TRUE(stars->isPlaying());
    EXPECT_TRUE(sparks->isPlaying());
    // The y axis points up, so a smaller y is below the resting place.
    EXPECT_LT(title->anchoredPosition.y, place.y) << "the title does not rise";
    const auto* animator = Get<engine::Animator>("VictoryPopup");
    EXPECT_TRUE(animator->isEntering());
    // The cast drops any fraction of a frame and the added one makes up for it, so the rise is
    // over whatever its length.
    Frames(static_cast<int>(VictoryPopup::kTitleRiseTime * 60.0f) + 1);
    EXPECT_FLOAT_EQ(title->anchoredPosition.y, place.y);
    EXPECT_FALSE(animator->isEntering());
    EXPECT_EQ(Get<engine::RectTransform>("VictoryPopup/Card")->transform()->localScale(),
              (engine::Vec3{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(engine::CanvasGroup::AlphaOf(*Find("VictoryPopup/Card")), 1.0f);
}

// Plays the whole loop of win, popup and menu four times, because the progress has to carry over
// from one level to the next: 25, 50, 75, then 100, which turns into the offer.
TEST_F(ResultTest, FourWinsFromZeroOfferTheTargetSkinOnlyOnTheFourth) {
    DataManager::SaveLevel(1);
    for (int win = 1; win <= 4; ++win) {
        SCOPED_TRACE("win " + std::to_string(win));
        // Asserted at the start of each round: before the third win it must be 50, or the later
        // expectations would mean nothing.
        ASSERT_EQ(DataManager::PlayerData().progressUnlocking, (win - 1) * 25);
        // Read anew in each round and copied, since the fourth win replaces the saved target with
        // the next skin.
        const SkinData target = DataManager::PlayerData().unlockingSkin;
        // Follows the saved level instead of the loop counter, so progress is made the way a
        // player makes it.
        PlayLevel(DataManager::PlayerData().level);
        controller().EndLevel(true, false);
        ASSERT_TRUE(StepUntil([&] { return PopupOpen("VictoryPopup"); }, 120));
        // A second and a half from the opening, past the half second of waiting and the half
        // second of filling, so the text has its final value.
        Frames(90);
        EXPECT_EQ(BarText(), std::to_string(win * 25) + "%");
        EXPECT_EQ(PopupOpen("NewSkinPopup"), win == 4);
        if (win == 4) {
            const SkeletonData& offered = Get<NewSkinPopup>("NewSkinPopup")->SkinData();
            EXPECT_EQ(offered.skin, target.skinName);
            EXPECT_EQ(offered.type, target.type);
            // The bar starts over at 0 as soon as the offer is up, before the player has answered
            // it.
            EXPECT_EQ(DataManager::PlayerData().progressUnlocking, 0);
            EXPECT_FALSE(DataManager::PlayerData().unlockingSkin == target)
                << "the bar did not move on to the next skin";
            // Declining is enough here; the offer has to be gone before the victory button beneath
            // it can be clicked.
            Click("NewSkinPopup/m_LoseBtn");
            ASSERT_TRUE(StepUntil([&] { return !PopupOpen("NewSkinPopup"); }, 120));
        }
        ASSERT_TRUE(CanClick("VictoryPopup/m_NextBtn"));
        Click("VictoryPopup/m_NextBtn");
        ASSERT_TRUE(StepUntil([&] { return ui().CurrentScreen() == "Menu"; }, 120));
    }
    // The popup is looked at once per win, which would miss an offer opened and closed in between.
    // The request log covers the whole run.
    const auto& requests = ui().Requests();
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [](const std::string& request) {
                                return request.starts_with("OpenNewSkinPopup(");
                            }),
              1);
}

// One button of a result popup: what it plays, logs, asks of the ad manager and pays (in units
// of the popup's reward), and where the player is once the popup has closed.
struct ButtonCase {
    // Becomes the end of the test's name.
    const char* name;
    // Also chooses the level: a bonus case plays the bonus of level 5, any other plays level 2.
    bool isBonus;
    // Passed on to EndLevel as the outcome, which decides between the victory and the defeat
    // popup.
    bool isWinned;
    const char* popup;
    const char* button;
    // When false, the sound must be absent, so a click that starts to sound fails as well.
    bool clickSound;
    // The complete list in order; an empty one means that the click logs nothing.
    std::vector<std::string> events;
    // Decides which ad is expected: true for one rewarded request and no interstitial, false for
    // the opposite.
    bool rewarded;
    // Compared for interstitial requests alone, so the 0 in a rewarded row is not checked.
    int typeCapping;
    // With the bonus reward of 40, a factor of 2 means 80 coins more; 0 means the balance must not
    // move.
    int coinFactor;
    const char* screenAfter;
};

class ResultButtonTest : public ResultTest, public ::testing::WithParamInterface<ButtonCase> {};

// Checks the click and the closing separately: sound, events, ad request and coins are due at
// once, while the popup stays for half a second more and must not pay a second time when it goes.
TEST_P(ResultButtonTest, TheButtonPlaysLogsAsksAndPaysAsItShould) {
    const ButtonCase& button = GetParam();
    PlayLevel(button.isBonus ? 5 : 2, button.isBonus);
    if (button.isBonus) {
        // Added while the level is running, since the popup shows the reward collected by the time
        // the level ends.
        controller().AddRewardCoin(kBonusChestCoins);
    }
    controller().EndLevel(button.isWinned, button.isBonus);
    const std::string path = std::string(button.popup) + "/" + button.button;
    // Waits until the button can be clicked, which asks for more than the popup being open.
    ASSERT_TRUE(StepUntil([&] { return CanClick(path); }, 120));
    // The defeat cases read the victory popup's reward too, but their factor of 0 cancels it.
    const std::int64_t reward =
        button.isBonus ? kBonusChestCoins : Get<VictoryPopup>("VictoryPopup")->CoinReward();
    if (button.isBonus) {
        EXPECT_EQ(TextAt("BonusPopup/m_CointTxt"), std::to_string(kBonusChestCoins));
    }
    // Taken with the popup already up, so anything credited before the click is not counted as the
    // button's payment.
    const std::int64_t coins = Coins();
    const size_t interstitials = ads().tally().interstitialRequests.size();
    const size_t rewarded = ads().tally().rewardedRequests.size();
    TakeEvents();
    TakePlayed();

    Click(path);
    EXPECT_EQ(Contains(TakePlayed().sounds, "sfx_button_click"), button.clickSound);
    EXPECT_EQ(TakeEvents(), button.events);
    EXPECT_EQ(ads().tally().rewardedRequests.size(), rewarded + (button.rewarded ? 1 : 0));
    // Has to hold before the last request is read below, or that could be an older one.
    ASSERT_EQ(ads().tally().interstitialRequests.size(), interstitials + (button.rewarded ? 0 : 1));
    if (!button.rewarded) {
        const auto& request = ads().tally().interstitialRequests.back();
        EXPECT_EQ(request.typeCapping, button.typeCapping);
        EXPECT_EQ(request.placement, "");
        EXPECT_FALSE(request.ignoreCapping);
    }
    EXPECT_EQ(Coins(), coins + button.coinFactor * reward);

    // At frame 29 the popup is still open and one frame later it is gone, which fixes the closing
    // at half a second.
    Frames(29);
    EXPECT_TRUE(PopupOpen(button.popup)) << "closed before 0.5 s";
    Frames(1);
    EXPECT_FALSE(PopupOpen(button.popup));
    EXPECT_FALSE(ads().mrecVisible());
    EXPECT_EQ(ui().CurrentScreen(), button.screenAfter);
    EXPECT_EQ(Coins(), coins + button.coinFactor * reward) << "paid again on closing";
}

// The two m_X3Btn rows share a widget name but not a payout: three times the reward in the victory
// popup, twice in the bonus popup. Trying again after a defeat is the one case with capping type
// 1, and both defeat buttons lead back to play instead of the menu.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ResultButtonTest,
    ::testing::Values(
        ButtonCase{"VictoryNext",
                   false,
                   true,
                   "VictoryPopup",
                   "m_NextBtn",
                   true,
                   {"click_victory_next"},
                   false,
                   0,
                   1,
                   "Menu"},
        ButtonCase{
            "VictoryTriple", false, true, "VictoryPopup", "m_X3Btn", true, {}, true, 0, 3, "Menu"},
        ButtonCase{
            "BonusNext", true, true, "BonusPopup", "m_NextBtn", false, {}, false, 0, 1, "Menu"},
        ButtonCase{
            "BonusDouble", true, true, "BonusPopup", "m_X3Btn", true, {}, true, 0, 2, "Menu"},
        ButtonCase{"DefeatTryAgain",
                   false,
                   false,
                   "DefeatPopup",
                   "m_TryAgainBtn",
                   true,
                   {"click_defeat_try_again"},
                   false,
                   1,
                   0,
                   "Gameplay"},
        ButtonCase{"DefeatRevive",
                   false,
                   false,
                   "DefeatPopup",
                   "m_ReviveBtn",
                   true,
                   {"click_defeat_try_revive"},
                   true,
                   0,
                   0,
                   "Gameplay"}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return info.param.name; });

// Each result popup's medium rectangle, on the screen at every size and density: the offset is in
// layout units, scaled with the canvas, and the ad never leaves the screen.
struct MrecCase {
    const char* name;
    // Width and height in pixels, then the density in dots per inch, which sets the size of the ad
    // in pixels.
    engine::ScreenInfo screen;
    // Measured from the middle of the screen; positive moves the ad down.
    float offset;
    // The expected top edge of the ad in pixels, counted from the top of the screen.
    float y;
};

class MrecPointTest : public ResultTest, public ::testing::WithParamInterface<MrecCase> {};

// Swaps the popup's own offset for that of the case before the level ends, because the ad is
// placed when the popup opens.
TEST_P(MrecPointTest, TheOffsetScalesWithTheCanvasAndTheAdStaysOnTheScreen) {
    const MrecCase& shown = GetParam();
    // Set before the level is played, so the popup is laid out and its ad placed for this screen
    // from the start.
    m_Backend.SetScreen(shown.screen);
    auto* victory = Get<VictoryPopup>("VictoryPopup");
    const float offset = victory->m_MrecOffset;
    victory->m_MrecOffset = shown.offset;
    PlayLevel(2);
    controller().EndLevel(true, false);
    ASSERT_TRUE(StepUntil([&] { return PopupOpen("VictoryPopup"); }, 120));
    // The popup's own value goes back once it is open; the position checked below is already in
    // the ad tally.
    victory->m_MrecOffset = offset;
    const engine::Vec2 size = ads().GetMRecScreenSize();
    const engine::Vec2 point = ads().tally().mrecPosition;
    EXPECT_FLOAT_EQ(point.x, (static_cast<float>(shown.screen.width) - size.x) * 0.5f);
    // A tolerance of a hundredth of a pixel, as this value comes from scaling and centring.
    EXPECT_NEAR(point.y, shown.y, 0.01f);
    EXPECT_GE(point.y, 0.0f);
    EXPECT_LE(point.y + size.y, static_cast<float>(shown.screen.height));
}

// The expected y is the centred position plus the scaled offset, held to the screen. The first
// case centres at (1920 - 250) / 2 = 835. On the half-size screen -400 units become -200 pixels,
// so 405 - 200 = 205, while -960 would give 405 - 480 = -75 and is held at 0. At 440 dpi the ad is
// 250 * 440 / 160 = 687.5 high, and 616.25 + 960 passes the lowest place that fits, 1232.5.
INSTANTIATE_TEST_SUITE_P(
    Screens, MrecPointTest,
    ::testing::Values(
        // 1080 x 1920 at 160 dpi: 300 x 250 pixels; 100 layout units are 100 pixels.
        MrecCase{"ReferenceDown", {1080, 1920, 160.0f}, 100.0f, 835.0f + 100.0f},
        // Half the size at 96 dpi: 180 x 150 pixels; 100 layout units are 50 pixels.
        MrecCase{"HalfSizeUp", {540, 960, 96.0f}, -400.0f, 405.0f - 200.0f},
        // Moved past the top or the bottom, the edge holds it.
        MrecCase{"PastTheTop", {540, 960, 96.0f}, -960.0f, 0.0f},
        MrecCase{"PastTheBottom", {1080, 1920, 440.0f}, 960.0f, 1920.0f - 687.5f}),
    [](const ::testing::TestParamInfo<MrecCase>& info) { return info.param.name; });

// The victory card makes room for its ad: it moves down (and shrinks on a screen too short for
// both) until its ribbon is under the ad and its buttons above the banner's band, follows a
// resized screen with the ad, and goes back to its place while the ad is hidden.
TEST_F(ResultTest, TheCardMakesRoomForItsAdFollowsAResizeAndReturnsWhileTheAdIsHidden) {
    PlayLevel(2);
    controller().EndLevel(true, false);
    ASSERT_TRUE(StepUntil([&] { return PopupOpen("VictoryPopup"); }, 120));
    // The entrance has played: the card stands at its resting size.
    Frames(30);
    // The card has two transforms: this outer one takes the shift and the shrinking that make
    // room, while the entrance plays on the Card itself.
    auto* place = Get<engine::RectTransform>("VictoryPopup/CardPlace");
    // The checks shared by every screen. A failed assertion in here leaves just the lambda, and
    // the test carries on with the next step.
    const auto expectClear = [&](const char* screen) {
        SCOPED_TRACE(screen);
        // One frame for the layout to catch up with a new screen or a returned ad.
        Frames(1);
        ASSERT_TRUE(ads().mrecVisible());
        const engine::ScreenInfo shown = m_Engine.screen();
        const engine::Vec2 size = ads().GetMRecScreenSize();
        EXPECT_FLOAT_EQ(ads().tally().mrecPosition.x, (static_cast<float>(shown.width) - size.x) * 0.5f);
        EXPECT_FLOAT_EQ(ads().tally().mrecPosition.y, 0.0f);
        // Canvas units from the bottom: the canvas keeps the layout's 1920 high.
        const float scale = static_cast<float>(shown.height) / 1920.0f;
        // The ad is measured in pixels from the top and the card in canvas units from the bottom.
        // At 540 x 960 the scale is 0.5, so an ad 150 pixels high takes 300 units and its lower
        // edge is at 1620.
        const float adBottom = 1920.0f - size.y / scale;
        const engine::Rect ribbon =
            Get<engine::RectTransform>("VictoryPopup/Card/Ribbon")->canvasRect();
        EXPECT_LE(ribbon.max.y, adBottom) << "the ad covers the title";
        for (const char* button : {"VictoryPopup/m_NextBtn", "VictoryPopup/m_X3Btn"}) {
            const engine::Rect rect = Get<engine::RectTransform>(button)->canvasRect();
            // The banner's band is the lowest 150 canvas units.
            EXPECT_GE(rect.min.y, 150.0f) << button << " reaches into the banner's band";
        }
    };
    // 1080 x 1920 at 440 dpi, as a phone: the ad is 688 high and the card must shrink.
    expectClear("phone");
    // Without this the phone case could pass by moving the card alone, and shrinking would go
    // unchecked.
    EXPECT_LT(place->transform()->localScale().x, 1.0f);
    m_Backend.SetScreen({540, 960, 96.0f});
    expectClear("half size at 96 dpi");
    EXPECT_FLOAT_EQ(place->transform()->localScale().x, 1.0f) << "room enough at full size";
    // Full size does not mean at home: the card still has to move down for the ad.
    EXPECT_LT(place->anchoredPosition.y, 0.0f);

    // Hides the ad while the popup stays open, so the card's return cannot be put down to the
    // popup closing.
    ads().ForceHideMrec();
    Frames(1);
    EXPECT_EQ(place->anchoredPosition, engine::Vec2{})
        << "the card stays out of the way of a hidden ad";
    EXPECT_FLOAT_EQ(place->transform()->localScale().x, 1.0f);
    ads().RestoreMRec();
    expectClear("the ad back");
}

// A result popup on screen when the HUD goes (its popups cancelled) takes its ad with it, and a
// covering popup closing later does not bring it back.
TEST_F(ResultTest, ACancelledResultPopupTakesItsMediumRectangleAway) {
    // The victory and the defeat popup each put up an ad of their own, so both are taken through
    // the same steps.
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "victory" : "defeat");
        PlayLevel(2);
        controller().EndLevel(won, false);
        const char* popup = won ? "VictoryPopup" : "DefeatPopup";
        ASSERT_TRUE(StepUntil([&] { return PopupOpen(popup); }, 120));
        ASSERT_TRUE(ads().mrecVisible());
        // Goes to the menu without using a popup button, so the popup is cancelled instead of
        // closing in its usual way.
        ui().ShowMenu();
        Frames(1);
        EXPECT_FALSE(PopupOpen(popup));
        EXPECT_FALSE(ads().mrecVisible()) << "the ad stays over the menu";
        // A hidden ad can still count as shown and be restored later; here that claim must be gone
        // too.
        EXPECT_FALSE(ads().IsMrecShow());
        // Stands in for a covering popup that closes late: with nothing left to restore, the ad
        // must stay hidden.
        ads().RestoreMRec();
        EXPECT_FALSE(ads().mrecVisible()) << "a covering popup's close brings it back";
    }
}

// Hands the UI a lost bonus level, a result that would otherwise bring the defeat popup, to show
// that the bonus flag outweighs the outcome.
TEST_F(ResultTest, ABonusLevelAlwaysEndsInTheBonusPopup) {
    PlayLevel(5, true);
    ui().ShowGameOver(false, true);
    ASSERT_TRUE(StepUntil([&] { return PopupOpen("BonusPopup"); }, 120));
    EXPECT_FALSE(PopupOpen("DefeatPopup"));
    EXPECT_FALSE(PopupOpen("VictoryPopup"));
}

TEST_F(ResultTest, ReviveBringsBackTheInGameMusicOnceThePopupHasClosed) {
    PlayLevel(2);
    controller().EndLevel(false, false);
    ASSERT_TRUE(StepUntil([&] { return CanClick("DefeatPopup/m_ReviveBtn"); }, 120));
    // Drops whatever the defeat itself played, so the music list below can be compared exactly.
    TakePlayed();
    Click("DefeatPopup/m_ReviveBtn");
    // The half second the popup takes to close, after which exactly one track must have been
    // started.
    Frames(30);
    EXPECT_EQ(TakePlayed().music, std::vector<std::string>{"bgm_ingame"});
    EXPECT_TRUE(StepUntil([&] { return controller().CurrentState() == GameState::Playing; }));
}

struct PetCase {
    const char* button;
    std::string event;
    // Stands for both halves of the bargain: a rewarded ad is asked for and the player has a pet
    // afterwards. When false, neither happens.
    bool takesPet;
};

class PetChoiceTest : public ResultTest, public ::testing::WithParamInterface<PetCase> {};

TEST_P(PetChoiceTest, EachWayOutLogsOnlyItsOwnEventAndGoesOnWithTheOpening) {
    const PetCase& choice = GetParam();
    // The pet choice is expected at this level, and it is reached through the menu so that the
    // opening runs and can be interrupted by the popup.
    DataManager::SaveLevel(5);
    StartLevelFromMenu();
    const std::string path = std::string("ChoosePetPopup/") + choice.button;
    ASSERT_TRUE(StepUntil([&] { return CanClick(path); }, 120));
    // The opening has to be held up at this point, or finding the camera at Start after the click
    // would prove nothing.
    ASSERT_NE(CameraStateNow(), CameraState::Start);
    TakeEvents();
    const size_t interstitials = ads().tally().interstitialRequests.size();
    const size_t rewarded = ads().tally().rewardedRequests.size();

    Click(path);
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{choice.event});
    EXPECT_EQ(ads().tally().rewardedRequests.size(), rewarded + (choice.takesPet ? 1 : 0));
    // Every way out asks for one interstitial, even those that also ask for a rewarded ad, unlike
    // the result buttons, which ask for one or the other.
    ASSERT_EQ(ads().tally().interstitialRequests.size(), interstitials + 1);
    EXPECT_EQ(ads().tally().interstitialRequests.back().typeCapping, 0);
    ASSERT_NE(scene().player(), nullptr);
    EXPECT_EQ(scene().player()->Pet() != nullptr, choice.takesPet);

    // This popup is gone after a single frame, without the half second the result popups take.
    Frames(1);
    EXPECT_FALSE(PopupOpen("ChoosePetPopup"));
    EXPECT_EQ(CameraStateNow(), CameraState::Start) << "the HUD did not go on with the opening";
    EXPECT_TRUE(scene().joystick()->isEnabled());
    // Nothing may be logged late, when the popup closes or the opening goes on.
    EXPECT_TRUE(TakeEvents().empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, PetChoiceTest,
                         ::testing::Values(PetCase{"m_Pet1Btn", "click_weapon_1_pet", true},
                                           PetCase{"m_Pet2Btn", "click_weapon_2_pet", true},
                                           PetCase{"m_NoThanksBtn", "click_no_thanks_pet", false}),
                         [](const ::testing::TestParamInfo<PetCase>& info) {
                             // Cuts the leading "m_", so the case is named Pet1Btn.
                             return std::string(info.param.button).substr(2);
                         });

class NewSkinDuringPlayTest : public ResultTest,
                              public ::testing::WithParamInterface<const char*> {};

// Runs once per button: the two differ in the event and in whether the skin is put on, but must
// pause and resume alike.
TEST_P(NewSkinDuringPlayTest, TheOfferPausesPlayAndResumesItWhenClosed) {
    PlayLevel(2);
    // Needs a skin that is not owned, so that wearing it afterwards can only come from the offer.
    const SkeletonData skin = SkinNotOwned();
    TakeEvents();
    ui().OpenNewSkinPopup(skin);
    // The pause is immediate, before a frame has passed, so play does not run on beneath the
    // opening popup.
    EXPECT_EQ(controller().CurrentState(), GameState::Pause);
    EXPECT_TRUE(m_Engine.music().isPaused());
    ASSERT_TRUE(StepUntil([&] { return CanClick(std::string("NewSkinPopup/") + GetParam()); }, 60));

    Click(std::string("NewSkinPopup/") + GetParam());
    // The events end in the type and then the name of the skin, so each offered skin has its own
    // event.
    const std::string suffix = fmt::format("{}_{}", ToString(skin.type), skin.skin);
    const bool takes = std::string(GetParam()) == "m_GetBtn";
    EXPECT_EQ(TakeEvents(),
              std::vector<std::string>{
                  (takes ? "click_get_it_new_skin_" : "click_lose_it_new_skin_") + suffix});
    // Taking the skin also puts it on; declining must leave it unworn.
    EXPECT_EQ(DataManager::CheckCurrentSkin(skin.skin, skin.type), takes);
    // Play stays paused through the closing half second and resumes on the frame the popup
    // disappears.
    Frames(29);
    EXPECT_EQ(controller().CurrentState(), GameState::Pause) << "resumed before it closed";
    Frames(1);
    EXPECT_FALSE(PopupOpen("NewSkinPopup"));
    EXPECT_EQ(controller().CurrentState(), GameState::Playing);
    EXPECT_FALSE(m_Engine.music().isPaused());
    // No ad was up when the offer opened, so its closing has none to restore.
    EXPECT_FALSE(ads().mrecVisible()) << "an ad that was not up came back";
}

INSTANTIATE_TEST_SUITE_P(Buttons, NewSkinDuringPlayTest, ::testing::Values("m_GetBtn", "m_LoseBtn"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(2);
                         });

// The counterpart of the offer during play: the game is already over, so there is nothing to
// pause, and closing must not set it going again.
TEST_F(ResultTest, AnOfferOverTheVictoryPopupLeavesTheFinishedGameAndBringsTheAdBack) {
    PlayLevel(2);
    controller().EndLevel(true, false);
    ASSERT_TRUE(StepUntil([&] { return PopupOpen("VictoryPopup"); }, 120));
    ASSERT_TRUE(ads().mrecVisible());
    ui().OpenNewSkinPopup(SkinNotOwned());
    EXPECT_EQ(controller().CurrentState(), GameState::Finish);
    EXPECT_FALSE(ads().mrecVisible());
    // Covered but still claimed by the victory popup; this is what lets it come back once the
    // offer closes.
    EXPECT_TRUE(ads().IsMrecShow());
    ASSERT_TRUE(StepUntil([&] { return CanClick("NewSkinPopup/m_LoseBtn"); }, 60));
    Click("NewSkinPopup/m_LoseBtn");
    Frames(30);
    EXPECT_FALSE(PopupOpen("NewSkinPopup"));
    EXPECT_TRUE(PopupOpen("VictoryPopup"));
    // Had the offer resumed play unconditionally, the finished level would be running under the
    // victory popup.
    EXPECT_EQ(controller().CurrentState(), GameState::Finish);
    EXPECT_TRUE(ads().mrecVisible());
}

}  // namespace
}  // namespace mightmaze::uitest
