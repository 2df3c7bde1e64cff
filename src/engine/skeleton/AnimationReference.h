// A named reference to one animation of a skeleton asset, resolved once it is prepared against
// the asset, so that data can name animations as text and code can play them.
#pragma once

#include "engine/skeleton/Animation.h"
#include "engine/skeleton/SkeletonData.h"

#include <memory>
#include <string>

namespace engine::skel {

class AnimationReference {
public:
    AnimationReference() = default;
    explicit AnimationReference(std::string animationName)
        : m_AnimationName(std::move(animationName)) {}
    AnimationReference(std::shared_ptr<const SkeletonData> data, std::string animationName);

    const std::string& animationName() const { return m_AnimationName; }

    // Prepares the reference against `data`: later calls of Animation() resolve in it.
    void Initialize(const SkeletonData& data);
    // The animation, preparing the reference on first use; null when it names no animation of
    // its asset, when it was never given one, or when the asset is gone.
    const skel::Animation* Animation() const;
    // The asset the reference is prepared against, if it is still alive.
    std::shared_ptr<const SkeletonData> data() const { return m_Data.lock(); }

private:
    std::string m_AnimationName;
    std::weak_ptr<const SkeletonData> m_Data;
    mutable const skel::Animation* m_Resolved = nullptr;
    mutable bool m_Prepared = false;
};

}  // namespace engine::skel
