/*
 * Runs timed changes of positions, scales, numbers and delayed calls, each kept as one slot index
 * into parallel arrays of cores, cold data and callbacks. A handle names a slot and a generation,
 * so it goes dead once its tween is retired, even if the slot is used again. Update walks the
 * active list in order, tries the short path for a running transform tween and otherwise takes the
 * full step with delays, loops and completion. User code may make or kill tweens at nearly any
 * point, so retired slots stay listed until Compact runs with no walk in progress.
 */
#include "engine/Tween.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Sets how far the Back curves leave the range 0 to 1: InBack at t = 0.5 gives 2.70158 * 0.125 -
// 1.70158 * 0.25, about -0.088, so a value first moves away from its goal.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

float Pow2(float x) {
    return x * x;
}

}  // namespace

namespace {

inline float EaseAt(Ease ease, float t) {
    // Written as a negation so that a NaN also gives 0. Both ends are exact here because the Expo
    // formulas miss them: InExpo at 0 would give 2^-10, about 0.001.
    if (!(t > 0.0f)) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    constexpr float pi = std::numbers::pi_v<float>;
    const float u = 1.0f - t;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * pi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * pi * 0.5f);
        case Ease::InOutSine:
            return -(std::cos(pi * t) - 1.0f) * 0.5f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - u * u;
        case Ease::InOutQuad:
            // The halves meet at 0.5. At t = 0.25 the first gives 0.125; at t = 0.75 the second
            // gives 1 - 0.25 * 0.5 = 0.875, its mirror image.
            return t < 0.5f ? 2.0f * t * t : 1.0f - Pow2(-2.0f * t + 2.0f) * 0.5f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - u * u * u;
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) * 0.5f;
        case Ease::InQuart:
            return Pow2(t * t);
        case Ease::OutQuart:
            return 1.0f - Pow2(u * u);
        case Ease::InOutQuart:
            return t < 0.5f ? 8.0f * Pow2(t * t) : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) * 0.5f;
        case Ease::InBack:
            return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack:
            return 1.0f + (kBack + 1.0f) * std::pow(t - 1.0f, 3.0f) + kBack * Pow2(t - 1.0f);
        case Ease::InOutBack:
            return t < 0.5f
                       ? (Pow2(2.0f * t) * ((kBackInOut + 1.0f) * 2.0f * t - kBackInOut)) * 0.5f
                       : (Pow2(2.0f * t - 2.0f) *
                              ((kBackInOut + 1.0f) * (t * 2.0f - 2.0f) + kBackInOut) +
                          2.0f) *
                             0.5f;
        case Ease::InExpo:
            return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) * 0.5f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) * 0.5f;
    }
    // Reached only by a value outside the enumerators, which then runs linearly.
    return t;
}

}  // namespace

// Advance goes through this and StepInPlace calls EaseAt directly, so a tween keeps one curve
// whichever path steps it.
float Evaluate(Ease ease, float t) {
    return EaseAt(ease, t);
}

// False once the tween is retired, although its slot may stay in the active list a while longer.
bool Tween::IsActive() const {
    return m_Manager != nullptr && m_Manager->Find(*this) != nullptr;
}

// On a dead handle this, like the other setters, changes nothing and still returns the handle, so
// a chain of calls needs no checks. On a running tween the next step uses the new curve at the
// same elapsed time, so the value may jump.
Tween Tween::SetEase(Ease ease) const {
    if (auto* core = m_Manager != nullptr ? m_Manager->Find(*this) : nullptr) {
        core->ease = ease;
    }
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    if (auto* core = m_Manager != nullptr ? m_Manager->Find(*this) : nullptr) {
        // The delay is counted down only before the start, so a later call has no effect. An
        // earlier one replaces what is left of the delay rather than adding to it.
        if (!core->started) {
            m_Manager->m_Cold[m_Slot].delayLeft = seconds > 0.0f ? seconds : 0.0;
        }
    }
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    if (auto* core = m_Manager != nullptr ? m_Manager->Find(*this) : nullptr) {
        // Any negative count means endless and is stored as -1; 0 becomes 1, since a tween plays
        // at least once.
        core->loops = loops < 0 ? -1 : std::max(loops, 1);
        core->loopType = type;
    }
    return *this;
}

