// Held steps: ended once, continuations run once and never after the owner has gone, timed
// steps on a timer of their own, delayed calls that end a step, and routines that wait for one.
#include "EngineTestSupport.h"

#include <gmock/gmock.h>

namespace enginetest {
namespace {

using engine::HeldStep;
using engine::StepOutcome;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Adds shorthands for the engine's held steps to the common engine fixture. The tests change a
// step or its owner, run frames where the effect needs them, and then compare the outcome and the
// names still pending.
class HeldStepTest : public EngineTest {
protected:
    engine::HeldSteps& steps() { return m_Engine.heldSteps(); }
    engine::GameObject* Owner(const char* name = "Owner") {
        return m_Engine.CreateGameObject(name);
    }
    // Names of the steps that have not ended yet; a step leaves this list when it ends, whatever
    // its outcome.
    std::vector<std::string> Pending() const { return m_Engine.heldSteps().PendingNames(); }
};

struct EndCase {
    const char* name;
    StepOutcome first;
};

// The fixture already has the test base class through EngineTest, so the parameter comes from
// WithParamInterface; TestWithParam would bring in that base a second time.
class EndsOnce : public HeldStepTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndsOnce, WithItsFirstOutcomeAndRunsEachContinuationOnceInOrder) {
    const StepOutcome first = GetParam().first;
    const HeldStep step = steps().Hold("Popup: show", Owner());
    std::vector<std::string> ran;
    // Each entry joins a letter for the continuation with the number of the outcome, so one list
    // shows the order, the outcome passed and any second run. Ending with Done, whose number is 1,
    // gives "a1", "done", "b1".
    step.Then([&](StepOutcome outcome) { ran.push_back("a" + std::to_string(int(outcome))); });
    step.OnDone([&] { ran.push_back("done"); });
    step.Then([&](StepOutcome outcome) { ran.push_back("b" + std::to_string(int(outcome))); });
    EXPECT_THAT(Pending(), ElementsAre("Popup: show"));

