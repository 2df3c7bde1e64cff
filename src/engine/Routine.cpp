/*
 * Drives coroutines from a table of slots, one slot for each started routine together with the
 * routines nested in it. An awaitable files a wait entry carrying a fresh id, and the frame steps
 * later resume the slot's leaf if that id is still the current one. Stopping a routine therefore
 * never searches the wait lists: its entries go stale and are dropped when met. Resuming can run
 * game code that starts or stops other routines, so the lists are swapped or copied out before
 * they are walked, and slots are looked up again afterwards.
 */
#include "engine/Routine.h"

#include "engine/Component.h"
#include "engine/Time.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (m_Handle) {
            m_Handle.destroy();
        }
        m_Handle = std::exchange(other.m_Handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (m_Handle) {
        m_Handle.destroy();
    }
}

// A nested routine hands control straight back to its parent, which becomes the leaf again. A root
// has no continuation: the no-op handle returns control to Resume, which sees the root done and
// frees it.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    promise_type& promise = finished.promise();
    if (promise.m_Continuation) {
        promise.m_Scheduler->SetLeaf(promise.m_Slot, promise.m_Continuation);
        return promise.m_Continuation;
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> NestedRoutineAwaiter::await_suspend(Routine::Handle parent) noexcept {
    Routine::Handle child = m_Child.m_Handle;
    Routine::promise_type& parentPromise = parent.promise();
    Routine::promise_type& childPromise = child.promise();
    assert(parentPromise.m_Scheduler != nullptr && "a routine must be started to await another");
    // The child shares the parent's slot, so a wait inside it suspends the whole chain. Its frame
    // is owned by the awaiter in the parent's frame, so destroying the root destroys the nested
    // routines too.
    childPromise.m_Scheduler = parentPromise.m_Scheduler;
    childPromise.m_Slot = parentPromise.m_Slot;
    childPromise.m_Continuation = parent;
    parentPromise.m_Scheduler->SetLeaf(parentPromise.m_Slot, child);
    return child;
}

void NestedRoutineAwaiter::await_resume() const {
    // An exception that ended the child surfaces at the parent's co_await, where the parent may
    // catch it; otherwise it ends the parent in the same way.
    if (m_Child.m_Handle && m_Child.m_Handle.promise().m_Error) {
        std::rethrow_exception(m_Child.m_Handle.promise().m_Error);
    }
}

void WaitForSeconds::await_suspend(Routine::Handle routine) const {
    routine.promise().m_Scheduler->SuspendForTime(routine, seconds, false);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle routine) const {
    routine.promise().m_Scheduler->SuspendForTime(routine, seconds, true);
}

void NextFrame::await_suspend(Routine::Handle routine) const {
    routine.promise().m_Scheduler->SuspendForFrame(routine);
}

void EndOfFrame::await_suspend(Routine::Handle routine) const {
    routine.promise().m_Scheduler->SuspendForEndOfFrame(routine);
}

bool RoutineHandle::IsRunning() const {
    return m_Scheduler != nullptr && m_Scheduler->IsRunning(*this);
}

RoutineScheduler::RoutineScheduler(const Time& time) : m_Time(time) {}

RoutineScheduler::~RoutineScheduler() {
    DestroyAll();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    // Takes the frame away from the Routine, whose destructor would otherwise destroy it on
    // return. From here on Free destroys it.
    Routine::Handle handle = routine.Release();
    if (!handle) {
        return {};
    }
    uint32_t slot;
    if (!m_FreeSlots.empty()) {
        slot = m_FreeSlots.back();
        m_FreeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(m_States.size());
        m_States.emplace_back();
    }
    State& state = m_States[slot];
    state.root = handle;
    state.leaf = handle;
    state.owner = &owner;
    state.live = true;
    state.running = false;
    state.stopRequested = false;
    state.prevOfOwner = kNone;
    // New routines go to the head of the owner's doubly linked list, which is threaded through the
    // slots by index so that it survives growth of m_States.
    state.nextOfOwner = owner.m_FirstRoutine;
    if (owner.m_FirstRoutine != kNone) {
        m_States[owner.m_FirstRoutine].prevOfOwner = slot;
    }
    owner.m_FirstRoutine = slot;
    ++m_Live;

    handle.promise().m_Scheduler = this;
    handle.promise().m_Slot = slot;
    // Built before the first run: the routine may end inside Resume, which raises the slot's
    // generation, and the handle must then read as not running. The state reference may also
    // dangle by then.
    const RoutineHandle started(this, slot, state.generation);
    Resume(slot);
    return started;
}

bool RoutineScheduler::IsRunning(const RoutineHandle& routine) const {
    if (routine.m_Scheduler != this || routine.m_Slot >= m_States.size()) {
        return false;
    }
    const State& state = m_States[routine.m_Slot];
    return state.live && state.generation == routine.m_Generation && !state.stopRequested;
}

Component* RoutineScheduler::OwnerOf(const RoutineHandle& routine) const {
    return IsRunning(routine) ? m_States[routine.m_Slot].owner : nullptr;
}

bool RoutineScheduler::Stop(const RoutineHandle& routine) {
    if (!IsRunning(routine)) {
        return false;
    }
    State& state = m_States[routine.m_Slot];
    if (state.running) {
        // Its frame is on the stack: it is freed when it next waits.
        state.stopRequested = true;
    } else {
        Free(routine.m_Slot);
    }
    return true;
}

void RoutineScheduler::StopAll(Component& owner) {
    // Restarts from the head each time: freeing a routine runs the destructors of its locals,
    // which may stop or start other routines of the same owner.
    for (;;) {
        uint32_t slot = owner.m_FirstRoutine;
        // Routines already asked to stop stay linked until they next suspend; without skipping
        // them the outer loop would find the same one forever.
        while (slot != kNone && m_States[slot].stopRequested) {
            slot = m_States[slot].nextOfOwner;
        }
        if (slot == kNone) {
            return;
        }
        if (m_States[slot].running) {
            m_States[slot].stopRequested = true;
        } else {
            Free(slot);
        }
    }
}

void RoutineScheduler::DestroyAll() {
    for (uint32_t slot = 0; slot < m_States.size(); ++slot) {
        // A coroutine may be destroyed only while suspended, so one that is on the stack is passed
        // over.
        if (m_States[slot].live && !m_States[slot].running) {
            Free(slot);
        }
    }
    m_GameTimeWaits.Clear();
    m_RealTimeWaits.Clear();
    m_FrameWaits.clear();
    m_EndOfFrameWaits.clear();
    m_UntilWaits.clear();
}

void RoutineScheduler::SetLeaf(uint32_t slot, Routine::Handle leaf) {
    m_States[slot].leaf = leaf;
}

RoutineScheduler::WaitRef RoutineScheduler::BeginWait(Routine::Handle routine) {
    const uint32_t slot = routine.promise().m_Slot;
    State& state = m_States[slot];
    state.leaf = routine;
    // The new id outdates any earlier entry for this slot. The frame number lets the steps tell a
    // wait that began in the current frame from an older one.
    state.waitId = m_NextWaitId++;
    return {state.waitId, slot, m_Time.frameCount()};
}

bool RoutineScheduler::IsCurrent(const WaitRef& ref) const {
    if (ref.slot >= m_States.size()) {
        return false;
    }
    const State& state = m_States[ref.slot];
    return state.live && !state.stopRequested && state.waitId == ref.waitId;
}

void RoutineScheduler::SuspendForTime(Routine::Handle routine, float seconds, bool realtime) {
    const WaitRef ref = BeginWait(routine);
    const double now = realtime ? m_Time.unscaledTimeAsDouble() : m_Time.timeAsDouble();
    // Zero, negative and NaN waits all become 0, which still means resuming in a later frame, as
    // TakeDue holds back waits begun in the current one.
    const double wait = seconds > 0.0f ? static_cast<double>(seconds) : 0.0;
    (realtime ? m_RealTimeWaits : m_GameTimeWaits).Push({now + wait, ref});
}

void RoutineScheduler::SuspendForFrame(Routine::Handle routine) {
    m_FrameWaits.push_back(BeginWait(routine));
}

void RoutineScheduler::SuspendForEndOfFrame(Routine::Handle routine) {
    m_EndOfFrameWaits.push_back(BeginWait(routine));
}

void RoutineScheduler::SuspendUntil(Routine::Handle routine, bool (*check)(void*), void* context) {
    m_UntilWaits.push_back({BeginWait(routine), check, context});
}

void RoutineScheduler::Resume(uint32_t slot) {
    const Routine::Handle leaf = m_States[slot].leaf;
    m_States[slot].running = true;
    leaf.resume();
    // No reference into m_States is held across resume(): the routine may have started others,
    // which can grow the vector.
    State& state = m_States[slot];
    state.running = false;
    // Control is back, so the chain is suspended at a wait or finished, and a stop requested while
    // it ran can now be carried out.
    if (state.root.done() || state.stopRequested) {
        // The exception is copied out first, since Free destroys the promise that holds it. It
        // then leaves through whoever called Resume: Start or a frame step.
        std::exception_ptr error = state.root.done() ? state.root.promise().m_Error : nullptr;
        Free(slot);
        if (error) {
            std::rethrow_exception(error);
        }
    }
}

void RoutineScheduler::Free(uint32_t slot) {
    State& state = m_States[slot];
    const Routine::Handle root = state.root;
    if (state.prevOfOwner != kNone) {
        m_States[state.prevOfOwner].nextOfOwner = state.nextOfOwner;
    } else if (state.owner != nullptr) {
        state.owner->m_FirstRoutine = state.nextOfOwner;
    }
    if (state.nextOfOwner != kNone) {
        m_States[state.nextOfOwner].prevOfOwner = state.prevOfOwner;
    }
    // Raising the generation invalidates handles to the ended routine. On wrap-around, UINT32_MAX
    // + 1 gives 0, which is replaced by 1 because 0 is the generation of an empty handle.
    uint32_t generation = state.generation + 1;
    if (generation == 0) {
        generation = 1;
    }
    m_States[slot] = State{};
    m_States[slot].generation = generation;
    m_FreeSlots.push_back(slot);
    --m_Live;
    // Last, as it runs the destructors of the routine's locals.
    root.destroy();
}

int64_t RoutineScheduler::TimedWaits::BucketOf(double time) {
    // A time of 0.5 s falls in bucket 64 (0.5 * 128); negative times count as 0.
    return static_cast<int64_t>(std::floor(std::max(time, 0.0) / kBucketWidth));
}

void RoutineScheduler::TimedWaits::Push(const TimedWait& wait) {
    // A deadline behind the cursor is filed at the cursor, as its own bucket would not be visited
    // until the ring came round. The ring spans 16 s: a deadline of 20 s is bucket 2560, stored at
    // 2560 % 2048 = 512, together with those of 4 s.
    const int64_t bucket = std::max(BucketOf(wait.deadline), m_Cursor);
    m_Ring[static_cast<size_t>(bucket % kBuckets)].push_back(wait);
}

void RoutineScheduler::TimedWaits::TakeDue(double now, int frame, std::vector<TimedWait>& due) {
    const int64_t last = std::max(BucketOf(now + kTimeEpsilon), m_Cursor);
    // With the cursor at 64 and the clock reaching bucket 66, three buckets are visited. The cap
    // keeps a long jump in time from visiting a bucket twice.
    const int64_t visits = std::min(last - m_Cursor + 1, kBuckets);
    m_Carry.clear();
    for (int64_t i = 0; i < visits; ++i) {
        auto& bucket = m_Ring[static_cast<size_t>((m_Cursor + i) % kBuckets)];
        for (const TimedWait& wait : bucket) {
            // A wait never ends in the frame it began, even with no time to wait.
            if (wait.deadline <= now + kTimeEpsilon && wait.ref.issuedFrame < frame) {
                due.push_back(wait);
            } else {
                m_Carry.push_back(wait);
            }
        }
        bucket.clear();
    }
    // The cursor stays on the last bucket, not past it, since that one may hold waits due later
    // within its 1/128 s. It moves before the carried waits are pushed back, because Push clamps
    // to it.
    m_Cursor = last;
    for (const TimedWait& wait : m_Carry) {
        Push(wait);
    }
    m_Carry.clear();
}

void RoutineScheduler::TimedWaits::Clear() {
    for (auto& bucket : m_Ring) {
        bucket.clear();
    }
    m_Carry.clear();
}

void RoutineScheduler::RunTimed(TimedWaits& waits, double now, int frame) {
    m_DueScratch.clear();
    waits.TakeDue(now, frame, m_DueScratch);
    // The routines due in a frame lie anywhere among the others, so each would wait on memory:
    // their states are fetched a few ahead, and their frames and owners a few ahead of that.
    constexpr size_t kAhead = 4;
    const size_t count = m_DueScratch.size();
    for (size_t i = 0; i < count; ++i) {
        // At i = 0 this fetches the state of entry 8, and the block below the frame and owner of
        // entry 4. A stale entry may name a freed slot, but prefetching a null address does not
        // fault.
        if (i + 2 * kAhead < count && m_DueScratch[i + 2 * kAhead].ref.slot < m_States.size()) {
            __builtin_prefetch(&m_States[m_DueScratch[i + 2 * kAhead].ref.slot]);
        }
        if (i + kAhead < count && m_DueScratch[i + kAhead].ref.slot < m_States.size()) {
            const State& ahead = m_States[m_DueScratch[i + kAhead].ref.slot];
            __builtin_prefetch(ahead.leaf.address());
            __builtin_prefetch(ahead.owner);
        }
        const TimedWait& wait = m_DueScratch[i];
        // Tested right before resuming, as a routine resumed earlier in this loop may have stopped
        // this one.
        if (IsCurrent(wait.ref)) {
            Resume(wait.ref.slot);
        }
    }
    m_DueScratch.clear();
}

void RoutineScheduler::RunRoutineStep() {
    const int frame = m_Time.frameCount();

    m_WaitScratch.clear();
    m_WaitScratch.swap(m_FrameWaits);
    for (const WaitRef& wait : m_WaitScratch) {
        if (!IsCurrent(wait)) {
            continue;
        }
        // A wait begun in frame 10 before this step is kept for frame 11, so NextFrame never
        // resumes in the frame that awaited it.
        if (wait.issuedFrame >= frame) {
            m_FrameWaits.push_back(wait);
            continue;
        }
        Resume(wait.slot);
    }
    m_WaitScratch.clear();

    RunTimed(m_GameTimeWaits, m_Time.timeAsDouble(), frame);
    RunTimed(m_RealTimeWaits, m_Time.unscaledTimeAsDouble(), frame);

    m_UntilScratch.clear();
    m_UntilScratch.swap(m_UntilWaits);
    for (const UntilWait& wait : m_UntilScratch) {
        // Must come before the predicate is called: context points to the awaiter inside the
        // routine's frame, which is gone once the routine has been freed.
        if (!IsCurrent(wait.ref)) {
            continue;
        }
        if (wait.ref.issuedFrame >= frame) {
            m_UntilWaits.push_back(wait);
            continue;
        }
        const bool holds = wait.check(wait.context);
        // The predicate is game code: it may have stopped this very routine.
        if (!IsCurrent(wait.ref)) {
            continue;
        }
        if (holds) {
            Resume(wait.ref.slot);
        } else {
            m_UntilWaits.push_back(wait);
        }
    }
    m_UntilScratch.clear();
}

void RoutineScheduler::RunEndOfFrameStep() {
    m_WaitScratch.clear();
    m_WaitScratch.swap(m_EndOfFrameWaits);
    // There is no frame test here, so a wait begun earlier in this frame ends now. One begun
    // during this loop lands in the fresh list and stays until the next call.
    for (const WaitRef& wait : m_WaitScratch) {
        if (IsCurrent(wait)) {
            Resume(wait.slot);
        }
    }
    m_WaitScratch.clear();
}

}  // namespace engine
