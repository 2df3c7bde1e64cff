// Timed routines: C++20 coroutines started on a component, which wait for game time, real time,
// a condition, the next frame, the end of the frame or another routine. A routine stops when its
// component's object is switched off or destroyed, or when it is stopped through its handle.
#pragma once

#include "engine/SlabAllocator.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

namespace engine {

class Component;
class RoutineScheduler;
class Time;
struct NestedRoutineAwaiter;

// The return type of a routine: `engine::Routine Blink() { co_await engine::WaitForSeconds(1); }`.
// A Routine does nothing until it is started (Component::StartCoroutine) or awaited by another
// routine, which then waits until it has finished.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineScheduler* m_Scheduler = nullptr;
        uint32_t m_Slot = 0;
        // The routine that awaits this one, when it runs nested.
        Handle m_Continuation;
        std::exception_ptr m_Error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { m_Error = std::current_exception(); }

        // Routine frames are cut from the engine's slabs, beside the components that run them.
        static void* operator new(std::size_t size) { return slab::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            slab::Free(frame, size);
        }
    };

    Routine(Routine&& other) noexcept : m_Handle(std::exchange(other.m_Handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine runs it at once, nested in the caller, and resumes the caller when it
    // ends. Stopping the caller stops it too.
    NestedRoutineAwaiter operator co_await() && noexcept;

private:
    friend class RoutineScheduler;
    friend struct NestedRoutineAwaiter;
    explicit Routine(Handle handle) : m_Handle(handle) {}
    Handle Release() { return std::exchange(m_Handle, {}); }

    Handle m_Handle;
};

struct NestedRoutineAwaiter {
    Routine m_Child;
    bool await_ready() const noexcept { return !m_Child.m_Handle || m_Child.m_Handle.done(); }
    std::coroutine_handle<> await_suspend(Routine::Handle parent) noexcept;
    void await_resume() const;
};

inline NestedRoutineAwaiter Routine::operator co_await() && noexcept {
    return NestedRoutineAwaiter{std::move(*this)};
}

// Resumes on the first frame whose game time has advanced by `seconds` (time scale applies).
// Started at frame k at 60 frames per second, WaitForSeconds(1) resumes at frame k + 60.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

// As WaitForSeconds, on the unscaled clock (runs on while the time scale is 0).
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

// Resumes in the routine step of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

// Resumes at the end of the current frame (after LateUpdate); awaited during the end of a frame,
// at the end of the next one.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

// Goes on at once when the predicate already holds; otherwise it is tested once per frame in the
// routine step, from the next frame on, and the routine resumes on the first frame it holds.
template <class Predicate>
class WaitUntil {
public:
    explicit WaitUntil(Predicate predicate) : m_Predicate(std::move(predicate)) {}
    bool await_ready() { return static_cast<bool>(m_Predicate()); }
    void await_suspend(Routine::Handle routine);
    void await_resume() const noexcept {}

private:
    static bool Check(void* self) {
        return static_cast<bool>(static_cast<WaitUntil*>(self)->m_Predicate());
    }
    Predicate m_Predicate;
};

// Names a started routine; reads as not running once the routine has ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    void Reset() { *this = RoutineHandle(); }
    bool operator==(const RoutineHandle&) const = default;

private:
    friend class RoutineScheduler;
    RoutineHandle(RoutineScheduler* scheduler, uint32_t slot, uint32_t generation)
        : m_Scheduler(scheduler), m_Slot(slot), m_Generation(generation) {}

    RoutineScheduler* m_Scheduler = nullptr;
    uint32_t m_Slot = 0;
    uint32_t m_Generation = 0;
};