Tween Tween::SetIgnoreTimeScale(bool ignore) const {
    if (auto* core = m_Manager != nullptr ? m_Manager->Find(*this) : nullptr) {
        core->ignoreTimeScale = ignore;
    }
    return *this;
}

// For a tween of a transform the target is also the object that is moved. Null unties the tween,
// so that it no longer ends with an object; a transform tween then has nothing to move.
Tween Tween::SetTarget(GameObject* target) const {
    if (m_Manager != nullptr && m_Manager->Find(*this) != nullptr) {
        m_Manager->Bind(m_Slot, target);
    }
    return *this;
}

Tween Tween::OnComplete(std::function<void()> action) const {
    if (m_Manager != nullptr && m_Manager->Find(*this) != nullptr) {
        // Replaces any earlier action. A delayed call keeps its own action in this same field, so
        // setting one on its handle replaces the call.
        m_Manager->m_Callbacks[m_Slot].onComplete = std::move(action);
    }
    return *this;
}

void Tween::Kill(bool complete) const {
    if (m_Manager == nullptr || m_Manager->Find(*this) == nullptr) {
        return;
    }
    // Holding m_Busy keeps a Compact reached from a completion from freeing the slot still in use.
    // When this Kill itself runs inside Update, the Compact below does nothing and Update's own
    // clears up.
    ++m_Manager->m_Busy;
    m_Manager->KillSlot(m_Slot, complete);
    --m_Manager->m_Busy;
    m_Manager->Compact();
}

TweenManager::TweenManager(const Time& time) : m_Time(time) {}

TweenManager::~TweenManager() = default;

Tween TweenManager::Create(Kind kind, float duration) {
    uint32_t slot;
    if (!m_FreeSlots.empty()) {
        slot = m_FreeSlots.back();
        m_FreeSlots.pop_back();
    } else {
        // The three arrays grow together, so that one index serves them all.
        slot = static_cast<uint32_t>(m_Cores.size());
        m_Cores.emplace_back();
        m_Cold.emplace_back();
        m_Callbacks.emplace_back();
    }
    Core& core = m_Cores[slot];
    Cold& cold = m_Cold[slot];
    // The generation outlives the reset; starting it afresh could bring old handles to this slot
    // back to life. The callbacks need no reset, as Compact empties them before it frees a slot.
    const uint32_t generation = cold.generation;
    core = Core{};
    cold = Cold{};
    cold.generation = generation;
    core.kind = kind;
    // A negative or NaN duration becomes 0, which finishes on the tween's first step.
    core.duration = duration > 0.0f ? duration : 0.0f;
    core.inverseDuration = core.duration > 0.0f ? 1.0f / core.duration : 0.0f;
    core.ease = m_DefaultEase;
    core.createdFrame = m_Time.frameCount();
    core.live = true;
    m_Active.push_back(slot);
    return Tween(this, slot, generation);
}

// The pointer leads into m_Cores, so it should not be kept across anything that can create a tween
// and grow the array.
TweenManager::Core* TweenManager::Find(const Tween& tween) {
    if (tween.m_Manager != this || tween.m_Slot >= m_Cores.size()) {
        return nullptr;
    }
    Core& core = m_Cores[tween.m_Slot];
    return core.live && m_Cold[tween.m_Slot].generation == tween.m_Generation ? &core : nullptr;
}

const TweenManager::Core* TweenManager::Find(const Tween& tween) const {
    return const_cast<TweenManager*>(this)->Find(tween);
}

// Only the end value is stored now. The start is read by StartTween once the delay is over, so the
// move begins from wherever the object is by then.
Tween TweenManager::Move(Transform& transform, Vec3 to, float duration) {
    Tween tween = Create(Kind::Position, duration);
    m_Cores[tween.m_Slot].to = to;
    Bind(tween.m_Slot, transform.gameObject());
    return tween;
}

Tween TweenManager::LocalMove(Transform& transform, Vec3 to, float duration) {
    Tween tween = Move(transform, to, duration);
    // The kind can be changed after Move because nothing reads it before the tween's first step.
    m_Cores[tween.m_Slot].kind = Kind::LocalPosition;
    return tween;
}

