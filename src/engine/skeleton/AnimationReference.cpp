/*
 * Resolves an animation name once and caches the pointer, while holding the asset only weakly.
 */
#include "engine/skeleton/AnimationReference.h"

namespace engine::skel {

AnimationReference::AnimationReference(std::shared_ptr<const SkeletonData> data,
                                       std::string animationName)
    : m_AnimationName(std::move(animationName)), m_Data(data) {}

void AnimationReference::Initialize(const SkeletonData& data) {
    m_Data = data.weak_from_this();
    m_Resolved = data.FindAnimation(m_AnimationName);
    m_Prepared = true;
}

const skel::Animation* AnimationReference::Animation() const {
    // Locked even when already resolved, since the cached raw pointer does not keep the asset
    // alive.
    const auto data = m_Data.lock();
    if (data == nullptr) {
        return nullptr;
    }
    if (!m_Prepared) {
        m_Resolved = data->FindAnimation(m_AnimationName);
        m_Prepared = true;
    }
    return m_Resolved;
}

}  // namespace engine::skel
