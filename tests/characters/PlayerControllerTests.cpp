/*
 * Tests the player inside a loaded level, steered by the stick or driven by direct calls on the
 * player and the game controller. Where saved progress or a skin matters, it is written before
 * Play loads the level. Frames are then stepped until the skeleton's events or the walk have
 * brought the result, which is read from the player, the maze, the requests to the interface and
 * the saved data. Expected powers start from 3 unless PlayerWithPower has set another value.
 */
#include "CharacterScene.h"

#include "TestNames.h"
#include "characters/EnemyController.h"
#include "engine/SpriteRenderer.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "maze/BaseItem.h"

namespace mightmaze {
namespace {

class PlayerTest : public CharacterScene {
protected:
    // The player of the shipped level 1, in play, with `power`.
    PlayerController& PlayerWithPower(std::int32_t power) {
        // The difference may be negative: for -5 a Sum of -8 is added to the start power of 3, so
        // the low end of the size table is reached by the same path.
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

// The size must already fit when AddPower returns, as no frame is run in between.
TEST_P(PlayerScaleTest, TheSizeStepsWithThePowersDigits) {
    PlayerController& player = PlayerWithPower(GetParam().power);
    EXPECT_EQ(player.CurrentPower(), GetParam().power);
    EXPECT_FLOAT_EQ(player.transform()->localScale().x, GetParam().scale);
    EXPECT_FLOAT_EQ(player.transform()->localScale().y, GetParam().scale);
}

// Below 100 the size is 0.9, also for zero and negative powers, and each further digit adds 0.1:
// three digits give 1.0, seven give 1.4. The pairs 99 and 100, 999 and 1000, 99999 and 100000
// stand on either side of a step.
INSTANTIATE_TEST_SUITE_P(Powers, PlayerScaleTest,
                         ::testing::Values(ScaleCase{-5, 0.9f}, ScaleCase{0, 0.9f},
                                           ScaleCase{99, 0.9f}, ScaleCase{100, 1.0f},
                                           ScaleCase{999, 1.0f}, ScaleCase{1000, 1.1f},
                                           ScaleCase{99999, 1.2f}, ScaleCase{100000, 1.3f},
                                           ScaleCase{999999, 1.3f}, ScaleCase{1000000, 1.4f}),
    mmtest::ParamName());

struct TrapCase {
    const char* name;
    std::int32_t power;
    Power trap;
    bool dies;
    std::int32_t powerAfter;
};

class PlayerTrapTest : public PlayerTest, public ::testing::WithParamInterface<TrapCase> {};

// Calls the trap's damage directly, without a room, and looks twice: right after the call, when
// power and state have changed, and a second later, when the animation's event has had its effect.
TEST_P(PlayerTrapTest, ATrapHurtsOrKillsAndAKillLosesTheLevel) {
    const TrapCase& c = GetParam();
    PlayerController& player = PlayerWithPower(c.power);

    player.DamageByTrap(c.trap);

    EXPECT_EQ(player.CurrentPower(), c.powerAfter);
    EXPECT_EQ(player.CurrentState(), c.dies ? CharacterState::Die : CharacterState::Hurt);
    EXPECT_EQ(player.GetPowerBar()->IsShowed(), !c.dies);
    // The death animation's "die" event loses the level, the hurt one's "hurt" event ends it.
    EXPECT_FALSE(Requested("ShowGameOver(false, false)"));
    // Sixty frames are longer than the death animation of 0.8 s, so its event has come by the
    // second look.
    Steps(60);
    EXPECT_EQ(player.CurrentState(), c.dies ? CharacterState::Die : CharacterState::Idle);
    EXPECT_EQ(Requested("ShowGameOver(false, false)"), c.dies);
    EXPECT_EQ(m_Controller->CurrentState(), c.dies ? GameState::Pause : GameState::Playing);
    EXPECT_EQ(player.CurrentPower(), c.powerAfter);
    if (!c.dies) {
        EXPECT_EQ(player.GetPowerBar()->Text(), std::to_string(c.powerAfter));
    }
}

// Reaching zero kills, and a killed player keeps the power it had, so powerAfter equals power in
// those cases. Division drops the remainder: 10 / 3 leaves 3, while 3 / 5 gives 0 and kills.
INSTANTIATE_TEST_SUITE_P(
    Traps, PlayerTrapTest,
    ::testing::Values(TrapCase{"SubToZeroKills", 10, {PowerType::Sub, 10}, true, 10},
                      TrapCase{"SubLeavesSome", 10, {PowerType::Sub, 3}, false, 7},
                      TrapCase{"DivLeavesSome", 10, {PowerType::Div, 3}, false, 3},
                      TrapCase{"DivToZeroKills", 3, {PowerType::Div, 5}, true, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The trap of 5 is more than the start power of 3 and kills. It is also the only slot, so the maze
// counts as cleared, which in a bonus level would mean a win. The death must take precedence, and
// the saved level and bonus flag stay as they were.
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

// The counterpart to the deadly trap: 3 + 2 = 5, and with no slot left the bonus level is won. The
// saved level goes from 5 to 6 and the bonus flag is cleared.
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

// Before the first room is entered the maze has no current room and the player stands at the start
// point. Directions other than straight up must leave both unchanged, even after a second in which
// a walk could have finished.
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

// Keeps the stick held, unlike Push, and follows the player along a row of five rooms. One held
// direction must be enough to go on from each room to the next.
TEST_F(PlayerTest, HoldingTheStickWalksRoomAfterRoomAndADiagonalNowhere) {
    const engine::TemplateRef row =
        RegisterMazeTemplate(m_Engine.templates(), "Mazes/Test_1x5", MazeLayout::Grid(1, 5, 0));
    SlotData item = Slot(SlotType::Item, {PowerType::Sum, 1});
    item.slotTemplate = m_Engine.templates().Find("Slots/Item");
    // A strong enemy at the end keeps the level going.
    SlotData enemy = Slot(SlotType::Enemy, {PowerType::Sum, 1000});
    enemy.slotTemplate = m_Engine.templates().Find("Characters/Enemy_Goblin");
    PlayerController& player = Play(MazeData{1, false, row, {item, item, item, item, enemy}});
    Maze& maze = *m_Controller->CurrentMaze();
    Push({0.0f, 1.0f});
    ASSERT_TRUE(StepUntil([&] { return maze.GetRoom(0)->IsClear(); }));

    // A full diagonal is held for a second in a cleared room that has a neighbour to the right, so
    // standing still is due to the direction and not to a missing way.
    m_Joystick->SetDirection({1.0f, 1.0f});
    Steps(60);
    EXPECT_EQ(maze.CurrentRoom(), maze.GetRoom(0));

    m_Joystick->SetDirection({1.0f, 0.0f});
    std::vector<int> entered;
    for (int frame = 0; frame < 240; ++frame) {
        m_Engine.Step();
        const int index = maze.IndexOf(maze.CurrentRoom());
        // Notes a room only when it differs from the last one noted, so the list is the order of
        // entry without repeats. Room 0 is not in it, as the first step to the right already makes
        // room 1 the current one.
        if (entered.empty() || entered.back() != index) {
            // A room is entered only once the player stands in the one before it.
            if (!entered.empty()) {
                EXPECT_EQ(maze.PreviousRoom(), maze.GetRoom(entered.back()));
            }
            entered.push_back(index);
        }
    }
    EXPECT_EQ(entered, (std::vector<int>{1, 2, 3, 4}));
    // The four items of 1 each bring 3 to 7.
    EXPECT_EQ(player.CurrentPower(), PlayerController::kStartPower + 4);
    // The fight has stopped the walk.
    EXPECT_TRUE(player.IsCombating());
    EXPECT_FALSE(m_Joystick->isEnabled());
}

// Tries the same push after loading, during a pause and after resuming, and only the last may
// enter the maze. Push lets the stick go after its frame, so the earlier attempts cannot be what
// moves the player at the end.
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

// A single frame is enough, so the order is set on entering and not on arrival. Renderers tagged
// "Vfx" are left on their own layer, and the others get one more than the room's order to lie in
// front of its content.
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

struct PetCase {
    Power power;
    std::int32_t powerAfter;
    float scale;
};

class PetPowerTest : public PlayerTest, public ::testing::WithParamInterface<PetCase> {};

// The pet takes the shipped template but a power of its own choice, so the result can be worked
// out. Thirty frames pass before the check, in which a pet that gave its power every frame would
// be far off.
TEST_P(PetPowerTest, APetAddsItsPowerOnceByTheGainRule) {
    ASSERT_FALSE(m_Characters.pets.empty());
    PlayerController& player = Play(ShippedLevel(1));
    m_Controller->ClaimPet(PetData{GetParam().power, m_Characters.pets[0].petTemplate});
    Steps(30);
    EXPECT_EQ(player.CurrentPower(), GetParam().powerAfter);
    EXPECT_FLOAT_EQ(player.transform()->localScale().x, GetParam().scale);
    ASSERT_NE(player.Pet(), nullptr);
    EXPECT_EQ(player.Pet()->Player(), player.gameObject());
}

// 3 + 5 = 8 keeps the smallest size, while 3 * 40 = 120 passes 100 and takes the size to 1.0 as
// well.
INSTANTIATE_TEST_SUITE_P(Pets, PetPowerTest,
                         ::testing::Values(PetCase{{PowerType::Sum, 5}, 8, 0.9f},
                                           PetCase{{PowerType::Mul, 40}, 120, 1.0f}),
    mmtest::ParamName());

TEST_F(PlayerTest, AResetAfterItemsAndAPetStartsOverAtPowerThree) {
    PlayerController& player = Play(ShippedLevel(1));
    m_Controller->ClaimPet(m_Characters.pets[0]);
    Push({0.0f, 1.0f});
    ASSERT_TRUE(StepUntil([&] { return m_Controller->CurrentMaze()->FirstRoom()->IsClear(); }));
    player.AddPower(Power{PowerType::Mul, 40});
    // With 100 or more the size has left 0.9, so finding 0.9 after the reset proves that it was
    // set back.
    ASSERT_GE(player.CurrentPower(), 100);
    engine::Ref<engine::GameObject> pet(player.Pet()->gameObject());

    player.Reset();
    // The pet is looked for one frame after the reset, through a reference that turns false when
    // its object is destroyed.
    m_Engine.Step();
    EXPECT_FALSE(pet);
    EXPECT_EQ(player.Pet(), nullptr);
    EXPECT_EQ(player.CurrentPower(), PlayerController::kStartPower);
    EXPECT_FLOAT_EQ(player.transform()->localScale().x, 0.9f);
    EXPECT_EQ(player.transform()->position(), player.StartPoint());
    EXPECT_EQ(player.CurrentState(), CharacterState::Idle);
    EXPECT_EQ(player.AnimationHandle()->GetCurrentAnimation(0)->name(), "idle");
}

// Reports a won fight straight to the game controller while the level still has enemies. Their
// power goes to the player, 3 + 4 = 7, and the stick works again because play goes on.
TEST_F(PlayerTest, AWonFightWithEnemiesLeftTakesTheEnemysPower) {
    PlayerController& player = Play(ShippedLevel(1));

    m_Controller->KillEnemy(Power{PowerType::Sum, 4});

    EXPECT_EQ(player.CurrentPower(), 7);
    EXPECT_FALSE(player.IsCombating());
    EXPECT_TRUE(m_Joystick->isEnabled());
    EXPECT_FALSE(Requested("ShowGameOver(true, false)"));
}

// The level holds an item and no enemy, so the same call ends it. The enemy's power is then not
// added, the player stays at 3, and the saved level moves from 4 to 5.
TEST_F(PlayerTest, AWonFightWithNoEnemyLeftWinsTheLevel) {
    DataManager::SaveLevel(4);
    PlayerController& player = Play(OneRoomLevel(Slot(SlotType::Item, {PowerType::Sum, 1})));

    m_Controller->KillEnemy(Power{PowerType::Sum, 4});

    EXPECT_EQ(player.CurrentState(), CharacterState::Victory);
    EXPECT_EQ(player.CurrentPower(), PlayerController::kStartPower);
    EXPECT_TRUE(Requested("ShowGameOver(true, false)"));
    EXPECT_EQ(DataManager::PlayerData().level, 5);
}

// The skin is saved before the level is loaded, as the player takes it over while being set up.
// Both bars must end up at the same height, and facing right the skeleton is not mirrored.
TEST_F(PlayerTest, TheSelectedSkinSetsTheBarsAndTheHitEffect) {
    DataManager::UnlockSkin("skin_joker", SkinType::Hero);
    DataManager::SavePlayerSkinSelected("skin_joker", SkinType::Hero);
    PlayerController& player = Play(ShippedLevel(1));

    EXPECT_FLOAT_EQ(player.GetPowerBar()->transform()->localPosition().y, 3.3f);
    EXPECT_FLOAT_EQ(player.GetHealthBar()->transform()->localPosition().y, 3.3f);
    EXPECT_FALSE(player.GetHealthBar()->IsShowed());
    EXPECT_EQ(player.FacingSign(), 1.0f);
    const engine::skel::SkeletonRenderer* renderer = player.AnimationHandle()->Animation();
    EXPECT_EQ(renderer->skeleton().skin()->name, "skin_joker");
    EXPECT_EQ(renderer->skeleton().scaleX(), 1.0f);
}

// Compares the footsteps of one walk before and after a reset. If the reset subscribed the step
// handler a second time, each clip would appear twice and the lists would differ.
TEST_F(PlayerTest, EachStepEventPlaysItsFootstepOnceAlsoAfterAReset) {
    PlayerController& player = Play(ShippedLevel(1));
    auto stepsDuringAWalk = [&] {
        // Takes away the clips played so far, so that the list holds this walk alone.
        m_Backend.audio().TakePlayed();
        player.Move(player.transform()->position() + engine::Vec3{0.0f, 0.1f, 0.0f}, nullptr);
        // The run animation's two steps, twice: a second of 0.5 s cycles.
        Steps(60);
        player.SetState(CharacterState::Idle);
        std::vector<std::string> steps;
        for (const engine::PlayedClip& clip : m_Backend.audio().TakePlayed()) {
            // Finding the prefix at position 0 keeps the footsteps and drops other sounds.
            if (clip.clip.rfind("sfx_step", 0) == 0) {
                steps.push_back(clip.clip);
            }
        }
        return steps;
    };
    player.Move(player.transform()->position(), nullptr);
    Steps(5);
    const std::vector<std::string> before = stepsDuringAWalk();
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(before.front(), "sfx_step_1");

    player.Reset();
    EXPECT_EQ(stepsDuringAWalk(), before);
}

}  // namespace
}  // namespace mightmaze
