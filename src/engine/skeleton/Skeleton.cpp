/*
 * Turns the bones' local poses into transforms in skeleton space. The constructor sizes the bone
 * list to match the asset, takes its first skin and runs both steps, setup pose and then world
 * pass. After that, a change to a local pose or to the skeleton's scale shows in the world
 * transforms only once UpdateWorldTransform has run again. Without an asset the bone list stays
 * empty and the methods that need one do nothing or report failure.
 */
#include "engine/skeleton/Skeleton.h"

#include <cmath>
#include <numbers>

namespace engine::skel {

Affine Affine::Compose(Vec2 position, float rotationDegrees, Vec2 scale) {
    const float radians = rotationDegrees * std::numbers::pi_v<float> / 180.0f;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    // Scale acts first, then rotation, then position. At 90 degrees with scale (2, 1), a is 0 and
    // c is 2, so the point (1, 0) lands at the position plus (0, 2), apart from rounding.
    return Affine{cosine * scale.x, -sine * scale.y, sine * scale.x,
                  cosine * scale.y, position.x,      position.y};
}

Affine Affine::operator*(const Affine& local) const {
    return Affine{a * local.a + b * local.c,        a * local.b + b * local.d,
                  c * local.a + d * local.c,        c * local.b + d * local.d,
                  a * local.tx + b * local.ty + tx, c * local.tx + d * local.ty + ty};
}

Vec2 Affine::Apply(Vec2 point) const {
    return {a * point.x + b * point.y + tx, c * point.x + d * point.y + ty};
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : m_Data(std::move(data)) {
    if (m_Data == nullptr) {
        return;
    }
    m_Bones.resize(m_Data->bones().size());
    if (!m_Data->skins().empty()) {
        // Points into the asset's own list, which m_Data keeps alive.
        m_Skin = &m_Data->skins().front();
    }
    SetToSetupPose();
    UpdateWorldTransform();
}

bool Skeleton::SetSkin(std::string_view name) {
    if (m_Data == nullptr) {
        return false;
    }
    const Skin* skin = m_Data->FindSkin(name);
    if (skin == nullptr) {
        return false;
    }
    m_Skin = skin;
    return true;
}

void Skeleton::SetToSetupPose() {
    if (m_Data == nullptr) {
        return;
    }
    const auto& setup = m_Data->bones();
    for (size_t i = 0; i < m_Bones.size(); ++i) {
        m_Bones[i].position = setup[i].position;
        m_Bones[i].rotation = setup[i].rotation;
        m_Bones[i].scale = setup[i].scale;
    }
}

void Skeleton::UpdateWorldTransform() {
    if (m_Data == nullptr) {
        return;
    }
    const Affine figure = Affine::Compose(Vec2{}, 0.0f, Vec2{m_ScaleX, m_ScaleY});
    const auto& setup = m_Data->bones();
    // Parents come before their children in the asset, so one pass sees every parent posed.
    for (size_t i = 0; i < m_Bones.size(); ++i) {
        BonePose& bone = m_Bones[i];
        const Affine local = Affine::Compose(bone.position, bone.rotation, bone.scale);
        const int parent = setup[i].parent;
        // The parent stands on the left, so the local transform acts first. With m_ScaleX at -1, a
        // root at (3, 0) lands at (-3, 0) and its children inherit the mirroring.
        bone.world = (parent < 0 ? figure : m_Bones[static_cast<size_t>(parent)].world) * local;
    }
}

std::optional<Vec2> Skeleton::BoneWorldPosition(std::string_view boneName) const {
    if (m_Data == nullptr) {
        return std::nullopt;
    }
    const int bone = m_Data->FindBone(boneName);
    if (bone < 0) {
        return std::nullopt;
    }
    const Affine& world = m_Bones[static_cast<size_t>(bone)].world;
    return Vec2{world.tx, world.ty};
}

}  // namespace engine::skel
