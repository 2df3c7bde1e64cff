// The timing of the popups' delayed show and hide: what runs when, in which order, and that a
// destroyed popup runs none of its pending steps.
#include "backend/headless/HeadlessBackend.h"
#include "engine/Engine.h"
#include "engine/ui/Animator.h"
#include "ui/BasePopup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mightmaze {
namespace {

// A popup on its own, with an animator whose "Hide" trigger is counted.
class PopupTimingTest : public ::testing::Test {
protected:
    // The popup gets its animator before the object is switched off, so each test begins with a
    // hidden popup that is ready to trigger.
    PopupTimingTest() {
        m_Object = m_Engine.CreateGameObject("Popup");
        auto* animator = m_Object->AddComponent<engine::Animator>();
        animator->SetTriggerAction("Hide", [this]() { m_Log.push_back(Note("trigger")); });
        m_Popup = m_Object->AddComponent<BasePopup>();
        m_Popup->SetAnimator(animator);
        m_Object->SetActive(false);
    }

    // What happened, with whether the popup was on and the frame it happened in.
    std::string Note(const std::string& what) const {
        // Produces entries such as "callback off @30", so comparing the log checks order,
        // visibility and frame together.
        return what + (m_Object->activeSelf() ? " on" : " off") + " @" +
               std::to_string(m_Engine.time().frameCount());
    }
    // Has to match the ending that Note writes, as the expected entries are put together with it.
    std::string At(int frame) const { return " @" + std::to_string(frame); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            m_Engine.Step();
        }
    }
    int Frame() const { return m_Engine.time().frameCount(); }

    // Declared before the engine, which is built on a reference to it. Members are destroyed in
    // reverse order, so the backend also outlives the engine.
    engine::HeadlessBackend m_Backend;
    engine::Engine m_Engine{m_Backend};
    // This and the popup pointer refer to objects created through the engine; the fixture does not
    // delete them, and they must not be used once the object is destroyed.
    engine::GameObject* m_Object = nullptr;
    BasePopup* m_Popup = nullptr;
    std::vector<std::string> m_Log;
};

// A delay, and the frame after the call in which the delayed step runs.
struct Timing {
    float delay;
    // The delay at 60 frames per second, so 0.5 s is 30. A delay of zero still waits for the next
    // step and therefore counts as 1, not 0.
    int frames;
};

class PopupDelayTest : public PopupTimingTest, public ::testing::WithParamInterface<Timing> {};

TEST_P(PopupDelayTest, ShowActivatesThePopupOnlyOnceTheDelayHasPassed) {
    const int start = Frame();
    m_Popup->Show(GetParam().delay);
    EXPECT_FALSE(m_Object->activeSelf()) << "the show ran inside the call";
    // Stops one frame short of the due one, which pins the activation to a single frame. For a
    // zero delay this steps nothing and repeats the check made right after the call.
    Frames(GetParam().frames - 1);
    EXPECT_FALSE(m_Object->activeSelf()) << "shown before its delay";
    Frames(1);
    EXPECT_TRUE(m_Object->activeSelf());
    EXPECT_EQ(Frame(), start + GetParam().frames);
}

TEST_P(PopupDelayTest, ShowWithCallbackRunsTheCallbackFirstThenActivatesInTheSameStep) {
    const int start = Frame();
    m_Popup->Show(GetParam().delay, [this]() { m_Log.push_back(Note("callback")); });
    EXPECT_TRUE(m_Log.empty()) << "the callback ran inside the call";
    Frames(GetParam().frames - 1);
    EXPECT_TRUE(m_Log.empty());
    EXPECT_FALSE(m_Object->activeSelf());
    Frames(1);
    const int due = start + GetParam().frames;
    // The word "off" is the proof of order: the callback saw the popup still hidden, although it
    // is active by the end of the same step.
    EXPECT_EQ(m_Log, std::vector<std::string>{"callback off" + At(due)});
    EXPECT_TRUE(m_Object->activeSelf());
}

