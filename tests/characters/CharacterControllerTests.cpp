/*
 * Drives characters, a health bar and a joystick through direct calls and checks what they report
 * afterwards. The character tests change something, run the engine for a number of steps and then
 * read position, state, animation track or played sounds; timing is therefore counted in steps and
 * not in real time. Facing, health bar and joystick answer at once, without a step in between.
 */
#include "CharacterScene.h"

#include "TestNames.h"
#include "engine/skeleton/SkeletonRenderer.h"

namespace mightmaze {
namespace {

class CharacterMoveTest : public CharacterScene {
protected:
    // Makes a character with no template behind it, passing null for the other three arguments of
    // Configure. The speed setting acts as the length of a move, whatever the distance: at 0.5 a
    // move is unfinished after 15 steps and done after 31.
    CharacterController& MakeCharacter(float speed) {
        auto* character = m_Engine.CreateGameObject("Figure")->AddComponent<CharacterController>();
        CharacterController::Settings settings;
        settings.speed = speed;
        character->Configure(settings, nullptr, nullptr, nullptr);
        return *character;
    }
};

TEST_F(CharacterMoveTest, AMoveTakesItsDurationAndCallsBackOnceOnArrival) {
    CharacterController& character = MakeCharacter(0.5f);
    const engine::Vec3 target{3.0f, 2.0f, 0.0f};
    int arrived = 0;

    character.Move(target, [&] { ++arrived; });
    EXPECT_EQ(character.CurrentState(), CharacterState::Move);
    Steps(15);
    EXPECT_EQ(arrived, 0);
    // Part of the way through, the character must not have reached the target yet, neither by
    // position nor by callback.
    EXPECT_NE(character.transform()->position(), target);

    Steps(16);
    EXPECT_EQ(arrived, 1);
    // An exact comparison: the move has to end on the target itself, not merely close to it.
    EXPECT_EQ(character.transform()->position(), target);
    // The callback decides what follows; the state is left alone.
    EXPECT_EQ(character.CurrentState(), CharacterState::Move);
    // Far more steps than the move needs, to show that the callback does not fire again.
    Steps(60);
    EXPECT_EQ(arrived, 1);
}

TEST_F(CharacterMoveTest, AMoveWithoutCallbackEndsIdle) {
    CharacterController& character = MakeCharacter(0.2f);
    // With no callback to decide what follows, the character itself has to leave the Move state;
    // compare the test above, where it stays in Move.
    character.Move(engine::Vec3{1.0f, 0.0f, 0.0f}, nullptr);
    Steps(30);
    EXPECT_EQ(character.CurrentState(), CharacterState::Idle);
}

TEST_F(CharacterMoveTest, ASecondMoveStopsTheFirstWithoutItsCallback) {
    CharacterController& character = MakeCharacter(0.5f);
    int first = 0;
    int second = 0;
    character.Move(engine::Vec3{5.0f, 0.0f, 0.0f}, [&] { ++first; });
    // Ten steps are well short of the arrival, so the first move is still running when the second
    // replaces it.
    Steps(10);
    const engine::Vec3 target{-2.0f, 1.0f, 0.0f};
    character.Move(target, [&] { ++second; });
    // Long enough for both moves to have finished, so a first move that was still alive would have
    // fired its callback by now.
    Steps(90);

    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(character.transform()->position(), target);
}

// The expected facing is 1 for right and -1 for left.
struct FacingCase {
    const char* name;
    engine::Vec3 target;
    float facing;
};

class FacingTest : public CharacterMoveTest, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(FacingTest, FacesRightOnlyWhenTheTargetLiesToTheRight) {
    CharacterController& character = MakeCharacter(0.5f);
    // The character stands at x = 1 and is turned right first, so the -1 cases pass only if
    // FaceTarget turns it. Only x counts and it must be strictly greater: 1.5 gives 1 even with
    // the target high above, while an equal x, straight above or on the same spot, gives -1.
    character.transform()->SetPosition(engine::Vec3{1.0f, 1.0f, 0.0f});
    character.Flip(1.0f);
    character.FaceTarget(GetParam().target);
    EXPECT_EQ(character.FacingSign(), GetParam().facing);
}

INSTANTIATE_TEST_SUITE_P(Targets, FacingTest,
                         ::testing::Values(FacingCase{"Right", {2.0f, 1.0f, 0.0f}, 1.0f},
                                           FacingCase{"UpRight", {1.5f, 9.0f, 0.0f}, 1.0f},
                                           FacingCase{"Left", {-3.0f, 1.0f, 0.0f}, -1.0f},
                                           FacingCase{"StraightAbove", {1.0f, 4.0f, 0.0f}, -1.0f},
                                           FacingCase{"SameSpot", {1.0f, 1.0f, 0.0f}, -1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Health is measured against a starting value of 300: 150 gives 150/300 = 0.5, -20 is held at 0
// and 450 at 1.
struct FillCase {
    std::int32_t health;
    float fill;
};

class HealthBarTest : public CharacterScene, public ::testing::WithParamInterface<FillCase> {};

TEST_P(HealthBarTest, TheFillIsTheShareOfTheStartingHealthClampedToZeroAndOne) {
    engine::GameObject* object = m_Engine.CreateGameObject("HealthBar");
    auto* bar = object->AddComponent<HealthBar>();
    bar->Init(300, true);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 1.0f);
    bar->UpdateVisual(GetParam().health);
    EXPECT_FLOAT_EQ(bar->FillAmount(), GetParam().fill);
}

INSTANTIATE_TEST_SUITE_P(Healths, HealthBarTest,
                         ::testing::Values(FillCase{300, 1.0f}, FillCase{150, 0.5f},
                                           FillCase{0, 0.0f}, FillCase{-20, 0.0f},
                                           FillCase{450, 1.0f}),
    mmtest::ParamName());

// What one state should put on the animation track; an empty sound means the state must stay
// silent.
struct StatePlayCase {
    CharacterState state;
    const char* animation;
    bool loop;
    const char* sound;
};

class StatePlayTest : public CharacterScene, public ::testing::WithParamInterface<StatePlayCase> {};

TEST_P(StatePlayTest, EachStatePlaysItsAnimationOnTrackZeroWithItsLoopAndSound) {
    engine::GameObject* object =
        m_Engine.Instantiate(m_Engine.templates().Find("Characters/Enemy_Goblin"), {0.0f, 0.0f});
    auto* enemy = object->GetComponent<CharacterController>();
    // Lets the new enemy start up, then discards the sounds played so far, so that only those
    // caused by SetState are compared.
    m_Engine.Step();
    m_Backend.audio().TakePlayed();

    enemy->SetState(GetParam().state);
    m_Engine.Step();

    const engine::skel::TrackEntry* entry =
        enemy->AnimationHandle()->Animation()->state().GetCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->animation()->name(), GetParam().animation);
    EXPECT_EQ(entry->loop(), GetParam().loop);
    std::vector<std::string> sounds;
    for (const engine::PlayedClip& clip : m_Backend.audio().TakePlayed()) {
        sounds.push_back(clip.clip);
    }
    // The whole list is compared: no clip at all for a silent state, otherwise exactly one, so a
    // sound played twice fails as well.
    EXPECT_EQ(sounds, GetParam().sound[0] == '\0' ? std::vector<std::string>{}
                                                  : std::vector<std::string>{GetParam().sound});
}

INSTANTIATE_TEST_SUITE_P(
    States, StatePlayTest,
    ::testing::Values(StatePlayCase{CharacterState::Move, "run", true, ""},
                      StatePlayCase{CharacterState::Attack, "attack", false, "sfx_attack"},
                      StatePlayCase{CharacterState::Hurt, "hurt", false, "sfx_hurt"},
                      StatePlayCase{CharacterState::Die, "die", false, "sfx_die"},
                      StatePlayCase{CharacterState::Victory, "victory", true, "sfx_victory"},
                      StatePlayCase{CharacterState::Provoke, "provoke", false, ""}),
    mmtest::ParamName());

// A repeated attack may change the target but must not restart the swing. The same track entry
// with the same track time shows that the animation was left running.
TEST_F(CharacterMoveTest, AttackingAgainKeepsTheAnimationAndTakesTheNewTarget) {
    engine::GameObject* object =
        m_Engine.Instantiate(m_Engine.templates().Find("Characters/Enemy_Goblin"), {0.0f, 0.0f});
    auto* enemy = object->GetComponent<CharacterController>();
    CharacterController& first = MakeCharacter(0.5f);
    CharacterController& second = MakeCharacter(0.5f);
    m_Engine.Step();
    enemy->Attack(&first);
    // Moves the track time on from the start, so that a restart would be visible in the comparison
    // below.
    Steps(6);
    const engine::skel::TrackEntry* playing =
        enemy->AnimationHandle()->Animation()->state().GetCurrent(0);
    const float played = playing->trackTime();

    enemy->Attack(&second);
    EXPECT_EQ(enemy->Target(), &second);
    EXPECT_EQ(enemy->AnimationHandle()->Animation()->state().GetCurrent(0), playing);
    EXPECT_FLOAT_EQ(playing->trackTime(), played);
}

// Each axis goes to its sign, however small the value: (0.3, -0.8) reads (1, -1), while an axis at
// exactly 0 stays 0.
TEST(JoystickTest, SnapsEachAxisAndReadsNothingWhileDisabled) {
    engine::HeadlessBackend backend;
    engine::Engine engine(backend);
    auto* joystick = engine.CreateGameObject("joystick")->AddComponent<engine::Joystick>();

    joystick->SetDirection({0.3f, -0.8f});
    EXPECT_EQ(joystick->Direction(), (engine::Vec2{1.0f, -1.0f}));
    joystick->SetDirection({0.0f, 0.2f});
    EXPECT_EQ(joystick->Direction(), (engine::Vec2{0.0f, 1.0f}));

    // Disabling hides the direction without forgetting it: after Enable the earlier (0, 1) is back
    // with no new SetDirection. Only Reset clears it.
    joystick->Disable();
    EXPECT_EQ(joystick->Direction(), (engine::Vec2{0.0f, 0.0f}));
    joystick->Enable();
    EXPECT_EQ(joystick->Direction(), (engine::Vec2{0.0f, 1.0f}));
    joystick->Reset();
    EXPECT_EQ(joystick->Direction(), (engine::Vec2{0.0f, 0.0f}));
}

}  // namespace
}  // namespace mightmaze