// Runs every routine of one engine. Routines waiting on time sit in buckets of their due time,
// so a waiting routine costs nothing until its frame comes.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait. Component::StartCoroutine is the way in.
    RoutineHandle Start(Component& owner, Routine routine);
    // Stops a routine; one stopped while it runs ends at its next wait. False when not running.
    bool Stop(const RoutineHandle& routine);
    void StopAll(Component& owner);
    bool IsRunning(const RoutineHandle& routine) const;
    Component* OwnerOf(const RoutineHandle& routine) const;
    size_t runningCount() const { return m_Live; }

    // The engine's frame steps: after Update (frames, times, conditions) and at the end of frame.
    void RunRoutineStep();
    void RunEndOfFrameStep();
    // Destroys every routine at once; for the engine's shutdown.
    void DestroyAll();

    // Used by the awaitables.
    void SetLeaf(uint32_t slot, Routine::Handle leaf);
    void SuspendForTime(Routine::Handle routine, float seconds, bool realtime);
    void SuspendForFrame(Routine::Handle routine);
    void SuspendForEndOfFrame(Routine::Handle routine);
    void SuspendUntil(Routine::Handle routine, bool (*check)(void*), void* context);

private:
    static constexpr uint32_t kNone = UINT32_MAX;

    struct State {
        Routine::Handle root;
        // The innermost routine of the chain: the one that waits and is resumed.
        Routine::Handle leaf;
        Component* owner = nullptr;
        uint32_t generation = 1;
        // The id of the wait the routine is in; ids are never reused, so an entry left over
        // from an older wait (or an older routine in this slot) never matches.
        uint64_t waitId = 0;
        uint32_t prevOfOwner = kNone;
        uint32_t nextOfOwner = kNone;
        bool live = false;
        bool running = false;
        bool stopRequested = false;
    };
    struct WaitRef {
        uint64_t waitId;
        uint32_t slot;
        int issuedFrame;
    };
    struct TimedWait {
        double deadline;
        WaitRef ref;
    };
    struct UntilWait {
        WaitRef ref;
        bool (*check)(void*);
        void* context;
    };

    // The timed waits of one clock in a ring of buckets, each 1/128 s of due time wide. A frame
    // visits only the buckets its time has reached; a wait further ahead than the ring reaches
    // shares a bucket and is simply passed over until it is due.
    class TimedWaits {
    public:
        TimedWaits() : m_Ring(kBuckets) {}
        void Push(const TimedWait& wait);
        // Appends every wait due at `now` that did not begin in `frame`, in the order of their
        // buckets and, within one, the order they began.
        void TakeDue(double now, int frame, std::vector<TimedWait>& due);
        void Clear();

    private:
        static constexpr double kBucketWidth = 1.0 / 128.0;
        static constexpr int64_t kBuckets = 2048;
        static int64_t BucketOf(double time);

        std::vector<std::vector<TimedWait>> m_Ring;
        std::vector<TimedWait> m_Carry;
        // The first bucket that may still hold a wait whose time has come.
        int64_t m_Cursor = 0;
    };

    WaitRef BeginWait(Routine::Handle routine);
    bool IsCurrent(const WaitRef& ref) const;
    void Resume(uint32_t slot);
    void Free(uint32_t slot);
    void RunTimed(TimedWaits& waits, double now, int frame);

    const Time& m_Time;
    std::vector<State> m_States;
    std::vector<uint32_t> m_FreeSlots;
    size_t m_Live = 0;
    uint64_t m_NextWaitId = 1;
    TimedWaits m_GameTimeWaits;
    TimedWaits m_RealTimeWaits;
    std::vector<TimedWait> m_DueScratch;
    std::vector<WaitRef> m_FrameWaits;
    std::vector<WaitRef> m_EndOfFrameWaits;
    std::vector<UntilWait> m_UntilWaits;
    // Swapped with the lists above while they are walked: routines resumed in a step add their
    // next waits to the fresh list, never to the one being walked.
    std::vector<WaitRef> m_WaitScratch;
    std::vector<UntilWait> m_UntilScratch;
};

template <class Predicate>
void WaitUntil<Predicate>::await_suspend(Routine::Handle routine) {
    routine.promise().m_Scheduler->SuspendUntil(routine, &WaitUntil::Check, this);
}

}  // namespace engine