TEST_P(PopupDelayTest, HideTriggersAtOnceAndNotifiesItsListenersBeforeDeactivating) {
    m_Object->SetActive(true);
    m_Popup->onHided.Add([this]() { m_Log.push_back(Note("hided")); });
    const int start = Frame();
    m_Popup->Hide(GetParam().delay);
    // The trigger is logged in the frame of the call itself, so the delay leaves time for the hide
    // animation while the popup stays active.
    EXPECT_EQ(m_Log, std::vector<std::string>{"trigger on" + At(start)});
    Frames(GetParam().frames - 1);
    EXPECT_EQ(m_Log.size(), 1u) << "the listeners were told before the delay";
    EXPECT_TRUE(m_Object->activeSelf());
    Frames(1);
    const int due = start + GetParam().frames;
    // The "on" in the second entry shows that listeners run while the popup is still active.
    EXPECT_EQ(m_Log, (std::vector<std::string>{"trigger on" + At(start), "hided on" + At(due)}));
    EXPECT_FALSE(m_Object->activeSelf());
    Frames(GetParam().frames + 1);
    EXPECT_EQ(m_Log.size(), 2u) << "the listeners were told more than once";
}

// The listener is added only to prove its silence: a hide given its own callback runs that and
// leaves onHided alone.
TEST_P(PopupDelayTest, HideWithCallbackRunsTheCallbackAndNotifiesNoListener) {
    m_Object->SetActive(true);
    m_Popup->onHided.Add([this]() { m_Log.push_back(Note("hided")); });
    const int start = Frame();
    m_Popup->Hide(GetParam().delay, [this]() { m_Log.push_back(Note("callback")); });
    EXPECT_EQ(m_Log, std::vector<std::string>{"trigger on" + At(start)});
    Frames(GetParam().frames - 1);
    EXPECT_EQ(m_Log.size(), 1u);
    Frames(1);
    const int due = start + GetParam().frames;
    EXPECT_EQ(m_Log, (std::vector<std::string>{"trigger on" + At(start), "callback on" + At(due)}));
    EXPECT_FALSE(m_Object->activeSelf());
    // Steps past a second full delay, so a repeated callback or a late listener would show up in
    // the log.
    Frames(GetParam().frames + 1);
    EXPECT_EQ(m_Log.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Delays, PopupDelayTest,
                         ::testing::Values(Timing{0.0f, 1}, Timing{0.5f, 30}, Timing{1.0f, 60}),
                         [](const ::testing::TestParamInfo<Timing>& info) {
                             // Built from the frame count because the delay would bring a decimal
                             // point, which test names may not contain.
                             return "After" + std::to_string(info.param.frames) + "Frames";
                         });

// Without an animator there is nothing to trigger, so the log stays empty, but the 30-frame delay
// and the listeners work as before.
TEST_F(PopupTimingTest, APopupWithoutAnimatorHidesOnTheSameTiming) {
    m_Popup->SetAnimator(nullptr);
    m_Object->SetActive(true);
    int told = 0;
    m_Popup->onHided.Add([&told]() { ++told; });
    m_Popup->Hide(0.5f);
    Frames(29);
    EXPECT_TRUE(m_Object->activeSelf());
    Frames(1);
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(m_Object->activeSelf());
    EXPECT_TRUE(m_Log.empty());
}

TEST_F(PopupTimingTest, ADestroyedPopupRunsNoneOfItsPendingSteps) {
    int told = 0;
    m_Popup->onHided.Add([&told]() { ++told; });
    // The callbacks touch nothing of the popup: they must not run at all once it is gone.
    m_Popup->Show(0.5f, [this]() { m_Log.push_back("show callback"); });
    m_Popup->Hide(0.5f);
    m_Popup->Hide(0.5f, [this]() { m_Log.push_back("hide callback"); });
    // A raw pointer cannot tell that its object is gone; this handle turns false, which the
    // assertion below relies on.
    engine::Ref<BasePopup> popup(m_Popup);
    m_Engine.Destroy(m_Object);
    Frames(1);
    ASSERT_FALSE(popup) << "the popup was not destroyed";
    // Each pending step was due after 30 frames, so 90 leave ample room for one that survived.
    Frames(90);
    // Only the two triggers set at once by the hides.
    EXPECT_EQ(m_Log, (std::vector<std::string>{"trigger off" + At(0), "trigger off" + At(0)}));
    EXPECT_EQ(told, 0);
    // Nothing may stay queued either: a step that merely did nothing when due would not be enough.
    EXPECT_EQ(m_Engine.tweens().activeCount(), 0u);
}

}  // namespace
}  // namespace mightmaze
