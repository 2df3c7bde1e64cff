/*
 * Drives a character's movement, facing, animation state and blows. Configure supplies the
 * settings, bars and animation handle that the other methods use, and the bars and handle may be
 * absent. State changes go through SetState, which plays the matching animation. An attack comes
 * in two parts: Attack remembers the target and starts the animation, and LandBlow later strikes
 * that remembered target. Skeleton events reach HandleEvent once SubscribeAnimationEvents has run.
 */
#include "characters/CharacterController.h"

#include "characters/Facing.h"
#include "core/GameController.h"
#include "engine/Engine.h"
#include "ui/UIController.h"

#include <utility>

namespace mightmaze {

void CharacterController::Awake() {
    m_Controller = GameController::Instance;
}

void CharacterController::Configure(Settings settings, PowerBar* powerBar, HealthBar* healthBar,
                                    SkeletonAnimationHandle* animationHandle) {
    m_Settings = std::move(settings);
    m_PowerBar = powerBar;
    m_HealthBar = healthBar;
    m_AnimationHandle = animationHandle;
}

void CharacterController::StopMove() {
    m_MovementTween.Kill(false);
    m_MovementTween = engine::Tween();
}

void CharacterController::Move(engine::Vec3 targetPoint, std::function<void()> callback) {
    // Ends the running movement first, so that two tweens do not pull at the same transform.
    StopMove();
    FaceTarget(targetPoint);
    SetState(CharacterState::Move);
    // The callback holds a Ref rather than a bare pointer, because the character may be gone by
    // the time the tween completes.
    engine::Ref<CharacterController> self(this);
    m_MovementTween = engine()
                          .tweens()
                          .Move(*transform(), targetPoint, m_Settings.speed)
                          .OnComplete([self, callback = std::move(callback)]() {
                              CharacterController* character = self.Get();
                              if (character == nullptr) {
                                  return;
                              }
                              // Cleared before the callback runs: the callback may call Move
                              // again, and clearing afterwards would lose the new tween.
                              character->m_MovementTween = engine::Tween();
                              // With a callback the state stays Move, and choosing the next one is
                              // up to the callback; without one the character goes idle.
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

void CharacterController::HandleEvent(engine::skel::TrackEntry& trackEntry,
                                      const engine::skel::Event& e) {
    (void)trackEntry;
    (void)e;
}

void CharacterController::Attack(CharacterController* target) {
    // Stored even when the state is already Attack, in which case SetState returns early: the
    // target changes but the animation is not restarted.
    m_Target = target;
    SetState(CharacterState::Attack);
}

void CharacterController::FaceTarget(engine::Vec3 target) {
    Flip(HorizontalFacing(target - transform()->position()));
}

void CharacterController::SetState(CharacterState state) {
    // Repeated requests for the same state leave its animation running instead of starting it
    // over.
    if (state == m_CurrentState) {
        return;
    }
    m_CurrentState = state;
    HandleStateChanged();
}

void CharacterController::HandleStateChanged() {
    SkeletonAnimationHandle* handle = m_AnimationHandle.Get();
    // The new state is already recorded at this point, so without a handle only the animation is
    // skipped.
    if (handle == nullptr || m_CurrentState == CharacterState::None) {
        return;
    }
    bool loop = false;
    bool sound = false;
    switch (m_CurrentState) {
        case CharacterState::Idle:
        case CharacterState::Move:
            loop = true;
            break;
        case CharacterState::Attack:
        case CharacterState::Hurt:
        case CharacterState::Die:
            sound = true;
            break;
        case CharacterState::Victory:
            loop = true;
            sound = true;
            break;
        // Provoke plays once and silently, with both flags left false.
        case CharacterState::Provoke:
        case CharacterState::None:
            break;
    }
    handle->PlayAnimationForState(ToString(m_CurrentState), 0, loop, sound);
}

void CharacterController::SetUpBattle() {
    // Health is derived from the present power, so m_Power has to be set before this is called.
    m_CurrentHealth = BattleHealth(m_Power.value);
    if (HealthBar* healthBar = m_HealthBar.Get()) {
        healthBar->Init(m_CurrentHealth, true);
    }
    if (PowerBar* powerBar = m_PowerBar.Get()) {
        powerBar->Display(false);
    }
}

void CharacterController::SubscribeAnimationEvents() {
    // Needs a handle with a renderer; without one, any earlier subscription is left as it was.
    SkeletonAnimationHandle* handle = m_AnimationHandle.Get();
    engine::skel::SkeletonRenderer* renderer = handle != nullptr ? handle->Animation() : nullptr;
    if (renderer == nullptr) {
        return;
    }
    // A subscription to an older state of the same renderer would double every event.
    m_EventSubscription.Unsubscribe();
    engine::Ref<CharacterController> self(this);
    m_EventSubscription = renderer->state().Subscribe(
        [self](engine::skel::TrackEntry& entry, const engine::skel::Event& e) {
            if (CharacterController* character = self.Get()) {
                character->HandleEvent(entry, e);
            }
        });
}

void CharacterController::LandBlow() {
    CharacterController* target = m_Target.Get();
    if (target == nullptr) {
        return;
    }
    const engine::Vec3 at = target->transform()->position();
    // The effect and the number share this point, with depth fixed at 0: a target at (3, 2, 5)
    // with offset (0.5, 1) gives (3.5, 3, 0).
    const engine::Vec3 hit{at.x + m_Settings.hitOffset.x, at.y + m_Settings.hitOffset.y, 0.0f};
    if (m_Settings.hitEffect) {
        engine().pool().Spawn(m_Settings.hitEffect, hit);
    }
    // A boss fight is a run of blows: each shows what it took, rising from where it hit. An
    // ordinary fight is over in one blow, told by the fight itself.
    const GameController* controller = GameController::Instance;
    if (controller != nullptr && controller->CurrentState() == GameState::Fighting &&
        UIController::Instance != nullptr) {
        UIController::Instance->ShowBlow(hit, m_Power.value);
    }
    // Comes last, so the effect and number are placed from where the target stood before it
    // reacts.
    target->Damage(m_Power);
}

void CharacterController::Flip(float horizontal) {
    // Zero counts as facing left here, while the handle receives the unrounded value.
    m_FacingSign = horizontal > 0.0f ? 1.0f : -1.0f;
    if (SkeletonAnimationHandle* handle = m_AnimationHandle.Get()) {
        handle->SetFlip(horizontal);
    }
}

// Grows by 0.1 with each digit from three to seven: 99 gives 0.9, 100 gives 1.0 and 1000000 gives
// 1.4, the largest. Zero and negative power also give 0.9.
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
    // Replaces the local scale rather than multiplying it, so repeated calls do not add up. It has
    // to be called again after the power changes.
    transform()->SetLocalScale(engine::Vec3{scale, scale, scale});
}

}  // namespace mightmaze
