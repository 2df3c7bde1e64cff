#include "characters/CharacterController.h"

#include "core/GameController.h"
#include "engine/Engine.h"

#include <cmath>
#include <utility>

namespace mightmaze {

namespace {

// Below this distance a target counts as standing on the character's own spot.
constexpr float kFacingEpsilon = 0.00001f;

}  // namespace

void CharacterController::Awake() {
    m_Controller = GameController::Instance;
}

void CharacterController::Configure(Settings settings, PowerBar* powerBar, HealthBar* healthBar,
                                    engine::GameObject* skeleton) {
    m_Settings = std::move(settings);
    m_PowerBar = powerBar;
    m_HealthBar = healthBar;
    m_Skeleton = skeleton;
}

void CharacterController::StopMove() {
    if (m_MovementTween.IsActive()) {
        m_MovementTween.Kill(false);
    }
    m_MovementTween = engine::Tween();
}

void CharacterController::Move(engine::Vec3 targetPoint, std::function<void()> callback) {
    StopMove();
    FaceTarget(targetPoint);
    SetState(CharacterState::Move);
    engine::Ref<CharacterController> self(this);
    m_MovementTween = engine()
                          .tweens()
                          .Move(*transform(), targetPoint, m_Settings.speed)
                          .OnComplete([self, callback = std::move(callback)]() {
                              CharacterController* character = self.Get();
                              if (character == nullptr) {
                                  return;
                              }
                              character->m_MovementTween = engine::Tween();
                              if (callback) {
                                  callback();
                              } else {
                                  character->SetState(CharacterState::Idle);
                              }
                          });
}

void CharacterController::Combating(CharacterController* target) {
    (void)target;
}

void CharacterController::Fighting(CharacterController* target) {
    (void)target;
}

void CharacterController::Damage(Power power) {
    (void)power;
}

void CharacterController::FaceTarget(engine::Vec3 target) {
    const engine::Vec3 toTarget = target - transform()->position();
    const float length = toTarget.Magnitude();
    Flip(length > kFacingEpsilon ? toTarget.x / length : 0.0f);
}

void CharacterController::SetState(CharacterState state) {
    if (state == m_CurrentState) {
        return;
    }
    m_CurrentState = state;
    HandleStateChanged();
}

void CharacterController::HandleStateChanged() {
    // The state's animation and sound come with the skeletal animation handle.
}

void CharacterController::Flip(float horizontal) {
    m_FacingSign = horizontal > 0.0f ? 1.0f : -1.0f;
    if (engine::GameObject* skeleton = m_Skeleton.Get()) {
        engine::Vec3 scale = skeleton->transform()->localScale();
        scale.x = std::fabs(scale.x) * m_FacingSign;
        skeleton->transform()->SetLocalScale(scale);
    }
}

float CharacterController::ScaleForPower(std::int32_t power) {
    if (power <= 99) {
        return 0.9f;
    }
    if (power <= 999) {
        return 1.0f;
    }
    if (power <= 9999) {
        return 1.1f;
    }
    if (power <= 99999) {
        return 1.2f;
    }
    if (power <= 999999) {
        return 1.3f;
    }
    return 1.4f;
}

void CharacterController::UpdateScale() {
    const float scale = ScaleForPower(m_Power.value);
    transform()->SetLocalScale(engine::Vec3{scale, scale, scale});
}

}  // namespace mightmaze
