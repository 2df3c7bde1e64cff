// Tweens and delayed calls on one shared timer: move a transform, or drive a float or a Vec2
// through a getter and a setter, with a duration, an ease, a delay, loops and a completion.
// A tween bound to an object dies with it; a killed tween never runs its completion.
#pragma once

#include "engine/HeldStep.h"
#include "engine/Math.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace engine {

class GameObject;
class Time;
class Transform;
class TweenManager;

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InBack,
    OutBack,
    InOutBack,
    InExpo,
    OutExpo,
    InOutExpo,
};

// The eased fraction for t in [0, 1]; 0 at 0 and 1 at 1 for every ease.
float Evaluate(Ease ease, float t);

enum class LoopType : uint8_t { Restart, Yoyo };

// A handle to a tween or a delayed call. Setters return the handle so they can be chained; on a
// tween that has ended they do nothing.
class Tween {
public:
    Tween() = default;

    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }

    Tween SetEase(Ease ease) const;
    // Seconds to wait before the tween starts; its start value is read when it starts.
    Tween SetDelay(float seconds) const;
    // Plays `loops` times in all (-1: for ever); Yoyo plays every second loop backwards.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // Runs on the unscaled clock instead of game time.
    Tween SetIgnoreTimeScale(bool ignore = true) const;
    // Binds the tween to an object: it dies with it, and Kill(target) finds it.
    Tween SetTarget(GameObject* target) const;
    Tween OnComplete(std::function<void()> action) const;

    // Stops the tween where it is. With complete, it jumps to its end value and runs its
    // completion first.
    void Kill(bool complete = false) const;

    bool operator==(const Tween&) const = default;

private:
    friend class TweenManager;
    Tween(TweenManager* manager, uint32_t slot, uint32_t generation)
        : m_Manager(manager), m_Slot(slot), m_Generation(generation) {}

    TweenManager* m_Manager = nullptr;
    uint32_t m_Slot = 0;
    uint32_t m_Generation = 0;
};

class TweenManager {
public:
    explicit TweenManager(const Time& time);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The transform's world position to `to`. Bound to the transform's object.
    Tween Move(Transform& transform, Vec3 to, float duration);
    Tween LocalMove(Transform& transform, Vec3 to, float duration);
    Tween Scale(Transform& transform, Vec3 to, float duration);
    // A value reached through a getter and a setter (fill amount, camera size, anchored position).
    Tween To(std::function<float()> getter, std::function<void(float)> setter, float to,
             float duration);
    Tween To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to,
             float duration);
    // Runs `action` once `delay` seconds have passed, on a later update of the tweens: never
    // inside this call, even with a delay of 0. Bound to `target` when one is given.
    Tween DelayedCall(float delay, std::function<void()> action, GameObject* target = nullptr);
    // A delayed call that ends a held step: done when the delay has passed, cancelled when the
    // call is killed (KillAll, Kill(target), or its target's end), so the step never waits on
    // a timer that is gone.
    Tween DelayedCall(float delay, HeldStep step, GameObject* target = nullptr);

    // Kills every tween and delayed call (or those bound to `target`); returns how many.
    int KillAll(bool complete = false);
    int Kill(GameObject* target, bool complete = false);

    // Advances every tween that existed when the update began by the frame's delta time. A tween
    // counts time from when it was made, so one made earlier in this frame gets nothing yet: a
    // delayed call of 1 s made at frame k runs at frame k + 60, as a routine's wait would. A
    // frame longer than what is left of a tween completes it exactly and hands the rest of the
    // time to its next loop.
    void Update();

    size_t activeCount() const;
    Ease defaultEase() const { return m_DefaultEase; }
    void SetDefaultEase(Ease ease) { m_DefaultEase = ease; }

private:
    friend class Tween;
    // Its end clears the tweens bound to it (ForgetTarget).
    friend class GameObject;

    enum class Kind : uint8_t { Position, LocalPosition, LocalScale, Float, Vector2, Call };
    static constexpr uint32_t kNoSlot = UINT32_MAX;

    // What the update reads every frame, kept apart from the callbacks and the rest: one cache
    // line per tween, so that a frame's walk over thousands of them reads as little as it can.
    struct alignas(64) Core {
        // The bound object. The object clears it as it is freed (it keeps a list of the tweens
        // bound to it), so a live pointer here always names a live object.
        GameObject* target = nullptr;
        Vec3 from{};
        Vec3 to{};
        double elapsed = 0.0;
        float inverseDuration = 0.0f;
        float duration = 0.0f;
        int loops = 1;
        int loopsDone = 0;
        int createdFrame = 0;
        Kind kind = Kind::Call;
        Ease ease = Ease::OutQuad;
        LoopType loopType = LoopType::Restart;
        // Bound to an object (which may have gone since: then target is null).
        bool hasTarget : 1 = false;
        bool live : 1 = false;
        // Past its delay, with its start value read; a started tween has no delay left.
        bool started : 1 = false;
        bool ignoreTimeScale : 1 = false;
    };
    static_assert(sizeof(Core) == 64);
    // What only making, finding, delaying and ending a tween read.
    struct Cold {
        double delayLeft = 0.0;
        uint32_t generation = 1;
        // Neighbours in the list of tweens bound to the same object.
        uint32_t previousBound = kNoSlot;
        uint32_t nextBound = kNoSlot;
    };
    struct Callbacks {
        std::function<void()> onComplete;
        std::function<float()> getFloat;
        std::function<void(float)> setFloat;
        std::function<Vec2()> getVec2;
        std::function<void(Vec2)> setVec2;
        // The step a delayed call ends; cancelled when the call dies without running.
        HeldStep step;
    };

    Tween Create(Kind kind, float duration);
    // The common case of a frame: a transform tween part way through a loop, its target alive.
    // False when the general step is needed (delay, start, end of a loop, another kind).
    bool StepInPlace(Core& core, double delta);
    Core* Find(const Tween& tween);
    const Core* Find(const Tween& tween) const;
    void Advance(uint32_t slot, double delta);
    // Reads the start value; false when the tween died meanwhile.
    bool StartTween(uint32_t slot);
    // Writes a value to the tween's target (already resolved for transform tweens).
    void Apply(uint32_t slot, GameObject* target, Vec3 value);
    Vec3 EndValue(const Core& core) const;
    void Finish(uint32_t slot, bool runCompletion);
    void KillSlot(uint32_t slot, bool complete);
    // Ends a slot's life: no longer live, its handles stale, off its object's list.
    void Retire(uint32_t slot);
    void Bind(uint32_t slot, GameObject* target);
    void Unbind(uint32_t slot);
    // The object is being freed: the tweens bound to it lose their target, and die at their
    // next update without acting on anything.
    void ForgetTarget(GameObject& target);
    void Compact();

    const Time& m_Time;
    std::vector<Core> m_Cores;
    std::vector<Cold> m_Cold;
    // A deque, so that a callback running from it stays in place when tweens are added.
    std::deque<Callbacks> m_Callbacks;
    // Live slots in creation order, which is the order they are updated in.
    std::vector<uint32_t> m_Active;
    std::vector<uint32_t> m_FreeSlots;
    Ease m_DefaultEase = Ease::OutQuad;
    // Above 0 while an update or a completion runs; dead slots are only recycled at 0.
    int m_Busy = 0;
    bool m_HasDead = false;
};

}  // namespace engine
