/*
 * Tests an enemy on its own, with no level loaded and no player near it. Each test gets its enemy
 * from MakeEnemy, which sets it up from a slot and a draw order and runs one frame, and then reads
 * the enemy's state, bars and key. The resets are judged against the position the enemy was
 * created at.
 */
#include "CharacterScene.h"

#include "characters/EnemyController.h"

namespace mightmaze {
namespace {

class EnemyTest : public CharacterScene {
protected:
    // The slot is taken by value, so putting the goblin template into it leaves the caller's slot
    // alone.
    EnemyController& MakeEnemy(SlotData slot, int order) {
        slot.slotTemplate = m_Engine.templates().Find("Characters/Enemy_Goblin");
        engine::GameObject* object = m_Engine.Instantiate(slot.slotTemplate, {2.0f, 3.0f, 0.0f});
        auto* enemy = object->GetComponent<EnemyController>();
        enemy->Init(slot, order);
        m_Engine.Step();
        return *enemy;
    }
};

TEST_F(EnemyTest, InitTakesTheSlotAndDrawsEveryPartAtTheOrder) {
    EnemyController& enemy = MakeEnemy(Slot(SlotType::Enemy, {PowerType::Sum, 1500}, true), 4);

    EXPECT_EQ(enemy.CurrentPower(), 1500);
    EXPECT_TRUE(enemy.HasEnemy());
    EXPECT_FALSE(enemy.IsClaimed());
    EXPECT_EQ(enemy.CurrentState(), CharacterState::Idle);
    // 1500 has four digits, which gives the size step 1.1, and the bar writes it in thousands with
    // one decimal.
    EXPECT_FLOAT_EQ(enemy.transform()->localScale().x, 1.1f);
    EXPECT_EQ(enemy.GetPowerBar()->Text(), "1.5K");
    EXPECT_FALSE(enemy.GetPowerBar()->IsShowed());
    EXPECT_FALSE(enemy.GetHealthBar()->IsShowed());
    ASSERT_NE(enemy.Key(), nullptr);
    EXPECT_EQ(enemy.Key()->transform()->parent()->gameObject()->name(), "KeyHolder");
    for (auto* renderer : enemy.GetComponentsInChildren<engine::Renderer>(true)) {
        EXPECT_EQ(renderer->sortingLayerName(), "Character");
        EXPECT_EQ(renderer->sortingOrder(), 4);
    }
}

TEST_F(EnemyTest, AnEnemyWithoutTheFlagCarriesNoKey) {
    EnemyController& enemy = MakeEnemy(Slot(SlotType::Enemy, {PowerType::Sum, 5}, false), 1);
    EXPECT_EQ(enemy.Key(), nullptr);
    EXPECT_FALSE(enemy.HasKey());
}

TEST_F(EnemyTest, ResetsPutItBackInPlace) {
    EnemyController& enemy = MakeEnemy(Slot(SlotType::Enemy, {PowerType::Sum, 5}), 1);
    const engine::Vec3 start = enemy.transform()->position();
    enemy.Move(engine::Vec3{-4.0f, 0.0f, 0.0f}, nullptr);
    Steps(10);

    // The sixty frames after the reset would let a leftover move carry the enemy off again.
    // ResetState leaves the power bar showing, whereas Reset further down hides it.
    enemy.ResetState();
    Steps(60);
    EXPECT_EQ(enemy.transform()->position(), start);
    EXPECT_TRUE(enemy.GetPowerBar()->IsShowed());
    EXPECT_EQ(enemy.CurrentState(), CharacterState::Idle);

    enemy.gameObject()->SetActive(false);
    enemy.Reset();
    EXPECT_TRUE(enemy.gameObject()->activeSelf());
    EXPECT_TRUE(enemy.HasEnemy());
    EXPECT_FALSE(enemy.IsClaimed());
    EXPECT_FALSE(enemy.GetPowerBar()->IsShowed());
    EXPECT_EQ(enemy.FacingSign(), 1.0f);
}

}  // namespace
}  // namespace mightmaze
