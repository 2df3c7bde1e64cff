/*
 * Turns a character state into an animation on a skeleton renderer. Configure or Init fills the
 * entry list and a parallel list of references, and PrepareReferences binds those to the
 * renderer's current skeleton data. The play methods hash the state name, look up the entry's
 * index, take the reference at that index and put its animation on a track. Looping plays also
 * record the target animation together with the skeleton data it belongs to, while one-shots leave
 * the target as it was.
 */
#include "characters/SkeletonAnimationHandle.h"

#include "core/CharacterState.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "presentation/AudioController.h"

#include <utility>

namespace mightmaze {

void SkeletonAnimationHandle::Configure(
    engine::skel::SkeletonRenderer* renderer, std::vector<AnimationData> animationDatas,
    std::shared_ptr<engine::skel::SkeletonDataCache> skeletons) {
    m_SkeletonAnimation = renderer;
    m_Skeletons = std::move(skeletons);
    m_AnimationDatas = std::move(animationDatas);
    m_References.clear();
    // Reads the member, because the parameter has been moved from. Adding the references in entry
    // order is what lets one index serve both lists.
    for (const AnimationData& entry : m_AnimationDatas) {
        m_References.emplace_back(entry.animationReference);
    }
    PrepareReferences();
}

void SkeletonAnimationHandle::PrepareReferences() {
    const engine::skel::SkeletonRenderer* renderer = m_SkeletonAnimation.Get();
    if (renderer == nullptr || renderer->skeletonData() == nullptr) {
        return;
    }
    for (engine::skel::AnimationReference& reference : m_References) {
        reference.Initialize(*renderer->skeletonData());
    }
}

void SkeletonAnimationHandle::Init(const SkeletonData& data) {
    engine::skel::SkeletonRenderer* renderer = m_SkeletonAnimation.Get();
    if (renderer == nullptr || m_Skeletons == nullptr) {
        return;
    }
    auto skeletonData = m_Skeletons->Load(data.skeletonData);
    if (!skeletonData) {
        // The skin keeps the look it had rather than losing its skeleton.
        spdlog::error("Skin \"{}\": {}", data.skin, skeletonData.error());
        return;
    }
    // The data and the skin name go in before Initialize, and PrepareReferences comes last,
    // because animations bound to the former skeleton data do not belong to the new one.
    // m_TargetAnimation is not touched: it still points into the former data, which m_TargetData
    // holds until another target is set.
    renderer->SetSkeletonData(skeletonData.value());
    renderer->SetInitialSkinName(data.skin);
    renderer->Initialize(true);
    m_AnimationDatas = data.animationDatas;
    m_References.clear();
    for (const AnimationData& entry : m_AnimationDatas) {
        m_References.emplace_back(entry.animationReference);
    }
    PrepareReferences();
}

void SkeletonAnimationHandle::SetFlip(float horizontal) {
    if (engine::skel::SkeletonRenderer* renderer = m_SkeletonAnimation.Get()) {
        renderer->skeleton().SetScaleX(horizontal > 0.0f ? 1.0f : -1.0f);
    }
}

std::int32_t SkeletonAnimationHandle::StringToHash(std::string_view s) {
    std::uint32_t hash = 2166136261u;
    for (const char c : s) {
        // The cast keeps bytes from 0x80 up from being sign-extended into the upper bits, so the
        // hash does not depend on whether char is signed. The multiplication wraps modulo 2^32:
        // "a" ends as 0xE40C292C, returned as -468965076.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

int SkeletonAnimationHandle::FindEntry(std::int32_t shortNameHash) const {
    for (size_t i = 0; i < m_AnimationDatas.size(); ++i) {
        // Entries are hashed in list order on each call, so the first of several entries for one
        // state wins.
        if (StringToHash(ToString(m_AnimationDatas[i].state)) == shortNameHash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void SkeletonAnimationHandle::PlayAnimationForState(std::string_view stateShortName, int layerIndex,
                                                    bool isLoop, bool isPlaySfx) {
    PlayAnimationForState(StringToHash(stateShortName), layerIndex, isLoop);
    if (!isPlaySfx) {
        return;
    }
    // The sound is found by name, independently of the animation, and the search ends at the first
    // matching entry, the same one FindEntry picks. If that entry has no sound, nothing is heard,
    // even when a later entry for the state has one.
    for (const AnimationData& entry : m_AnimationDatas) {
        if (ToString(entry.state) != stateShortName) {
            continue;
        }
        if (!entry.soundEffect.empty() && AudioController::Instance != nullptr) {
            AudioController::Instance->PlaySound(engine::AudioClip{entry.soundEffect}, 0.0f);
        }
        return;
    }
}

void SkeletonAnimationHandle::PlayAnimationForState(std::int32_t shortNameHash, int layerIndex,
                                                    bool loop) {
    const engine::skel::Animation* animation = GetAnimationForState(shortNameHash);
    if (animation == nullptr) {
        return;
    }
    if (loop) {
        PlayNewAnimation(animation, layerIndex);
    } else {
        PlayOneShot(animation, layerIndex);
    }
}

const engine::skel::Animation* SkeletonAnimationHandle::GetAnimationForState(
    std::string_view stateShortName) {
    return GetAnimationForState(StringToHash(stateShortName));
}

const engine::skel::Animation* SkeletonAnimationHandle::GetAnimationForState(
    std::int32_t shortNameHash) {
    const int index = FindEntry(shortNameHash);
    if (index < 0) {
        return nullptr;
    }
    // An index found in m_AnimationDatas is valid here because Configure and Init rebuild both
    // lists together.
    engine::skel::AnimationReference& reference = m_References[static_cast<size_t>(index)];
    return reference.Animation();
}

void SkeletonAnimationHandle::PlayNewAnimation(const engine::skel::Animation* target,
                                               int layerIndex) {
    engine::skel::SkeletonRenderer* renderer = m_SkeletonAnimation.Get();
    if (renderer == nullptr || target == nullptr) {
        return;
    }
    renderer->state().SetAnimation(layerIndex, target, true);
    m_TargetAnimation = target;
    m_TargetData = renderer->skeletonData();
}

void SkeletonAnimationHandle::PlayOneShot(const engine::skel::Animation* oneShot, int layerIndex) {
    (void)layerIndex;
    engine::skel::SkeletonRenderer* renderer = m_SkeletonAnimation.Get();
    if (renderer == nullptr || oneShot == nullptr) {
        return;
    }
    renderer->state().SetAnimation(0, oneShot, false);
}

void SkeletonAnimationHandle::SetTargetAnimation(std::string_view stateShortName) {
    // Only records the target and starts nothing; a state without an entry makes the target null.
    m_TargetAnimation = GetAnimationForState(stateShortName);
    if (const engine::skel::SkeletonRenderer* renderer = m_SkeletonAnimation.Get()) {
        m_TargetData = renderer->skeletonData();
    }
}

const engine::skel::Animation* SkeletonAnimationHandle::GetCurrentAnimation(int layerIndex) const {
    engine::skel::SkeletonRenderer* renderer = m_SkeletonAnimation.Get();
    if (renderer == nullptr) {
        return nullptr;
    }
    const engine::skel::TrackEntry* entry = renderer->state().GetCurrent(layerIndex);
    return entry != nullptr ? entry->animation() : nullptr;
}

}  // namespace mightmaze
