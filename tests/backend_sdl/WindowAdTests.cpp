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
#include <utility>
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
    EXPECT_TRUE(Inside(game.DrawnExtent("AdCanvas/Banner/Content"), banner))
        << "the banner's art leaves it";
    const std::vector<std::string> menuStrings = game.DrawnStrings();
    EXPECT_NE(std::find(menuStrings.begin(), menuStrings.end(), "NEW SKIN: GOLDEN VIKING"),
              menuStrings.end())
        << "the banner does not promote its skin";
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

// A popup's title as drawn, with its ribbon as laid out (the stars of the victory's celebration
// burst from the ribbon's picture, so that the picture's changes reach far beyond it).
Rect TitleOf(WindowGame& game, const std::string& popup) {
    const Rect text = game.DrawnExtent(popup + "/Card/Title");
    const Rect ribbon = game.WidgetRect(popup + "/Card/Ribbon", 0.0f);
    return {{std::min(text.min.x, ribbon.min.x), std::min(text.min.y, ribbon.min.y)},
            {std::max(text.max.x, ribbon.max.x), std::max(text.max.y, ribbon.max.y)}};
}

// A result popup as it is drawn, read off the captured picture: its medium rectangle, the banner
// beneath, its title and its buttons, each wholly on the screen and none over another, the ad
// centred over the popup and every button pressable.
void ExpectResultPopupClear(WindowGame& game, const std::string& popup,
                            const std::vector<std::string>& buttons) {
    EXPECT_TRUE(game.State()["ads"]["mrecVisible"].get<bool>());
    std::vector<std::pair<std::string, Rect>> parts{
        {"the medium rectangle", DrawnOnScreen(game, "AdCanvas/Mrec")},
        {"the banner", DrawnOnScreen(game, "AdCanvas/Banner")},
        {"the title", TitleOf(game, popup)},
    };
    const nlohmann::ordered_json pressable = game.State()["buttons"];
    for (const std::string& button : buttons) {
        const std::string path = popup + "/" + button;
        parts.emplace_back(button, game.DrawnExtent(path));
        EXPECT_TRUE(Listed(pressable, path)) << path << " cannot be pressed";
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_TRUE(Inside(parts[i].second, ScreenOf(game)))
            << parts[i].first << " " << Show(parts[i].second) << " is not wholly on the screen";
        for (size_t j = i + 1; j < parts.size(); ++j) {
            EXPECT_FALSE(Overlap(parts[i].second, parts[j].second))
                << parts[i].first << " " << Show(parts[i].second) << " covers " << parts[j].first
                << " " << Show(parts[j].second);
        }
    }
    const Rect mrec = parts[0].second;
    const Rect title = parts[2].second;
    // The ad's own art (the lucky box it promotes) fits the ad at every size.
    EXPECT_TRUE(Inside(game.DrawnExtent("AdCanvas/Mrec/Content"), mrec))
        << "the ad's art " << Show(game.DrawnExtent("AdCanvas/Mrec/Content")) << " leaves it";
    EXPECT_NEAR(mrec.center().x, title.center().x, 2.0f)
        << "the ad " << Show(mrec) << " is not over the popup's title " << Show(title);
    EXPECT_GE(mrec.min.y, title.max.y) << "the ad is not above the popup's title";
}

