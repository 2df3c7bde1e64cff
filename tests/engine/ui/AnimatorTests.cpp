/*
 * Checks how an Animator fades and scales a popup on showing and on its "Hide" trigger, and that
 * an interrupted run still ends in a known look. The fixtures build a popup with a button; the
 * derived one adds a card as the entrance body and shows the popup again. Tests then step frames,
 * reading alpha at the button and scale from the transforms. Switching the popup off and on is
 * what starts it afresh.
 */
#include "UITestSupport.h"
#include "engine/Log.h"
#include "engine/ui/Animator.h"

namespace uitest {
namespace {

class AnimatorTest : public UITest {
protected:
    AnimatorTest() {
        m_Popup = MakePopup("DefeatPopup");
        m_Animator = m_Popup->AddComponent<engine::Animator>();
        // A length fixed here lets the frame counts below stop inside the hide or run past its
        // end.
        m_Animator->hideDuration = 0.25f;
        m_Button = MakeButton("m_RetryBtn", m_Popup, {}, {200.0f, 100.0f}, m_Clicks);
    }

    // Read at the button, a child of the popup, so it shows the popup's fade as it reaches its
    // contents.
    float alpha() const { return engine::CanvasGroup::AlphaOf(*m_Button->gameObject()); }

    engine::GameObject* m_Popup = nullptr;
    engine::Animator* m_Animator = nullptr;
    engine::Button* m_Button = nullptr;
    int m_Clicks = 0;
};

TEST_F(AnimatorTest, HideScalesAndFadesDownThenTheObjectIsReadyToBeSwitchedOff) {
    m_Animator->SetTrigger("Hide");
    Frames(3);
    EXPECT_TRUE(m_Animator->isClosing());
    EXPECT_FALSE(m_Animator->isClosed());
    EXPECT_GT(alpha(), 0.0f);
    Tap(CentreScreen({}));
    EXPECT_EQ(m_Clicks, 0) << "a closing popup takes no more clicks";

    Frames(15);
    EXPECT_TRUE(m_Animator->isClosed());
    EXPECT_EQ(alpha(), 0.0f);
    EXPECT_FLOAT_EQ(m_Popup->transform()->localScale().x, m_Animator->hideScale);

    m_Popup->SetActive(false);
    m_Popup->SetActive(true);
    EXPECT_FALSE(m_Animator->isClosing());
    // No frame has passed since it was shown: unlike the closing, the entrance does not hold back
    // presses.
    Tap(CentreScreen({}));
    EXPECT_EQ(m_Clicks, 1) << "shown again, it works again, from the first frame of its entrance";
    Frames(15);
    EXPECT_EQ(alpha(), 1.0f);
    EXPECT_EQ(m_Popup->transform()->localScale(), (engine::Vec3{1.0f, 1.0f, 1.0f}));
}

// The entrance: the popup fades up while its card grows to its resting size, and it ends on
// exactly the resting look however it is cut short.
class AnimatorEntranceTest : public AnimatorTest {
protected:
    AnimatorEntranceTest() {
        m_Card = Element("Card", m_Popup, {}, {600.0f, 600.0f});
        // A resting scale other than 1 shows that the entrance works from the body's own size: it
        // starts at 2 * showScale and ends at 2.
        m_Card->transform()->SetLocalScale(engine::Vec3{2.0f, 2.0f, 1.0f});
        m_Animator->SetEntranceBody(m_Card);
        // Shown again, now with a body: the entrance from the start.
        m_Popup->SetActive(false);
        m_Popup->SetActive(true);
    }
    float cardScale() const { return m_Card->transform()->localScale().x; }
    void ExpectResting() const {
        EXPECT_FALSE(m_Animator->isEntering());
        EXPECT_EQ(alpha(), 1.0f);
        EXPECT_EQ(m_Card->transform()->localScale(), (engine::Vec3{2.0f, 2.0f, 1.0f}));
        EXPECT_EQ(m_Popup->transform()->localScale(), (engine::Vec3{1.0f, 1.0f, 1.0f}));
    }

    engine::GameObject* m_Card = nullptr;
};

TEST_F(AnimatorEntranceTest, TheCardGrowsAndThePopupFadesUpToTheirRestingLook) {
    EXPECT_TRUE(m_Animator->isEntering());
    EXPECT_EQ(alpha(), 0.0f);
    EXPECT_FLOAT_EQ(cardScale(), 2.0f * m_Animator->showScale);
    EXPECT_EQ(m_Popup->transform()->localScale(), (engine::Vec3{1.0f, 1.0f, 1.0f}))
        << "the dim around the card covers the screen from the first frame";
    Frames(3);
    EXPECT_GT(alpha(), 0.0f);
    EXPECT_LT(alpha(), 1.0f);
    EXPECT_GT(cardScale(), 2.0f * m_Animator->showScale);
    Frames(9);
    ExpectResting();
}

TEST_F(AnimatorEntranceTest, ItPlaysWhileTheGameTimeStandsStill) {
    m_Engine.time().SetTimeScale(0.0f);
    Frames(12);
    ExpectResting();
}

TEST_F(AnimatorEntranceTest, ACutShortEntranceLandsOnTheRestingLook) {
    Frames(3);
    // The tweens go after three frames of the entrance, so the Animator has to finish the look
    // itself by the next frame.
    m_Engine.tweens().KillAll();
    Frames(1);
    ExpectResting();
}

TEST_F(AnimatorEntranceTest, AClosingDuringTheEntranceComesBackWholeWhenShownAgain) {
    Frames(3);
    // The hide takes over a half-grown card and a half-faded popup, and neither may be kept as the
    // resting look.
    m_Animator->SetTrigger("Hide");
    Frames(20);
    EXPECT_TRUE(m_Animator->isClosed());
    m_Popup->SetActive(false);
    m_Popup->SetActive(true);
    Frames(12);
    ExpectResting();
}

TEST_F(AnimatorTest, SwitchedOffWhileClosingItComesBackWhole) {
    m_Animator->SetTrigger("Hide");
    Frames(2);
    m_Popup->SetActive(false);
    Frames(2);
    m_Popup->SetActive(true);
    Frames(30);
    EXPECT_EQ(m_Popup->transform()->localScale(), (engine::Vec3{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(alpha(), 1.0f);
}

TEST_F(AnimatorTest, OwnTriggersRunAndUnknownOnesAreLogged) {
    int shown = 0;
    m_Animator->SetTriggerAction("Show", [&shown] { ++shown; });
    m_Animator->SetTrigger("Show");
    EXPECT_EQ(shown, 1);

    // Capturing starts after "Show" has run, so what is found here comes from the unknown trigger,
    // which is logged and starts no hide.
    engine::LogCapture log;
    m_Animator->SetTrigger("Spin");
    EXPECT_FALSE(m_Animator->isClosing());
    EXPECT_TRUE(log.HasFragment(spdlog::level::warn, "no trigger \"Spin\""));
}

}  // namespace
}  // namespace uitest
