// The figure in an enemy or boss room: a room content that shows its power, may carry a key,
// and is put back for a revive or a retry. Its side of the fights is still to come.
#pragma once

#include "characters/CharacterController.h"
#include "engine/Ref.h"
#include "engine/Templates.h"
#include "maze/IRoomSlot.h"
#include "maze/SlotData.h"

namespace mightmaze {

class EnemyController : public CharacterController, public IRoomSlot {
public:
    // Configured on the template: the key shown on an enemy that carries one, the point it
    // hangs from, and the boss's interval between attacks.
    void ConfigureEnemy(engine::TemplateRef keyTemplate, engine::GameObject* keyHolder,
                        float attackCooldown);

    const SlotData& Data() const override { return m_Data; }
    bool IsClaimed() const override { return m_IsClaimed; }
    bool HasEnemy() const override { return m_HasEnemy; }
    void Init(const SlotData& data, int order) override;
    void DisplayPower(bool isShowed) override;
    // A retry: standing again, at the start point, both bars hidden. A key handed over earlier
    // is not given back.
    void Reset() override;
    // After the player's revive: back to the start point, standing, power shown.
    void ResetState();

    bool HasKey() const { return m_HasKey; }
    engine::GameObject* Key() const { return m_Key.Get(); }
    float AttackCooldown() const { return m_AttackCooldown; }

protected:
    void Start() override;

private:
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
};

}  // namespace mightmaze
