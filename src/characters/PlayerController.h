// The figure the player steers room by room with the joystick: takes items, fights ordinary
// enemies and bosses on its animation events, changes its power by the gain, loss and trap
// rules, wears the selected skin, carries a pet, and is revived or reset for another try.
#pragma once

#include "characters/CharacterController.h"
#include "characters/PetController.h"
#include "characters/PetData.h"
#include "engine/ParticleRenderer.h"
#include "engine/Ref.h"
#include "engine/Rendering.h"
#include "engine/Routine.h"
#include "engine/ui/Joystick.h"

#include <cstdint>
#include <vector>

namespace mightmaze {

class BaseItem;

class PlayerController : public CharacterController {
public:
    static constexpr std::int32_t kStartPower = 3;

    // Configured on the template: the particle effect played when an item is taken.
    void SetPowFx(engine::ParticleRenderer* powFx) { m_PowFx = powFx; }

    // Power 3, bars, the selected skin, Idle, facing right, size.
    void Init();
    // Back to the level's start: no move, no pet, no fight, at the start point, Init again.
    void Reset();
    // Back into play at `revivePoint` with power and skin unchanged; the fight is over.
    void Revive(engine::Vec3 revivePoint);
    void DisplayPower(bool isShowed);
    // The gain rule, then the label and the size.
    void AddPower(Power power);
    // The loss rule, then the label and the size.
    void SubPower(Power power);
    // The trap rule: dies when the result would be 0 or less (the death animation's "die"
    // event then loses the level) with the power unchanged, else loses the power and is hurt.
    void DamageByTrap(Power power);
    // Creates the pet, which follows the player and is owned by it, and adds its power.
    void SpawnPet(const PetData& petData);
    // Every renderer of the figure on the layer "Character" at `order`.
    void UpdateRender(int order);
    // Takes the item the player has walked onto, then ends the level when its goal is met.
    void Interact(BaseItem* item);
    // The outcome of a won fight: the level is won, or the enemy's power is taken.
    void OnTargetKilled(Power power);

    // An ordinary fight: the stronger side (the player on a tie) strikes once.
    void Combating(CharacterController* target) override;
    // A boss fight: the player strikes on taps while the fight lasts.
    void Fighting(CharacterController* target) override;
    void Damage(Power power) override;
    void HandleEvent(engine::skel::TrackEntry& trackEntry, const engine::skel::Event& e) override;
    // The base's facing, and the pet turns with the player.
    void FaceTarget(engine::Vec3 target) override;

    bool IsCombating() const { return m_IsCombating; }
    PetController* Pet() const { return m_Pet.Get(); }
    engine::Vec3 StartPoint() const { return m_StartPoint; }
    // The boss fight's tap routine runs.
    bool IsInBattle() const { return m_BattleCo.IsRunning(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ApplySkin();
    // Bars hidden, Die, the item glow stopped.
    void Die();
    void DestroyPet();
    void SetJoystickEnabled(bool enabled);
    // Once the fight state is on: a tap while Idle strikes, until the boss has no health.
    engine::Routine Battle(engine::Ref<CharacterController> boss);
    void PlayFootStep(size_t index);

    engine::Ref<engine::ParticleRenderer> m_PowFx;
    engine::Ref<engine::Joystick> m_Joystick;
    // Owned: destroyed with the player or by Reset.
    engine::Ref<PetController> m_Pet;
    engine::Vec3 m_StartPoint;
    bool m_IsCombating = false;
    std::vector<engine::Ref<engine::Renderer>> m_Renderers;
    int m_EnemyKilledSubscription = 0;
    engine::RoutineHandle m_BattleCo;
};

}  // namespace mightmaze