Tween TweenManager::Scale(Transform& transform, Vec3 to, float duration) {
    Tween tween = Move(transform, to, duration);
    m_Cores[tween.m_Slot].kind = Kind::LocalScale;
    return tween;
}

// Has no target, so it runs until it finishes or is killed unless SetTarget ties it to an object.
// The number travels in x of the Vec3 that every kind shares.
Tween TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float to,
                       float duration) {
    Tween tween = Create(Kind::Float, duration);
    m_Cores[tween.m_Slot].to = Vec3{to, 0.0f, 0.0f};
    m_Callbacks[tween.m_Slot].getFloat = std::move(getter);
    m_Callbacks[tween.m_Slot].setFloat = std::move(setter);
    return tween;
}

Tween TweenManager::To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to,
                       float duration) {
    Tween tween = Create(Kind::Vector2, duration);
    m_Cores[tween.m_Slot].to = Vec3{to};
    m_Callbacks[tween.m_Slot].getVec2 = std::move(getter);
    m_Callbacks[tween.m_Slot].setVec2 = std::move(setter);
    return tween;
}

// The delay is the tween's duration and the action its completion, so killing it with `complete`
// runs the action early. If the target goes first, the action never runs. A delay of 0 runs in the
// next Update.
Tween TweenManager::DelayedCall(float delay, std::function<void()> action, GameObject* target) {
    Tween tween = Create(Kind::Call, delay);
    m_Callbacks[tween.m_Slot].onComplete = std::move(action);
    if (target != nullptr) {
        Bind(tween.m_Slot, target);
    }
    return tween;
}

// The action captures a copy of the step before the original is moved into the slot. A call that
// ends without running leaves the slot's step pending, which is how Compact knows to cancel it.
Tween TweenManager::DelayedCall(float delay, HeldStep step, GameObject* target) {
    Tween tween = DelayedCall(
        delay, [step] { step.Done(); }, target);
    m_Callbacks[tween.m_Slot].step = std::move(step);
    return tween;
}

int TweenManager::KillAll(bool complete) {
    ++m_Busy;
    int killed = 0;
    // The count is fixed first, so tweens made by completions survive. Indices stay valid because
    // m_Busy holds back Compact, and the live test skips tweens that an earlier completion killed.
    const size_t count = m_Active.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t slot = m_Active[i];
        if (m_Cores[slot].live) {
            KillSlot(slot, complete);
            ++killed;
        }
    }
    --m_Busy;
    Compact();
    return killed;
}

int TweenManager::Kill(GameObject* target, bool complete) {
    // Null has to be refused here, as it would match every tween without a target.
    if (target == nullptr) {
        return 0;
    }
    ++m_Busy;
    int killed = 0;
    const size_t count = m_Active.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t slot = m_Active[i];
        const Core& core = m_Cores[slot];
        if (core.live && core.target == target) {
            KillSlot(slot, complete);
            ++killed;
        }
    }
    --m_Busy;
    Compact();
    return killed;
}

size_t TweenManager::activeCount() const {
    // Retired slots stay in the list until Compact, so its size could be too high.
    return static_cast<size_t>(std::count_if(m_Active.begin(), m_Active.end(),
                                             [this](uint32_t slot) { return m_Cores[slot].live; }));
}

void TweenManager::Update() {
    const double deltaTime = m_Time.deltaTimeAsDouble();
    const double unscaledDeltaTime = m_Time.unscaledDeltaTimeAsDouble();
    const int frame = m_Time.frameCount();
    ++m_Busy;
    // Tweens made during this update (in a completion, say) wait for the next one.
    const size_t count = m_Active.size();
    constexpr size_t kAhead = 16;
    for (size_t i = 0; i < count; ++i) {
        // The targets' transforms are fetched a few tweens ahead: each is in an object of its
        // own, which the walk would otherwise wait for.
        if (i + kAhead < count) {
            __builtin_prefetch(m_Cores[m_Active[i + kAhead]].target);
        }
        const uint32_t slot = m_Active[i];
        const Core& core = m_Cores[slot];
        if (core.live) {
            // The delta of the frame in which a tween was made covers time before it existed, so
            // it counts as 0. That first step can still start the tween and apply its first value.
            const double delta = core.createdFrame == frame ? 0.0
                                 : core.ignoreTimeScale     ? unscaledDeltaTime
                                                            : deltaTime;
            // A false result leaves the core untouched, so Advance repeats the step from the same
            // state.
            if (!StepInPlace(m_Cores[slot], delta)) {
                Advance(slot, delta);
            }
        }
    }
    --m_Busy;
    Compact();
}

