// The screen manager: the loading screen and its way to the menu, switching to the screen that
// is already current, the rating hook after a won level, and world to canvas positions.
#include "UISceneFixture.h"

#include "backend/headless/HeadlessBackend.h"
#include "core/DataManager.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/save/MemorySaveStore.h"
#include "engine/ui/Canvas.h"
#include "services/PanelRating.h"
#include "ui/BasePopup.h"
#include "ui/SettingPanel.h"
#include "ui/UIController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mightmaze::uitest {
namespace {

// The popups on screen are read from views found once per change of the hierarchy: a view
// made, switched off or on, or destroyed after a read must show in the next read.
TEST_F(UISceneTest, APopupMadeSwitchedOrDestroyedAfterAReadShowsInTheNextRead) {
    Frames(kLoadingFrames);
    // This first read also finds the views, so the reads below fail if a change of the hierarchy
    // does not make them be found again.
    const std::vector<std::string> before = ui().OpenPopups();
    engine::GameObject* canvas = m_Engine.FindObjectOfType<engine::Canvas>()->gameObject();
    engine::GameObject* extra = m_Engine.CreateGameObject("ExtraPopup", canvas);
    extra->AddComponent<BasePopup>();
    std::vector<std::string> with = before;
    // The popup made last is expected at the end of the list, as the comparison depends on the
    // order.
    with.push_back("ExtraPopup");

    EXPECT_EQ(ui().OpenPopups(), with);
    extra->SetActive(false);
    EXPECT_EQ(ui().OpenPopups(), before);
    extra->SetActive(true);
    EXPECT_EQ(ui().OpenPopups(), with);
    // The list is read a frame after Destroy(), not directly after it as with SetActive().
    m_Engine.Destroy(extra);
    Frames(1);
    EXPECT_EQ(ui().OpenPopups(), before);
}

class LoadingTest : public UISceneTest {
protected:
    std::string Percent() const { return TextAt("LoadingUI/m_PercentText"); }
    float Fill() const { return Get<engine::Image>("LoadingUI/m_FillImage")->fillAmount(); }
};

TEST_F(LoadingTest, TheMenuComesInTheFrameInWhichThreeSecondsHavePassed) {
    // Covers frames 1 to 179; the switch belongs to frame 180, stepped separately below.
    for (int frame = 1; frame < kLoadingFrames; ++frame) {
        Frames(1);
        ASSERT_EQ(ui().CurrentScreen(), "Loading") << "after frame " << frame;
    }
    EXPECT_EQ(ads().tally().appOpenRequests, 0) << "the app-open ad was asked before the end";
    Frames(1);
    EXPECT_EQ(ui().CurrentScreen(), "Menu");
    EXPECT_FALSE(ActiveAt("LoadingUI"));
    EXPECT_TRUE(ActiveAt("MenuUI"));
    EXPECT_EQ(ads().tally().appOpenRequests, 1);
    Frames(120);
    EXPECT_EQ(ads().tally().appOpenRequests, 1) << "the ended routine asked again";
}

TEST_F(LoadingTest, ThePercentClimbsFrameByFrameFromZeroToAHundred) {
    // After frame n, n / 60 of the 3 s have passed: n / 1.8 percent, rounded.
    const std::vector<std::pair<int, std::string>> expected{
        {1, "1%"}, {2, "1%"}, {9, "5%"}, {45, "25%"}, {90, "50%"}, {179, "99%"}, {180, "100%"}};
    // Gathers just the listed frames, so that one comparison at the end shows all the differences
    // together; the check against `previous` covers the frames in between.
    std::vector<std::pair<int, std::string>> seen;
    int previous = -1;
    for (int frame = 1; frame <= kLoadingFrames; ++frame) {
        Frames(1);
        const std::string text = Percent();
        ASSERT_FALSE(text.empty());
        // std::stoi stops at the percent sign: "25%" gives 25.
        const int value = std::stoi(text);
        ASSERT_GE(value, previous) << "the percent went back after frame " << frame;
        previous = value;
        for (const auto& [at, percent] : expected) {
            if (at == frame) {
                seen.emplace_back(frame, text);
            }
        }
        // Frame 90 is 1.5 s of 3 s, so the bar is half full.
        if (frame == 90) {
            EXPECT_FLOAT_EQ(Fill(), 0.5f);
        }
    }
    EXPECT_EQ(seen, expected);
    // The menu has already replaced the loading screen here; the hidden screen keeps its last text
    // and fill.
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
}

TEST_F(LoadingTest, HalfPercentsRoundToTheEvenNeighbour) {
    // Frames stalled so that the elapsed time lands on exact half percents of 3 s.
    const std::vector<std::pair<double, std::string>> stalls{
        {0.375, "12%"}, {0.75, "38%"}, {0.75, "62%"}, {0.75, "88%"}, {0.375, "100%"}};
    // The time adds up to 0.375, 1.125, 1.875, 2.625 and 3 s, or 12.5, 37.5, 62.5, 87.5 and 100
    // percent. The halves go to 12, 38, 62 and 88. These fractions are exact in binary, so no
    // rounding error pushes a half to one side.
    for (const auto& [seconds, percent] : stalls) {
        m_Backend.SetNextFrameDelta(seconds);
        Frames(1);
        EXPECT_EQ(Percent(), percent) << "after a frame of " << seconds << " s";
    }
    EXPECT_EQ(ui().CurrentScreen(), "Menu");
}

TEST_F(LoadingTest, ShowingTheLoadingScreenStartsItsBarFromZero) {
    ReachMenu();
    ui().ShowLoading();
    // Read without stepping a frame, so the reset has to happen inside ShowLoading() and not in
    // the next update.
    EXPECT_EQ(Percent(), "0%");
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    EXPECT_EQ(ui().CurrentScreen(), "Loading");
    EXPECT_FALSE(ActiveAt("MenuUI"));
    Frames(kLoadingFrames);
    EXPECT_EQ(ui().CurrentScreen(), "Menu");
}

using ScreenSwitchTest = UISceneTest;

TEST_F(ScreenSwitchTest, SwitchingToTheMenuAgainReplaysItsMusicAndClosesTheSettings) {
    ReachMenu();
    Click("MenuUI/m_SettingBtn");
    auto* panel = Get<SettingPanel>("MenuUI/SettingPanel");
    ASSERT_TRUE(panel->IsShowing());
    ASSERT_TRUE(ActiveAt("MenuUI/SettingPanel"));
    // Drops what was played up to here, so the music found below comes from ShowMenu() alone.
    TakePlayed();

    ui().ShowMenu();
    EXPECT_EQ(TakePlayed().music, std::vector<std::string>{"bgm_lobby"});
    EXPECT_FALSE(panel->IsShowing());
    EXPECT_FALSE(ActiveAt("MenuUI/SettingPanel"));
    EXPECT_TRUE(ActiveAt("MenuUI"));
    EXPECT_EQ(ui().CurrentScreen(), "Menu");

    // The panel's own flag followed: the next press opens it again.
    Click("MenuUI/m_SettingBtn");
    EXPECT_TRUE(panel->IsShowing());
    EXPECT_TRUE(ActiveAt("MenuUI/SettingPanel"));
}

struct RatingCase {
    std::int32_t savedLevel;
    // The prompt may still show: the player has not rated, refused or given feedback yet.
    bool panelShows;
    // Whether the panel is expected on screen, with its hiding leading back to the menu.
    bool hooked;
};

class RatingHookTest : public UISceneTest, public ::testing::WithParamInterface<RatingCase> {
protected:
    // Counts over the whole request log, so a test compares the count before and after an action.
    long MenuSwitches() const {
        const auto& requests = m_Scene->ui()->Requests();
        return std::count(requests.begin(), requests.end(), "ShowMenu()");
    }
};

TEST_P(RatingHookTest, OddLevelsAskThePromptAndHookTheMenuOnceHoweverOftenItShows) {
    const RatingCase& rating = GetParam();
    DataManager::SaveLevel(rating.savedLevel);
    if (!rating.panelShows) {
        // With this flag set in the save the prompt stays shut, even after an odd level.
        m_Store.SetBool(PanelRating::kShowRateKey, true);
    }
    PanelRating& panel = *scene().ratingPanel();
    // The panel may already have listeners of its own, so the test looks at the increase.
    const size_t listeners = panel.onHided.count();
    // Asked three times on purpose: a listener added by each call would switch to the menu three
    // times on one Hide().
    for (int i = 0; i < 3; ++i) {
        ui().ShowRatingPanel();
    }
    EXPECT_EQ(ActiveAt("PanelRating"), rating.hooked);
    EXPECT_EQ(panel.onHided.count() - listeners, rating.hooked ? 1u : 0u);

    const long before = MenuSwitches();
    // Called in the unhooked cases too, where hiding must not lead to the menu.
    panel.Hide();
    EXPECT_EQ(MenuSwitches() - before, rating.hooked ? 1 : 0);
}

// Levels 2 and 6 are even and do not ask, 3 is odd and does, and 5 is odd but its prompt is
// already shut.
INSTANTIATE_TEST_SUITE_P(SavedLevels, RatingHookTest,
                         ::testing::Values(RatingCase{2, true, false}, RatingCase{6, true, false},
                                           RatingCase{3, true, true}, RatingCase{5, false, false}),
                         [](const ::testing::TestParamInfo<RatingCase>& info) {
                             // GoogleTest requires unique names of letters, digits and
                             // underscores; level 3 gives Level3PromptShows.
                             return "Level" + std::to_string(info.param.savedLevel) +
                                    (info.param.panelShows ? "PromptShows" : "PromptStaysShut");
                         });

struct ViewCase {
    int screenWidth;
    int screenHeight;
    float cameraX;
    float cameraY;
};

class WorldToScreenTest : public UISceneTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(WorldToScreenTest, TheViewCentreIsTheCanvasCentreAndTheCornersAreItsHalfSize) {
    const ViewCase& view = GetParam();
    m_Backend.SetScreen({view.screenWidth, view.screenHeight, 440.0f});
    engine::Camera* camera = scene().camera()->Camera();
    camera->transform()->SetPosition({view.cameraX, view.cameraY, -10.0f});
    // The canvas size is read after this frame, once the new screen size and camera position are
    // in place.
    Frames(1);
    const engine::Vec2 canvas = m_Engine.FindObjectOfType<engine::Canvas>()->size();

