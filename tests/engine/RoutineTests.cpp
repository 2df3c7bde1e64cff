/*
 * Checks on which frame a suspended routine continues, what ends it, and whether its coroutine
 * frames are freed. Routines belong to the component that starts them and run at once up to their
 * first wait; the engine then resumes them while frames are stepped. Waits are measured by storing
 * the frame count on resumption, and ended routines are detected by a tick counter that stands
 * still and by shared flags set when a coroutine frame is destroyed. Expected counts rest on 60
 * frames per second.
 */
#include "EngineTestSupport.h"
#include "engine/Log.h"

#include <gmock/gmock.h>

#include <memory>

namespace enginetest {
namespace {

using ::testing::ElementsAre;

// Runs a given action in Update on one chosen frame.
class OnFrame : public engine::Component {
public:
    int frame = 0;
    std::function<void(OnFrame&)> action;

protected:
    void Update() override {
        if (engine().time().frameCount() == frame && action) {
            action(*this);
        }
    }
};

// Sets a flag when the routine frame that holds it is destroyed.
struct FrameGuard {
    // Shared with the test, so the flag can be read after the coroutine frame is gone. Null means
    // that nobody is watching.
    std::shared_ptr<bool> freed;
    ~FrameGuard() {
        if (freed) {
            *freed = true;
        }
    }
};

struct WaitCase {
    const char* name;
    float timeScale;
    std::function<engine::Routine(engine::Engine&, int& resumedAt)> make;
    // Counted from the frame in which the routine starts; 0 means it resumed within that same
    // frame.
    int framesAfterStart;
};

engine::Routine Child(engine::Engine& engine, float seconds) {
    co_await engine::WaitForSeconds{seconds};
    (void)engine;
}

// The awaitable is taken by value and so lives in the coroutine frame across the wait. The engine
// and resumedAt are references and must outlive the routine.
template <class Awaitable>
engine::Routine ResumeAfter(Awaitable awaitable, engine::Engine& engine, int& resumedAt) {
    co_await awaitable;
    resumedAt = engine.time().frameCount();
}

std::vector<WaitCase> WaitCases() {
    auto resumeAfter = [](auto awaitable) {
        return [awaitable](engine::Engine& engine, int& resumedAt) {
            return ResumeAfter(awaitable, engine, resumedAt);
        };
    };
    // At 60 frames per second a wait of 0.5 s takes 30 frames, and 1 s at half speed takes 120.
    // Real-time waits ignore the scale: 0.25 s takes 15 frames even at scale 0. A wait of zero
    // seconds still costs one frame, whereas EndOfFrame and a condition that already holds cost
    // none.
    return {
        {"WaitForSecondsOne", 1.0f, resumeAfter(engine::WaitForSeconds{1.0f}), 60},
        {"WaitForSecondsHalf", 1.0f, resumeAfter(engine::WaitForSeconds{0.5f}), 30},
        {"WaitForSecondsTenth", 1.0f, resumeAfter(engine::WaitForSeconds{0.1f}), 6},
        {"WaitForSecondsZero", 1.0f, resumeAfter(engine::WaitForSeconds{0.0f}), 1},
        {"WaitForSecondsFarAhead", 1.0f, resumeAfter(engine::WaitForSeconds{25.0f}), 1500},
        {"WaitForSecondsAtHalfSpeed", 0.5f, resumeAfter(engine::WaitForSeconds{1.0f}), 120},
        {"RealtimeIgnoresTimeScale", 0.5f, resumeAfter(engine::WaitForSecondsRealtime{1.0f}), 60},
        {"RealtimeWhileStopped", 0.0f, resumeAfter(engine::WaitForSecondsRealtime{0.25f}), 15},
        {"NextFrame", 1.0f, resumeAfter(engine::NextFrame{}), 1},
        {"EndOfFrameOfTheSameFrame", 1.0f, resumeAfter(engine::EndOfFrame{}), 0},
        {"WaitUntil", 1.0f,
         [](engine::Engine& engine, int& resumedAt) -> engine::Routine {
             const int due = engine.time().frameCount() + 5;
             co_await engine::WaitUntil(
                 [&engine, due] { return engine.time().frameCount() >= due; });
             resumedAt = engine.time().frameCount();
         },
         5},
        {"WaitUntilAlreadyTrue", 1.0f,
         [](engine::Engine& engine, int& resumedAt) -> engine::Routine {
             co_await engine::WaitUntil([] { return true; });
             resumedAt = engine.time().frameCount();
         },
         0},
        {"NestedRoutine", 1.0f,
         [](engine::Engine& engine, int& resumedAt) -> engine::Routine {
             // Two nested waits of 30 frames must add up to exactly 60: returning from one child
             // and entering the next may not cost a frame.
             co_await Child(engine, 0.5f);
             co_await Child(engine, 0.5f);
             resumedAt = engine.time().frameCount();
         },
         60},
    };
}

class RoutineWaitTest : public EngineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitTest, ResumesOnTheExpectedFrameAtSixtyFramesPerSecond) {
    const WaitCase& wait = GetParam();
    constexpr int kStartFrame = 10;
    int resumedAt = -1;
    auto* starter = m_Engine.CreateGameObject("Starter")->AddComponent<OnFrame>();
    starter->frame = kStartFrame;
    starter->action = [&](OnFrame& self) {
        // Set in the starting frame rather than earlier, so the frames leading up to it run at the
        // normal scale.
        m_Engine.time().SetTimeScale(wait.timeScale);
        self.StartCoroutine(wait.make(m_Engine, resumedAt));
    };