// The short path for a started transform tween in the middle of a loop. It leaves delays, starts,
// loop ends and missing targets to Advance.
bool TweenManager::StepInPlace(Core& core, double delta) {
    // Relies on the order of the enumerators: the three transform kinds must come first, with
    // LocalScale the last of them.
    if (!core.started || core.kind > Kind::LocalScale) {
        return false;
    }
    const double elapsed = core.elapsed + delta;
    if (elapsed + kTimeEpsilon >= core.duration) {
        return false;
    }
    GameObject* target = core.target;
    if (target == nullptr) {
        return false;
    }
    // Stored only after the last check, since Advance would otherwise add the same delta twice.
    core.elapsed = elapsed;
    const float t = static_cast<float>(elapsed) * core.inverseDuration;
    // Every second loop of a Yoyo runs the curve in reverse: with one loop done and t = 0.25, the
    // curve is read at 0.75.
    const bool backward = core.loopType == LoopType::Yoyo && core.loopsDone % 2 == 1;
    const Vec3 value =
        core.from + (core.to - core.from) * EaseAt(core.ease, backward ? 1.0f - t : t);
    Transform& transform = target->m_Transform;
    if (core.kind == Kind::Position) {
        transform.SetPosition(value);
    } else if (core.kind == Kind::LocalPosition) {
        // Set directly, where Apply uses SetLocalPosition; work added to that setter or to
        // SetLocalScale would have to be done here too.
        transform.m_LocalPosition = value;
    } else {
        transform.m_LocalScale = value;
    }
    return true;
}

void TweenManager::Advance(uint32_t slot, double delta) {
    GameObject* target = nullptr;
    {
        Core& core = m_Cores[slot];
        // A target that was set but is now null means that the object has gone or that Bind
        // refused it; the tween ends without its completion.
        if (core.hasTarget) {
            target = core.target;
            if (target == nullptr) {
                KillSlot(slot, false);
                return;
            }
        }
        Cold& cold = m_Cold[slot];
        if (!core.started && cold.delayLeft > 0.0) {
            if (delta + kTimeEpsilon < cold.delayLeft) {
                cold.delayLeft -= delta;
                return;
            }
            // Time beyond the delay goes into the tween: a delta of 0.10 with 0.03 of delay left
            // starts it with 0.07.
            delta = std::max(0.0, delta - cold.delayLeft);
            cold.delayLeft = 0.0;
        }
    }
    if (!m_Cores[slot].started && !StartTween(slot)) {
        return;
    }
    // Fetched only now, because a getter run by StartTween may have made tweens and grown the
    // array.
    Core& core = m_Cores[slot];
    core.elapsed += delta;
    // A duration of 0 finishes at once even when set to loop for ever; taking 0 off the elapsed
    // time would never leave the loop below.
    bool finished = core.duration <= 0.0f;
    // One long frame can pass several loops. With duration 0.5, three loops and 1.2 elapsed, two
    // loops are taken off, leaving 0.2 in the third and t = 0.4.
    while (!finished && core.elapsed + kTimeEpsilon >= core.duration) {
        if (core.loops >= 0 && core.loopsDone + 1 >= core.loops) {
            finished = true;
            break;
        }
        // The time past the end of this loop goes on into the next.
        core.elapsed = std::max(0.0, core.elapsed - core.duration);
        // An endless tween keeps only whether the count is odd, which is all that Yoyo needs, so
        // the count cannot overflow.
        core.loopsDone = core.loops < 0 ? (core.loopsDone + 1) % 2 : core.loopsDone + 1;
    }
    if (finished) {
        Finish(slot, true);
        return;
    }
    if (core.kind == Kind::Call) {
        return;
    }
    const float t = static_cast<float>(core.elapsed / core.duration);
    const bool backward = core.loopType == LoopType::Yoyo && core.loopsDone % 2 == 1;
    const float eased = Evaluate(core.ease, backward ? 1.0f - t : t);
    Apply(slot, target, core.from + (core.to - core.from) * eased);
}

