// The skin shop: selection, buying, the random unlock's roulette, and closing.
#include "UISceneFixture.h"
#include "core/DataManager.h"
#include "core/GameController.h"
#include "ui/BuySkinPopup.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "ui/IconSkin.h"

#include "TestNames.h"
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <set>
#include <string>
#include <vector>

namespace mightmaze::uitest {
namespace {

// Drives the skin shop in a fully built game scene and checks each action in three places: the
// saved player data, what the grid and buttons show, and the recorded events. A test first saves
// the coins and skins it needs, then opens the shop, clicks by UI path and steps frames. The save
// and the grid are read separately because a roulette saves its result at its start and reveals it
// at its end. Waits are counted in frames of 1/60 s, and the parameterized roulette tests build on
// the same helpers.
class ShopTest : public UISceneTest {
protected:
    void OpenShop() {
        ReachMenu();
        Click("MenuUI/m_SkinBtn");
        Frames(1);
        ASSERT_TRUE(PopupOpen("BuySkinPopup"));
        // Drops the events of the way here, so that the next TakeEvents() returns just what was
        // done inside the shop.
        TakeEvents();
    }
    const std::vector<SkeletonData>& Catalogue() { return controller().GetAllSkeletonData(); }
    // Owns every skin of the catalogue but the last `locked` ones.
    void OwnAllBut(size_t locked) {
        const auto& all = Catalogue();
        // The sum is on the left because size_t cannot go below zero: all.size() - locked would
        // wrap round for a catalogue smaller than `locked`. With 20 skins and 11 locked, i runs
        // from 0 to 8 and nine skins are unlocked.
        for (size_t i = 0; i + locked < all.size(); ++i) {
            DataManager::UnlockSkin(all[i].skin, all[i].type);
        }
    }
    // Counts the saved skins, which run one ahead of ShownOwned() while a roulette is under way.
    size_t Owned() const { return DataManager::PlayerData().skins.size(); }
    // The skins the grid shows as owned.
    size_t ShownOwned() {
        size_t shown = 0;
        for (size_t i = 0; i < Catalogue().size(); ++i) {
            // Asks the icon itself and not the save, so a skin already given but not yet revealed
            // still counts as locked.
            shown += Get<IconSkin>(Icon(i))->IsUnlock() ? 1 : 0;
        }
        return shown;
    }
    // The icons are named by their catalogue index, so the same i addresses a skin in Catalogue()
    // and its icon in the grid.
    std::string Icon(size_t i) const { return fmt::format("BuySkinPopup/m_IconSkins/{}", i); }
    std::string FaceOf(std::string_view path) const { return Get<engine::Image>(path)->sprite; }
};

TEST_F(ShopTest, TheGridShowsTheCatalogueInOrderAndMarksTheSkinWorn) {
    OpenShop();
    const auto& all = Catalogue();
    for (size_t i = 0; i < all.size(); ++i) {
        const bool owned = DataManager::CheckSkinUnlocked(all[i].skin, all[i].type);
        EXPECT_EQ(Get<engine::Image>(Icon(i) + "/m_IconImage")->sprite,
                  owned ? all[i].colorIcon : all[i].grayIcon)
            << i;
        // Nothing was put on before, so the skin worn is the first of the catalogue and no other
        // icon may be selected.
        EXPECT_EQ(Get<IconSkin>(Icon(i))->IsSelected(), i == 0) << i;
    }
    EXPECT_FALSE(ActiveAt("BuySkinPopup/m_BuyBtn"));
}

TEST_F(ShopTest, AnOwnedSkinIsPutOnAtOnceALockedOneOnlyPreviewedWithItsPrice) {
    DataManager::UnlockSkin(Catalogue()[1].skin, Catalogue()[1].type);
    OpenShop();

    Click(Icon(1));
    EXPECT_EQ(DataManager::PlayerData().currentSkin.skinName, Catalogue()[1].skin);
    EXPECT_FALSE(ActiveAt("BuySkinPopup/m_BuyBtn"));
    EXPECT_EQ(ads().tally().interstitialRequests.back().typeCapping, 2);
    // The interstitial just requested does not show here, since TakeEvents() leaves the ad events
    // out.
    EXPECT_TRUE(TakeEvents().empty());

    Click(Icon(2));
    // Selecting and wearing are separate: the highlight moves to icon 2 while the save still wears
    // skin 1.
    EXPECT_EQ(DataManager::PlayerData().currentSkin.skinName, Catalogue()[1].skin);
    EXPECT_TRUE(Get<IconSkin>(Icon(2))->IsSelected());
    EXPECT_FALSE(Get<IconSkin>(Icon(1))->IsSelected());
    ASSERT_TRUE(ActiveAt("BuySkinPopup/m_BuyBtn"));
    EXPECT_EQ(TextAt("BuySkinPopup/m_BuyBtn/Caption"), fmt::format("{}", Catalogue()[2].price));
    // Too few coins: the grey face, and the button cannot be pressed.
    EXPECT_FALSE(CanClick("BuySkinPopup/m_BuyBtn"));
    EXPECT_EQ(FaceOf("BuySkinPopup/m_BuyBtn"), "ui_button_grey");
}

TEST_F(ShopTest, BuyingTakesThePriceOwnsAndWearsTheSkin) {
    // Saved before the shop opens; it has to cover the price of skin 3, or the buy button would
    // stay grey.
    DataManager::SaveCoin(5000);
    OpenShop();
    const SkeletonData& skin = Catalogue()[3];
    Click(Icon(3));
    ASSERT_TRUE(CanClick("BuySkinPopup/m_BuyBtn"));
    EXPECT_EQ(FaceOf("BuySkinPopup/m_BuyBtn"), "ui_button_green");

    Click("BuySkinPopup/m_BuyBtn");
    EXPECT_EQ(DataManager::PlayerData().coin, 5000 - skin.price);
    EXPECT_TRUE(DataManager::CheckSkinUnlocked(skin.skin, skin.type));
    EXPECT_EQ(DataManager::PlayerData().currentSkin.skinName, skin.skin);
    EXPECT_FALSE(ActiveAt("BuySkinPopup/m_BuyBtn"));
    EXPECT_EQ(Get<engine::Image>(Icon(3) + "/m_IconImage")->sprite, skin.colorIcon);
    // The list holds a single event, so selecting the locked icon beforehand must not have sent
    // one of its own.
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{fmt::format("click_buy_it_skin_{}_{}",
                                                                 ToString(skin.type), skin.skin)});
}

// How many skins are still locked when the roulette starts, and how many highlight steps it then
// makes.
struct RouletteCase {
    size_t locked;
    int steps;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RouletteCase; without it a failing case is printed as raw bytes.
void PrintTo(const RouletteCase& c, std::ostream* os) {
    *os << c.locked << " locked";
}

class RouletteTest : public ShopTest, public ::testing::WithParamInterface<RouletteCase> {};

TEST_P(RouletteTest, MakesItsStepsOfAThirdOfASecondThenUnlocksAndWearsThePick) {
    OwnAllBut(GetParam().locked);
    OpenShop();
    const size_t owned = Owned();
    // Save and grid must agree before the start, or the difference of one checked below would
    // prove nothing.
    ASSERT_EQ(ShownOwned(), owned);
    Click("BuySkinPopup/m_UnlockAdsBtn");
    EXPECT_TRUE(Get<BuySkinPopup>("BuySkinPopup")->IsRandom());
    // Decided and saved when the roulette starts, so that a crash during it loses nothing.
    EXPECT_EQ(Owned(), owned + 1) << "the result is not saved as the roulette starts";
    // The unlock appends to the saved list, so its last entry is the skin just given.
    const std::string given = DataManager::PlayerData().skins.back().skinName;
    EXPECT_EQ(DataManager::PlayerData().currentSkin.skinName, given);
    // A step lasts 18 frames, 0.3 s: 10 steps take 180 frames, 3 take 54 and 1 takes 18.
    const int frames = GetParam().steps * 18;

    // Stopping one frame short and then adding it fixes the length from both sides: with 11
    // locked, frame 179 must still hide the skin and frame 180 must show it.
    Frames(frames - 1);
    EXPECT_EQ(ShownOwned(), owned) << "shown as unlocked before the last step";
    Frames(1);
    // Still one more than at the start: the end of the roulette reveals the saved skin and does
    // not unlock a second one.
    ASSERT_EQ(Owned(), owned + 1);
    EXPECT_EQ(ShownOwned(), owned + 1);
    EXPECT_FALSE(Get<BuySkinPopup>("BuySkinPopup")->IsRandom());
    const IconSkin* pick = Get<BuySkinPopup>("BuySkinPopup")->CurrentSelect();
    ASSERT_NE(pick, nullptr);
    EXPECT_TRUE(pick->IsUnlock());
    EXPECT_EQ(DataManager::PlayerData().currentSkin.skinName, pick->SkinData().skin);
    EXPECT_EQ(pick->SkinData().skin, given) << "the roulette stops on another skin than it gave";
    // With one skin locked there is no choice: OwnAllBut(1) left out the last of the catalogue, so
    // that one must come.
    if (GetParam().locked == 1) {
        EXPECT_EQ(pick->SkinData().skin, Catalogue().back().skin);
    }
}

// The counts sit where the number of steps changes: 11 locked make 10 steps, 10 and 6 both make 5,
// 5 and 2 both make 3, and a single one makes 1.
INSTANTIATE_TEST_SUITE_P(Candidates, RouletteTest,
                         ::testing::Values(RouletteCase{11, 10}, RouletteCase{10, 5},
                                           RouletteCase{6, 5}, RouletteCase{5, 3},
                                           RouletteCase{2, 3}, RouletteCase{1, 1}),
    mmtest::ParamName());

// While the roulette runs the preview shows each highlighted skin, nothing of the shop can be
// pressed (and the coin button wears its grey face), and its end shows the new skin under a
// "New skin!" for a moment.
TEST_F(ShopTest, TheRoulettesPreviewFollowsItsHighlightWithTheShopOffThenShowsTheNewSkin) {
    // Eleven locked skins give the ten steps that the loop below walks through.
    OwnAllBut(11);
    DataManager::SaveCoin(5000);
    OpenShop();
    const auto* figure = Get<engine::skel::SkeletonGraphic>("BuySkinPopup/Card/Figure");
    const auto* shop = Get<BuySkinPopup>("BuySkinPopup");
    const std::vector<std::string> controls{"BuySkinPopup/m_UnlockPriceBtn",
                                            "BuySkinPopup/m_UnlockAdsBtn",
                                            "BuySkinPopup/m_BackBtn", Icon(0), Icon(15)};
    // Each control must work beforehand, or finding it blocked during the roulette would say
    // nothing about the roulette.
    for (const std::string& control : controls) {
        ASSERT_TRUE(CanClick(control)) << control;
    }
    Click("BuySkinPopup/m_UnlockPriceBtn");
    std::set<std::string> previewed;
    for (int step = 0; step < 10; ++step) {
        const IconSkin* lit = nullptr;
        for (size_t i = 0; i < Catalogue().size(); ++i) {
            if (Get<IconSkin>(Icon(i))->IsSelected()) {
                lit = Get<IconSkin>(Icon(i));
            }
        }
        ASSERT_NE(lit, nullptr) << "step " << step;
        EXPECT_EQ(figure->initialSkinName(), lit->SkinData().skin) << "step " << step;
        previewed.insert(figure->initialSkinName());
        for (const std::string& control : controls) {
            EXPECT_FALSE(CanClick(control)) << control << " at step " << step;
        }
        EXPECT_EQ(FaceOf("BuySkinPopup/m_UnlockPriceBtn"), "ui_button_grey");
        EXPECT_FALSE(ActiveAt("BuySkinPopup/m_BuyBtn")) << "a price for a skin passed over";
        EXPECT_FALSE(ActiveAt("BuySkinPopup/m_NewSkinTxt"));
        // Waits at the end of the pass, so the first pass reads the highlight set by the click
        // itself and the tenth wait carries the roulette to its end.
        Frames(18);
    }
    ASSERT_FALSE(shop->IsRandom());
    EXPECT_GT(previewed.size(), 1u) << "the preview stayed on one skin";
    EXPECT_EQ(figure->initialSkinName(), DataManager::PlayerData().currentSkin.skinName);
    EXPECT_TRUE(ActiveAt("BuySkinPopup/m_NewSkinTxt"));
    for (const std::string& control : controls) {
        EXPECT_TRUE(CanClick(control)) << control << " after the roulette";
    }
    EXPECT_EQ(FaceOf("BuySkinPopup/m_UnlockPriceBtn"), "ui_button_orange");
    Frames(100);
    EXPECT_FALSE(ActiveAt("BuySkinPopup/m_NewSkinTxt")) << "the moment does not end";
}

// Snapping to an icon at either end of the grid stops the grid at that end: the grid covers
// its window, with no empty band beside it.
TEST_F(ShopTest, SnappingToTheFirstOrLastIconLeavesNoEmptyBand) {
    OpenShop();
    auto* shop = Get<BuySkinPopup>("BuySkinPopup");
    const auto* content = Get<engine::RectTransform>("BuySkinPopup/m_ScrollRect/m_Content");
    const auto* viewport = Get<engine::RectTransform>("BuySkinPopup/m_ScrollRect");
    for (const size_t icon : {size_t{0}, Catalogue().size() - 1}) {
        // The wheel brings the icon into reach, as a player would.
        Get<engine::ScrollView>("BuySkinPopup/m_ScrollRect")
            ->Scroll(engine::Vec2{0.0f, icon == 0 ? 20.0f : -20.0f});
        Click(Icon(icon));
        ASSERT_TRUE(Get<IconSkin>(Icon(icon))->IsSelected());
        // Snaps to the current selection, which is why the icon is clicked first.
        shop->FocusCurrentSelected();
        const engine::Rect grid = content->canvasRect();
        const engine::Rect window = viewport->canvasRect();
        // Both rectangles are in canvas space, with half a unit of tolerance: for a window
        // starting at -400 the grid may start at -399.5 at the latest.
        EXPECT_LE(grid.min.x, window.min.x + 0.5f) << "an empty band left of icon " << icon;
        EXPECT_GE(grid.max.x, window.max.x - 0.5f) << "an empty band right of icon " << icon;
    }
}

TEST_F(ShopTest, TheCoinUnlockTakesThePriceFirstAndIsNotOfferedOnceEverySkinIsOwned) {
    OwnAllBut(1);
    // Enough for two unlocks at 1000: after one, 1500 remain, so the buttons going off at the end
    // cannot be due to a lack of coins.
    DataManager::SaveCoin(2500);
    OpenShop();
    ASSERT_TRUE(CanClick("BuySkinPopup/m_UnlockPriceBtn"));
    EXPECT_EQ(TextAt("BuySkinPopup/m_UnlockPriceBtn/Caption"), "1000");

    Click("BuySkinPopup/m_UnlockPriceBtn");
    // No frame has passed since the click, so the price is taken at the start and not when the
    // roulette ends.
    EXPECT_EQ(DataManager::PlayerData().coin, 1500);
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"click_skin_button_unlock_random_coin"});
    // It cannot be pressed again while the roulette runs.
    EXPECT_FALSE(CanClick("BuySkinPopup/m_UnlockPriceBtn"));
    EXPECT_EQ(DataManager::PlayerData().coin, 1500);
    // A single candidate makes one step, which is 18 frames.
    Frames(18);
    ASSERT_EQ(Owned(), Catalogue().size());