    // The limit ends the loop if the routine never resumes; resumedAt is then still -1 and the
    // comparison fails. It leaves room for the longest case, 1500 frames after frame 10.
    while (resumedAt < 0 && frame() < kStartFrame + 2000) {
        m_Engine.Step();
    }

    EXPECT_EQ(resumedAt - kStartFrame, wait.framesAfterStart);
}

INSTANTIATE_TEST_SUITE_P(Waits, RoutineWaitTest, ::testing::ValuesIn(WaitCases()),
                         [](const auto& info) { return std::string(info.param.name); });

engine::Routine Ticker(int& ticks, std::shared_ptr<bool> freed) {
    // The loop below has no exit, so the guard goes away only when the coroutine frame itself is
    // destroyed.
    FrameGuard guard{std::move(freed)};
    for (;;) {
        co_await engine::WaitForSeconds{0.1f};
        ++ticks;
    }
}

engine::Routine NestedTicker(int& ticks, std::shared_ptr<bool> outerFreed,
                             std::shared_ptr<bool> innerFreed) {
    FrameGuard guard{std::move(outerFreed)};
    // The inner routine never finishes, so the outer one stays suspended here and stopping has to
    // free two frames.
    co_await Ticker(ticks, std::move(innerFreed));
}

struct StopCase {
    const char* name;
    std::function<void(engine::Engine&, engine::Component&, const engine::RoutineHandle&)> stop;
};

class RoutineStopTest : public EngineTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RoutineStopTest, StoppedRoutineNeverResumesAndItsFramesAreFreed) {
    auto outerFreed = std::make_shared<bool>(false);
    auto innerFreed = std::make_shared<bool>(false);
    int ticks = 0;
    engine::GameObject* object = m_Engine.CreateGameObject("Owner");
    auto* host = object->AddComponent<Host>();
    const engine::RoutineHandle handle =
        host->StartCoroutine(NestedTicker(ticks, outerFreed, innerFreed));
    // A tick takes 0.1 s, or 6 frames: ticks fall on frames 6 and 12, and the third would come on
    // frame 18.
    Frames(13);
    ASSERT_EQ(ticks, 2);
    ASSERT_TRUE(handle.IsRunning());

    GetParam().stop(m_Engine, *host, handle);
    // Gives a destruction requested by the stop action a frame to take effect.
    Frames(1);
    const int ticksAtStop = ticks;
    // Looked up again because a stop action may have destroyed the object and left the old pointer
    // dangling. Where it still exists, switching it back on must not revive the routine.
    if (object = m_Engine.Find("Owner"); object != nullptr) {
        object->SetActive(true);
    }
    // Long enough for about ten ticks if the routine were still running.
    Frames(60);

