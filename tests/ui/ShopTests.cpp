// The skin shop: selection, buying, the random unlock's roulette, and closing.
#include "UISceneFixture.h"
#include "core/DataManager.h"
#include "core/GameController.h"
#include "ui/BuySkinPopup.h"
#include "ui/IconSkin.h"

#include "TestNames.h"
#include <gtest/gtest.h>

#include <fmt/format.h>

namespace mightmaze::uitest {
namespace {

class ShopTest : public UISceneTest {
protected:
    void OpenShop() {
        ReachMenu();
        Click("MenuUI/m_SkinBtn");
        Frames(1);
        ASSERT_TRUE(PopupOpen("BuySkinPopup"));
        TakeEvents();
    }
    const std::vector<SkeletonData>& Catalogue() { return controller().GetAllSkeletonData(); }
    // Owns every skin of the catalogue but the last `locked` ones.
    void OwnAllBut(size_t locked) {
        const auto& all = Catalogue();
        for (size_t i = 0; i + locked < all.size(); ++i) {
            DataManager::UnlockSkin(all[i].skin, all[i].type);
        }
    }
    size_t Owned() const { return DataManager::PlayerData().skins.size(); }
    // The skins the grid shows as owned.
    size_t ShownOwned() {
        size_t shown = 0;
        for (size_t i = 0; i < Catalogue().size(); ++i) {
            shown += Get<IconSkin>(Icon(i))->IsUnlock() ? 1 : 0;
        }
        return shown;
    }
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
    EXPECT_TRUE(TakeEvents().empty());

    Click(Icon(2));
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
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{fmt::format("click_buy_it_skin_{}_{}",
                                                                 ToString(skin.type), skin.skin)});
}

struct RouletteCase {
    size_t locked;
    int steps;
};

void PrintTo(const RouletteCase& c, std::ostream* os) {
    *os << c.locked << " locked";
}

class RouletteTest : public ShopTest, public ::testing::WithParamInterface<RouletteCase> {};

TEST_P(RouletteTest, MakesItsStepsOfAThirdOfASecondThenUnlocksAndWearsThePick) {
    OwnAllBut(GetParam().locked);
    OpenShop();
    const size_t owned = Owned();
    ASSERT_EQ(ShownOwned(), owned);
    Click("BuySkinPopup/m_UnlockAdsBtn");
    EXPECT_TRUE(Get<BuySkinPopup>("BuySkinPopup")->IsRandom());
    // Decided and saved when the roulette starts, so that a crash during it loses nothing.
    EXPECT_EQ(Owned(), owned + 1) << "the result is not saved as the roulette starts";
    const std::string given = DataManager::PlayerData().skins.back().skinName;
    EXPECT_EQ(DataManager::PlayerData().currentSkin.skinName, given);
    const int frames = GetParam().steps * 18;

    Frames(frames - 1);
    EXPECT_EQ(ShownOwned(), owned) << "shown as unlocked before the last step";
    Frames(1);
    ASSERT_EQ(Owned(), owned + 1);
    EXPECT_EQ(ShownOwned(), owned + 1);
    EXPECT_FALSE(Get<BuySkinPopup>("BuySkinPopup")->IsRandom());
    const IconSkin* pick = Get<BuySkinPopup>("BuySkinPopup")->CurrentSelect();
    ASSERT_NE(pick, nullptr);
    EXPECT_TRUE(pick->IsUnlock());
    EXPECT_EQ(DataManager::PlayerData().currentSkin.skinName, pick->SkinData().skin);
    EXPECT_EQ(pick->SkinData().skin, given) << "the roulette stops on another skin than it gave";
    if (GetParam().locked == 1) {
        EXPECT_EQ(pick->SkinData().skin, Catalogue().back().skin);
    }
}

INSTANTIATE_TEST_SUITE_P(Candidates, RouletteTest,
                         ::testing::Values(RouletteCase{11, 10}, RouletteCase{10, 5},
                                           RouletteCase{6, 5}, RouletteCase{5, 3},
                                           RouletteCase{2, 3}, RouletteCase{1, 1}),
    mmtest::ParamName());

TEST_F(ShopTest, TheCoinUnlockTakesThePriceFirstAndIsNotOfferedOnceEverySkinIsOwned) {
    OwnAllBut(1);
    DataManager::SaveCoin(2500);
    OpenShop();
    ASSERT_TRUE(CanClick("BuySkinPopup/m_UnlockPriceBtn"));
    EXPECT_EQ(TextAt("BuySkinPopup/m_UnlockPriceBtn/Caption"), "1000");

    Click("BuySkinPopup/m_UnlockPriceBtn");
    EXPECT_EQ(DataManager::PlayerData().coin, 1500);
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"click_skin_button_unlock_random_coin"});
    // A press while the roulette runs is ignored.
    Click("BuySkinPopup/m_UnlockPriceBtn");
    EXPECT_EQ(DataManager::PlayerData().coin, 1500);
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
    Click("BuySkinPopup/m_BackBtn");
    EXPECT_TRUE(TakeEvents().empty());
    Frames(180);
    ASSERT_TRUE(PopupOpen("BuySkinPopup"));
    ASSERT_FALSE(Get<BuySkinPopup>("BuySkinPopup")->IsRandom());

    Click("BuySkinPopup/m_BackBtn");
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"click_skin_button_back"});
    Frames(59);
    EXPECT_TRUE(PopupOpen("BuySkinPopup"));
    Frames(1);
    EXPECT_FALSE(PopupOpen("BuySkinPopup"));
    EXPECT_EQ(ui().CurrentScreen(), "Menu");
}

}  // namespace
}  // namespace mightmaze::uitest
