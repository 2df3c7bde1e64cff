/*
 * Plays animations on numbered tracks, fires their events and poses a skeleton. Update moves the
 * clock of each track's entry on and calls the subscribed handlers for the events it passes; Apply
 * then turns those clocks into bone poses without changing them. Handlers may change tracks and
 * subscriptions in the middle of an update, so after each event the entry is checked for still
 * holding its track.
 */
#include "engine/skeleton/AnimationState.h"

#include "engine/Log.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>

namespace engine::skel {

namespace {

// Resets a flag when an update ends, also when a handler throws.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag) : m_Flag(flag) { m_Flag = true; }
    ~FlagGuard() { m_Flag = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& m_Flag;
};

}  // namespace

TrackEntry::TrackEntry(const skel::Animation& animation, int trackIndex, bool loop)
    : m_Animation(&animation), m_TrackIndex(trackIndex), m_Loop(loop) {
    if (animation.owner() != nullptr) {
        m_Owner = animation.owner()->shared_from_this();
    }
}

float TrackEntry::animationTime() const {
    return m_Complete ? m_Animation->duration() : static_cast<float>(m_CycleTime);
}

void EventSubscription::Unsubscribe() {
    // Only sets the flag; the list drops the listener later, so this can run inside a handler.
    // Once the listener is gone it does nothing.
    if (auto listener = m_Listener.lock()) {
        listener->removed = true;
    }
    m_Listener.reset();
}

bool EventSubscription::active() const {
    auto listener = m_Listener.lock();
    return listener != nullptr && !listener->removed;
}

TrackEntry* AnimationState::SetAnimation(int trackIndex, const skel::Animation* animation,
                                         bool loop) {
    if (trackIndex < 0 || trackIndex >= kMaxTracks) {
        spdlog::error("AnimationState: track {} is outside 0..{}; nothing is played", trackIndex,
                      kMaxTracks - 1);
        return nullptr;
    }
    // A null animation stops the track, unlike an unknown name in the overload below, which leaves
    // the current one playing.
    if (animation == nullptr) {
        ClearTrack(trackIndex);
        return nullptr;
    }
    if (m_Data != nullptr && animation->owner() != m_Data.get()) {
        spdlog::warn(
            "AnimationState: animation \"{}\" belongs to another skeleton; its events fire but it "
            "does not pose this one",
            animation->name());
    }
    const auto track = static_cast<size_t>(trackIndex);
    if (track >= m_Tracks.size()) {
        m_Tracks.resize(track + 1);
    }
    std::shared_ptr<TrackEntry> entry(new TrackEntry(*animation, trackIndex, loop));
    // The running update's serial makes Update skip this entry, so an animation set by a handler
    // starts moving at the next update, not partway through this one.
    entry->m_SetDuringUpdate = m_Updating ? m_UpdateSerial : 0;
    m_Tracks[track] = entry;
    return entry.get();
}

TrackEntry* AnimationState::SetAnimation(int trackIndex, std::string_view animationName,
                                         bool loop) {
    const skel::Animation* animation =
        m_Data != nullptr ? m_Data->FindAnimation(animationName) : nullptr;
    if (animation == nullptr) {
        spdlog::warn("AnimationState: no animation \"{}\" in \"{}\"; nothing is played",
                     animationName,
                     m_Data != nullptr ? m_Data->name() : std::string("no skeleton"));
        return nullptr;
    }
    return SetAnimation(trackIndex, animation, loop);
}

TrackEntry* AnimationState::GetCurrent(int trackIndex) const {
    if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= m_Tracks.size()) {
        return nullptr;
    }
    return m_Tracks[static_cast<size_t>(trackIndex)].get();
}

void AnimationState::ClearTrack(int trackIndex) {
    if (trackIndex >= 0 && static_cast<size_t>(trackIndex) < m_Tracks.size()) {
        m_Tracks[static_cast<size_t>(trackIndex)].reset();
    }
}

void AnimationState::ClearTracks() {
    for (auto& track : m_Tracks) {
        track.reset();
    }
}

void AnimationState::Update(float deltaSeconds) {
    if (m_Updating) {
        spdlog::error("AnimationState: Update called from inside an event handler; ignored");
        return;
    }
    // A NaN, infinite or negative step counts as zero; events due at the current time but not yet
    // fired still fire.
    const double delta = std::isfinite(deltaSeconds) && deltaSeconds > 0.0f ? deltaSeconds : 0.0;
    FlagGuard guard(m_Updating);
    ++m_UpdateSerial;
    // By index: a handler may set or clear tracks while this runs.
    for (size_t i = 0; i < m_Tracks.size(); ++i) {
        // An own copy, because a handler may replace the entry or resize m_Tracks while
        // AdvanceEntry still uses it.
        std::shared_ptr<TrackEntry> entry = m_Tracks[i];
        if (entry != nullptr && entry->m_SetDuringUpdate != m_UpdateSerial) {
            AdvanceEntry(entry, delta);
        }
    }
    std::erase_if(m_Listeners, [](const auto& listener) { return listener->removed; });
}

