/*
 * Checks tweens and delayed calls against exact frame counts and end values, on the engine of the
 * shared fixture. Each test schedules work on the tween manager, plays frames of 1/60 s or one
 * long frame, then looks at the moved value, the callbacks that ran and the number of active
 * tweens. Many tests play on well past the planned end, so that a callback running late or twice
 * would show. Tweens bound to an object must end with it and leave later objects alone.
 */
#include "EngineTestSupport.h"

#include "TestNames.h"
#include <gmock/gmock.h>

namespace enginetest {
namespace {

using ::testing::ElementsAre;

// None of these decimals is exact in binary, so a tween that computed its end as start plus
// difference could miss the target by a rounding error. The exact comparisons with kTo would show
// it.
constexpr engine::Vec3 kFrom{0.1f, 0.2f, 0.3f};
constexpr engine::Vec3 kTo{0.7f, 1.3f, -2.9f};

class TweenTest : public EngineTest {
protected:
    engine::GameObject* Mover() {
        engine::GameObject* object = m_Engine.CreateGameObject("Mover");
        object->transform()->SetPosition(kFrom);
        return object;
    }
    engine::TweenManager& tweens() { return m_Engine.tweens(); }
};

class EaseTest : public TweenTest, public ::testing::WithParamInterface<engine::Ease> {};

// Puts the delay, the whole tween and its completion into one frame, for each ease in the list
// below.
TEST_P(EaseTest, EndValueIsExactAfterOneLongFrame) {
    engine::GameObject* mover = Mover();
    int completions = 0;
    tweens()
        .Move(*mover->transform(), kTo, 0.5f)
        .SetEase(GetParam())
        .SetDelay(0.25f)
        .OnComplete([&completions] { ++completions; });
    // An ordinary frame first, so that the tween is already waiting in its delay when the long
    // frame comes.
    m_Engine.Step();

    // 5 s covers what is left of the 0.25 s delay and the 0.5 s tween many times over, so the
    // value has to be clamped to the end.
    m_Backend.SetNextFrameDelta(5.0);
    m_Engine.Step();
    Frames(2);

    EXPECT_EQ(mover->transform()->position(), kTo);
    EXPECT_EQ(completions, 1);
    // Some curves miss their ends by nature: 2^(10(t - 1)) gives about 0.001 at 0. Evaluate has to
    // return exactly 0 and 1 there.
    EXPECT_EQ(engine::Evaluate(GetParam(), 0.0f), 0.0f);
    EXPECT_EQ(engine::Evaluate(GetParam(), 1.0f), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    AllEases, EaseTest,
    ::testing::Values(engine::Ease::Linear, engine::Ease::InSine, engine::Ease::OutSine,
                      engine::Ease::InOutSine, engine::Ease::InQuad, engine::Ease::OutQuad,
                      engine::Ease::InOutQuad, engine::Ease::InCubic, engine::Ease::OutCubic,
                      engine::Ease::InOutCubic, engine::Ease::InQuart, engine::Ease::OutQuart,
                      engine::Ease::InOutQuart, engine::Ease::InBack, engine::Ease::OutBack,
                      engine::Ease::InOutBack, engine::Ease::InExpo, engine::Ease::OutExpo,
                      engine::Ease::InOutExpo),
    mmtest::ParamName());

struct LeftoverCase {
    const char* name;
    float delay;
    // Counts passes, not repeats, so 2 with Yoyo is once forth and once back. -1 goes on without
    // end.
    int loops;
    engine::LoopType loopType;
    double frame;
    float expected;  // the value of a 0 -> 1 linear tween of 1 s after one frame
};

class LeftoverTest : public TweenTest, public ::testing::WithParamInterface<LeftoverCase> {};

TEST_P(LeftoverTest, TimeBeyondAStepGoesOnIntoTheNext) {
    const LeftoverCase& c = GetParam();
    float value = 0.0f;
    tweens()
        .To([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 1.0f)
        .SetEase(engine::Ease::Linear)
        .SetDelay(c.delay)
        .SetLoops(c.loops, c.loopType);

    m_Backend.SetNextFrameDelta(c.frame);
    m_Engine.Step();

    EXPECT_NEAR(value, c.expected, 1e-5f);
}

// The expected values follow from the time left over. 1.25 s less a 1 s delay leaves 0.25. In the
// second Yoyo pass the same rest counts backwards, 1 - 0.25 = 0.75. Two Yoyo passes end where they
// began, at 0, however long the frame. 7.5 s of endless loops is seven passes and a half.
INSTANTIATE_TEST_SUITE_P(
    Steps, LeftoverTest,
    ::testing::Values(
        LeftoverCase{"DelayIntoBody", 1.0f, 1, engine::LoopType::Restart, 1.25, 0.25f},
        LeftoverCase{"IntoSecondRestartLoop", 0.0f, 3, engine::LoopType::Restart, 1.5, 0.5f},
        LeftoverCase{"IntoBackwardYoyoLoop", 0.0f, 2, engine::LoopType::Yoyo, 1.25, 0.75f},
        LeftoverCase{"PastEveryYoyoLoop", 0.0f, 2, engine::LoopType::Yoyo, 9.0, 0.0f},
        LeftoverCase{"InfiniteLoopsKeepGoing", 0.0f, -1, engine::LoopType::Restart, 7.5, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, KilledTweenStopsWhereItIsAndNeverCompletes) {
    engine::GameObject* mover = Mover();
    bool completed = false;
    engine::Tween tween = tweens()
                              .Move(*mover->transform(), kTo, 1.0f)
                              .SetEase(engine::Ease::Linear)
                              .OnComplete([&completed] { completed = true; });
    // 30 frames are 0.5 s, half of the linear tween, so x should be (0.1 + 0.7) / 2 = 0.4.
    Frames(30);
    const engine::Vec3 halfway = mover->transform()->position();

    tween.Kill();
    // Two more seconds, well past the planned end, in which neither the position nor the flag may
    // change.
    Frames(120);

    EXPECT_FALSE(completed);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(mover->transform()->position(), halfway);
    EXPECT_NEAR(halfway.x, (kFrom.x + kTo.x) * 0.5f, 1e-4f);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCompletesOnce) {
    engine::GameObject* mover = Mover();
    int completions = 0;
    engine::Tween tween =
        tweens().Move(*mover->transform(), kTo, 1.0f).OnComplete([&completions] { ++completions; });
    Frames(3);

    tween.Kill(true);
    // The tween has already ended here, so the handle must find nothing left to complete.
    tween.Kill(true);
    Frames(3);

    EXPECT_EQ(mover->transform()->position(), kTo);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, TweenBoundToAnObjectDiesWithItWithoutCompleting) {
    engine::GameObject* popup = m_Engine.CreateGameObject("Popup");
    bool moveCompleted = false;
    bool delayedRan = false;
    tweens().Move(*popup->transform(), kTo, 0.5f).OnComplete([&] { moveCompleted = true; });
    // Move is tied to the object through its transform, while a delayed call is tied to one only
    // by this last argument.
    tweens().DelayedCall(
        0.5f, [&] { delayedRan = true; }, popup);
    Frames(2);

    m_Engine.Destroy(popup);
    Frames(60);

    EXPECT_FALSE(moveCompleted);
    EXPECT_FALSE(delayedRan);
    EXPECT_EQ(tweens().activeCount(), 0u);
}

// A tween holds its object directly, without a handle. Objects made after one is freed take its
// memory again, before its tweens have had an update to die in: they must stay where they were
// put, whichever kind of tween the freed object had.
TEST_F(TweenTest, ObjectsMadeWhereAFreedOneWasAreNotMovedByItsTweens) {
    engine::GameObject* gone = Mover();
    tweens().LocalMove(*gone->transform(), kTo, 1.0f);
    // An endless tween never finishes by itself, so the active count of 0 at the end proves that
    // the object's end removed it.
    tweens().Scale(*gone->transform(), {3.0f, 3.0f, 1.0f}, 1.0f).SetLoops(-1);
    tweens().Move(*gone->transform(), kTo, 1.0f);
    Frames(2);
    m_Engine.Destroy(gone);
    Frames(1);

    std::vector<engine::GameObject*> made;
    // Several objects are made to raise the chance that one of them gets the freed memory.
    for (int i = 0; i < 8; ++i) {
        made.push_back(m_Engine.CreateGameObject("Made"));
        made.back()->transform()->SetLocalPosition(kFrom);
    }
    Frames(3);

    for (const engine::GameObject* object : made) {
        EXPECT_EQ(object->transform()->localPosition(), kFrom);
        EXPECT_EQ(object->transform()->localScale(), (engine::Vec3{1.0f, 1.0f, 1.0f}));
    }
    EXPECT_EQ(tweens().activeCount(), 0u);
}

// Each object keeps the tweens bound to it; killing, finishing or moving a tween to another
// object must take it off that list, or the object's end would touch a slot reused since.
TEST_F(TweenTest, TweensKilledEndedOrRetargetedLeaveTheirObject) {
    engine::GameObject* first = Mover();
    engine::GameObject* second = m_Engine.CreateGameObject("Second");
    int killedRuns = 0;
    int retargetedRuns = 0;
    int endedRuns = 0;
    const engine::Tween killed =
        tweens().DelayedCall(1.0f, [&] { ++killedRuns; }, first);
    const engine::Tween staying = tweens().Move(*first->transform(), kTo, 2.0f);
    // Moved from the first object to the second, this call must survive the end of the first and
    // still run.
    tweens().DelayedCall(0.5f, [&] { ++retargetedRuns; }, first).SetTarget(second);
    tweens().DelayedCall(0.1f, [&] { ++endedRuns; }, first);
    killed.Kill();
    // 10 frames are about 0.17 s: the 0.1 s call has run and left its slot, while the retargeted
    // call of 0.5 s still waits.
    Frames(10);
    // Slots freed above are taken again by tweens on the second object.
    tweens().Scale(*second->transform(), {2.0f, 2.0f, 1.0f}, 5.0f);
    tweens().DelayedCall(5.0f, [] {}, second);

    m_Engine.Destroy(first);
    Frames(40);

    EXPECT_EQ(killedRuns, 0);
    EXPECT_EQ(endedRuns, 1);
    EXPECT_EQ(retargetedRuns, 1);
    EXPECT_FALSE(staying.IsActive());
    // Only the scale and the 5 s call are left on the second object. The retargeted call ran about
    // 0.5 s in, so it no longer counts.
    EXPECT_EQ(tweens().Kill(second), 2);
    m_Engine.Destroy(second);
    Frames(1);
    EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenTest, TweenOnAnObjectOfAnotherEngineIsRefused) {
    // Declared before the engine that uses it, so that it is destroyed after it.
    engine::HeadlessBackend otherBackend;
    engine::Engine other{otherBackend};
    engine::GameObject* stranger = other.CreateGameObject("Stranger");
    const engine::Vec3 start = stranger->transform()->position();

    // The manager belongs to the fixture's engine and the transform to the other one. The call can
    // still be made, but no tween stays active and the stranger does not move.
    tweens().Move(*stranger->transform(), kTo, 0.1f);
    Frames(20);

    EXPECT_EQ(stranger->transform()->position(), start);
    EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenTest, DelayedCallWithDelayZeroRunsOnTheNextTweenUpdateNeverInsideTheCall) {
    auto* recorder = m_Engine.CreateGameObject("Caller")->AddComponent<Recorder>(m_Journal, "c");
    recorder->onUpdate = [this](Recorder& self) {
        // Schedules in frame 1 only; otherwise frame 2 would add entries of its own.
        if (frame() != 1) {
            return;
        }
        tweens().DelayedCall(0.0f, [&self, this] {
            self.Write("delayed");
            // Scheduled from inside the tween update: it waits for the next one.
            tweens().DelayedCall(0.0f, [&self] { self.Write("chained"); });
        });
        self.Write("scheduled");
    };

    Frames(2);

    EXPECT_THAT(m_Journal,
                ElementsAre("c.Awake", "c.OnEnable", "c.Start", "c.Update", "c.scheduled",
                            "c.delayed", "c.LateUpdate", "c.Update", "c.chained", "c.LateUpdate"));
}

TEST_F(TweenTest, DelayedCallRunsWhenItsGameTimeHasPassed) {
    int ranAt = -1;
    tweens().DelayedCall(1.0f, [&] { ranAt = frame(); });
    int unscaledRanAt = -1;
    tweens().DelayedCall(1.0f, [&] { unscaledRanAt = frame(); }).SetIgnoreTimeScale();
    // Set after both calls were scheduled, and it still slows the first. At half speed 1 s of game
    // time takes 120 frames, while the call that ignores the scale runs at frame 60.
    m_Engine.time().SetTimeScale(0.5f);

    Frames(150);

    EXPECT_EQ(ranAt, 120);
    EXPECT_EQ(unscaledRanAt, 60);
}

// Two views over play hold the clock and let go in any order: game time stands until the last
// one does, and a scale set meanwhile (an ad's close) takes effect only then.
TEST_F(TweenTest, AHeldClockStandsUntilItsLastHolderLetsGo) {
    int ranAt = -1;
    tweens().DelayedCall(0.5f, [&] { ranAt = frame(); });
    engine::Time& time = m_Engine.time();
    time.Hold();
    time.Hold();
    Frames(60);
    time.Release();
    // Sets a running scale while one holder is left, so the clock must stay at 0 for the next 60
    // frames too.
    time.SetTimeScale(1.0f);
    Frames(60);
    EXPECT_TRUE(time.isStopped());
    EXPECT_FLOAT_EQ(time.time(), 0.0f);
    EXPECT_EQ(ranAt, -1);
    time.Release();
    // One release more than there were holds; the clock must simply go on running.
    time.Release();
    Frames(30);
    EXPECT_FALSE(time.isStopped());
    // 120 frames passed with the clock held, then 30 frames make up the 0.5 s delay.
    EXPECT_EQ(ranAt, 150);
}

TEST_F(TweenTest, KillAllAndKillByTargetCancelTweensAndDelayedCalls) {
    engine::GameObject* mine = Mover();
    engine::GameObject* other = m_Engine.CreateGameObject("Other");
    Journal ran;
    tweens().DelayedCall(
        0.1f, [&] { ran.push_back("mine delayed"); }, mine);
    tweens().Move(*mine->transform(), kTo, 0.1f).OnComplete([&] { ran.push_back("mine move"); });
    tweens().DelayedCall(
        0.1f, [&] { ran.push_back("other delayed"); }, other);
    tweens().DelayedCall(0.1f, [&] { ran.push_back("unbound delayed"); });

    // Returns how many were cancelled, here a tween and a delayed call. Neither had an update yet,
    // so the object still stands at its start.
    EXPECT_EQ(tweens().Kill(mine), 2);
    Frames(10);
    EXPECT_THAT(ran, ElementsAre("other delayed", "unbound delayed"));
    EXPECT_EQ(mine->transform()->position(), kFrom);

    ran.clear();
    tweens().DelayedCall(
        0.1f, [&] { ran.push_back("late"); }, other);
    tweens().Move(*other->transform(), kTo, 0.1f).OnComplete([&] { ran.push_back("late move"); });
    // The earlier calls have run and left the manager, so only the two just added are counted.
    EXPECT_EQ(tweens().KillAll(), 2);
    Frames(10);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenTest, KillAllFromInsideACompletionStopsTheRestOfTheUpdate) {
    Journal ran;
    tweens().DelayedCall(0.0f, [&] {
        ran.push_back("first");
        // Called from the middle of the update, with the second call due in the same pass. That
        // call must be dropped, and the lambda running now must stay alive until it returns
        // although its own tween is killed too.
        tweens().KillAll();
    });
    tweens().DelayedCall(0.0f, [&] { ran.push_back("second"); });
    Frames(3);

    EXPECT_THAT(ran, ElementsAre("first"));
}

TEST_F(TweenTest, ValueTweensReadTheirStartWhenTheDelayEnds) {
    float size = 5.0f;
    engine::Vec2 anchored{0.0f, 0.0f};
    tweens()
        .To([&size] { return size; }, [&size](float v) { size = v; }, 3.0f, 0.5f)
        .SetDelay(0.5f)
        .SetEase(engine::Ease::Linear);
    tweens().To([&anchored] { return anchored; }, [&anchored](engine::Vec2 v) { anchored = v; },
                engine::Vec2{10.0f, -4.0f}, 1.0f);
    size = 9.0f;  // changed during the delay: the tween starts from here
    // 30 frames use up the delay and 15 more are half of the 0.5 s tween: halfway from 9 to 3 is
    // 6. Had the start been read when the tween was made, the value would be halfway from 5, which
    // is 4.
    Frames(30 + 15);
    EXPECT_NEAR(size, 6.0f, 1e-4f);

    // 75 frames in all take both tweens past their ends at 1 s, where the values must be exact.
    Frames(30);
    EXPECT_EQ(size, 3.0f);
    EXPECT_EQ(anchored, (engine::Vec2{10.0f, -4.0f}));
}

}  // namespace
}  // namespace enginetest
