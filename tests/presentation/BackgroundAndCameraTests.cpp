/*
 * Checks that the background shows one of three maps, picked by the stage number modulo three. The
 * first suite calls UpdateTheme directly; the second loads a level through GameController and
 * expects the background to follow. Both use a fixture that builds a root with three child maps,
 * and both read the result from which child is active, not just from what the controller reports.
 */
#include "backend/headless/HeadlessBackend.h"
#include "characters/CharacterTemplates.h"
#include "core/DataManager.h"
#include "core/GameController.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/save/MemorySaveStore.h"
#include "maze/LevelLoader.h"
#include "maze/Maze.h"
#include "maze/MazeTemplates.h"
#include "maze/Room.h"
#include "presentation/BackgroundController.h"
#include "presentation/EffectTemplates.h"

#include "TestNames.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mightmaze {
namespace {

class BackgroundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The store is a fixture member, so TearDown unbinds it while it still exists; members are
        // destroyed only after TearDown.
        DataManager::Bind(&m_Store);
        // Held until SetUp returns, so the maps are assigned while the batch is still open.
        auto batch = m_Engine.DeferAwake();
        engine::GameObject* root = m_Engine.CreateGameObject("BackgroundController");
        std::vector<engine::GameObject*> maps;
        for (int theme = 0; theme < 3; ++theme) {
            maps.push_back(m_Engine.CreateGameObject("Map_" + std::to_string(theme), root));
        }
        m_Background = root->AddComponent<BackgroundController>();
        m_Background->SetMaps(maps);
        m_Maps = maps;
    }
    void TearDown() override { DataManager::Bind(nullptr); }

    int ShownMap() const {
        // Stays -1 when no map is active. A second active map fails the test without stopping it,
        // and the later index is returned.
        int shown = -1;
        for (size_t i = 0; i < m_Maps.size(); ++i) {
            if (m_Maps[i]->activeSelf()) {
                EXPECT_EQ(shown, -1) << "more than one map is shown";
                shown = static_cast<int>(i);
            }
        }
        return shown;
    }

    engine::MemorySaveStore m_Store;
    engine::HeadlessBackend m_Backend;
    // Built on m_Backend, so it must be declared after it.
    engine::Engine m_Engine{m_Backend};
    BackgroundController* m_Background = nullptr;
    std::vector<engine::GameObject*> m_Maps;
};

class ThemeTest : public BackgroundTest,
                  public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ThemeTest, TheStageModThreeIsShown) {
    m_Background->UpdateTheme(GetParam().first);
    EXPECT_EQ(m_Background->CurrentTheme(), GetParam().second);
    EXPECT_EQ(ShownMap(), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Stages, ThemeTest,
                         ::testing::Values(std::pair{0, 0}, std::pair{1, 1}, std::pair{2, 2},
                                           std::pair{3, 0}, std::pair{4, 1}),
    mmtest::ParamName());

class LevelThemeTest : public BackgroundTest,
                       public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(LevelThemeTest, ALoadedLevelShowsTheMapOfItsStage) {
    const engine::Resources resources(MM_CONTENT_DIR);
    ASSERT_TRUE(RegisterEffectTemplates(m_Engine, resources).ok());
    auto characters = RegisterCharacterTemplates(m_Engine, resources);
    ASSERT_TRUE(characters.ok()) << characters.error();
    RegisterMazeTemplates(m_Engine, resources);
    auto level = LoadMazeData(resources, m_Engine.templates(), LevelAssetPath(1, false));
    ASSERT_TRUE(level.ok()) << level.error();
    auto* controller = m_Engine.CreateGameObject("GameController")->AddComponent<GameController>();
    controller->SetPlayerTemplate(characters->player);
    // The content of level 1 serves every case; just its number changes, because that is what the
    // theme is derived from.
    level->level = GetParam().first;

    controller->LoadLevel(*level);

    EXPECT_EQ(ShownMap(), GetParam().second);
}

// Five levels make a stage: levels 1 to 5 show map 0 and 6 starts map 1. Level 16 opens the fourth
// stage, index 3, which wraps round to map 0.
INSTANTIATE_TEST_SUITE_P(Levels, LevelThemeTest,
                         ::testing::Values(std::pair{1, 0}, std::pair{5, 0}, std::pair{6, 1},
                                           std::pair{11, 2}, std::pair{15, 2}, std::pair{16, 0}),
    mmtest::ParamName());

}  // namespace
}  // namespace mightmaze
