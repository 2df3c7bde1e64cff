/*
 * Keeps a list of shared step states that handles read and end. Ending goes through End, which
 * fixes the outcome first and then runs the stored continuations; Update calls it for due timers
 * and lost owners, and outside callers reach it through their handles. DropAll bypasses it, so
 * nothing runs when the scene goes. An ended state stays in the list until the next Update erases
 * it.
 */
#include "engine/HeldStep.h"

#include "engine/Time.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

const std::string kNoName;

}  // namespace

const std::string& HeldStep::name() const {
    return m_State ? m_State->name : kNoName;
}

StepOutcome HeldStep::outcome() const {
    if (!m_State) {
        return StepOutcome::Cancelled;
    }
    // A lost owner reads as cancelled at once, before Update has stored that outcome.
    if (m_State->outcome == StepOutcome::Pending && OwnerGone()) {
        return StepOutcome::Cancelled;
    }
    return m_State->outcome;
}

// A null Get() alone can't tell a lost owner from one never given, so hasOwner decides. Needs a
// non-empty handle; callers check m_State first.
bool HeldStep::OwnerGone() const {
    return m_State->hasOwner && m_State->owner.Get() == nullptr;
}

const HeldStep& HeldStep::Then(std::function<void(StepOutcome)> next, const Object* holder) const {
    if (!m_State || !next) {
        return *this;
    }
    const Ref<const Object> held(holder);
    if (m_State->outcome == StepOutcome::Pending) {
        // This End drops the continuations attached earlier as well; the new one is never stored.
        if (OwnerGone()) {
            End(StepOutcome::Cancelled);
            return *this;
        }
        m_State->next.push_back({std::move(next), held, holder != nullptr});
        return *this;
    }
    // The step has already ended, so `next` runs inside this call, before Then returns.
    if (!OwnerGone() && (holder == nullptr || held.Get() != nullptr)) {
        next(m_State->outcome);
    }
    return *this;
}

const HeldStep& HeldStep::OnDone(std::function<void()> next, const Object* holder) const {
    if (!next) {
        return *this;
    }
    return Then(
        [next = std::move(next)](StepOutcome outcome) {
            if (outcome == StepOutcome::Done) {
                next();
            }
        },
        holder);
}

bool HeldStep::End(StepOutcome outcome) const {
    if (!m_State || m_State->outcome != StepOutcome::Pending) {
        return false;
    }
    // Held by this call, so that a continuation dropping the last other handle frees nothing
    // under it.
    const std::shared_ptr<State> state = m_State;
    const bool ownerGone = OwnerGone();
    // Set before the continuations run: one that ends this step again gets false, and one that
    // calls Then on it runs its work at once.
    state->outcome = ownerGone ? StepOutcome::Cancelled : outcome;
    auto next = std::move(state->next);
    state->next.clear();
    // The step is now cancelled, yet the answer is false, and the continuations are destroyed
    // without being run.
    if (ownerGone) {
        return false;
    }
    // Destroys are deferred to the end of the frame, so no owner or holder goes while these run.
    for (auto& step : next) {
        if (!step.hasHolder || step.holder.Get() != nullptr) {
            step.run(state->outcome);
        }
    }
    return true;
}

HeldSteps::~HeldSteps() {
    DropAll();
}

void HeldSteps::DropAll() {
    for (const auto& state : m_Steps) {
        if (state->outcome == StepOutcome::Pending) {
            state->outcome = StepOutcome::Cancelled;
        }
        state->next.clear();
        state->owner.Reset();
        state->hasOwner = false;
    }
    m_Steps.clear();
}

HeldStep HeldSteps::Hold(std::string name, Object* owner) {
    auto state = std::make_shared<HeldStep::State>();
    state->name = std::move(name);
    state->owner = Ref<Object>(owner);
    state->hasOwner = owner != nullptr;
    m_Steps.push_back(state);
    return HeldStep(std::move(state));
}

HeldStep HeldSteps::After(float seconds, std::string name, Object* owner) {
    HeldStep step = Hold(std::move(name), owner);
    // Clamped to 0 because a negative secondsLeft marks a step without a timer, which Update would
    // pass over for good.
    step.m_State->secondsLeft = std::max(0.0, static_cast<double>(seconds));
    step.m_State->madeFrame = m_Time.frameCount();
    return step;
}

void HeldSteps::Update() {
    const double deltaTime = m_Time.deltaTimeAsDouble();
    const int frame = m_Time.frameCount();
    // Steps made while this update runs (in a continuation) wait for the next one; a copy, as
    // continuations add to the list.
    const std::vector<std::shared_ptr<HeldStep::State>> steps = m_Steps;
    for (const auto& state : steps) {
        const HeldStep step(state);
        // A continuation run earlier in this loop may have ended this step, or dropped them all,
        // since the copy was made.
        if (state->outcome != StepOutcome::Pending) {
            continue;
        }
        if (step.OwnerGone()) {
            step.Cancel();
            continue;
        }
        if (state->secondsLeft < 0.0) {
            continue;
        }
        // After(0.5) made in frame 10 loses nothing in that frame; with frames of 0.25 s it has
        // 0.25 left after frame 11 and ends in frame 12.
        state->secondsLeft -= state->madeFrame == frame ? 0.0 : deltaTime;
        if (state->secondsLeft <= kTimeEpsilon) {
            step.Done();
        }
    }
    std::erase_if(m_Steps,
                  [](const auto& state) { return state->outcome != StepOutcome::Pending; });
}

std::vector<std::string> HeldSteps::PendingNames() const {
    std::vector<std::string> names;
    for (const auto& state : m_Steps) {
        if (HeldStep(state).IsPending()) {
            names.push_back(state->name);
        }
    }
    return names;
}

}  // namespace engine
