/*
 * Drives a SkeletonAnimationHandle inside a headless engine and checks which animation track 0
 * holds, which sounds go out and what a re-skin replaces. The fixture writes two small skeleton
 * assets to a temporary folder, loads them through one cache and wires the handle to a renderer.
 * Tests then ask for a state by name or by hash and read the outcome back from the renderer or
 * from the backend's list of played clips. Animation events need engine steps before they can be
 * counted. A last test checks the state-name hash without the fixture.
 */
#include "backend/headless/HeadlessBackend.h"
#include "characters/SkeletonAnimationHandle.h"
#include "engine/Engine.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "presentation/AudioController.h"

#include "TestNames.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace mightmaze {
namespace {

// A figure of one part with two skins and the animations the test plays; the second asset has
// its own "run" so that a re-skin can be told apart.
std::string SkeletonAsset(const std::string& runName) {
    // The raw string is closed and reopened around runName, so the name goes into the JSON
    // unescaped and must be plain text. The two step events lie inside the 0.5 duration, so a
    // playing move animation gives listeners something to hear.
    return R"({"bones": [{"name": "root"}], "parts": [{"name": "body", "bone": "root"}],
      "skins": [{"name": "skin_a", "attachments": {"body": {"size": [1.0, 2.0]}}},
                {"name": "skin_b", "attachments": {"body": {"size": [1.0, 2.0]}}}],
      "animations": [
        {"name": "idle", "duration": 1.0},
        {"name": ")" +
           runName + R"(", "duration": 0.5,
         "events": [{"name": "step_r1", "time": 0.1}, {"name": "step_r2", "time": 0.3}]},
        {"name": "attack", "duration": 0.5,
         "events": [{"name": "damage", "time": 0.25}, {"name": "end_atk", "time": 0.5}]},
        {"name": "victory", "duration": 1.0}]})";
}

// Attack is listed twice with a different animation and sound, so that taking the wrong entry
// shows in both. Hurt, Die and Provoke are left out on purpose for the tests of states without an
// entry.
std::vector<AnimationData> Entries(const std::string& runName) {
    return {{CharacterState::Idle, "idle", ""},
            {CharacterState::Move, runName, ""},
            {CharacterState::Attack, "attack", "sfx_attack"},
            {CharacterState::Attack, "idle", "sfx_other"},
            {CharacterState::Victory, "victory", "sfx_victory"}};
}

class HandleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per test; a parameterised test's name ("Name/2") holds a slash.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Left in, the slash would make two directory levels, and TearDown would remove the inner
        // one and leave the outer behind.
        std::replace(name.begin(), name.end(), '/', '_');
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        m_Root = std::filesystem::temp_directory_path() /
                 ("mm_handle_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::create_directories(m_Root / "Skeletons");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the cache reads it.
        std::ofstream(m_Root / "Skeletons" / "TestA.json") << SkeletonAsset("run");
        std::ofstream(m_Root / "Skeletons" / "TestB.json") << SkeletonAsset("sprint");
        m_Cache = std::make_shared<engine::skel::SkeletonDataCache>(engine::Resources(m_Root));

        auto* audio = m_Engine.CreateGameObject("AudioController")->AddComponent<AudioController>();
        // The controller gets the engine's own music and sound, which is why Sounds() can read the
        // result from the backend.
        audio->Configure(m_Engine.music(), m_Engine.sound(), {});
        engine::GameObject* figure = m_Engine.CreateGameObject("Figure");
        // Lives until SetUp returns, so the renderer has its data and the handle its configuration
        // before the batch ends.
        auto batch = m_Engine.DeferAwake();
        m_Renderer = m_Engine.CreateGameObject("Skeleton", figure)
                         ->AddComponent<engine::skel::SkeletonRenderer>();
        m_Renderer->SetSkeletonData(m_Cache->Load("Skeletons/TestA").value());
        m_Handle = figure->AddComponent<SkeletonAnimationHandle>();
        m_Handle->Configure(m_Renderer, Entries("run"), m_Cache);
    }
    void TearDown() override { std::filesystem::remove_all(m_Root); }

    // An empty string stands for an empty track, so a comparison fails with a readable message
    // instead of dereferencing null.
    std::string Current() const {
        const engine::skel::Animation* current = m_Handle->GetCurrentAnimation(0);
        return current != nullptr ? current->name() : "";
    }
    // Steps the engine once, which also advances the animations, then takes the played clips out
    // of the backend. A second call therefore reports just what was played since the first.
    std::vector<std::string> Sounds() {
        m_Engine.Step();
        std::vector<std::string> sounds;
        for (const engine::PlayedClip& clip : m_Backend.audio().TakePlayed()) {
            sounds.push_back(clip.clip);
        }
        return sounds;
    }

    std::filesystem::path m_Root;
    std::shared_ptr<engine::skel::SkeletonDataCache> m_Cache;
    engine::HeadlessBackend m_Backend;
    // Declared after m_Backend because it is built from a reference to it: members are constructed
    // in this order and destroyed in reverse.
    engine::Engine m_Engine{m_Backend};
    engine::skel::SkeletonRenderer* m_Renderer = nullptr;
    SkeletonAnimationHandle* m_Handle = nullptr;
};

