/*
 * Checks how a popup closes through its Animator: the "Hide" trigger shrinks and fades it over
 * several frames, and switching the object off and on again restores it. The fixture builds one
 * popup with a button on it, so that the button's alpha and click count show what the player would
 * see and be able to press. Triggers with an action of their own, and unknown ones, are checked
 * last.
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
        // Three frames must fall short of this time, and the nineteen the first test steps in all,
        // Tap's included, must reach it.
        m_Animator->hideDuration = 0.25f;
        m_Button = MakeButton("m_RetryBtn", m_Popup, {}, {200.0f, 100.0f}, m_Clicks);
    }

    // Read at the button, so it covers the fade reaching the popup's children.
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

    // Nothing steps between these two calls, so the reset must come from the switching itself.
    m_Popup->SetActive(false);
    m_Popup->SetActive(true);
    EXPECT_FALSE(m_Animator->isClosing());
    EXPECT_EQ(alpha(), 1.0f);
    EXPECT_EQ(m_Popup->transform()->localScale(), (engine::Vec3{1.0f, 1.0f, 1.0f}));
    Tap(CentreScreen({}));
    EXPECT_EQ(m_Clicks, 1) << "shown again, it works again";
}

TEST_F(AnimatorTest, SwitchedOffWhileClosingItComesBackWhole) {
    m_Animator->SetTrigger("Hide");
    Frames(2);
    m_Popup->SetActive(false);
    Frames(2);
    m_Popup->SetActive(true);
    // Enough frames for a hide that was still running to finish, which would show as a shrunken
    // popup.
    Frames(30);
    EXPECT_EQ(m_Popup->transform()->localScale(), (engine::Vec3{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(alpha(), 1.0f);
}

TEST_F(AnimatorTest, OwnTriggersRunAndUnknownOnesAreLogged) {
    int shown = 0;
    m_Animator->SetTriggerAction("Show", [&shown] { ++shown; });
    m_Animator->SetTrigger("Show");
    EXPECT_EQ(shown, 1);

    // The capture has to exist before the trigger is set, or the warning would be missed.
    engine::LogCapture log;
    m_Animator->SetTrigger("Spin");
    EXPECT_FALSE(m_Animator->isClosing());
    EXPECT_TRUE(log.HasFragment(spdlog::level::warn, "no trigger \"Spin\""));
}

}  // namespace
}  // namespace uitest
