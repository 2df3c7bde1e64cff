#include "CharacterScene.h"

#include "characters/EnemyController.h"
#include "engine/SpriteRenderer.h"
#include "maze/BaseItem.h"

namespace mightmaze {
namespace {

class PlayerTest : public CharacterScene {
protected:
    // The player of the shipped level 1, in play, with `power`.
    PlayerController& PlayerWithPower(std::int32_t power) {
        PlayerController& player = Play(ShippedLevel(1));
        player.AddPower(Power{PowerType::Sum, power - player.CurrentPower()});
        return player;
    }
};

struct ScaleCase {
    std::int32_t power;
    float scale;
};

class PlayerScaleTest : public PlayerTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(PlayerScaleTest, TheSizeStepsWithThePowersDigits) {
    PlayerController& player = PlayerWithPower(GetParam().power);
    EXPECT_EQ(player.CurrentPower(), GetParam().power);
    EXPECT_FLOAT_EQ(player.transform()->localScale().x, GetParam().scale);
    EXPECT_FLOAT_EQ(player.transform()->localScale().y, GetParam().scale);
}

INSTANTIATE_TEST_SUITE_P(Powers, PlayerScaleTest,
                         ::testing::Values(ScaleCase{-5, 0.9f}, ScaleCase{0, 0.9f},
                                           ScaleCase{99, 0.9f}, ScaleCase{100, 1.0f},
                                           ScaleCase{999, 1.0f}, ScaleCase{1000, 1.1f},
                                           ScaleCase{99999, 1.2f}, ScaleCase{100000, 1.3f},
                                           ScaleCase{999999, 1.3f}, ScaleCase{1000000, 1.4f}));

struct TrapCase {
    const char* name;
    std::int32_t power;
    Power trap;
    bool dies;
    std::int32_t powerAfter;
};

class PlayerTrapTest : public PlayerTest, public ::testing::WithParamInterface<TrapCase> {};

TEST_P(PlayerTrapTest, ATrapHurtsOrKillsAndAKillLosesTheLevel) {
    const TrapCase& c = GetParam();
    PlayerController& player = PlayerWithPower(c.power);

    player.DamageByTrap(c.trap);

    EXPECT_EQ(player.CurrentPower(), c.powerAfter);
    EXPECT_EQ(player.CurrentState(), c.dies ? CharacterState::Die : CharacterState::Idle);
    EXPECT_EQ(player.GetPowerBar()->IsShowed(), !c.dies);
    EXPECT_EQ(Requested("ShowGameOver(false, false)"), c.dies);
    EXPECT_EQ(m_Controller->CurrentState(), c.dies ? GameState::Pause : GameState::Playing);
    if (!c.dies) {
        EXPECT_EQ(player.GetPowerBar()->Text(), std::to_string(c.powerAfter));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Traps, PlayerTrapTest,
    ::testing::Values(TrapCase{"SubToZeroKills", 10, {PowerType::Sub, 10}, true, 10},
                      TrapCase{"SubLeavesSome", 10, {PowerType::Sub, 3}, false, 7},
                      TrapCase{"DivLeavesSome", 10, {PowerType::Div, 3}, false, 3},
                      TrapCase{"DivToZeroKills", 3, {PowerType::Div, 5}, true, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, ADeadlyLastTrapOfABonusLevelLosesItWithoutWinningIt) {
    DataManager::SaveLevel(5);
    DataManager::SaveBonus(true);
    PlayerController& player = Play(OneRoomLevel(Slot(SlotType::Trap, {PowerType::Sub, 5})));

    Push({0.0f, 1.0f});
    ASSERT_TRUE(StepUntil([&] { return player.CurrentState() == CharacterState::Die; }));
    Steps(60);

    EXPECT_TRUE(m_Controller->CurrentMaze()->IsCleared());
    EXPECT_TRUE(Requested("ShowGameOver(false, false)"));
    EXPECT_FALSE(Requested("ShowGameOver(true, true)"));
    EXPECT_EQ(DataManager::PlayerData().level, 5);
    EXPECT_TRUE(DataManager::PlayerData().isBonus);
}

TEST_F(PlayerTest, TakingTheLastSlotOfABonusLevelWinsIt) {
    DataManager::SaveLevel(5);
    DataManager::SaveBonus(true);
    PlayerController& player = Play(OneRoomLevel(Slot(SlotType::Item, {PowerType::Sum, 2})));

    Push({0.0f, 1.0f});
    ASSERT_TRUE(StepUntil([&] { return Requested("ShowGameOver(true, true)"); }));

    EXPECT_EQ(player.CurrentPower(), 5);
    EXPECT_EQ(DataManager::PlayerData().level, 6);
    EXPECT_FALSE(DataManager::PlayerData().isBonus);
}

struct SteeringCase {
    const char* name;
    engine::Vec2 direction;
    bool enters;
};

class SteeringTest : public PlayerTest, public ::testing::WithParamInterface<SteeringCase> {};

TEST_P(SteeringTest, OnlyUpEntersTheMaze) {
    PlayerController& player = Play(ShippedLevel(1));
    Maze& maze = *m_Controller->CurrentMaze();

    Push(GetParam().direction);
    Steps(60);

    EXPECT_EQ(maze.CurrentRoom(), GetParam().enters ? maze.FirstRoom() : nullptr);
    EXPECT_EQ(player.transform()->position(),
              GetParam().enters ? maze.FirstRoom()->Position() : maze.StartPoint());
}

INSTANTIATE_TEST_SUITE_P(Directions, SteeringTest,
                         ::testing::Values(SteeringCase{"Up", {0.0f, 1.0f}, true},
                                           SteeringCase{"Down", {0.0f, -1.0f}, false},
                                           SteeringCase{"Left", {-1.0f, 0.0f}, false},
                                           SteeringCase{"Right", {1.0f, 0.0f}, false},
                                           SteeringCase{"Diagonal", {0.7f, 0.7f}, false},
                                           SteeringCase{"Released", {0.0f, 0.0f}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, TheStickIsNotReadUntilPlayStarts) {
    m_Controller->LoadLevel(ShippedLevel(1));
    m_Engine.Step();
    Push({0.0f, 1.0f});
    EXPECT_EQ(m_Controller->CurrentMaze()->CurrentRoom(), nullptr);

    m_Controller->PreStartGame();
    m_Controller->PauseGame();
    Push({0.0f, 1.0f});
    EXPECT_EQ(m_Controller->CurrentMaze()->CurrentRoom(), nullptr);

    m_Controller->ResumeGame();
    Push({0.0f, 1.0f});
    EXPECT_EQ(m_Controller->CurrentMaze()->CurrentRoom(), m_Controller->CurrentMaze()->FirstRoom());
}

TEST_F(PlayerTest, EnteringARoomDrawsThePlayerAboveItsContent) {
    PlayerController& player = Play(ShippedLevel(1));
    Room* first = m_Controller->CurrentMaze()->FirstRoom();

    Push({0.0f, 1.0f});

    for (auto* renderer : player.GetComponentsInChildren<engine::Renderer>(true)) {
        if (renderer->gameObject()->CompareTag("Vfx")) {
            EXPECT_EQ(renderer->sortingLayerName(), "Vfx");
        } else {
            EXPECT_EQ(renderer->sortingLayerName(), "Character");
            EXPECT_EQ(renderer->sortingOrder(), first->Order() + 1);
        }
    }
}

TEST_F(PlayerTest, APetAddsItsPowerOnceAndGoesWithAReset) {
    const engine::TemplateRef petTemplate = engine::MakeTemplate(
        "Pets/Test", [](engine::GameObject& root) { root.AddComponent<engine::SpriteRenderer>(); });
    PlayerController& player = Play(ShippedLevel(1));

    m_Controller->ClaimPet(PetData{{PowerType::Mul, 40}, petTemplate});
    EXPECT_EQ(player.CurrentPower(), 120);
    EXPECT_FLOAT_EQ(player.transform()->localScale().x, 1.0f);
    engine::Ref<engine::GameObject> pet(player.Pet());
    ASSERT_TRUE(pet);

    player.Reset();
    m_Engine.Step();
    EXPECT_FALSE(pet);
    EXPECT_EQ(player.CurrentPower(), PlayerController::kStartPower);
    EXPECT_FLOAT_EQ(player.transform()->localScale().x, 0.9f);
}

TEST_F(PlayerTest, AWonFightWithEnemiesLeftTakesTheEnemysPower) {
    PlayerController& player = Play(ShippedLevel(1));

    m_Controller->KillEnemy(Power{PowerType::Sum, 4});

    EXPECT_EQ(player.CurrentPower(), 7);
    EXPECT_FALSE(player.IsCombating());
    EXPECT_TRUE(m_Joystick->isEnabled());
    EXPECT_FALSE(Requested("ShowGameOver(true, false)"));
}

TEST_F(PlayerTest, AWonFightWithNoEnemyLeftWinsTheLevel) {
    DataManager::SaveLevel(4);
    PlayerController& player = Play(OneRoomLevel(Slot(SlotType::Item, {PowerType::Sum, 1})));

    m_Controller->KillEnemy(Power{PowerType::Sum, 4});

    EXPECT_EQ(player.CurrentState(), CharacterState::Victory);
    EXPECT_EQ(player.CurrentPower(), PlayerController::kStartPower);
    EXPECT_TRUE(Requested("ShowGameOver(true, false)"));
    EXPECT_EQ(DataManager::PlayerData().level, 5);
}

TEST_F(PlayerTest, TheSelectedSkinSetsTheBarsAndTheHitEffect) {
    DataManager::UnlockSkin("skin_joker", SkinType::Hero);
    DataManager::SavePlayerSkinSelected("skin_joker", SkinType::Hero);
    PlayerController& player = Play(ShippedLevel(1));

    EXPECT_FLOAT_EQ(player.GetPowerBar()->transform()->localPosition().y, 3.3f);
    EXPECT_FLOAT_EQ(player.GetHealthBar()->transform()->localPosition().y, 3.3f);
    EXPECT_FALSE(player.GetHealthBar()->IsShowed());
    EXPECT_EQ(player.FacingSign(), 1.0f);
}

}  // namespace
}  // namespace mightmaze