TEST_F(HandleTest, AOneShotThenALoopOnTrackZeroReplaceEachOtherAtOnce) {
    m_Handle->PlayAnimationForState("Idle", 0, true, false);
    ASSERT_NE(m_Handle->TargetAnimation(), nullptr);
    EXPECT_EQ(m_Handle->TargetAnimation()->name(), "idle");

    // The third argument is the loop flag and the fourth asks for the sound. No step follows
    // before the check, so the attack has to replace the idle within the call and not wait for it
    // to end.
    m_Handle->PlayAnimationForState("Attack", 0, false, false);
    EXPECT_EQ(Current(), "attack");
    EXPECT_FALSE(m_Renderer->state().GetCurrent(0)->loop());
    // A one-shot leaves the target at the last loop.
    EXPECT_EQ(m_Handle->TargetAnimation()->name(), "idle");

    m_Handle->PlayAnimationForState("Move", 0, true, false);
    EXPECT_EQ(Current(), "run");
    EXPECT_TRUE(m_Renderer->state().GetCurrent(0)->loop());
    EXPECT_EQ(m_Handle->TargetAnimation()->name(), "run");
}

TEST_F(HandleTest, SetTargetAnimationChoosesWithoutPlaying) {
    m_Handle->PlayAnimationForState("Idle", 0, true, false);
    m_Handle->SetTargetAnimation("Victory");
    EXPECT_EQ(m_Handle->TargetAnimation()->name(), "victory");
    EXPECT_EQ(Current(), "idle");
    // Hurt has no entry, so the target becomes null and does not stay at victory.
    m_Handle->SetTargetAnimation("Hurt");
    EXPECT_EQ(m_Handle->TargetAnimation(), nullptr);
}

TEST_F(HandleTest, AStateWithoutAnEntryPlaysNothingAndKeepsWhatPlays) {
    m_Handle->PlayAnimationForState("Move", 0, true, false);
    // Hurt and Die are states without an entry, Dance is no state at all, and "idle" is an
    // animation's name, not the state name "Idle". The loop flag is false here, yet run must stay
    // on the track.
    for (const char* name : {"Hurt", "Die", "Dance", "idle"}) {
        m_Handle->PlayAnimationForState(name, 0, false, true);
        EXPECT_EQ(Current(), "run") << name;
    }
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(m_Handle->GetAnimationForState("Provoke"), nullptr);
}

