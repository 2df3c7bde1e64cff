#include "engine/skeleton/SkeletonPlayer.h"

#include "engine/Log.h"

#include <cmath>
#include <numbers>

namespace engine::skel {

PartDraw PartToWorld(const PartDraw& part, Vec3 objectPosition, Vec3 objectScale) {
    PartDraw placed = part;
    placed.position = Vec2{objectPosition.x + objectScale.x * part.position.x,
                           objectPosition.y + objectScale.y * part.position.y};
    placed.size =
        Vec2{part.size.x * std::fabs(objectScale.x), part.size.y * std::fabs(objectScale.y)};
    // An object scaled negatively on one axis mirrors the part once more.
    if ((objectScale.x < 0.0f) != (objectScale.y < 0.0f)) {
        placed.flipX = !placed.flipX;
        placed.rotation = -placed.rotation;
    }
    return placed;
}

void SkeletonPlayer::SetStartingAnimation(std::string name, bool loop) {
    m_StartingAnimation = std::move(name);
    m_StartingLoop = loop;
}

void SkeletonPlayer::Initialize(bool overwrite, std::string_view owner) {
    if (m_Initialized && !overwrite) {
        return;
    }
    // The old state's handlers must never see another event, even one due in this same frame.
    m_State->ClearSubscriptions();
    m_State->ClearTracks();
    // A rebuild from inside one of the old state's handlers must not free the state that is
    // calling it: it is kept until its update has returned.
    if (m_State->isUpdating()) {
        m_RetiredState = std::move(m_State);
    } else if (m_RetiredState != nullptr && !m_RetiredState->isUpdating()) {
        m_RetiredState.reset();
    }
    m_State = std::make_unique<AnimationState>(m_Data);
    m_Skeleton = Skeleton(m_Data);
    m_Initialized = m_Data != nullptr;
    if (m_Data == nullptr) {
        m_Parts.clear();
        m_PoseSkin = nullptr;
        m_PartsStale = false;
        return;
    }
    if (!m_InitialSkinName.empty() && !m_Skeleton.SetSkin(m_InitialSkinName)) {
        spdlog::warn("Skeleton \"{}\": no skin \"{}\" in \"{}\"; its first skin is worn", owner,
                     m_InitialSkinName, m_Data->name());
    }
    if (!m_StartingAnimation.empty()) {
        m_State->SetAnimation(0, m_StartingAnimation, m_StartingLoop);
    }
    RefreshPose();
}

void SkeletonPlayer::RefreshPose() {
    m_State->Apply(m_Skeleton);
    m_Skeleton.UpdateWorldTransform();
    m_PoseSkin = m_Skeleton.skin();
    m_PartsStale = true;
}

const std::vector<PartDraw>& SkeletonPlayer::parts() const {
    if (m_PartsStale) {
        BuildParts();
    }
    return m_Parts;
}

void SkeletonPlayer::BuildParts() const {
    m_PartsStale = false;
    m_Parts.clear();
    const SkeletonData* data = m_Skeleton.data().get();
    const Skin* skin = m_PoseSkin;
    if (data == nullptr || skin == nullptr) {
        return;
    }
    const auto& parts = data->parts();
    for (size_t i = 0; i < parts.size(); ++i) {
        const auto& attachment = skin->attachments[i];
        if (!attachment) {
            continue;
        }
        const Affine& bone = m_Skeleton.bones()[static_cast<size_t>(parts[i].bone)].world;
        const Affine placed =
            bone * Affine::Compose(attachment->offset, attachment->rotation, Vec2{1.0f, 1.0f});
        // Bones neither shear nor skew, so the placed frame is a rotation with a scale per
        // axis, the first one negative when the figure is mirrored.
        const float determinant = placed.a * placed.d - placed.b * placed.c;
        const float scaleX = std::hypot(placed.a, placed.c);
        const float scaleY = std::hypot(placed.b, placed.d);
        PartDraw draw;
        draw.shape = attachment->shape;
        draw.sprite = attachment->sprite.empty() ? nullptr : &attachment->sprite;
        draw.position = Vec2{placed.tx, placed.ty};
        draw.size = Vec2{attachment->size.x * scaleX, attachment->size.y * scaleY};
        draw.rotation = std::atan2(-placed.b, placed.d) * 180.0f / std::numbers::pi_v<float>;
        draw.flipX = determinant < 0.0f;
        draw.color = attachment->color;
        draw.drawOrder = static_cast<int>(i);
        m_Parts.push_back(draw);
    }
}

void SkeletonPlayer::Advance(float seconds) {
    if (!m_Initialized) {
        return;
    }
    m_State->Update(seconds);
    m_RetiredState.reset();
    RefreshPose();
}

}  // namespace engine::skel
