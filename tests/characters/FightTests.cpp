// Fights as the player sees them: one room in front of the player, the stick pushed up, the
// skeletons' events deciding every blow.
#include "CharacterScene.h"

#include "characters/EnemyController.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "presentation/CameraController.h"

#include <optional>

namespace mightmaze {
namespace {

// Plays fights through the headless game scene: a level is loaded, the player is given a known
// power, the stick is pushed and the engine is stepped until the UI receives a result request or a
// character reaches a state. Listeners on the skeleton events record blows and health as they
// happen, while the end state is read from the characters, the bars, the camera and the
// controller. A level must be loaded before Enemy() is asked for its slot, and listeners must be
// subscribed before the frames whose events they count. Parameterised suites cover the rules that
// depend on numbers; single tests cover deaths, keys, skins, the camera, revives and traps.
class FightTest : public CharacterScene {
protected:
    // A one-room level holding `slot`, opened, with the player at `power`.
    PlayerController& Facing(SlotData slot, std::int32_t power) {
        PlayerController& player = Play(OneRoomLevel(slot));
        // Adds only the gap between the wanted and the current power, so the result does not
        // depend on the power a level starts with: from 1, a wanted 10 adds 9.
        player.AddPower(Power{PowerType::Sum, power - player.CurrentPower()});
        return player;
    }
    EnemyController* Enemy() const {
        // The cast gives null when the slot holds something other than an enemy, such as a trap,
        // or when there is no current slot.
        return dynamic_cast<EnemyController*>(
            m_Controller->CurrentMaze()->GetRoom(0)->CurrentSlot());
    }
    // Subscribes `onEvent` to a character's skeleton events, after the character's own handler.
    void Listen(CharacterController& character, std::function<void(const std::string&)> onEvent) {
        // The lambda keeps its own copy of the callback, so the callback outlives this call.
        // Locals it captures by reference must still live whenever the engine is stepped.
        character.AnimationHandle()->Animation()->state().Subscribe(
            [onEvent](engine::skel::TrackEntry&, const engine::skel::Event& e) {
                onEvent(e.name());
            });
    }
    static SlotData Goblin(std::int32_t power) {
        SlotData slot = Slot(SlotType::Enemy, {PowerType::Sum, power});
        return slot;
    }
    // Works on a copy of the slot. With a template already set, OneRoomLevel skips its lookup by
    // slot type, so the test chooses which character stands in the room.
    SlotData WithTemplate(SlotData slot, const char* name) {
        slot.slotTemplate = m_Engine.templates().Find(name);
        return slot;
    }
};

// Powers of the two sides and the expected outcome; the name becomes the suffix of the generated
// test's name.
struct OrdinaryCase {
    const char* name;
    std::int32_t player;
    std::int32_t enemy;
    bool wins;
};

class OrdinaryFightTest : public FightTest, public ::testing::WithParamInterface<OrdinaryCase> {};

TEST_P(OrdinaryFightTest, TheStrongerSideStrikesOnceAndATieGoesToThePlayer) {
    const OrdinaryCase& c = GetParam();
    PlayerController& player = Facing(
        WithTemplate(Slot(SlotType::Enemy, {PowerType::Sum, c.enemy}), "Characters/Enemy_Goblin"),
        c.player);
    EnemyController* enemy = Enemy();
    ASSERT_NE(enemy, nullptr);
    // Three outcomes are kept apart: empty if "die" never fired, false if it fired before the loss
    // was requested, true if the request was already there when this listener ran.
    std::optional<bool> lostWhenDieFired;
    Listen(player, [&](const std::string& name) {
        if (name == "die") {
            lostWhenDieFired = Requested("ShowGameOver(false, false)");
        }
    });
    int playerBlows = 0;
    int enemyBlows = 0;
    // The comparison adds 1 for a "damage" event and 0 for any other.
    Listen(player, [&](const std::string& name) { playerBlows += name == "damage"; });
    Listen(*enemy, [&](const std::string& name) { enemyBlows += name == "damage"; });

    Push({0.0f, 1.0f});
    const std::string result = c.wins ? "ShowGameOver(true, false)" : "ShowGameOver(false, false)";
    ASSERT_TRUE(StepUntil([&] { return Requested(result); }));
    // Two more seconds of frames after the result, so that a surplus blow or a late event would
    // still show up in the checks below.
    Steps(120);

    // Just one blow falls in the whole fight, struck by the winner: 5 against 5 gives 1 and 0, 10
    // against 11 gives 0 and 1.
    EXPECT_EQ(playerBlows, c.wins ? 1 : 0);
    EXPECT_EQ(enemyBlows, c.wins ? 0 : 1);
    if (c.wins) {
        EXPECT_EQ(player.CurrentState(), CharacterState::Victory);
        EXPECT_TRUE(enemy->IsClaimed());
        // The "die" event switches the defeated enemy off.
        EXPECT_FALSE(enemy->gameObject()->activeSelf());
        EXPECT_EQ(m_Controller->CurrentState(), GameState::Finish);
    } else {
        EXPECT_EQ(player.CurrentState(), CharacterState::Die);
        EXPECT_EQ(lostWhenDieFired, std::optional<bool>(true));
        // Health takes the loss and is not clamped: 10 against 11 ends at -1. Power stays at 10,
        // which is what a revive goes on with.
        EXPECT_EQ(player.CurrentHealth(), c.player - c.enemy);
        EXPECT_EQ(player.CurrentPower(), c.player);
        EXPECT_FALSE(player.GetPowerBar()->IsShowed());
        EXPECT_EQ(m_Controller->CurrentState(), GameState::Pause);
        EXPECT_TRUE(enemy->HasEnemy());
    }
}

// The cases sit on both sides of the tie, where the outcome turns: 5 against 5 wins and 5 against
// 6 loses. Zero and negative enemy powers must still produce a regular blow and win.
INSTANTIATE_TEST_SUITE_P(Powers, OrdinaryFightTest,
                         ::testing::Values(OrdinaryCase{"EqualPowerWins", 5, 5, true},
                                           OrdinaryCase{"StrongerWins", 300, 100, true},
                                           OrdinaryCase{"EnemyOfPowerZeroFallsAtOnce", 3, 0, true},
                                           OrdinaryCase{"NegativeEnemyFallsAtOnce", 3, -5, true},
                                           OrdinaryCase{"TenAgainstElevenLoses", 10, 11, false},
                                           OrdinaryCase{"FiveAgainstSixLoses", 5, 6, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FightTest, TheLossWaitsForTheDeathAnimationsDieEvent) {
    PlayerController& player = Facing(
        WithTemplate(Slot(SlotType::Enemy, {PowerType::Sum, 11}), "Characters/Enemy_Goblin"), 10);
    Push({0.0f, 1.0f});
    ASSERT_TRUE(StepUntil([&] { return player.CurrentState() == CharacterState::Die; }));
    // The Die state starts the animation; the request may only follow at its event, so it must not
    // be there yet.
    EXPECT_FALSE(Requested("ShowGameOver(false, false)"));
    // The death animation lasts 0.8 s.
    Steps(30);
    // Thirty frames are 0.5 s at 60 frames a second, still short of the 0.8 s; thirty more make
    // 1.0 s, past the event.
    EXPECT_FALSE(Requested("ShowGameOver(false, false)"));
    Steps(30);
    EXPECT_TRUE(Requested("ShowGameOver(false, false)"));
}

TEST_F(FightTest, AKeyCarriedByADefeatedEnemyFliesToTheHudOnce) {
    PlayerController& player = Facing(
        WithTemplate(Slot(SlotType::Enemy, {PowerType::Sum, 4}, true), "Characters/Enemy_Goblin"),
        5);
    // The Ref turns false once the key object is destroyed, so the test can ask about it later
    // without holding a dangling pointer.
    engine::Ref<engine::GameObject> key(Enemy()->Key());
    ASSERT_TRUE(key);
    Push({0.0f, 1.0f});
    ASSERT_TRUE(StepUntil([&] { return Requested("ShowGameOver(true, false)"); }));
    Steps(2);

    EXPECT_FALSE(key);
    EXPECT_FALSE(Enemy()->HasKey());
    // A key credited twice, say by both the defeat and the end of its flight, would read 2 here.
    EXPECT_EQ(DataManager::PlayerData().key, 1);
    EXPECT_EQ(player.CurrentState(), CharacterState::Victory);
}

TEST_F(FightTest, ASkinMissingFromTheCatalogueFightsInTheTemplatesLook) {
    DataManager::UnlockSkin("skin_ghost", SkinType::NoobElf);
    // The choice is saved before Facing loads the level, so the skin is already selected when play
    // begins.
    DataManager::SavePlayerSkinSelected("skin_ghost", SkinType::NoobElf);
    PlayerController& player = Facing(
        WithTemplate(Slot(SlotType::Enemy, {PowerType::Sum, 4}), "Characters/Enemy_Goblin"), 5);
    // An idle animation on track 0 shows that the player has a working skeleton; the fight below
    // also needs that skeleton's events to reach its end.
    EXPECT_EQ(player.AnimationHandle()->GetCurrentAnimation(0)->name(), "idle");
    Push({0.0f, 1.0f});
    EXPECT_TRUE(StepUntil([&] { return Requested("ShowGameOver(true, false)"); }));
}

// Powers, whether the player taps, and how many blows each side lands before the fight ends. Each
// side starts a boss fight with health of three times its power.
struct BossCase {
    const char* name;
    std::int32_t player;
    std::int32_t boss;
    bool taps;
    int playerBlows;
    int bossBlows;
    bool wins;
};

class BossFightTest : public FightTest, public ::testing::WithParamInterface<BossCase> {};

TEST_P(BossFightTest, BlowsAreTradedUntilOneSideHasNoHealth) {
    const BossCase& c = GetParam();
    PlayerController& player = Facing(
        WithTemplate(Slot(SlotType::Boss, {PowerType::Sum, c.boss}), "Characters/Boss_Golem"),
        c.player);
    EnemyController* boss = Enemy();
    ASSERT_NE(boss, nullptr);
    // Health as left by each blow, since the character's own handler has run before the listener.
    // The values are 64-bit because 3 * 800000000 is 2400000000, above the 32-bit limit of
    // 2147483647.
    std::vector<std::int64_t> bossHealth;
    std::vector<std::int64_t> playerHealth;
    Listen(player, [&](const std::string& name) {
        if (name == "damage") {
            bossHealth.push_back(boss->CurrentHealth());
        }
    });
    Listen(*boss, [&](const std::string& name) {
        if (name == "damage") {
            playerHealth.push_back(player.CurrentHealth());
        }
    });

    Push({0.0f, 1.0f});
    std::optional<float> fightFrom;
    std::optional<float> firstStrike;
    const std::string result = c.wins ? "ShowGameOver(true, false)" : "ShowGameOver(false, false)";
    // Stepped by hand because a tap has to go in before each frame and the times have to be read
    // after it. The limit of 1200 frames is 20 s.
    for (int frame = 0; frame < 1200 && !Requested(result); ++frame) {
        if (c.taps) {
            // A tap goes in on every frame, far more often than blows can land, so the expected
            // lists also show that taps during a blow do not add blows.
            m_Backend.PushTap();
        }
        m_Engine.Step();
        const float now = m_Engine.time().time();
        if (!fightFrom && m_Controller->CurrentState() == GameState::Fighting) {
            fightFrom = now;
        }
        if (!firstStrike && boss->CurrentState() == CharacterState::Attack) {
            firstStrike = now;
        }
    }
    ASSERT_TRUE(Requested(result));
    ASSERT_TRUE(fightFrom.has_value());

    std::vector<std::int64_t> expectedBoss;
    for (std::int64_t blow = 1; blow <= c.playerBlows; ++blow) {
        // For 100 against 100 the boss's health reads 200, 100, 0; with a player of 300 the first
        // blow already leaves 0. Comparing whole lists checks the number and order of blows too.
        // The multiplication is widened first so that it cannot overflow.
        expectedBoss.push_back(3 * std::int64_t{c.boss} - blow * c.player);
    }
    std::vector<std::int64_t> expectedPlayer;
    for (std::int64_t blow = 1; blow <= c.bossBlows; ++blow) {
        expectedPlayer.push_back(3 * std::int64_t{c.player} - blow * c.boss);
    }
    EXPECT_EQ(bossHealth, expectedBoss);
    EXPECT_EQ(playerHealth, expectedPlayer);
    // A boss that falls early may never strike, so the delay is checked only if it did. The small
    // tolerance absorbs float rounding in the subtracted times.
    if (firstStrike) {
        EXPECT_GE(*firstStrike - *fightFrom, EnemyController::kFirstStrikeDelay - 1e-3f);
    }
    EXPECT_EQ(player.CurrentState(), c.wins ? CharacterState::Victory : CharacterState::Die);
    if (!c.wins) {
        EXPECT_EQ(boss->CurrentState(), CharacterState::Victory);
        // A lost fight needs a strike, so here the delay check above cannot have been skipped.
        ASSERT_TRUE(firstStrike.has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Powers, BossFightTest,
    ::testing::Values(BossCase{"EvenTapsThreeBlowsToWin", 100, 100, true, 3, 0, true},
                      BossCase{"EvenIdleTakesThreeBlowsToLose", 100, 100, false, 0, 3, false},
                      BossCase{"TripleWinsInOneBlow", 300, 100, true, 1, 0, true},
                      // Three times either power is past the 32-bit range.
                      BossCase{"HugeEvenTapsStillWin", 800000000, 800000000, true, 3, 0, true},
                      BossCase{"HugeEvenIdleStillLoses", 800000000, 800000000, false, 0, 3,
                               false}),
    [](const auto& info) { return std::string(info.param.name); });

// Cooldowns are counted in frames at 60 a second: 120 frames are 2 s, 150 are 2.5 s.
struct CooldownCase {
    const char* name;
    const char* boss;
    int cooldownFrames;
};

class BossCooldownTest : public FightTest, public ::testing::WithParamInterface<CooldownCase> {};

TEST_P(BossCooldownTest, StrikesLandEveryCooldownToTheFrame) {
    const CooldownCase& c = GetParam();
    // The player idles with health for many blows, so the boss strikes on its own rhythm.
    PlayerController& player =
        Facing(WithTemplate(Slot(SlotType::Boss, {PowerType::Sum, 10}), c.boss), 1000);
    EnemyController* boss = Enemy();
    ASSERT_NE(boss, nullptr);
    // Adding a half before the cast rounds to the nearest frame, so a product such as 149.99999
    // still counts as 150.
    EXPECT_EQ(static_cast<int>(boss->AttackCooldown() * 60.0f + 0.5f), c.cooldownFrames);
    std::vector<int> strikes;
    CharacterState was = boss->CurrentState();
    Push({0.0f, 1.0f});
    for (int frame = 0; frame < 1200 && strikes.size() < 4; ++frame) {
        m_Engine.Step();
        // Counts only the frame in which the boss enters Attack; an attack lasting many frames
        // would otherwise be recorded once per frame.
        if (boss->CurrentState() == CharacterState::Attack && was != CharacterState::Attack) {
            strikes.push_back(m_Engine.time().frameCount());
        }
        was = boss->CurrentState();
    }
    ASSERT_EQ(strikes.size(), 4u);
    // Four strikes give three gaps, each of which must match exactly. The delay before the first
    // strike plays no part.
    for (size_t i = 1; i < strikes.size(); ++i) {
        EXPECT_EQ(strikes[i] - strikes[i - 1], c.cooldownFrames) << "strike " << i;
    }
    EXPECT_NE(player.CurrentState(), CharacterState::Die);
}

INSTANTIATE_TEST_SUITE_P(Bosses, BossCooldownTest,
                         ::testing::Values(CooldownCase{"Dragon", "Characters/Boss_Dragon", 120},
                                           CooldownCase{"Golem", "Characters/Boss_Golem", 150}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FightTest, ABossBeatenBeforeTheLastEnemyGivesBackThePlayView) {
    const engine::TemplateRef row =
        RegisterMazeTemplate(m_Engine.templates(), "Mazes/Test_1x2", MazeLayout::Grid(1, 2, 0));
    const SlotData boss =
        WithTemplate(Slot(SlotType::Boss, {PowerType::Sum, 10}), "Characters/Boss_Golem");
    // An enemy far too strong to be beaten stays in the second room, so the boss's fall does not
    // finish the level and play has to resume.
    const SlotData enemy =
        WithTemplate(Slot(SlotType::Enemy, {PowerType::Sum, 100000}), "Characters/Enemy_Goblin");
    PlayerController& player = Play(MazeData{1, false, row, {boss, enemy}});
    player.AddPower(Power{PowerType::Sum, 100});
    CameraController& camera = *CameraController::Instance;
    // Taken before the fight changes the view, as the size the camera must return to.
    const float playSize = camera.Camera()->orthographicSize();
    Push({0.0f, 1.0f});
    ASSERT_TRUE(StepUntil([&] { return camera.CurrentState() == CameraState::Fight; }));
    // StepUntil asks its condition before each frame, so a tap pushed inside it feeds every frame.
    // The room must be cleared as well, or a Playing state from before the fight could end the
    // wait.
    ASSERT_TRUE(StepUntil([&] {
        m_Backend.PushTap();
        return m_Controller->CurrentState() == GameState::Playing &&
               m_Controller->CurrentMaze()->GetRoom(0)->IsEnemyCleared();
    }, 1200));
    Steps(2);

    EXPECT_EQ(camera.CurrentState(), CameraState::Follow);
    EXPECT_FLOAT_EQ(camera.Camera()->orthographicSize(), playSize);
    EXPECT_FALSE(player.GetHealthBar()->IsShowed());
    EXPECT_TRUE(player.GetPowerBar()->IsShowed());
    // The camera goes where the player goes.
    const engine::Vec3 before = camera.transform()->position();
    // The stick is held here, unlike in Push, so the player keeps walking for all thirty frames.
    m_Joystick->SetDirection({1.0f, 0.0f});
    Steps(30);
    const engine::Vec3 after = camera.transform()->position();
    EXPECT_GT(after.x - before.x, 1.0f);
    // The scene is built with an instant camera, so it must sit on the player's x with no lag to
    // allow for.
    EXPECT_NEAR(after.x, player.transform()->position().x, 0.01f);
}

TEST_F(FightTest, ReviveAfterALostBossFightEndsItsTapsAndANewFightStartsAnew) {
    PlayerController& player = Facing(
        WithTemplate(Slot(SlotType::Boss, {PowerType::Sum, 100}), "Characters/Boss_Golem"), 100);
    EnemyController* boss = Enemy();
    Push({0.0f, 1.0f});
    // Without taps the golem needs three strikes, 150 frames apart, so the wait gets more than the
    // default 600 frames.
    ASSERT_TRUE(StepUntil([&] { return Requested("ShowGameOver(false, false)"); }, 1200));
    // The battle flag outlives the defeat; this makes sure that it is the revive that clears it.
    ASSERT_TRUE(player.IsInBattle());

    m_Controller->Revive();
    EXPECT_FALSE(player.IsInBattle());
    EXPECT_EQ(m_Controller->CurrentState(), GameState::Playing);
    EXPECT_EQ(player.CurrentPower(), 100);
    EXPECT_EQ(player.CurrentState(), CharacterState::Idle);
    EXPECT_TRUE(m_Joystick->isEnabled());
    Steps(2);
    EXPECT_EQ(boss->CurrentState(), CharacterState::Idle);
    EXPECT_FALSE(boss->GetHealthBar()->IsShowed());
    // A tap away from the boss is no blow any more.
    m_Backend.PushTap();
    Steps(2);
    EXPECT_EQ(player.CurrentState(), CharacterState::Idle);

    Push({0.0f, 1.0f});
    ASSERT_TRUE(StepUntil([&] { return player.IsInBattle() && boss->IsInBattle(); }));
    // Both sides start again at 3 * 100, with nothing carried over from the lost fight.
    EXPECT_EQ(player.CurrentHealth(), 300);
    EXPECT_EQ(boss->CurrentHealth(), 300);
    int blows = 0;
    Listen(player, [&](const std::string& name) { blows += name == "damage"; });
    // The tap waits for the Fighting state, so that it counts as a blow.
    ASSERT_TRUE(StepUntil([&] { return m_Controller->CurrentState() == GameState::Fighting; }));
    m_Backend.PushTap();
    Steps(60);
    // One tap, one blow: 300 - 100 leaves 200. A tap left over from before the revive would show
    // up as a second blow.
    EXPECT_EQ(blows, 1);
    EXPECT_EQ(boss->CurrentHealth(), 200);
}

TEST_F(FightTest, ADeadlyTrapLeavesThePowerForTheRevive) {
    // 10 - 10 leaves nothing, which is deadly. The power itself must stay at 10, or the revived
    // player would stand there with none.
    PlayerController& player = Facing(Slot(SlotType::Trap, {PowerType::Sub, 10}), 10);
    Push({0.0f, 1.0f});
    ASSERT_TRUE(StepUntil([&] { return player.CurrentState() == CharacterState::Die; }));
    EXPECT_EQ(player.CurrentPower(), 10);
    EXPECT_FALSE(Requested("ShowGameOver(false, false)"));
    ASSERT_TRUE(StepUntil([&] { return Requested("ShowGameOver(false, false)"); }));

    m_Controller->Revive();
    EXPECT_EQ(player.CurrentPower(), 10);
    EXPECT_EQ(player.CurrentState(), CharacterState::Idle);
    EXPECT_TRUE(player.GetPowerBar()->IsShowed());
    EXPECT_EQ(m_Controller->CurrentState(), GameState::Playing);
}

TEST_F(FightTest, AHurtingTrapHurtsUntilTheHurtEventThenStandsAgain) {
    PlayerController& player = Facing(Slot(SlotType::Trap, {PowerType::Sub, 3}), 10);
    Push({0.0f, 1.0f});
    ASSERT_TRUE(StepUntil([&] { return player.CurrentState() == CharacterState::Hurt; }));
    // The loss, 10 - 3 = 7, is already applied and shown on the bar while the hurt animation is
    // still playing.
    EXPECT_EQ(player.CurrentPower(), 7);
    EXPECT_EQ(player.GetPowerBar()->Text(), "7");
    // The limit of 40 frames also bounds how long the player may stay hurt.
    ASSERT_TRUE(StepUntil([&] { return player.CurrentState() == CharacterState::Idle; }, 40));
}

}  // namespace
}  // namespace mightmaze