TEST_F(HandleTest, TheFirstEntryOfAStateGivesItsAnimationAndItsSound) {
    m_Handle->PlayAnimationForState("Attack", 0, false, true);
    EXPECT_EQ(Current(), "attack");
    EXPECT_EQ(Sounds(), std::vector<std::string>{"sfx_attack"});

    m_Handle->PlayAnimationForState("Victory", 0, true, true);
    EXPECT_EQ(Current(), "victory");
    EXPECT_EQ(Sounds(), std::vector<std::string>{"sfx_victory"});
    // The victory loops, but its sound was taken by the call before and one more step does not
    // bring it again.
    EXPECT_TRUE(Sounds().empty());

    m_Handle->PlayAnimationForState("Attack", 0, false, false);
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(HandleTest, AStateCanBeAskedForByItsHash) {
    m_Handle->PlayAnimationForState(SkeletonAnimationHandle::StringToHash("Move"), 0, false);
    EXPECT_EQ(Current(), "run");
    EXPECT_FALSE(m_Renderer->state().GetCurrent(0)->loop());
    EXPECT_EQ(
        m_Handle->GetAnimationForState(SkeletonAnimationHandle::StringToHash("Victory"))->name(),
        "victory");
}

TEST_F(HandleTest, InitReSkinsAndDropsEverySubscriptionToTheOldState) {
    m_Engine.Step();
    int before = 0;
    m_Renderer->state().Subscribe(
        [&](engine::skel::TrackEntry&, const engine::skel::Event&) { ++before; });
    m_Handle->PlayAnimationForState("Move", 0, true, false);
    // The steps have to carry run past its first event at 0.1.
    for (int i = 0; i < 40; ++i) {
        m_Engine.Step();
    }
    // Without this the later comparison would also hold if no event had ever been raised.
    ASSERT_GT(before, 0);

    SkeletonData skin;
    skin.skin = "skin_b";
    skin.skeletonData = "Skeletons/TestB";
    skin.animationDatas = Entries("sprint");
    m_Handle->Init(skin);
    // Read after Init, so whatever was heard up to the re-skin is not counted against it.
    const int heard = before;
    // Sprint raises the same step events as run, so a subscription that survived Init would raise
    // the count during the steps below.
    m_Handle->PlayAnimationForState("Move", 0, true, false);
    for (int i = 0; i < 60; ++i) {
        m_Engine.Step();
    }

    EXPECT_EQ(before, heard);
    EXPECT_EQ(Current(), "sprint");
    EXPECT_EQ(m_Renderer->skeletonData()->name(), m_Cache->Load("Skeletons/TestB").value()->name());
    ASSERT_NE(m_Renderer->skeleton().skin(), nullptr);
    EXPECT_EQ(m_Renderer->skeleton().skin()->name, "skin_b");
}

struct FlipCase {
    float horizontal;
    float scaleX;
};

class FlipTest : public HandleTest, public ::testing::WithParamInterface<FlipCase> {};

// The magnitude is dropped and zero counts as negative: 1e-6 gives 1, while 0 and -0.2 both give
// -1. The results are exactly 1 or -1, so comparing floats for equality is sound.
TEST_P(FlipTest, OnlyThePositiveSignShowsTheSkeletonAsDrawn) {
    m_Engine.Step();
    m_Handle->SetFlip(GetParam().horizontal);
    EXPECT_EQ(m_Renderer->skeleton().scaleX(), GetParam().scaleX);
}

INSTANTIATE_TEST_SUITE_P(Signs, FlipTest,
                         ::testing::Values(FlipCase{1.0f, 1.0f}, FlipCase{1e-6f, 1.0f},
                                           FlipCase{0.0f, -1.0f}, FlipCase{-0.2f, -1.0f}),
    mmtest::ParamName());

TEST(StateNameHashTest, TheEightStateNamesHashApartAndAlwaysAlike) {
    std::set<std::int32_t> hashes;
    for (const char* name :
         {"None", "Idle", "Move", "Attack", "Hurt", "Die", "Victory", "Provoke"}) {
        hashes.insert(SkeletonAnimationHandle::StringToHash(name));
        // The std::string holds a copy of the text at another address, so the hash has to come
        // from the characters and not from the pointer.
        EXPECT_EQ(SkeletonAnimationHandle::StringToHash(name),
                  SkeletonAnimationHandle::StringToHash(std::string(name)));
    }
    // The set merges equal values, so a size of 8 means that no two names collide.
    EXPECT_EQ(hashes.size(), 8u);
}

}  // namespace
}  // namespace mightmaze
