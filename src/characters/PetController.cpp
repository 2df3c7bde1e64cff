/*
 * Moves the pet part of the way to a point beside the player each frame and mirrors its skeleton
 * when it is told to turn. Until Init hands over a player, or once that player is gone, it stays
 * where it is.
 */
#include "characters/PetController.h"

#include "characters/Facing.h"
#include "engine/Engine.h"

#include <algorithm>

namespace mightmaze {

void PetController::Init(engine::GameObject* player) {
    m_Player = player;
}

void PetController::Start() {
    m_SkeletonAnimation = GetComponentInChildren<engine::skel::SkeletonRenderer>(true);
    Flip(1.0f);
}

void PetController::Update() {
    const engine::GameObject* player = m_Player.Get();
    if (player == nullptr) {
        return;
    }
    const engine::Vec3 at = player->transform()->position();
    const engine::Vec3 goal{at.x + m_Settings.offset.x, at.y + m_Settings.offset.y, 0.0f};
    const engine::Vec3 current = transform()->position();
    // With speed 6 and a 0.02 s frame, t is 0.12. The clamp keeps a long frame from overshooting
    // the goal.
    const float t = std::clamp(engine().time().deltaTime() * m_Settings.speed, 0.0f, 1.0f);
    transform()->SetPosition(t >= 1.0f ? goal : current + (goal - current) * t);
}

void PetController::FaceTarget(engine::Vec3 target) {
    Flip(HorizontalFacing(target - transform()->position()));
}

void PetController::Flip(float horizontal) {
    m_MirrorSign = horizontal > 0.0f ? -1.0f : 1.0f;
    if (engine::skel::SkeletonRenderer* skeleton = m_SkeletonAnimation.Get()) {
        skeleton->skeleton().SetScaleX(m_MirrorSign);
    }
}

}  // namespace mightmaze
