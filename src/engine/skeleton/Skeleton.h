// A posed instance of a skeleton asset: the skin it wears, each bone's current local pose and
// world transform, and the horizontal scale that mirrors the whole figure.
#pragma once

#include "engine/Math.h"
#include "engine/skeleton/SkeletonData.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine::skel {

// A 2D affine transform: x' = a x + b y + tx, y' = c x + d y + ty.
struct Affine {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    static Affine Compose(Vec2 position, float rotationDegrees, Vec2 scale);
    Affine operator*(const Affine& local) const;
    Vec2 Apply(Vec2 point) const;
};

struct BonePose {
    Vec2 position;
    float rotation = 0.0f;
    Vec2 scale{1.0f, 1.0f};
    // In skeleton space (relative to the renderer's object), mirroring included.
    Affine world;
};

class Skeleton {
public:
    // An empty skeleton: no bones, draws nothing.
    Skeleton() = default;
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const std::shared_ptr<const SkeletonData>& data() const { return m_Data; }

    // Wears the named skin; false (and the skin kept) when the asset has no such skin.
    bool SetSkin(std::string_view name);
    // Null when the asset has no skins.
    const Skin* skin() const { return m_Skin; }

    // Horizontal scale of the whole figure; a negative value mirrors it.
    float scaleX() const { return m_ScaleX; }
    void SetScaleX(float scaleX) { m_ScaleX = scaleX; }
    float scaleY() const { return m_ScaleY; }
    void SetScaleY(float scaleY) { m_ScaleY = scaleY; }

    std::vector<BonePose>& bones() { return m_Bones; }
    const std::vector<BonePose>& bones() const { return m_Bones; }
    // Every bone back to the asset's setup pose.
    void SetToSetupPose();
    // Recomputes the world transforms from the local poses and the skeleton's scale.
    void UpdateWorldTransform();
    // A bone's origin in skeleton space; none for an unknown name.
    std::optional<Vec2> BoneWorldPosition(std::string_view boneName) const;

private:
    std::shared_ptr<const SkeletonData> m_Data;
    const Skin* m_Skin = nullptr;
    std::vector<BonePose> m_Bones;
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
};

}  // namespace engine::skel
