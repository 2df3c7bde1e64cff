// Plays animations on numbered tracks, advances them by the game's frame time and fires their
// events, in order and on time, to the subscribed handlers.
#pragma once

#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine::skel {

class AnimationState;

// One animation playing on one track. It stays valid until something replaces or clears it;
// a handler that receives it must not keep it past its call.
class TrackEntry {
public:
    const skel::Animation* animation() const { return m_Animation; }
    int trackIndex() const { return m_TrackIndex; }
    bool loop() const { return m_Loop; }
    // Seconds played since it was set (all cycles of a loop).
    float trackTime() const { return static_cast<float>(m_TrackTime); }
    // Time within the current cycle; a finished one-shot holds its duration.
    float animationTime() const;
    // A one-shot that has reached its end (and fired its end events).
    bool isComplete() const { return m_Complete; }

private:
    friend class AnimationState;
    TrackEntry(const skel::Animation& animation, int trackIndex, bool loop);

    const skel::Animation* m_Animation;
    // The asset the animation belongs to, kept alive while the entry plays.
    std::shared_ptr<const SkeletonData> m_Owner;
    int m_TrackIndex;
    bool m_Loop;
    bool m_Complete = false;
    double m_TrackTime = 0.0;
    // Time within the current cycle and the next event of that cycle to fire.
    double m_CycleTime = 0.0;
    size_t m_NextEvent = 0;
    // The update during which it was set; it starts advancing with the following one.
    uint64_t m_SetDuringUpdate = 0;
};

// A fired event: the key's name and its time within the animation.
class Event {
public:
    explicit Event(const EventKey& key) : m_Key(&key) {}
    const std::string& name() const { return m_Key->name; }
    float time() const { return m_Key->time; }

private:
    const EventKey* m_Key;
};

using EventHandler = std::function<void(TrackEntry&, const Event&)>;

namespace detail {
struct EventListener {
    EventHandler handler;
    bool removed = false;
};
}  // namespace detail

// The handle a subscription gives back. Unsubscribing twice, or after the state is gone, does
// nothing; dropping the handle does not unsubscribe.
class EventSubscription {
public:
    EventSubscription() = default;
    void Unsubscribe();
    // Still subscribed to a living state.
    bool active() const;

private:
    friend class AnimationState;
    explicit EventSubscription(std::weak_ptr<detail::EventListener> listener)
        : m_Listener(std::move(listener)) {}
    std::weak_ptr<detail::EventListener> m_Listener;
};

class AnimationState {
public:
    // Tracks beyond this are refused: a track number is a small layer index.
    static constexpr int kMaxTracks = 16;

    AnimationState() = default;
    // `data` resolves animations given by name; it may be null.
    explicit AnimationState(std::shared_ptr<const SkeletonData> data) : m_Data(std::move(data)) {}
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // Replaces what plays on the track at once and returns the new entry. A null animation
    // empties the track; a negative or too high track is refused with an error log. Both give
    // null.
    TrackEntry* SetAnimation(int trackIndex, const skel::Animation* animation, bool loop);
    // By name, through the state's skeleton data; an unknown name logs a warning, changes
    // nothing and gives null.
    TrackEntry* SetAnimation(int trackIndex, std::string_view animationName, bool loop);
    // The entry playing on the track, or null.
    TrackEntry* GetCurrent(int trackIndex) const;
    void ClearTrack(int trackIndex);
    void ClearTracks();

    // Advances every track by `deltaSeconds` and fires the events passed, track by track, in
    // time order. A loop fires its events again each cycle; a one-shot fires the events at its
    // end once, when it reaches its end, then holds its last pose. An entry set during the
    // update starts with the next one.
    void Update(float deltaSeconds);
    // Poses the skeleton: setup pose, then each track in order (higher tracks win). Animations
    // of another skeleton asset are not applied.
    void Apply(Skeleton& skeleton) const;

    // Handlers run in the order they subscribed. One subscribed or removed during an event
    // takes effect from the next event.
    EventSubscription Subscribe(EventHandler handler);
    void Unsubscribe(EventSubscription& subscription) { subscription.Unsubscribe(); }
    // Drops every subscription.
    void ClearSubscriptions();
    size_t subscriptionCount() const;

    const std::shared_ptr<const SkeletonData>& data() const { return m_Data; }
    // True while Update runs (a handler is being called).
    bool isUpdating() const { return m_Updating; }

private:
    void AdvanceEntry(const std::shared_ptr<TrackEntry>& entry, double delta);
    // Fires the entry's events up to `cycleTime` in its current cycle; false once the entry has
    // been replaced, so the caller stops.
    bool FireUpTo(const std::shared_ptr<TrackEntry>& entry, double cycleTime);
    void Dispatch(TrackEntry& entry, const EventKey& key);
    bool IsCurrent(const std::shared_ptr<TrackEntry>& entry) const;

    std::shared_ptr<const SkeletonData> m_Data;
    std::vector<std::shared_ptr<TrackEntry>> m_Tracks;
    std::vector<std::shared_ptr<detail::EventListener>> m_Listeners;
    uint64_t m_UpdateSerial = 0;
    bool m_Updating = false;
};

}  // namespace engine::skel
