/*
 * Checks which object under the pointer gets a press, a drag or a wheel turn, from single buttons
 * to popups, groups that refuse presses and a scrolling list. Pointer events are pushed into the
 * backend and take effect when the engine steps, so a test chooses what falls in one frame by
 * where it steps. Of two overlapping objects the one made later lies on top, and it can take a
 * press without acting on it. Clicks are counted by reference in the test or its fixture.
 */
#include "UITestSupport.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace uitest {
namespace {

TEST_F(UITest, TapOnAButtonClicksItOnce) {
    int clicks = 0;
    MakeButton("Play", nullptr, {0.0f, 0.0f}, {200.0f, 100.0f}, clicks);
    // The button reaches 100 units sideways and 50 up and down from its centre, so (90, 40) is
    // just inside and (110, 0) is 10 units outside.
    Tap(CentreScreen({90.0f, 40.0f}));
    Frames(3);
    EXPECT_EQ(clicks, 1);

    Tap(CentreScreen({110.0f, 0.0f}));
    EXPECT_EQ(clicks, 1) << "outside the button";
}

TEST_F(UITest, PressAndReleaseOverDifferentPlacesDoNotClick) {
    int clicks = 0;
    engine::Button* button = MakeButton("Play", nullptr, {}, {200.0f, 100.0f}, clicks);
    m_Backend.PushPointerDown(CentreScreen({}));
    m_Engine.Step();
    EXPECT_TRUE(button->isPressed());
    m_Backend.PushPointerMove(CentreScreen({0.0f, 400.0f}));
    // The move and the release are handled in one step, and the release is judged at its own
    // place, 400 units up and off the button.
    m_Backend.PushPointerUp(CentreScreen({0.0f, 400.0f}));
    m_Engine.Step();
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(clicks, 0);

    // Held over several frames and released on it: one click, on the release.
    m_Backend.PushPointerDown(CentreScreen({}));
    Frames(5);
    EXPECT_EQ(clicks, 0);
    m_Backend.PushPointerUp(CentreScreen({10.0f, 10.0f}));
    m_Engine.Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UITest, APopupOnTopTakesTheClick) {
    int menuClicks = 0;
    int closeClicks = 0;
    MakeButton("m_BattleBtn", nullptr, {}, {300.0f, 120.0f}, menuClicks);
    // Made after the menu button, the popup lies above it. Its close button spans y 450 to 550, so
    // a tap at the centre meets just the backdrop.
    engine::GameObject* popup = MakePopup("SettingsPopup");
    MakeButton("m_CloseBtn", popup, {0.0f, 500.0f}, {100.0f, 100.0f}, closeClicks);

    Tap(CentreScreen({}));
    EXPECT_EQ(menuClicks, 0) << "the backdrop swallows the press";
    Tap(CentreScreen({0.0f, 500.0f}));
    EXPECT_EQ(closeClicks, 1);

    popup->SetActive(false);
    Tap(CentreScreen({}));
    EXPECT_EQ(menuClicks, 1) << "an inactive popup takes nothing";
}

// A view that has just come in takes no press for its guard's real time (game time may stand
// still meanwhile), and the press it swallows reaches nothing beneath it either.
TEST_F(UITest, AGroupRefusingPressesSwallowsThemUntilItsTimeIsUp) {
    int lowerClicks = 0;
    int upperClicks = 0;
    MakeButton("m_GearBtn", nullptr, {}, {200.0f, 100.0f}, lowerClicks);
    engine::GameObject* screen = MakePopup("Screen");
    MakeButton("m_RetryBtn", screen, {}, {200.0f, 100.0f}, upperClicks);
    m_Engine.time().SetTimeScale(0.0f);
    screen->AddComponent<engine::CanvasGroup>()->RefusePressesFor(0.3);

    Tap(CentreScreen({}));
    // After these ten frames the 0.3 s guard still holds; the eight further down carry it past its
    // end.
    Frames(10);
    Tap(CentreScreen({}));
    EXPECT_EQ(upperClicks, 0);
    EXPECT_EQ(lowerClicks, 0);
    Frames(8);
    Tap(CentreScreen({}));
    EXPECT_EQ(upperClicks, 1);
    EXPECT_EQ(lowerClicks, 0);
}

// The frame after a view comes in takes no press however long its building took: a click that
// waited in the queue meanwhile belongs to the view before it.
TEST_F(UITest, TheFrameAfterAViewComesInTakesNoPressWhateverTheTime) {
    int lowerClicks = 0;
    int upperClicks = 0;
    MakeButton("m_GearBtn", nullptr, {}, {200.0f, 100.0f}, lowerClicks);
    engine::GameObject* screen = MakePopup("Screen");
    MakeButton("m_RetryBtn", screen, {}, {200.0f, 100.0f}, upperClicks);
    // Less than the frame: by the clock alone the next frame would take the press.
    screen->AddComponent<engine::CanvasGroup>()->RefusePressesFor(0.001);

    Tap(CentreScreen({}));
    EXPECT_EQ(upperClicks, 0);
    Tap(CentreScreen({}));
    EXPECT_EQ(upperClicks, 1);
    EXPECT_EQ(lowerClicks, 0);
}

TEST_F(UITest, InactiveOrNonInteractableButtonsDoNotTakeClicks) {
    int lowerClicks = 0;
    int upperClicks = 0;
    engine::Button* lower = MakeButton("Lower", nullptr, {}, {200.0f, 200.0f}, lowerClicks);
    engine::Button* upper = MakeButton("Upper", nullptr, {}, {200.0f, 200.0f}, upperClicks);

    upper->gameObject()->SetActive(false);
    Tap(CentreScreen({}));
    EXPECT_EQ(lowerClicks, 1) << "an inactive button lets the press through";

    upper->gameObject()->SetActive(true);
    // Switching off and refusing interaction differ: an inactive button is not hit at all, a
    // greyed one is hit and keeps the press from the button below.
    upper->SetInteractable(false);
    Tap(CentreScreen({}));
    EXPECT_EQ(upperClicks, 0);
    EXPECT_EQ(lowerClicks, 1) << "a visible greyed button still covers the one beneath";

    upper->gameObject()->SetActive(false);
    lower->SetInteractable(false);
    Tap(CentreScreen({}));
    EXPECT_EQ(lowerClicks, 1);

    lower->SetInteractable(true);
    lower->gameObject()->AddComponent<engine::CanvasGroup>()->interactable = false;
    Tap(CentreScreen({}));
    EXPECT_EQ(lowerClicks, 1) << "a group that forbids interaction";
}

TEST_F(UITest, ButtonLabelsAndChildImagesClickTheButton) {
    int clicks = 0;
    engine::Button* button = MakeButton("Buy", nullptr, {}, {300.0f, 120.0f}, clicks);
    // The icon spans x -140 to -60 and the label the whole button, so both taps land on a child's
    // graphic and must find the Button on its parent.
    Element("Icon", button->gameObject(), {-100.0f, 0.0f}, {80.0f, 80.0f})
        ->AddComponent<engine::Image>();
    Element("Label", button->gameObject(), {}, {300.0f, 120.0f})->AddComponent<engine::Text>();
    Tap(CentreScreen({-100.0f, 0.0f}));
    Tap(CentreScreen({0.0f, 0.0f}));
    EXPECT_EQ(clicks, 2);
}

TEST_F(UITest, AHandlerThatClosesItsPopupRunsOnceAndOthersStillRun) {
    engine::GameObject* popup = MakePopup("VictoryPopup");
    int clicks = 0;
    engine::Button* next = MakeButton("m_NextBtn", popup, {}, {200.0f, 100.0f}, clicks);
    // This switches the popup off while the click is still being handed out, and the listener
    // added after it must still be called. The second tap then finds no active button, so both
    // counts stay at 1.
    next->AddListener([popup] { popup->SetActive(false); });
    int after = 0;
    next->AddListener([&after] { ++after; });
    Tap(CentreScreen({}));
    Tap(CentreScreen({}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(after, 1);
}

class ScrollTest : public UITest {
protected:
    ScrollTest() {
        engine::GameObject* grid = Element("m_ScrollRect", nullptr, {}, {600.0f, 200.0f});
        m_Scroll = grid->AddComponent<engine::ScrollView>();
        engine::GameObject* content = Element("m_Content", grid, {}, {1800.0f, 200.0f});
        auto* contentRect = content->GetComponent<engine::RectTransform>();
        // Anchored and pivoted at its left middle, the content starts with its left edge on the
        // viewport's, and its x runs from 0 down to 600 - 1800 = -1200.
        contentRect->anchorMin = contentRect->anchorMax = contentRect->pivot = {0.0f, 0.5f};
        m_Scroll->content = contentRect;
        // Button places count from the content's centre, 900 units from its left edge. The icon is
        // 100 units in, at x = -200 from the screen's centre; the far one is 1600 in, at 1300,
        // until a scroll of -1200 brings it to 100.
        m_Icon = MakeButton("Icon", content, {-800.0f, 0.0f}, {150.0f, 150.0f}, m_Clicks);
        MakeButton("FarIcon", content, {700.0f, 0.0f}, {150.0f, 150.0f}, m_FarClicks);
    }

    engine::ScrollView* m_Scroll = nullptr;
    engine::Button* m_Icon = nullptr;
    int m_Clicks = 0;
    int m_FarClicks = 0;
};

TEST_F(ScrollTest, DragMovesTheContentWithinItsBoundsWithoutClicking) {
    // The icon sits at the content's left, the viewport's left edge at x = 240 on screen.
    const engine::Vec2 icon = CentreScreen({-200.0f, 0.0f});
    m_Backend.PushPointerDown(icon);
    m_Engine.Step();
    m_Backend.PushPointerMove(icon + engine::Vec2{-300.0f, 40.0f});
    m_Engine.Step();
    EXPECT_EQ(m_Scroll->contentPosition(), (engine::Vec2{-300.0f, 0.0f})) << "horizontal only";
    EXPECT_FALSE(m_Icon->isPressed());
    // A pull of 2000 units is cut to the 1200 there are. The release comes in the same step and
    // still gives no click, as the press has already become a drag.
    m_Backend.PushPointerMove(icon + engine::Vec2{-2000.0f, 0.0f});
    m_Backend.PushPointerUp(icon + engine::Vec2{-2000.0f, 0.0f});
    m_Engine.Step();
    EXPECT_EQ(m_Scroll->contentPosition(), (engine::Vec2{-1200.0f, 0.0f}))
        << "the content's right edge stops at the viewport's";
    EXPECT_EQ(m_Clicks, 0);
}

TEST_F(ScrollTest, ContentOutsideTheViewportTakesNoPress) {
    // FarIcon lies right of the viewport until the content is scrolled to it.
    Tap(CentreScreen({1300.0f, 0.0f}));
    EXPECT_EQ(m_FarClicks, 0);
    m_Scroll->SetContentPosition({-1200.0f, 0.0f});
    Tap(CentreScreen({100.0f, 0.0f}));
    EXPECT_EQ(m_FarClicks, 1);
}

TEST_F(ScrollTest, AShortWobbleStillClicks) {
    const engine::Vec2 icon = CentreScreen({-200.0f, 0.0f});
    m_Backend.PushPointerDown(icon);
    m_Engine.Step();
    // The pointer moves 5 units in all (4 across, 3 up), too little to become a drag, so the list
    // stays put and the icon keeps its press.
    m_Backend.PushPointerMove(icon + engine::Vec2{4.0f, 3.0f});
    m_Backend.PushPointerUp(icon + engine::Vec2{4.0f, 3.0f});
    m_Engine.Step();
    EXPECT_EQ(m_Clicks, 1);
    EXPECT_EQ(m_Scroll->contentPosition(), (engine::Vec2{}));
}

TEST_F(ScrollTest, TheWheelOverTheViewScrollsItWithinItsBounds) {
    // At 100 units a notch, three notches down give -300 and one sideways makes -400; fifty more
    // would reach -5400 but stop at -1200, and two back up give -1000.
    m_Scroll->wheelStep = 100.0f;
    const auto wheel = [&](engine::Vec2 at, engine::Vec2 notches) {
        m_Backend.PushPointerMove(at);
        m_Backend.PushWheel(notches);
        m_Engine.Step();
    };
    // Down (towards the player) shows what lies to the right in a sideways list; an icon under
    // the pointer passes the wheel to its list.
    wheel(CentreScreen({-200.0f, 0.0f}), {0.0f, -3.0f});
    EXPECT_EQ(m_Scroll->contentPosition(), (engine::Vec2{-300.0f, 0.0f}));
    wheel(CentreScreen({0.0f, 0.0f}), {1.0f, 0.0f});
    EXPECT_EQ(m_Scroll->contentPosition(), (engine::Vec2{-400.0f, 0.0f})) << "a sideways wheel";
    wheel(CentreScreen({0.0f, 0.0f}), {0.0f, -50.0f});
    EXPECT_EQ(m_Scroll->contentPosition(), (engine::Vec2{-1200.0f, 0.0f})) << "stops at the end";
    wheel(CentreScreen({0.0f, 0.0f}), {0.0f, 2.0f});
    EXPECT_EQ(m_Scroll->contentPosition(), (engine::Vec2{-1000.0f, 0.0f}));
    // Away from the view, or under a popup over it, the wheel moves nothing.
    wheel(CentreScreen({0.0f, 600.0f}), {0.0f, 2.0f});
    MakePopup("Popup");
    wheel(CentreScreen({0.0f, 0.0f}), {0.0f, 2.0f});
    // Either of the last two wheels, if taken, would have moved the content by 200, so one check
    // covers both.
    EXPECT_EQ(m_Scroll->contentPosition(), (engine::Vec2{-1000.0f, 0.0f}));
    EXPECT_EQ(m_Clicks + m_FarClicks, 0);
}

}  // namespace
}  // namespace uitest
