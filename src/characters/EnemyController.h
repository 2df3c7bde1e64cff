// The figure in an enemy or boss room: a room content that shows its power, may carry a key,
// fights the player in one blow or, as a boss, in a staged fight with its own attack rhythm,
// and is put back for a revive or a retry.
#pragma once

#include "characters/CharacterController.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Templates.h"
#include "maze/IRoomSlot.h"
#include "maze/SlotData.h"

namespace mightmaze {

class EnemyController : public CharacterController, public IRoomSlot {
public:
    // A boss waits this long after the fight state before its first strike.
    static constexpr float kFirstStrikeDelay = 1.0f;

    // Configured on the template: the key shown on an enemy that carries one, the point it
    // hangs from, and the boss's interval between attacks.
    void ConfigureEnemy(engine::TemplateRef keyTemplate, engine::GameObject* keyHolder,
                        float attackCooldown);

    const SlotData& Data() const override { return m_Data; }
    bool IsClaimed() const override { return m_IsClaimed; }
    bool HasEnemy() const override { return m_HasEnemy; }
    void Init(const SlotData& data, int order) override;
    void DisplayPower(bool isShowed) override;
    // A retry: standing again, at the start point, both bars hidden, no fight running. A key
    // handed over earlier is not given back.
    void Reset() override;
    // After the player's revive: back to the start point, standing, power shown.
    void ResetState();

    // An ordinary fight: strikes once when stronger than the player, else waits for its blow.
    void Combating(CharacterController* target) override;
    // A boss fight: taunts, then strikes every cooldown while the fight lasts.
    void Fighting(CharacterController* target) override;
    void Damage(Power power) override;
    void HandleEvent(engine::skel::TrackEntry& trackEntry, const engine::skel::Event& e) override;

    bool HasKey() const { return m_HasKey; }
    engine::GameObject* Key() const { return m_Key.Get(); }
    float AttackCooldown() const { return m_AttackCooldown; }
    // The boss fight's attack routine runs.
    bool IsInBattle() const { return m_BattleCo.IsRunning(); }

protected:
    void Start() override;

private:
    engine::Routine Battle(engine::Ref<CharacterController> player);
    void HandOverKey();

    engine::TemplateRef m_KeyTemplate;
    engine::Ref<engine::GameObject> m_KeyHolder;
    float m_AttackCooldown = 1.5f;
    bool m_HasKey = false;
    engine::Ref<engine::GameObject> m_Key;
    engine::Vec3 m_StartPoint;
    bool m_HasStartPoint = false;
    SlotData m_Data;
    bool m_IsClaimed = false;
    bool m_HasEnemy = true;
    engine::RoutineHandle m_BattleCo;
};

}  // namespace mightmaze
