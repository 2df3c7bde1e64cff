// The one place where a character's state becomes an animation: finds the skin's entry for a
// state by name, plays it looping or once on the skeleton's tracks (with its sound if asked),
// mirrors the skeleton, and re-skins the renderer from a catalogue entry.
#pragma once

#include "core/SkeletonData.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/skeleton/AnimationReference.h"
#include "engine/skeleton/SkeletonRenderer.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace mightmaze {

class SkeletonAnimationHandle : public engine::Component {
public:
    // Configured on the template: the character's skeleton renderer, the entries enemies and
    // bosses play (the player's come from its skin through Init), and where Init finds a
    // skin's skeleton asset by name.
    void Configure(engine::skel::SkeletonRenderer* renderer,
                   std::vector<AnimationData> animationDatas,
                   std::shared_ptr<engine::skel::SkeletonDataCache> skeletons);

    // The renderer, for subscribing to its animation events and re-initialising it.
    engine::skel::SkeletonRenderer* Animation() const { return m_SkeletonAnimation.Get(); }
    // The last animation started looping, or chosen by SetTargetAnimation.
    const engine::skel::Animation* TargetAnimation() const { return m_TargetAnimation; }
    const std::vector<AnimationData>& AnimationDatas() const { return m_AnimationDatas; }

    // Re-skins the renderer from a catalogue entry: new skeleton and skin, a new animation
    // state (every subscription to the old one is dropped), the entry's animations.
    void Init(const SkeletonData& data);
    // Horizontal scale +1 for horizontal > 0 (as drawn, facing right), otherwise -1.
    void SetFlip(float horizontal);

    // Plays the state's animation on the track and, with isPlaySfx, its sound once. A state the
    // skin has no entry for plays nothing and leaves what plays.
    void PlayAnimationForState(std::string_view stateShortName, int layerIndex, bool isLoop,
                               bool isPlaySfx);
    void PlayAnimationForState(std::int32_t shortNameHash, int layerIndex, bool loop);
    const engine::skel::Animation* GetAnimationForState(std::string_view stateShortName);
    const engine::skel::Animation* GetAnimationForState(std::int32_t shortNameHash);
    // Loops `target` on the track, replacing what plays there; it becomes TargetAnimation.
    void PlayNewAnimation(const engine::skel::Animation* target, int layerIndex);
    // Plays `oneShot` once on track 0, replacing what plays; nothing is queued behind it.
    void PlayOneShot(const engine::skel::Animation* oneShot, int layerIndex);
    void SetTargetAnimation(std::string_view stateShortName);
    const engine::skel::Animation* GetCurrentAnimation(int layerIndex) const;

    // A deterministic 32-bit hash of a state name (FNV-1a); the eight state names differ.
    static std::int32_t StringToHash(std::string_view s);

private:
    // The entry's index whose state name hashes to `shortNameHash`, or -1.
    int FindEntry(std::int32_t shortNameHash) const;
    // Prepares every entry's reference against the renderer's current skeleton data.
    void PrepareReferences();

    engine::Ref<engine::skel::SkeletonRenderer> m_SkeletonAnimation;
    std::shared_ptr<engine::skel::SkeletonDataCache> m_Skeletons;
    std::vector<AnimationData> m_AnimationDatas;
    // One per entry of m_AnimationDatas, in the same order.
    std::vector<engine::skel::AnimationReference> m_References;
    const engine::skel::Animation* m_TargetAnimation = nullptr;
    // Keeps the skeleton data that m_TargetAnimation belongs to alive.
    std::shared_ptr<const engine::skel::SkeletonData> m_TargetData;
};

}  // namespace mightmaze
