// The lucky box: its boxes opened with keys, the skin on offer, three more keys for an ad, and
// closing.
#include "UISceneFixture.h"
#include "characters/PlayerController.h"
#include "core/DataManager.h"
#include "core/GameController.h"
#include "core/Utils.h"
#include "engine/ui/RectTransform.h"
#include "ui/LuckyBox.h"
#include "ui/LuckyBoxPopup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace mightmaze::uitest {
namespace {

// Opens the lucky box popup in a running scene and checks what its nine boxes hold, what opening
// them costs and pays, and how the game goes on afterwards. The popup is reached in two ways:
// three keys saved before a level starts, or a third key flying in during play, which pauses the
// game. The contents depend on which skins are owned, so tests that want only coins unlock the
// skins before the popup opens. Keys, coins and skins are kept by DataManager, and its saved
// values are compared with what the widgets show.
constexpr int kBoxes = 9;

// Reaches boxes by their index, 0 to 8, through the scene path. BoxAt dereferences the widget it
// finds, so it is meant for a scene in which the popup has been built. OwnEverySkinBut is called
// before the popup opens, since the owned skins decide what the boxes can hold.
class LuckyBoxTest : public UISceneTest {
protected:
    // A level started with three saved keys: the box opens after the camera move.
    void OpenWithThreeKeys() {
        // Both saves come before the start, because the level begins from the saved state.
        // ASSERT_TRUE needs a function that returns void, and on failure it leaves only this
        // helper, not the calling test.
        DataManager::SaveLevel(2);
        DataManager::SaveKey(3);
        StartLevelFromMenu();
        ASSERT_TRUE(StepUntil([&] { return PopupOpen("LuckyBoxPopup"); }, 600));
    }
    static std::string Box(int i) { return "LuckyBoxPopup/m_LuckyBoxes/" + std::to_string(i); }
    LuckyBox& BoxAt(int i) { return *Get<LuckyBox>(Box(i)); }
    int SkinBoxes() {
        int count = 0;
        for (int i = 0; i < kBoxes; ++i) {
            count += BoxAt(i).Skin().has_value() ? 1 : 0;
        }
        return count;
    }
    void OwnEverySkinBut(std::string_view keep) {
        for (const SkeletonData& skin : controller().GetAllSkeletonData()) {
            // The skin to keep is compared by name alone, and skins already owned are passed over.
            if (skin.skin != keep && !DataManager::CheckSkinUnlocked(skin.skin, skin.type)) {
                DataManager::UnlockSkin(skin.skin, skin.type);
            }
        }
    }
};

TEST_F(LuckyBoxTest, EachBoxTakesAKeyAndTheBottomButtonsComeWhenNoneIsLeft) {
    OwnEverySkinBut("");
    OpenWithThreeKeys();
    EXPECT_FALSE(ActiveAt("LuckyBoxPopup/m_Get3KeyBtn"));
    EXPECT_FALSE(ActiveAt("LuckyBoxPopup/m_NoThanksBtn"));
    const std::int64_t coins = DataManager::PlayerData().coin;
    std::int64_t paid = 0;
    for (int i = 0; i < 3; ++i) {
        Click(Box(i));
        EXPECT_TRUE(BoxAt(i).IsClaimed());
        EXPECT_FALSE(CanClick(Box(i)));
        EXPECT_TRUE(ActiveAt(Box(i) + "/m_CoinGroup"));
        paid += BoxAt(i).Coin();
        // The keys go from the last slot to the first: box 0 leaves 2 keys and darkens slot 2, box
        // 1 leaves 1 and darkens slot 1, and box 2 leaves none.
        EXPECT_EQ(DataManager::PlayerData().key, 2 - i);
        EXPECT_EQ(ActiveAt("LuckyBoxPopup/m_Keys/" + std::to_string(2 - i) + "/m_Unlock"), false);
    }
    EXPECT_EQ(DataManager::PlayerData().coin, coins + paid);
    EXPECT_TRUE(ActiveAt("LuckyBoxPopup/m_Get3KeyBtn"));
    EXPECT_TRUE(ActiveAt("LuckyBoxPopup/m_NoThanksBtn"));
    // Shown together, they stand side by side across the card's middle, the keys offer left.
    const engine::Rect keys =
        Get<engine::RectTransform>("LuckyBoxPopup/m_Get3KeyBtn")->canvasRect();
    const engine::Rect close =
        Get<engine::RectTransform>("LuckyBoxPopup/m_NoThanksBtn")->canvasRect();
    const engine::Rect card =
        Get<engine::RectTransform>("LuckyBoxPopup/CardPlace/Card")->canvasRect();
    EXPECT_FLOAT_EQ(keys.center().y, close.center().y);
    EXPECT_LT(keys.max.x, close.min.x);
    // Two centres equally far from the card's middle add up to twice that middle. With a middle of
    // 500, for example, buttons at 350 and 650 give 1000.
    EXPECT_NEAR(keys.center().x + close.center().x, 2.0f * card.center().x, 0.01f);

    // A box pressed with no key left stays closed and pays nothing.
    Click(Box(3));
    EXPECT_FALSE(BoxAt(3).IsClaimed());
    EXPECT_EQ(DataManager::PlayerData().coin, coins + paid);
}

TEST_F(LuckyBoxTest, OneBoxHoldsTheFirstSkinNeitherOwnedNorTheBarsTarget) {
    OpenWithThreeKeys();
    const auto& catalogue = controller().GetAllSkeletonData();
    const SkeletonData* expected = nullptr;
    // Repeats the rule in the test: the first entry in catalogue order that is neither owned nor
    // being unlocked. The order of the catalogue therefore decides which skin is offered.
    for (const SkeletonData& skin : catalogue) {
        if (!DataManager::CheckSkinUnlocked(skin.skin, skin.type) &&
            !DataManager::CheckUnlockingSkin(skin.skin, skin.type)) {
            expected = &skin;
            break;
        }
    }
    ASSERT_NE(expected, nullptr);
    ASSERT_EQ(SkinBoxes(), 1);
    int skinBox = 0;
    // This search has no bound of its own. It ends because the assertion above has shown that
    // exactly one box holds a skin.
    while (!BoxAt(skinBox).Skin()) {
        ++skinBox;
    }
    EXPECT_EQ(BoxAt(skinBox).Skin()->skin, expected->skin);

    // Opening it offers the skin; it is the player's only if taken there.
    Click(Box(skinBox));
    ASSERT_TRUE(StepUntil([&] { return PopupOpen("NewSkinPopup"); }, 60));
    EXPECT_FALSE(DataManager::CheckSkinUnlocked(expected->skin, expected->type));
    EXPECT_TRUE(ActiveAt(Box(skinBox) + "/m_SkinGroup"));
}

TEST_F(LuckyBoxTest, ASkinDeclinedFromABoxOpenedDuringPlayLeavesPlayPausedUnderTheBox) {
    // Two saved keys and one picked up during play open the box in the middle of a level, so there
    // is a paused game to protect.
    DataManager::SaveKey(2);
    PlayLevel(2);
    ui().MoveKeyUI(scene().player()->transform()->position());
    ASSERT_TRUE(StepUntil([&] { return PopupOpen("LuckyBoxPopup"); }, 120));
    const SkeletonData* skin = nullptr;
    for (const SkeletonData& entry : controller().GetAllSkeletonData()) {
        if (skin == nullptr && !DataManager::CheckSkinUnlocked(entry.skin, entry.type)) {
            skin = &entry;
        }
    }
    ASSERT_NE(skin, nullptr);
    // The offer is opened directly and not by a box, so the test does not depend on which box
    // holds the skin.
    ui().OpenNewSkinPopup(*skin);
    ASSERT_TRUE(StepUntil([&] { return CanClick("NewSkinPopup/m_LoseBtn"); }, 60));
    Click("NewSkinPopup/m_LoseBtn");
    // The popup gets time to close, so that a resume tied to the end of its closing would also be
    // noticed.
    Frames(60);
    ASSERT_FALSE(PopupOpen("NewSkinPopup"));
    ASSERT_TRUE(PopupOpen("LuckyBoxPopup"));
    // The stick cannot walk the player on under the box.
    EXPECT_EQ(controller().CurrentState(), GameState::Pause);
}

// A coin box's coins fly from the box to the HUD's counter, which ends on the saved balance.
TEST_F(LuckyBoxTest, ACoinBoxsCoinsFlyFromTheBoxToTheCounter) {
    OwnEverySkinBut("");
    OpenWithThreeKeys();
    const std::string counter = "GameplayUI/Coins/m_CoinTxt";
    // The text from before the click is kept, because the counter must not move until the coins
    // have landed.
    const std::string before = TextAt(counter);
    Click(Box(0));
    ASSERT_TRUE(ActiveAt("GameplayUI/m_CoinEffect0")) << "no coin flies";
    const engine::Vec2 coin = Get<engine::RectTransform>("GameplayUI/m_CoinEffect0")->position();
    const engine::Vec2 box = Get<engine::RectTransform>(Box(0) + "/m_CoinGroup")->position();
    EXPECT_LT(std::abs(coin.y - box.y), 120.0f) << "the coins leave from elsewhere than the box";
    EXPECT_EQ(TextAt(counter), before) << "counted before the coins landed";
    Frames(90);
    EXPECT_FALSE(ActiveAt("GameplayUI/m_CoinEffect0"));
    // The counter shows the balance in the game's short form for big values, so the expected text
    // goes through the same function.
    EXPECT_EQ(TextAt(counter), Utils::ModifyBigValue(DataManager::PlayerData().coin));
}

TEST_F(LuckyBoxTest, WithNoSkinToOfferEveryBoxHoldsCoins) {
    // Everything owned but the bar's target, which the box never offers.
    const std::string target = DataManager::PlayerData().unlockingSkin.skinName;
    // The bar's target is left as the only skin not owned. A box that offered it would raise the
    // count of skin boxes above 0.
    OwnEverySkinBut(target);
    OpenWithThreeKeys();
    EXPECT_EQ(SkinBoxes(), 0);
    for (int i = 0; i < kBoxes; ++i) {
        EXPECT_GT(BoxAt(i).Coin(), 0) << i;
    }
}

TEST_F(LuckyBoxTest, ThreeMoreKeysForAnAdOpenThreeMoreBoxesOncePerOpening) {
    OwnEverySkinBut("");
    OpenWithThreeKeys();
    for (int i = 0; i < 3; ++i) {
        Click(Box(i));
    }
    Click("LuckyBoxPopup/m_Get3KeyBtn");
    // The ad is answered within the click, so the three keys are there at once and the close
    // button is hidden again while they last.
    EXPECT_EQ(DataManager::PlayerData().key, 3);
    EXPECT_FALSE(ActiveAt("LuckyBoxPopup/m_NoThanksBtn"));
    for (int i = 3; i < 6; ++i) {
        Click(Box(i));
    }
    EXPECT_EQ(DataManager::PlayerData().key, 0);
    // After six boxes the offer is shown again but can no longer be clicked: the extra keys are
    // given once for each opening of the popup.
    ASSERT_TRUE(ActiveAt("LuckyBoxPopup/m_Get3KeyBtn"));
    EXPECT_FALSE(CanClick("LuckyBoxPopup/m_Get3KeyBtn"));
}

TEST_F(LuckyBoxTest, ClosingAfterTheThirdKeyOfAPlayResumesIt) {
    OwnEverySkinBut("");
    DataManager::SaveKey(2);
    PlayLevel(2);
    ui().MoveKeyUI(scene().player()->transform()->position());
    ASSERT_TRUE(StepUntil([&] { return PopupOpen("LuckyBoxPopup"); }, 120));
    EXPECT_EQ(controller().CurrentState(), GameState::Pause);
    for (int i = 0; i < 3; ++i) {
        // The three keys must be spent first, since the close button appears only when none is
        // left.
        Click(Box(i));
    }
    Click("LuckyBoxPopup/m_NoThanksBtn");
    // Play resumes with the click itself, before the popup has gone; the popup then has 60 frames
    // to disappear.
    EXPECT_EQ(controller().CurrentState(), GameState::Playing);
    Frames(60);
    EXPECT_FALSE(PopupOpen("LuckyBoxPopup"));
}

}  // namespace
}  // namespace mightmaze::uitest