// The result popups at the window sizes the game allows, from the first size through a resize
// to the smallest and to a window of another shape: the ad follows the popup and leaves its title
// and buttons clear. A window asked for below the smallest size keeps the smallest.
TEST(WindowAdTest, AtEveryWindowSizeTheResultPopupsAdTitleButtonsAndBannerStayApart) {
    WindowGame game(nullptr, HouseAds());
    ASSERT_TRUE(game.ok());
    ASSERT_TRUE(game.Play("wait 3.5\nclick MenuUI/m_BattleBtn\nwait 3\ntap\nwait 0.5\n"));
    ASSERT_EQ(game.State()["gameState"], "Playing");
    game.scene().controller()->EndLevel(true, false);
    ASSERT_TRUE(WaitForPopup(game, "VictoryPopup"));
    const std::vector<std::string> victory{"m_NextBtn", "m_X3Btn"};
    {
        // The first size: 540 x 960, or smaller on a display too short for it (SDL's dummy
        // driver's).
        const engine::ScreenInfo first = game.backend().screen();
        SCOPED_TRACE(fmt::format("the first size, {} x {}", first.width, first.height));
        game.Capture("ad_mrec_victory");
        ExpectResultPopupClear(game, "VictoryPopup", victory);
    }
    struct Size {
        int width;
        int height;
    };
    for (const Size size : {Size{378, 672}, Size{800, 700}, Size{200, 300}}) {
        const std::string name = fmt::format("{} x {}", size.width, size.height);
        SCOPED_TRACE(name);
        ASSERT_TRUE(game.ResizeWindow(size.width, size.height));
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(game.backend().window(), &w, &h);
        EXPECT_GE(w, 360) << "the window is narrower than the game allows";
        EXPECT_GE(h, 640) << "the window is lower than the game allows";
        game.Capture(fmt::format("ad_mrec_victory_{}x{}", size.width, size.height));
        ExpectResultPopupClear(game, "VictoryPopup", victory);
    }

    // The other result popups at the smallest window.
    ASSERT_TRUE(
        game.Play("click VictoryPopup/m_NextBtn\nwait 1.5\nclick MenuUI/m_BattleBtn\n"
                  "wait 3\ntap\nwait 0.5\n"));
    ASSERT_EQ(game.State()["gameState"], "Playing");
    game.scene().controller()->EndLevel(false, false);
    ASSERT_TRUE(WaitForPopup(game, "DefeatPopup"));
    {
        SCOPED_TRACE("defeat");
        ExpectResultPopupClear(game, "DefeatPopup", {"m_TryAgainBtn", "m_ReviveBtn"});
    }
    ASSERT_TRUE(game.Play("click DefeatPopup/m_TryAgainBtn\nwait 4\ntap\nwait 0.5\n"));
    ASSERT_EQ(game.State()["gameState"], "Playing");
    game.scene().controller()->EndLevel(true, true);
    ASSERT_TRUE(WaitForPopup(game, "BonusPopup"));
    {
        SCOPED_TRACE("bonus");
        game.Capture("ad_mrec_bonus_smallest");
        ExpectResultPopupClear(game, "BonusPopup", {"m_NextBtn", "m_X3Btn"});
    }
}

// The fake interstitial: its panel under the centred medium rectangle, the game stopped, the
// close button after its delay and clear of the ad, closed by a click and (at the smallest
// window) by the driver.
TEST(WindowAdTest, TheFakeInterstitialIsDrawnAndClosesByItsButtonAndByTheDriver) {
    WindowGame game(nullptr, HouseAds());
    ASSERT_TRUE(game.ok());
    ASSERT_TRUE(game.Play("wait 3.5\n"));
    AdsManager* ads = game.scene().ads();
    ASSERT_NE(ads, nullptr);
    ASSERT_TRUE(ads->isMrecLoaded());
    // Closed by its button at the first size, by the driver at the smallest window.
    for (const char* close : {"click PanelIntersFake/_btnCloseMrecFake\n", "ad close\n"}) {
        SCOPED_TRACE(close);
        if (std::string(close) == "ad close\n") {
            ASSERT_TRUE(game.ResizeWindow(360, 640));
        }
        ads->ShowIntersFake();
        ASSERT_TRUE(game.Play("frames 2\n"));
        EXPECT_EQ(game.State()["ads"]["onScreen"], "fake");
        EXPECT_TRUE(game.engine().time().isStopped());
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
        EXPECT_FALSE(game.engine().time().isStopped());
        EXPECT_TRUE(IsEmpty(game.DrawnExtent("PanelIntersFake")));
        EXPECT_TRUE(Listed(game.State()["buttons"], "MenuUI/m_BattleBtn"));
    }
}

}  // namespace
}  // namespace mightmaze