    // The last skin is taken: with coins to spare, neither unlock can be pressed again, and the
    // coin button shows its grey face.
    EXPECT_FALSE(CanClick("BuySkinPopup/m_UnlockPriceBtn"));
    EXPECT_FALSE(CanClick("BuySkinPopup/m_UnlockAdsBtn"));
    EXPECT_EQ(FaceOf("BuySkinPopup/m_UnlockPriceBtn"), "ui_button_grey");
    EXPECT_EQ(DataManager::PlayerData().coin, 1500);
}

TEST_F(ShopTest, BackClosesTheShopASecondLaterButNotDuringARoulette) {
    OpenShop();
    Click("BuySkinPopup/m_UnlockAdsBtn");
    TakeEvents();
    EXPECT_FALSE(CanClick("BuySkinPopup/m_BackBtn"));
    // Covers ten steps of 18 frames, so the roulette is over and the back button works again.
    Frames(180);
    ASSERT_TRUE(PopupOpen("BuySkinPopup"));
    ASSERT_FALSE(Get<BuySkinPopup>("BuySkinPopup")->IsRandom());

    Click("BuySkinPopup/m_BackBtn");
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"click_skin_button_back"});
    // 59 frames and then one more place the closing exactly on the 60th frame, one second after
    // the click.
    Frames(59);
    EXPECT_TRUE(PopupOpen("BuySkinPopup"));
    Frames(1);
    EXPECT_FALSE(PopupOpen("BuySkinPopup"));
    EXPECT_EQ(ui().CurrentScreen(), "Menu");
}

}  // namespace
}  // namespace mightmaze::uitest
