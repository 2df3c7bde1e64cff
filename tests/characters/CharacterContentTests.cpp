/*
 * Loads character definitions from JSON and checks both outcomes: faulty text is refused with an
 * error that points to the fault, and the shipped content yields enemies and pets that can be put
 * into a game. The faulty cases share a fixture that builds a small content folder on disk, to
 * which each case adds its own character file. In both tests the effects are registered before the
 * characters, on the same engine, because character definitions refer to effects by name. The
 * shipped templates are then instantiated and their components inspected.
 */
#include "backend/headless/HeadlessBackend.h"
#include "characters/CharacterTemplates.h"
#include "characters/EnemyController.h"
#include "characters/PetController.h"
#include "characters/SkeletonAnimationHandle.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "presentation/EffectTemplates.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace mightmaze {
namespace {

// The single effect the fixture offers. Names such as "vfx_none" and "vfx_gone" in the cases below
// are unknown because they are not in this list.
constexpr const char* kEffects = R"({"effects": [{"name": "vfx_hit", "duration": 0.5}]})";

// The text is the complete character file; the fragment is a part of the error message that tells
// this fault from the others.
struct BadCharactersCase {
    const char* name;
    const char* text;
    const char* fragment;
};

class BadCharactersTest : public ::testing::TestWithParam<BadCharactersCase> {
protected:
    // Lays out the folders and a valid effects file, leaving the character file to the test body.
    // The unnamed stream closes at the end of its statement, so the file is complete before
    // anything reads it.
    void SetUp() override {
        // One folder per case and process: the name of a parameterised case carries a '/'.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The test name arrives as "IsRefusedNamingTheFileAndTheFault/NoPlayer"; left in, the
        // slash would make a nested folder instead of one folder name.
        std::replace(name.begin(), name.end(), '/', '_');
        m_Root = std::filesystem::temp_directory_path() /
                 ("mm_characters_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::create_directories(m_Root / "Characters");
        std::filesystem::create_directories(m_Root / "Effects");
        std::ofstream(m_Root / "Effects" / "Effects.json") << kEffects;
    }
    // gtest also runs this when an ASSERT has ended the body early, so a failing case leaves no
    // folder behind.
    void TearDown() override { std::filesystem::remove_all(m_Root); }

    std::filesystem::path m_Root;
    engine::HeadlessBackend m_Backend;
    // Must stay below m_Backend: members are built in order and destroyed in reverse, so the
    // backend exists for the engine's whole life.
    engine::Engine m_Engine{m_Backend};
};

TEST_P(BadCharactersTest, IsRefusedNamingTheFileAndTheFault) {
    std::ofstream(m_Root / "Characters" / "Characters.json") << GetParam().text;
    const engine::Resources resources(m_Root);
    // Asserted so that a refusal further down can only come from the character file.
    ASSERT_TRUE(RegisterEffectTemplates(m_Engine, resources).ok());

    auto characters = RegisterCharacterTemplates(m_Engine, resources);

    ASSERT_FALSE(characters.ok());
    EXPECT_NE(characters.error().find("Characters/Characters"), std::string::npos)
        << characters.error();
    EXPECT_NE(characters.error().find(GetParam().fragment), std::string::npos)
        << characters.error();
    // A refused file must not leave the player registered, even where its player entry is well
    // formed and the fault sits in an enemy, as in "EnemyTwice".
    EXPECT_FALSE(m_Engine.templates().Contains("Characters/Player"));
}

// Indexes in the fragments count from zero, so enemies[0] is the first enemy. No skeleton file is
// written for any case, so "EnemyTwice" and "UnknownState" also require that their own fault is
// reported although "Skeletons/A" cannot be found.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadCharactersTest,
    ::testing::Values(
        BadCharactersCase{"NoPlayer", R"({"key": {"name": "Key", "sprite": "k"}, "enemies": []})",
                          "\"player\" is missing"},
        BadCharactersCase{"UnknownHitEffect",
                          R"({"player": {"name": "Player"}, "key": {"name": "Key", "sprite": "k"},
                              "enemies": [{"name": "Enemy_A", "hitEffect": "vfx_none"}]})",
                          "enemies[0] hit effect \"vfx_none\""},
        BadCharactersCase{"UnknownDamageEffect",
                          R"({"player": {"name": "Player"}, "key": {"name": "Key", "sprite": "k"},
                              "damageEffects": ["vfx_gone"], "enemies": []})",
                          "damage effect \"vfx_gone\""},
        BadCharactersCase{"SpeedNotANumber",
                          R"({"player": {"name": "Player"}, "key": {"name": "Key", "sprite": "k"},
                              "enemies": [{"name": "Enemy_A", "speed": "fast"}]})",
                          "enemies[0]: \"speed\""},
        BadCharactersCase{"EnemyTwice",
                          R"({"player": {"name": "Player"}, "key": {"name": "Key", "sprite": "k"},
                              "enemies": [{"name": "Enemy_A", "skeleton": "Skeletons/A"},
                                          {"name": "Enemy_A", "skeleton": "Skeletons/A"}]})",
                          "defined twice"},
        BadCharactersCase{"NoSkeleton",
                          R"({"player": {"name": "Player"}, "key": {"name": "Key", "sprite": "k"},
                              "enemies": [{"name": "Enemy_A"}]})",
                          "enemies[0]: \"skeleton\""},
        BadCharactersCase{"UnknownSkeleton",
                          R"({"player": {"name": "Player"}, "key": {"name": "Key", "sprite": "k"},
                              "enemies": [{"name": "Enemy_A", "skeleton": "Skeletons/Nope"}]})",
                          "Skeletons/Nope"},
        BadCharactersCase{"UnknownState",
                          R"({"player": {"name": "Player"}, "key": {"name": "Key", "sprite": "k"},
                              "enemies": [{"name": "Enemy_A", "skeleton": "Skeletons/A",
                                "animationDatas": [{"state": "Jump", "animationReference": "a"}]}]})",
                          "\"Jump\" is not a state"}),
    [](const auto& info) { return std::string(info.param.name); });