    const engine::Vec2 centre = ui().WorldToScreenPoint({view.cameraX, view.cameraY, 0.0f});
    EXPECT_NEAR(centre.x, 0.0f, 0.01f);
    EXPECT_NEAR(centre.y, 0.0f, 0.01f);

    // A depth of 10 from a camera at z = -10 puts the corner on the plane z = 0, the same as the
    // centre point above.
    const engine::Vec3 bottomLeft = camera->ScreenToWorldPoint({0.0f, 0.0f, 10.0f});
    const engine::Vec2 low = ui().WorldToScreenPoint(bottomLeft);
    // Canvas positions count from the centre: on a canvas 1080 wide the left edge is -540 and the
    // right edge 540.
    EXPECT_NEAR(low.x, -canvas.x * 0.5f, 0.05f);
    EXPECT_NEAR(low.y, -canvas.y * 0.5f, 0.05f);

    const engine::Vec3 topRight = camera->ScreenToWorldPoint(
        {static_cast<float>(view.screenWidth), static_cast<float>(view.screenHeight), 10.0f});
    const engine::Vec2 high = ui().WorldToScreenPoint(topRight);
    EXPECT_NEAR(high.x, canvas.x * 0.5f, 0.05f);
    EXPECT_NEAR(high.y, canvas.y * 0.5f, 0.05f);
}

// The first two screens share the shape 9:16 at different sizes and the third is taller, each with
// the camera away from the origin, so a mapping that ignores the camera's position fails.
INSTANTIATE_TEST_SUITE_P(Screens, WorldToScreenTest,
                         ::testing::Values(ViewCase{1080, 1920, 0.0f, 3.2f},
                                           ViewCase{720, 1280, 4.0f, -6.5f},
                                           ViewCase{1080, 2400, -3.0f, 12.0f}),
                         [](const ::testing::TestParamInfo<ViewCase>& info) {
                             return std::to_string(info.param.screenWidth) + "x" +
                                    std::to_string(info.param.screenHeight);
                         });

}  // namespace
}  // namespace mightmaze::uitest