// Reads the start value and returns false if the tween died while doing so. Callers must hold
// m_Busy, so that the slot is not reused during a getter.
bool TweenManager::StartTween(uint32_t slot) {
    Core& core = m_Cores[slot];
    // Set before the getter runs, so that a getter which completes its own tween does not start it
    // a second time.
    core.started = true;
    switch (core.kind) {
        case Kind::Position:
        case Kind::LocalPosition:
        case Kind::LocalScale: {
            GameObject* target = core.target;
            if (target == nullptr) {
                KillSlot(slot, false);
                return false;
            }
            Transform& transform = *target->transform();
            core.from = core.kind == Kind::Position        ? transform.position()
                        : core.kind == Kind::LocalPosition ? transform.localPosition()
                                                           : transform.localScale();
            return true;
        }
        case Kind::Float: {
            const auto& getter = m_Callbacks[slot].getFloat;
            const float from = getter ? getter() : 0.0f;
            // Indexed anew, since the getter may have grown the array; it may also have killed the
            // tween, hence the live test that follows.
            m_Cores[slot].from = Vec3{from, 0.0f, 0.0f};
            return m_Cores[slot].live;
        }
        case Kind::Vector2: {
            const auto& getter = m_Callbacks[slot].getVec2;
            const Vec2 from = getter ? getter() : Vec2{};
            m_Cores[slot].from = Vec3{from};
            return m_Cores[slot].live;
        }
        case Kind::Call:
            return true;
    }
    return true;
}

void TweenManager::Apply(uint32_t slot, GameObject* target, Vec3 value) {
    const Core& core = m_Cores[slot];
    switch (core.kind) {
        case Kind::Position:
        case Kind::LocalPosition:
        case Kind::LocalScale: {
            if (target == nullptr) {
                return;
            }
            Transform& transform = *target->transform();
            if (core.kind == Kind::Position) {
                transform.SetPosition(value);
            } else if (core.kind == Kind::LocalPosition) {
                transform.SetLocalPosition(value);
            } else {
                transform.SetLocalScale(value);
            }
            return;
        }
        case Kind::Float:
            if (m_Callbacks[slot].setFloat) {
                m_Callbacks[slot].setFloat(value.x);
            }
            return;
        case Kind::Vector2:
            if (m_Callbacks[slot].setVec2) {
                m_Callbacks[slot].setVec2(value.xy());
            }
            return;
        case Kind::Call:
            return;
    }
}

// A Yoyo with an even number of loops ends where it began: two loops from 0 to 10 end at 0, three
// at 10. An endless one that is completed early goes to `to`.
Vec3 TweenManager::EndValue(const Core& core) const {
    const bool endsBackward =
        core.loopType == LoopType::Yoyo && core.loops > 0 && core.loops % 2 == 0;
    return endsBackward ? core.from : core.to;
}

void TweenManager::Finish(uint32_t slot, bool runCompletion) {
    const uint32_t generation = m_Cold[slot].generation;
    Apply(slot, m_Cores[slot].target, EndValue(m_Cores[slot]));
    // A setter may have killed the tween; then it has no completion either.
    if (!m_Cores[slot].live || m_Cold[slot].generation != generation) {
        return;
    }
    // Retired before the action runs, so that the action finds the tween inactive and cannot
    // complete it again.
    Retire(slot);
    // Moved to a local, so that tweens made by the action cannot disturb the function while it
    // runs.
    std::function<void()> action = std::move(m_Callbacks[slot].onComplete);
    m_Callbacks[slot].onComplete = nullptr;
    if (runCompletion && action) {
        action();
    }
}

void TweenManager::KillSlot(uint32_t slot, bool complete) {
    Core& core = m_Cores[slot];
    if (!core.live) {
        return;
    }
    // A tween whose target has gone died with it: completing it now would act on nothing.
    if (complete && !(core.hasTarget && core.target == nullptr)) {
        // Completing a tween still in its delay needs the start value as well, because EndValue
        // may return it.
        if (!core.started && !StartTween(slot)) {
            return;
        }
        Finish(slot, true);
        return;
    }
    Retire(slot);
}

