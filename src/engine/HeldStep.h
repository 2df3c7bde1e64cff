// Held steps: what a request gives back when its answer comes later (an ad's navigation, a
// popup's delayed show, a reload in half a second). A step belongs to an owner, as a tween to its
// target, and dies with it; it ends exactly once, as done, failed or cancelled; a routine can wait
// for it, and a continuation attached to it runs once, on the main thread, never after its owner
// is gone. So whoever attaches work to a step needs no guard of its own against a late answer.
#pragma once

#include "engine/Ref.h"
#include "engine/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Time;

enum class StepOutcome : uint8_t { Pending, Done, Failed, Cancelled };

// A handle to one held step; copies name the same step. An empty handle reads as cancelled.
class HeldStep {
public:
    HeldStep() = default;

    const std::string& name() const;
    StepOutcome outcome() const;
    bool IsPending() const { return outcome() == StepOutcome::Pending; }

    // Runs `next` once with the outcome when the step ends, or at once when it has already ended;
    // never once the step's owner is gone (a step whose owner goes is cancelled and drops them),
    // nor once `holder` is gone: the work of a caller that may go first (a popup waiting for
    // the ad manager's navigation) needs no guard of its own.
    const HeldStep& Then(std::function<void(StepOutcome)> next,
                         const Object* holder = nullptr) const;
    // As Then, for work that follows only a step that is done.
    const HeldStep& OnDone(std::function<void()> next, const Object* holder = nullptr) const;

    // End the step, running its continuations in the order they were attached. False, and
    // nothing happens, when it has ended already. Ending a step whose owner is gone cancels it.
    bool Done() const { return End(StepOutcome::Done); }
    bool Fail() const { return End(StepOutcome::Failed); }
    bool Cancel() const { return End(StepOutcome::Cancelled); }

    // `co_await step` in a routine: resumes in the routine step of the first frame the step has
    // ended (at once when it has), and gives its outcome.
    struct Awaiter;
    Awaiter operator co_await() const;

private:
    friend class HeldSteps;
    struct State {
        std::string name;
        Ref<Object> owner;
        bool hasOwner = false;
        StepOutcome outcome = StepOutcome::Pending;
        struct Next {
            std::function<void(StepOutcome)> run;
            Ref<const Object> holder;
            bool hasHolder = false;
        };
        std::vector<Next> next;
        // Timed steps: seconds of game time to wait, counted from the frame after the one made in.
        double secondsLeft = -1.0;
        int madeFrame = 0;
    };
    explicit HeldStep(std::shared_ptr<State> state) : m_State(std::move(state)) {}
    bool OwnerGone() const;
    bool End(StepOutcome outcome) const;

    std::shared_ptr<State> m_State;
};

struct HeldStep::Awaiter {
    HeldStep step;
    bool await_ready() const { return !step.IsPending(); }
    void await_suspend(Routine::Handle routine) {
        routine.promise().m_Scheduler->SuspendUntil(routine, &Awaiter::Ended, this);
    }
    StepOutcome await_resume() const { return step.outcome(); }

private:
    static bool Ended(void* self) { return !static_cast<Awaiter*>(self)->step.IsPending(); }
};

inline HeldStep::Awaiter HeldStep::operator co_await() const {
    return Awaiter{*this};
}

// The engine's held steps: it makes them, ends the timed ones and those whose owner has gone, and
// names the ones still waiting.
class HeldSteps {
public:
    explicit HeldSteps(const Time& time) : m_Time(time) {}
    // Steps still waiting are cancelled, without their continuations: the scene has gone.
    ~HeldSteps();
    HeldSteps(const HeldSteps&) = delete;
    HeldSteps& operator=(const HeldSteps&) = delete;

    // A step that its maker ends. `owner` may be null: then it lives until it is ended.
    HeldStep Hold(std::string name, Object* owner);
    // A step that is done once `seconds` of game time have passed, on a later update: never
    // inside this call, even with 0 (the delayed call's rule). It has a timer of its own, so
    // cancelling the tweens' delayed calls leaves it alone.
    HeldStep After(float seconds, std::string name, Object* owner);

    // The engine's frame step, beside the tweens: timed steps that are due end as done, steps
    // whose owner has gone are cancelled.
    void Update();

    // Cancels every step still waiting without running its continuations: the scene is going.
    void DropAll();

    // The names of the steps still waiting, oldest first.
    std::vector<std::string> PendingNames() const;

private:
    const Time& m_Time;
    std::vector<std::shared_ptr<HeldStep::State>> m_Steps;
};

}  // namespace engine