// Reads the real content folder and creates one object from each enemy and pet template, so a
// template that registers but lacks a needed component is caught here.
TEST(CharacterContentTest, TheShippedEnemiesAreRoomSlots) {
    engine::HeadlessBackend backend;
    engine::Engine engine(backend);
    const engine::Resources resources(MM_CONTENT_DIR);
    ASSERT_TRUE(RegisterEffectTemplates(engine, resources).ok());
    auto characters = RegisterCharacterTemplates(engine, resources);
    ASSERT_TRUE(characters.ok()) << characters.error();
    // An empty list would let the loop below pass without checking a single enemy.
    ASSERT_FALSE(characters->enemies.empty());
    EXPECT_FALSE(characters->damageEffects.empty());
    for (const engine::TemplateRef& enemy : characters->enemies) {
        engine::GameObject* object = engine.Instantiate(enemy);
        EXPECT_NE(object->GetComponent<IRoomSlot>(), nullptr) << enemy.name();
        auto* handle = object->GetComponent<SkeletonAnimationHandle>();
        ASSERT_NE(handle, nullptr) << enemy.name();
        // Every state a character enters plays something, and the fights' events are there.
        for (const char* state : {"Idle", "Move", "Attack", "Hurt", "Die", "Victory", "Provoke"}) {
            EXPECT_NE(handle->GetAnimationForState(state), nullptr) << enemy.name() << " " << state;
        }
        // The comparison covers number and order: exactly one "damage" followed by one "end_atk".
        // A missing, repeated or swapped event fails.
        std::vector<std::string> attackEvents;
        for (const auto& key : handle->GetAnimationForState("Attack")->events()) {
            attackEvents.push_back(key.name);
        }
        EXPECT_EQ(attackEvents, (std::vector<std::string>{"damage", "end_atk"})) << enemy.name();
    }
    // An exact count, so adding or removing a shipped pet means changing this number too.
    EXPECT_EQ(characters->pets.size(), 2u);
    for (const PetData& pet : characters->pets) {
        engine::GameObject* object = engine.Instantiate(pet.petTemplate);
        EXPECT_NE(object->GetComponent<PetController>(), nullptr) << pet.petTemplate.name();
    }
}

}  // namespace
}  // namespace mightmaze