    // The three ending calls return whether they ended the step: true for the first one, false for
    // any that comes later.
    const bool ended = first == StepOutcome::Done     ? step.Done()
                       : first == StepOutcome::Failed ? step.Fail()
                                                      : step.Cancel();
    EXPECT_TRUE(ended);
    EXPECT_FALSE(step.Done()) << "a step ended twice";
    EXPECT_FALSE(step.Fail());
    EXPECT_FALSE(step.Cancel());
    EXPECT_EQ(step.outcome(), first);
    const std::string n = std::to_string(int(first));
    // Then runs for all three outcomes, OnDone for Done alone, so its entry is absent after Fail
    // and Cancel.
    if (first == StepOutcome::Done) {
        EXPECT_THAT(ran, ElementsAre("a" + n, "done", "b" + n));
    } else {
        EXPECT_THAT(ran, ElementsAre("a" + n, "b" + n));
    }
    // Attached late, a continuation runs at once with the outcome.
    StepOutcome late = StepOutcome::Pending;
    step.Then([&](StepOutcome outcome) { late = outcome; });
    EXPECT_EQ(late, first);
    EXPECT_THAT(Pending(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Outcomes, EndsOnce,
                         ::testing::Values(EndCase{"Done", StepOutcome::Done},
                                           EndCase{"Failed", StepOutcome::Failed},
                                           EndCase{"Cancelled", StepOutcome::Cancelled}),
                         [](const auto& info) { return std::string(info.param.name); });

// Cancelling by hand runs the continuations, but the death of the owner does not, although the
// outcome is Cancelled both times. Even a continuation attached afterwards stays silent, where one
// attached late to a step ended by a call runs at once.
TEST_F(HeldStepTest, AStepDiesWithItsOwnerAndNothingAttachedToItRunsAfter) {
    engine::GameObject* owner = Owner();
    const HeldStep step = steps().Hold("Popup: hide", owner);
    int ran = 0;
    step.Then([&](StepOutcome) { ++ran; });

    m_Engine.Destroy(owner);
    // The checks come a frame after the request to destroy the owner, when the step has been
    // cancelled with it.
    Frames(1);

    EXPECT_EQ(step.outcome(), StepOutcome::Cancelled);
    EXPECT_FALSE(step.Done()) << "a step ended after its owner had gone";
    EXPECT_EQ(ran, 0);
    EXPECT_THAT(Pending(), IsEmpty());
    step.Then([&](StepOutcome) { ++ran; });
    EXPECT_EQ(ran, 0);
}

// A continuation can name a holder of its own, separate from the step's owner. The holder's death
// drops that continuation and leaves the step pending for the others.
TEST_F(HeldStepTest, AContinuationOfAHolderThatHasGoneDoesNotRunAndTheOthersDo) {
    const HeldStep navigation = steps().Hold("interstitial: navigation", Owner("Ads"));
    engine::GameObject* popup = Owner("Popup");
    std::vector<std::string> ran;
    navigation.OnDone([&] { ran.push_back("popup"); }, popup);
    navigation.OnDone([&] { ran.push_back("counter"); });
    m_Engine.Destroy(popup);
    Frames(1);
    EXPECT_TRUE(navigation.IsPending()) << "the step is the ad manager's, which is still here";

    navigation.Done();
    EXPECT_THAT(ran, ElementsAre("counter"));
}

// Timed steps must survive KillAll on the tweens, which is called once before the first frame and
// once midway. The value -1 stands for a continuation that has not run.
TEST_F(HeldStepTest, ATimedStepIsDoneWhenItsGameTimeHasPassedAndNoTweenClearingReachesIt) {
    int doneAt = -1;
    steps().After(1.0f, "reload", Owner()).OnDone([&] { doneAt = frame(); });
    int zeroAt = -1;
    steps().After(0.0f, "at once", nullptr).OnDone([&] { zeroAt = frame(); });
    EXPECT_EQ(zeroAt, -1) << "a step of 0 s ended inside the call that made it";
    m_Engine.tweens().KillAll();

    // A frame is 1/60 s, so the 1 s step needs 60 of them. It is still pending after 30, and the
    // 40 that follow pass its end, which the recorded frame number pins down exactly.
    Frames(30);
    m_Engine.tweens().KillAll();
    EXPECT_THAT(Pending(), ElementsAre("reload"));
    Frames(40);

    EXPECT_EQ(zeroAt, 1);
    EXPECT_EQ(doneAt, 60) << "as a delayed call of 1 s made before the first frame";
}

// A step can be handed to a delayed call in place of a function: the call ends it as Done when it
// runs and as Cancelled when it is killed.
TEST_F(HeldStepTest, ADelayedCallEndsItsStepDoneOrCancelledWhenKilled) {
    engine::GameObject* owner = Owner();
    const HeldStep shown = steps().Hold("Popup: show", owner);
    m_Engine.tweens().DelayedCall(0.5f, shown, owner);
    const HeldStep killed = steps().Hold("Popup: hide", owner);
    m_Engine.tweens().DelayedCall(0.5f, killed, owner);
    // The step's owner and the call's target are different objects here, so the cancellation
    // further down can only come from the death of the call and not from that of the step's owner.
    const HeldStep byTarget = steps().Hold("Other: show", Owner("Other"));
    engine::GameObject* target = Owner("Target");
    m_Engine.tweens().DelayedCall(0.5f, byTarget, target);

    // After 10 of the 30 frames that 0.5 s takes, none of the calls has run, so killing by target
    // ends the first two steps as Cancelled.
    Frames(10);
    m_Engine.tweens().Kill(owner);
    EXPECT_EQ(shown.outcome(), StepOutcome::Cancelled);
    EXPECT_EQ(killed.outcome(), StepOutcome::Cancelled);
    m_Engine.Destroy(target);
    Frames(1);
    EXPECT_EQ(byTarget.outcome(), StepOutcome::Pending) << "its call dies at its next update";
    Frames(1);
    EXPECT_EQ(byTarget.outcome(), StepOutcome::Cancelled);

    const HeldStep runs = steps().Hold("Popup: show", owner);
    m_Engine.tweens().DelayedCall(0.5f, runs, owner);
    // 0.5 s at 60 frames a second is exactly 30 frames.
    Frames(30);
    EXPECT_EQ(runs.outcome(), StepOutcome::Done);
    EXPECT_THAT(Pending(), IsEmpty());
}

// The step is taken by value, so the routine keeps its own copy while suspended. The log and the
// frame number are references and must outlive the routine; the number is read after the wait, so
// it shows the value at the time of resuming.
engine::Routine WaitFor(HeldStep step, std::vector<std::string>& log, const int& frame) {
    const StepOutcome outcome = co_await step;
    log.push_back(std::to_string(int(outcome)) + "@" + std::to_string(frame));
}

TEST_F(HeldStepTest, ARoutineWaitsForAStepAndReadsItsOutcome) {
    auto* host = Owner("Host")->AddComponent<Host>();
    std::vector<std::string> log;
    int now = 0;
    const HeldStep pending = steps().Hold("reward", nullptr);
    host->StartCoroutine(WaitFor(pending, log, now));
    const HeldStep ended = steps().Hold("ended", nullptr);
    ended.Fail();
    host->StartCoroutine(WaitFor(ended, log, now));
    // Waiting for a step that has already ended does not suspend: the entry is there when
    // StartCoroutine returns, with no frame run. Its 2 is the number of Failed.
    EXPECT_THAT(log, ElementsAre("2@0")) << "an ended step holds the routine";

    Frames(3);
    // The number is updated by hand and not by the frames, so the routine that resumes in the
    // following frame still logs 3.
    now = frame();
    pending.Done();
    // Done marks the step as ended but leaves the routine to the next frame, so the routine's code
    // never runs inside the caller of Done.
    EXPECT_EQ(log.size(), 1u) << "the routine resumed inside Done";
    Frames(1);
    EXPECT_THAT(log, ElementsAre("2@0", "1@3"));
}

}  // namespace
}  // namespace enginetest