void TweenManager::Retire(uint32_t slot) {
    Unbind(slot);
    m_Cores[slot].live = false;
    Cold& cold = m_Cold[slot];
    // Ends all handles to this tween at once. Zero is skipped when the number wraps.
    cold.generation = cold.generation + 1 == 0 ? 1 : cold.generation + 1;
    m_HasDead = true;
}

void TweenManager::Bind(uint32_t slot, GameObject* target) {
    Unbind(slot);
    Core& core = m_Cores[slot];
    // Stays true when the target is refused below or goes later; together with a null target it
    // tells Advance to drop the tween.
    core.hasTarget = target != nullptr;
    if (target == nullptr) {
        return;
    }
    if (&target->engine().tweens() != this) {
        // The object's end would be told to its own engine's tweens, not to these.
        spdlog::error("a tween was bound to \"{}\", an object of another engine; it is dropped",
                      target->name());
        return;
    }
    core.target = target;
    Cold& cold = m_Cold[slot];
    // The tweens of an object form a doubly linked list of slots with its head in the object.
    // Binding slot 7 where the head is 4 makes 7 the head, with 4 after it.
    cold.nextBound = target->m_FirstTween;
    if (cold.nextBound != kNoSlot) {
        m_Cold[cold.nextBound].previousBound = slot;
    }
    target->m_FirstTween = slot;
}

void TweenManager::Unbind(uint32_t slot) {
    Core& core = m_Cores[slot];
    if (core.target == nullptr) {
        return;
    }
    Cold& cold = m_Cold[slot];
    if (cold.previousBound != kNoSlot) {
        m_Cold[cold.previousBound].nextBound = cold.nextBound;
    } else {
        // With no slot before it, this one is the head, so the object itself must point to the
        // next.
        core.target->m_FirstTween = cold.nextBound;
    }
    if (cold.nextBound != kNoSlot) {
        m_Cold[cold.nextBound].previousBound = cold.previousBound;
    }
    cold.previousBound = kNoSlot;
    cold.nextBound = kNoSlot;
    core.target = nullptr;
}

// Cuts the object's tweens loose without retiring them: hasTarget stays true, so the next Advance
// of each drops it without a completion.
void TweenManager::ForgetTarget(GameObject& target) {
    uint32_t slot = target.m_FirstTween;
    while (slot != kNoSlot) {
        Cold& cold = m_Cold[slot];
        const uint32_t next = cold.nextBound;
        cold.previousBound = kNoSlot;
        cold.nextBound = kNoSlot;
        m_Cores[slot].target = nullptr;
        slot = next;
    }
    target.m_FirstTween = kNoSlot;
}

void TweenManager::Compact() {
    if (m_Busy > 0 || !m_HasDead) {
        return;
    }
    // Cleared before any user code runs, so that a tween retired during the clean-up sets it again
    // for the next Compact. Raising m_Busy keeps such code from starting a second Compact inside
    // this one.
    m_HasDead = false;
    ++m_Busy;
    std::vector<uint32_t> dead;
    // The remaining slots keep their order, so tweens are still stepped in the order they were
    // made.
    std::erase_if(m_Active, [&](uint32_t slot) {
        if (m_Cores[slot].live) {
            return false;
        }
        dead.push_back(slot);
        return true;
    });
    // Releasing the callbacks runs destructors of what they captured, after the lists are
    // consistent again.
    std::vector<HeldStep> dropped;
    for (uint32_t slot : dead) {
        if (m_Callbacks[slot].step.IsPending()) {
            dropped.push_back(std::move(m_Callbacks[slot].step));
        }
        m_Callbacks[slot] = Callbacks{};
        // Freed only after its callbacks are emptied, so a new tween cannot take over an old
        // action.
        m_FreeSlots.push_back(slot);
    }
    // The calls that died without running cancel their steps; continuations may make tweens.
    for (const HeldStep& step : dropped) {
        step.Cancel();
    }
    --m_Busy;
}

}  // namespace engine