// When FireUpTo returns false, a handler has taken the entry off its track, and its cycle time is
// left as it was. A completed entry stays on its track and only its track time goes on.
void AnimationState::AdvanceEntry(const std::shared_ptr<TrackEntry>& entry, double delta) {
    entry->m_TrackTime += delta;
    if (entry->m_Complete) {
        return;
    }
    const double duration = entry->m_Animation->duration();
    double time = entry->m_CycleTime + delta;
    if (!entry->m_Loop) {
        if (time + kTimeEpsilon >= duration) {
            if (FireUpTo(entry, duration)) {
                entry->m_Complete = true;
                entry->m_CycleTime = duration;
            }
            return;
        }
        if (FireUpTo(entry, time)) {
            entry->m_CycleTime = time;
        }
        return;
    }
    // Each pass ends one cycle, firing what is left of its events, and rewinds the event list.
    // With a duration of 1, a cycle time of 0.75 and a step of 1.5, time goes 2.25, 1.25, 0.25:
    // two cycles end and the clock stops at 0.25.
    while (time + kTimeEpsilon >= duration) {
        if (!FireUpTo(entry, duration)) {
            return;
        }
        // The epsilon can end a cycle slightly early, which would leave a negative remainder.
        time = std::max(0.0, time - duration);
        entry->m_NextEvent = 0;
    }
    if (FireUpTo(entry, time)) {
        entry->m_CycleTime = time;
    }
}

bool AnimationState::FireUpTo(const std::shared_ptr<TrackEntry>& entry, double cycleTime) {
    const auto& events = entry->m_Animation->events();
    while (entry->m_NextEvent < events.size() &&
           events[entry->m_NextEvent].time <= cycleTime + kTimeEpsilon) {
        const EventKey& key = events[entry->m_NextEvent];
        ++entry->m_NextEvent;
        Dispatch(*entry, key);
        if (!IsCurrent(entry)) {
            return false;
        }
    }
    return true;
}

void AnimationState::Dispatch(TrackEntry& entry, const EventKey& key) {
    if (m_Listeners.empty()) {
        return;
    }
    // A copy, so that handlers may subscribe and unsubscribe while it is walked.
    const auto listeners = m_Listeners;
    const Event event(key);
    for (const auto& listener : listeners) {
        // Checked right before each call: a listener removed by an earlier handler is skipped
        // although the copy still holds it. One added during this event first hears the next.
        if (!listener->removed) {
            listener->handler(entry, event);
        }
    }
}

// Compares entries, not animations: restarting the same animation on the track also counts as a
// replacement.
bool AnimationState::IsCurrent(const std::shared_ptr<TrackEntry>& entry) const {
    const auto track = static_cast<size_t>(entry->m_TrackIndex);
    return track < m_Tracks.size() && m_Tracks[track] == entry;
}

// Values are computed from the setup pose, not the bone's current one, so tracks do not add up: a
// higher track overwrites a lower one wherever it has keys. With a setup rotation of 30, keys of
// 10 on track 0 and 5 on track 1 give 35.
void AnimationState::Apply(Skeleton& skeleton) const {
    skeleton.SetToSetupPose();
    const SkeletonData* data = skeleton.data().get();
    if (data == nullptr) {
        return;
    }
    auto& bones = skeleton.bones();
    for (const auto& entry : m_Tracks) {
        // Bone indices count within the owner's bones, so an animation of other data cannot pose
        // this skeleton.
        if (entry == nullptr || entry->m_Animation->owner() != data) {
            continue;
        }
        const float time = entry->animationTime();
        for (const BoneTimeline& timeline : entry->m_Animation->timelines()) {
            const auto index = static_cast<size_t>(timeline.bone);
            const BoneData& setup = data->bones()[index];
            BonePose& bone = bones[index];
            if (!timeline.rotate.empty()) {
                bone.rotation = setup.rotation + SampleKeys(timeline.rotate, time, {}).x;
            }
            if (!timeline.translate.empty()) {
                const BoneKey key = SampleKeys(timeline.translate, time, {});
                bone.position = setup.position + Vec2{key.x, key.y};
            }
            if (!timeline.scale.empty()) {
                const BoneKey key = SampleKeys(timeline.scale, time, {});
                bone.scale = Vec2{setup.scale.x * key.x, setup.scale.y * key.y};
            }
        }
    }
}

EventSubscription AnimationState::Subscribe(EventHandler handler) {
    if (!handler) {
        spdlog::warn("AnimationState: an empty event handler is not subscribed");
        return EventSubscription();
    }
    std::erase_if(m_Listeners, [](const auto& listener) { return listener->removed; });
    auto listener = std::make_shared<detail::EventListener>();
    listener->handler = std::move(handler);
    m_Listeners.push_back(listener);
    return EventSubscription(listener);
}

void AnimationState::ClearSubscriptions() {
    for (const auto& listener : m_Listeners) {
        // Flagged as well as dropped, so that a Dispatch in progress skips them in its copy.
        listener->removed = true;
    }
    m_Listeners.clear();
}

size_t AnimationState::subscriptionCount() const {
    // Unsubscribed listeners can stay in the list until the next Update or Subscribe, so they are
    // not counted.
    return static_cast<size_t>(std::count_if(m_Listeners.begin(), m_Listeners.end(),
                                             [](const auto& l) { return !l->removed; }));
}

}  // namespace engine::skel