    EXPECT_EQ(ticks, ticksAtStop);
    EXPECT_LE(ticksAtStop, 2);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(*outerFreed);
    EXPECT_TRUE(*innerFreed);
    EXPECT_EQ(m_Engine.routines().runningCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, RoutineStopTest,
    ::testing::Values(
        StopCase{"ObjectSwitchedOff",
                 [](engine::Engine&, engine::Component& host, const engine::RoutineHandle&) {
                     host.gameObject()->SetActive(false);
                 }},
        StopCase{"ParentSwitchedOff",
                 [](engine::Engine& engine, engine::Component& host, const engine::RoutineHandle&) {
                     engine::GameObject* parent = engine.CreateGameObject("Parent");
                     host.transform()->SetParent(parent->transform());
                     parent->SetActive(false);
                 }},
        StopCase{"ObjectDestroyed",
                 [](engine::Engine& engine, engine::Component& host, const engine::RoutineHandle&) {
                     engine.Destroy(host.gameObject());
                 }},
        StopCase{"ComponentDestroyed", [](engine::Engine& engine, engine::Component& host,
                                          const engine::RoutineHandle&) { engine.Destroy(&host); }},
        StopCase{"StoppedByHandle",
                 [](engine::Engine&, engine::Component& host, const engine::RoutineHandle& handle) {
                     host.StopCoroutine(handle);
                 }},
        StopCase{"StopAll", [](engine::Engine&, engine::Component& host,
                               const engine::RoutineHandle&) { host.StopAllCoroutines(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, OneLongFrameEndsEveryWaitItCoversOnce) {
    auto* host = m_Engine.CreateGameObject("Owner")->AddComponent<Host>();
    std::vector<int> resumes;
    auto everySecond = [](std::vector<int>& log, engine::Engine& engine) -> engine::Routine {
        for (;;) {
            co_await engine::WaitForSeconds{1.0f};
            log.push_back(engine.time().frameCount());
        }
    };
    int farResumedAt = -1;
    auto far = [](int& at, engine::Engine& engine) -> engine::Routine {
        co_await engine::WaitForSeconds{30.0f};
        at = engine.time().frameCount();
    };
    host->StartCoroutine(everySecond(resumes, m_Engine));
    host->StartCoroutine(far(farResumedAt, m_Engine));

    // One frame of 40 s covers both waits. The repeating routine resumes once rather than forty
    // times, and its next wait is counted from that frame: 1 + 60 = 61.
    m_Backend.SetNextFrameDelta(40.0);
    m_Engine.Step();
    Frames(60);

    EXPECT_EQ(farResumedAt, 1);
    EXPECT_THAT(resumes, ElementsAre(1, 61));
}

engine::Routine SwitchesItsOwnObjectOff(engine::GameObject& object, Journal& journal) {
    co_await engine::NextFrame{};
    journal.push_back("before");
    // Switching the owner off does not cut the running step short: the next write still happens,
    // and the routine ends at the following co_await.
    object.SetActive(false);
    journal.push_back("after, in the same step");
    co_await engine::NextFrame{};
    journal.push_back("never");
}

TEST_F(EngineTest, RoutineThatSwitchesItsObjectOffEndsAtItsNextWait) {
    engine::GameObject* object = m_Engine.CreateGameObject("Owner");
    auto* host = object->AddComponent<Host>();
    const engine::RoutineHandle handle =
        host->StartCoroutine(SwitchesItsOwnObjectOff(*object, m_Journal));
    Frames(5);

    EXPECT_THAT(m_Journal, ElementsAre("before", "after, in the same step"));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(m_Engine.routines().runningCount(), 0u);
}

TEST_F(EngineTest, RoutineCannotStartOnAnInactiveObject) {
    engine::GameObject* object = m_Engine.CreateGameObject("Owner");
    auto* host = object->AddComponent<Host>();
    object->SetActive(false);
    int ticks = 0;
    engine::LogCapture log;

    const engine::RoutineHandle handle = host->StartCoroutine(Ticker(ticks, nullptr));

    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(log.HasFragment(spdlog::level::warn, "inactive"));
    EXPECT_EQ(m_Engine.routines().runningCount(), 0u);
}

TEST_F(EngineTest, StopCoroutineLeavesOtherComponentsRoutinesAlone) {
    int ticks = 0;
    auto* owner = m_Engine.CreateGameObject("Owner")->AddComponent<Host>();
    auto* stranger = m_Engine.CreateGameObject("Stranger")->AddComponent<Host>();
    const engine::RoutineHandle handle = owner->StartCoroutine(Ticker(ticks, nullptr));

    // Stopping goes through the component that started the routine; the handle has no effect when
    // passed to another one.
    stranger->StopCoroutine(handle);

    EXPECT_TRUE(handle.IsRunning());
}

TEST_F(EngineTest, ARoutineRunsAtOnceUpToItsFirstWait) {
    auto* host = m_Engine.CreateGameObject("Owner")->AddComponent<Host>();
    // The journal is passed as an argument, since captures of a coroutine lambda stay in the
    // closure object and not in the coroutine frame.
    auto routine = [](Journal& journal) -> engine::Routine {
        journal.push_back("first part");
        co_await engine::NextFrame{};
        journal.push_back("second part");
    };

    // Started between frames: the next frame is the first one to come.
    const engine::RoutineHandle handle = host->StartCoroutine(routine(m_Journal));
    EXPECT_THAT(m_Journal, ElementsAre("first part"));
    Frames(1);
    EXPECT_THAT(m_Journal, ElementsAre("first part", "second part"));
    EXPECT_FALSE(handle.IsRunning());
}

}  // namespace
}  // namespace enginetest
