// The base of every fighting figure in a level (the player, enemies and bosses): power, health,
// state and its animation, bars, the tweened move to a point, facing, the size that grows with
// power, and the hooks through which a fight runs on animation events.
#pragma once

#include "characters/HealthBar.h"
#include "characters/PowerBar.h"
#include "characters/SkeletonAnimationHandle.h"
#include "core/CharacterState.h"
#include "core/Power.h"
#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Templates.h"
#include "engine/Tween.h"
#include "engine/skeleton/AnimationState.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace mightmaze {

class GameController;

// Anything that can take a blow.
class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual std::int64_t CurrentHealth() const = 0;
    virtual void Damage(Power power) = 0;
};

class CharacterController : public engine::Component, public IDamageable {
public:
    // Values set on the template.
    struct Settings {
        // Duration of every Move in seconds, whatever the distance.
        float speed = 0.4f;
        engine::TemplateRef hitEffect;
        engine::Vec2 hitOffset;
        std::vector<engine::AudioClip> footStepClips;
    };

    // Configured on the template: the values, the bars and the animation handle.
    void Configure(Settings settings, PowerBar* powerBar, HealthBar* healthBar,
                   SkeletonAnimationHandle* animationHandle);

    std::int32_t CurrentPower() const { return m_Power.value; }
    std::int64_t CurrentHealth() const override { return m_CurrentHealth; }
    CharacterState CurrentState() const { return m_CurrentState; }
    float Speed() const { return m_Settings.speed; }
    // +1 when the figure is shown as drawn (facing right), -1 when mirrored.
    float FacingSign() const { return m_FacingSign; }
    PowerBar* GetPowerBar() const { return m_PowerBar.Get(); }
    HealthBar* GetHealthBar() const { return m_HealthBar.Get(); }
    SkeletonAnimationHandle* AnimationHandle() const { return m_AnimationHandle.Get(); }
    CharacterController* Target() const { return m_Target.Get(); }

    // Walks to the point over Speed() seconds. On arrival `callback` runs once (the state is
    // left to it), or without one the state becomes Idle. A new Move stops the previous one
    // without its completion.
    void Move(engine::Vec3 targetPoint, std::function<void()> callback);
    // An ordinary fight and a boss fight against `target`; nothing in the base.
    virtual void Combating(CharacterController* target);
    virtual void Fighting(CharacterController* target);
    // Takes a blow of the power's value; nothing in the base.
    void Damage(Power power) override;
    // Reacts to an animation event of this character's skeleton; nothing in the base.
    virtual void HandleEvent(engine::skel::TrackEntry& trackEntry, const engine::skel::Event& e);
    // Remembers the target and plays the attack; its "damage" event lands the blow.
    virtual void Attack(CharacterController* target);
    // Turns towards a world position: right when it lies to the right, left otherwise.
    virtual void FaceTarget(engine::Vec3 target);

    // The state rule: the same state is ignored, a new one starts its animation.
    void SetState(CharacterState state);
    // Mirrors the figure: shown as drawn for horizontal > 0, mirrored otherwise.
    void Flip(float horizontal);
    // The figure's size from its power: 0.9 up to 99, then 0.1 more for each further digit, up
    // to 1.4 from a million on.
    void UpdateScale();
    static float ScaleForPower(std::int32_t power);

protected:
    void Awake() override;

    virtual void HandleStateChanged();
    // Boss fights: three times the power as health, the health bar full, the power bar hidden.
    void SetUpBattle();
    void StopMove();
    // Routes the events of the skeleton's current animation state to HandleEvent. Called again
    // after every re-initialisation of the renderer, whose new state has no subscribers.
    void SubscribeAnimationEvents();
    // The hit effect at the target, then the blow; for the "damage" event.
    void LandBlow();

    Settings m_Settings;
    engine::Ref<SkeletonAnimationHandle> m_AnimationHandle;
    engine::Ref<PowerBar> m_PowerBar;
    engine::Ref<HealthBar> m_HealthBar;
    Power m_Power;
    engine::Ref<GameController> m_Controller;
    engine::Tween m_MovementTween;
    engine::Ref<CharacterController> m_Target;
    CharacterState m_CurrentState = CharacterState::None;
    std::int64_t m_CurrentHealth = 0;
    float m_FacingSign = 1.0f;
    engine::skel::EventSubscription m_EventSubscription;
};

}  // namespace mightmaze
