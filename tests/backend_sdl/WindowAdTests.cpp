// The desktop's house ads in the window, read off captured pictures: the banner on the screens
// that carry it, the medium rectangle of the result popups, the native ad of the loading screen
// and the fake interstitial, each wholly on the screen and clear of every button a player needs.
#include "WindowGame.h"
#include "ads/AdsManager.h"
#include "core/GameController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

namespace mightmaze {
namespace {

using engine::Rect;
using engine::sdl::testing::Inside;
using engine::sdl::testing::IsEmpty;
using engine::sdl::testing::Overlap;
using windowtest::Show;
using windowtest::WaitForPopup;
using windowtest::WindowGame;

app::PlatformOptions HouseAds() {
    app::PlatformOptions options;
    options.ads = app::PlatformOptions::Ads::House;
    return options;
}

Rect ScreenOf(WindowGame& game) {
    const SDL_Rect area = game.backend().gameArea();
    return {{0.0f, 0.0f}, {static_cast<float>(area.w), static_cast<float>(area.h)}};
}

bool Listed(const nlohmann::ordered_json& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// The ad view at `path` is drawn, and wholly inside the screen.
Rect DrawnOnScreen(WindowGame& game, const std::string& path) {
    const Rect rect = game.WidgetRect(path, 0.0f);
    EXPECT_FALSE(IsEmpty(game.DrawnExtent(path))) << path << " is not drawn";
    EXPECT_TRUE(Inside(rect, ScreenOf(game))) << path << " " << Show(rect) << " leaves the screen";
    return rect;
}

// No control a player can use now on the game's canvas (buttons and the stick, active and
// interactable, not behind a popup) lies under `ad`; and no control is hidden by an ad.
void CoversNoControl(WindowGame& game, const Rect& ad, const std::string& what) {
    std::vector<const engine::GameObject*> controls;
    for (engine::Button* button : game.engine().FindObjectsOfType<engine::Button>()) {
        if (button->interactable()) {
            controls.push_back(button->gameObject());
        }
    }
    for (engine::Joystick* stick : game.engine().FindObjectsOfType<engine::Joystick>()) {
        controls.push_back(stick->gameObject());
    }
    int checked = 0;
    for (const engine::GameObject* object : controls) {
        const engine::Canvas* canvas = engine::Canvas::Of(*object);
        const auto* graphic = object->GetComponent<engine::Graphic>();
        if (!object->activeInHierarchy() || canvas == nullptr || graphic == nullptr ||
            canvas->gameObject()->name() != "Canvas") {
            continue;
        }
        const engine::EventSystem::Reach reach =
            engine::EventSystem::Reachable(game.engine(), *object);
        if (!reach.reachable) {
            const engine::Canvas* over =
                reach.by != nullptr ? engine::Canvas::Of(*reach.by) : nullptr;
            EXPECT_TRUE(over == nullptr || over->gameObject()->name() != "AdCanvas")
                << "an ad hides " << object->name();
            continue;
        }
        ++checked;
        const Rect rect = graphic->screenRect();
        EXPECT_FALSE(Overlap(ad, rect)) << "the " << what << " " << Show(ad) << " covers "
                                        << object->name() << " " << Show(rect);
    }
    EXPECT_GT(checked, 0) << "no control to check beside the " << what;
}

TEST(WindowAdTest, TheBannerShowsOnTheMenuInPlayAndUnderThePopupsAndCoversNoControl) {
    WindowGame game(nullptr, HouseAds());
    ASSERT_TRUE(game.ok());
    // The loading screen carries a native ad and no banner.
    ASSERT_TRUE(game.Play("wait 1.5\n"));
    ASSERT_EQ(game.State()["screen"], "Loading");
    EXPECT_FALSE(game.State()["ads"]["bannerVisible"].get<bool>());
    game.Capture("ad_native_loading");
    const Rect native = DrawnOnScreen(game, "LoadingUI/NativeAdsUI/_content");
    const std::vector<std::string> strings = game.DrawnStrings();
    EXPECT_NE(std::find(strings.begin(), strings.end(), "Mightmaze: more mazes!"), strings.end())
        << "the native ad's headline is not drawn";
    EXPECT_FALSE(Overlap(native, game.DrawnExtent("LoadingUI/m_FillImage")))
        << "the native ad covers the loading bar";

    ASSERT_TRUE(game.Play("wait 2\n"));
    ASSERT_EQ(game.State()["screen"], "Menu");
    EXPECT_TRUE(game.State()["ads"]["bannerVisible"].get<bool>());
    game.Capture("ad_banner_menu");
    const Rect banner = DrawnOnScreen(game, "AdCanvas/Banner");
    EXPECT_LE(banner.min.y, 1.0f) << "the banner is not at the foot of the screen";
    CoversNoControl(game, banner, "banner over the menu");

    ASSERT_TRUE(game.Play("click MenuUI/m_SettingBtn\nframes 2\n"));
    CoversNoControl(game, banner, "banner over the settings");
    ASSERT_TRUE(
        game.Play("click MenuUI/m_SettingBtn\nframes 2\nclick MenuUI/m_SkinBtn\nwait 0.6\n"));
    game.Capture("ad_banner_shop");
    CoversNoControl(game, banner, "banner over the shop");
    ASSERT_TRUE(game.Play("click BuySkinPopup/m_BackBtn\nwait 0.6\n"));

    ASSERT_TRUE(game.Play("click MenuUI/m_BattleBtn\nwait 3\ntap\nwait 0.5\n"));
    ASSERT_EQ(game.State()["gameState"], "Playing");
    EXPECT_TRUE(game.State()["ads"]["bannerVisible"].get<bool>());
    game.Capture("ad_banner_play");
    CoversNoControl(game, DrawnOnScreen(game, "AdCanvas/Banner"), "banner in play");
}

// A result popup's medium rectangle: on the screen, clear of the popup's buttons and title and of
// the banner beneath. The victory card is the tallest of the result popups, so the closest to the
// ad; the others share its offset.
TEST(WindowAdTest, AResultPopupShowsItsMediumRectangleWhollyOnScreenAndClearOfItsButtons) {
    WindowGame game(nullptr, HouseAds());
    ASSERT_TRUE(game.ok());
    // The ad keeps its size in screen points while the game shrinks with the window: its
    // clearances hold from the window's full size up.
    const engine::ScreenInfo screen = game.backend().screen();
    if (screen.height < 960) {
        GTEST_SKIP() << "the window opened at " << screen.width << " x " << screen.height
                     << " (a display less than 1008 points tall, as SDL's dummy driver's), "
                        "smaller than the 540 x 960 the medium rectangle is laid out for";
    }
    ASSERT_TRUE(game.Play("wait 3.5\nclick MenuUI/m_BattleBtn\nwait 3\ntap\nwait 0.5\n"));
    ASSERT_EQ(game.State()["gameState"], "Playing");
    game.scene().controller()->EndLevel(true, false);
    ASSERT_TRUE(WaitForPopup(game, "VictoryPopup"));
    EXPECT_TRUE(game.State()["ads"]["mrecVisible"].get<bool>());
    game.Capture("ad_mrec_victory");
    const Rect mrec = DrawnOnScreen(game, "AdCanvas/Mrec");
    const nlohmann::ordered_json pressable = game.State()["buttons"];
    for (const char* button : {"VictoryPopup/m_NextBtn", "VictoryPopup/m_X3Btn"}) {
        EXPECT_FALSE(Overlap(mrec, game.WidgetRect(button, 0.0f)))
            << "the ad " << Show(mrec) << " covers " << button;
        EXPECT_TRUE(Listed(pressable, button)) << button << " cannot be pressed";
    }
    EXPECT_FALSE(Overlap(mrec, game.WidgetRect("VictoryPopup/Card/Ribbon", 0.0f)))
        << "the ad covers the popup's title";
    CoversNoControl(game, mrec, "medium rectangle");
    CoversNoControl(game, DrawnOnScreen(game, "AdCanvas/Banner"), "banner under a popup");
}

// The fake interstitial: its panel under the centred medium rectangle, the game stopped, the
// close button after its delay, closed by a click and by the driver.
TEST(WindowAdTest, TheFakeInterstitialIsDrawnAndClosesByItsButtonAndByTheDriver) {
    WindowGame game(nullptr, HouseAds());
    ASSERT_TRUE(game.ok());
    ASSERT_TRUE(game.Play("wait 3.5\n"));
    AdsManager* ads = game.scene().ads();
    ASSERT_NE(ads, nullptr);
    ASSERT_TRUE(ads->isMrecLoaded());
    for (const char* close : {"click PanelIntersFake/_btnCloseMrecFake\n", "ad close\n"}) {
        SCOPED_TRACE(close);
        ads->ShowIntersFake();
        ASSERT_TRUE(game.Play("frames 2\n"));
        EXPECT_EQ(game.State()["ads"]["onScreen"], "fake");
        EXPECT_FLOAT_EQ(game.engine().time().timeScale(), 0.0f);
        EXPECT_FALSE(IsEmpty(game.DrawnExtent("PanelIntersFake")));
        const Rect mrec = DrawnOnScreen(game, "AdCanvas/Mrec");
        EXPECT_FALSE(Listed(game.State()["buttons"], "PanelIntersFake/_btnCloseMrecFake"))
            << "closable before its delay";
        EXPECT_FALSE(Listed(game.State()["buttons"], "MenuUI/m_BattleBtn"))
            << "the menu takes presses under the fake interstitial";

        ASSERT_TRUE(game.Play(
            fmt::format("wait {}\n", ads->settings().timeDelayShowBtnCloseIntersFake + 0.2f)));
        game.Capture("ad_fake_interstitial");
        EXPECT_TRUE(Listed(game.State()["buttons"], "PanelIntersFake/_btnCloseMrecFake"));
        EXPECT_FALSE(Overlap(mrec, game.WidgetRect("PanelIntersFake/_btnCloseMrecFake", 0.0f)))
            << "the ad covers its close button";

        ASSERT_TRUE(game.Play(std::string(close) + "frames 2\n"));
        EXPECT_TRUE(game.State()["ads"]["onScreen"].is_null());
        EXPECT_FALSE(game.State()["ads"]["mrecVisible"].get<bool>());
        EXPECT_FLOAT_EQ(game.engine().time().timeScale(), 1.0f);
        EXPECT_TRUE(IsEmpty(game.DrawnExtent("PanelIntersFake")));
        EXPECT_TRUE(Listed(game.State()["buttons"], "MenuUI/m_BattleBtn"));
    }
}

}  // namespace
}  // namespace mightmaze
