/*
 * Checks that a pooled effect goes back to the pool on its own, and that the effects file is
 * either turned into templates or refused with an error that names the fault. The lifetime tests
 * spawn an effect lasting one second, step frames until the pool reports it despawned, and spawn
 * it again to see that every spawn gets its full time. The content tests read the shipped file, or
 * write a faulty one into a temporary folder and load that.
 */
#include "backend/headless/HeadlessBackend.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "presentation/AutoDestroy.h"
#include "presentation/EffectTemplates.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace mightmaze {
namespace {

class AutoDestroyTest : public ::testing::Test {
protected:
    engine::GameObject* Spawn() { return m_Engine.pool().Spawn(m_Effect, {1.0f, 2.0f, 0.0f}); }

    // Frames stepped until the object went back to the pool; -1 when it did not.
    int FramesUntilReturned(engine::GameObject* effect, int maxFrames = 200) {
        for (int frame = 1; frame <= maxFrames; ++frame) {
            // Counting starts at the call, so frames stepped between the spawn and this call are
            // not included.
            m_Engine.Step();
            if (m_Engine.pool().IsDespawned(effect)) {
                return frame;
            }
        }
        return -1;
    }

    engine::HeadlessBackend m_Backend;
    engine::Engine m_Engine{m_Backend};
    // The initialiser uses m_Engine, so this member has to stay below it.
    engine::TemplateRef m_Effect = m_Engine.templates().Register(
        "Effects/test", [](engine::GameObject& root) { root.AddComponent<AutoDestroy>(1.0f); });
};

TEST_F(AutoDestroyTest, AnEffectIsReturnedOncePerSpawnADurationAfterThatSpawn) {
    m_Engine.Step();
    engine::GameObject* effect = Spawn();
    const int first = FramesUntilReturned(effect);
    // One second is 60 frames; a frame either way allows for rounding.
    EXPECT_GE(first, 59);
    EXPECT_LE(first, 61);

    m_Engine.Step();
    // The pool must hand out the same object again, or the test would say nothing about state left
    // over from its first spawn.
    ASSERT_EQ(Spawn(), effect);
    EXPECT_EQ(FramesUntilReturned(effect), first);
    EXPECT_EQ(m_Engine.pool().despawnedCount(m_Effect), 1u);
    // No return is left over for a spawn that has already been returned.
    for (int frame = 0; frame < 120; ++frame) {
        m_Engine.Step();
    }
    EXPECT_EQ(m_Engine.pool().despawnedCount(m_Effect), 1u);
}

TEST_F(AutoDestroyTest, AnEarlierSpawnsReturnDoesNotCutTheNextSpawnShort) {
    m_Engine.Step();
    engine::GameObject* effect = Spawn();
    for (int frame = 0; frame < 30; ++frame) {
        m_Engine.Step();
    }
    // Sent back by hand after half its time, with the return of the first spawn still 30 frames
    // away.
    m_Engine.pool().Despawn(effect);
    ASSERT_EQ(Spawn(), effect);

    // The first spawn's second runs out 30 frames into the new spawn; the new one stays.
    const int frames = FramesUntilReturned(effect);
    // A leftover return from the first spawn would end this one after about 30 frames.
    EXPECT_GE(frames, 59);
    EXPECT_LE(frames, 61);
}

TEST_F(AutoDestroyTest, AnEffectStillReturnsWhenEveryDelayedCallIsCancelled) {
    // The HUD's retry cancels every tween and delayed call of the game.
    m_Engine.Step();
    engine::GameObject* effect = Spawn();
    m_Engine.Step();
    // The effect must therefore keep its own time, or it would stay on screen after a retry.
    m_Engine.tweens().KillAll();
    const int frames = FramesUntilReturned(effect);
    // One frame was stepped before counting began, so the range sits one below that of a full
    // second.
    EXPECT_GE(frames, 58);
    EXPECT_LE(frames, 60);
}

class EffectContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per case and process: the name of a parameterised case carries a '/'.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        m_Root = std::filesystem::temp_directory_path() /
                 ("mm_effects_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::create_directories(m_Root / "Effects");
    }
    void TearDown() override { std::filesystem::remove_all(m_Root); }

    void Write(const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the loader reads it.
        std::ofstream(m_Root / "Effects" / "Effects.json") << text;
    }

    std::filesystem::path m_Root;
    engine::HeadlessBackend m_Backend;
    engine::Engine m_Engine{m_Backend};
};

TEST_F(EffectContentTest, ShippedEffectsEachReturnThemselves) {
    auto names = RegisterEffectTemplates(m_Engine, engine::Resources(MM_CONTENT_DIR));
    ASSERT_TRUE(names.ok()) << names.error();
    ASSERT_FALSE(names->empty());
    for (const std::string& name : *names) {
        engine::GameObject* effect =
            m_Engine.pool().Spawn(m_Engine.templates().Find(name), {0.0f, 0.0f, 0.0f});
        ASSERT_NE(effect, nullptr) << name;
        // Without this component nothing in the effect would send it back, and the pool would have
        // to make new objects on each use.
        EXPECT_NE(effect->GetComponent<AutoDestroy>(), nullptr) << name;
        EXPECT_TRUE(effect->CompareTag("Vfx")) << name;
    }
}

struct BadEffectsCase {
    const char* name;
    // The whole content of Effects.json; the fragment is text that the resulting error has to
    // contain.
    const char* text;
    const char* fragment;
};

class BadEffectsTest : public EffectContentTest,
                       public ::testing::WithParamInterface<BadEffectsCase> {};

TEST_P(BadEffectsTest, IsRefusedNamingTheFileAndTheEntry) {
    Write(GetParam().text);
    auto names = RegisterEffectTemplates(m_Engine, engine::Resources(m_Root));
    ASSERT_FALSE(names.ok());
    EXPECT_NE(names.error().find("Effects/Effects"), std::string::npos) << names.error();
    EXPECT_NE(names.error().find(GetParam().fragment), std::string::npos) << names.error();
    // Refusal is all or nothing: ZeroDuration and Twice begin with an entry that has no fault of
    // its own, and even that one must not be registered.
    EXPECT_TRUE(m_Engine.templates().names().empty());
}

// Entries are counted from zero, so the zero duration in the second entry is reported as
// effects[1].
INSTANTIATE_TEST_SUITE_P(
    Faults, BadEffectsTest,
    ::testing::Values(
        BadEffectsCase{"DoesNotParse", "{\"effects\": [", "Effects"},
        BadEffectsCase{"NoList", "{\"fx\": []}", "\"effects\" must be a list"},
        BadEffectsCase{"NoName", "{\"effects\": [{\"duration\": 1}]}", "effects[0]"},
        BadEffectsCase{"ZeroDuration",
                       "{\"effects\": [{\"name\": \"a\", \"duration\": 1}, {\"name\": \"b\", "
                       "\"duration\": 0}]}",
                       "effects[1]"},
        BadEffectsCase{"WrongColour", "{\"effects\": [{\"name\": \"a\", \"color\": [1, 1]}]}",
                       "\"color\""},
        BadEffectsCase{"Twice", "{\"effects\": [{\"name\": \"a\"}, {\"name\": \"a\"}]}",
                       "defined twice"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mightmaze
