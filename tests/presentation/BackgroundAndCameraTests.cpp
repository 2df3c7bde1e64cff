#include "backend/headless/HeadlessBackend.h"
#include "characters/CharacterTemplates.h"
#include "core/DataManager.h"
#include "core/GameController.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/save/MemorySaveStore.h"
#include "maze/LevelLoader.h"
#include "maze/Maze.h"
#include "maze/MazeTemplates.h"
#include "maze/Room.h"
#include "presentation/BackgroundController.h"
#include "presentation/CameraController.h"
#include "presentation/EffectTemplates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mightmaze {
namespace {

class BackgroundTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataManager::Bind(&m_Store);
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
                                           std::pair{3, 0}, std::pair{4, 1}));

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
    level->level = GetParam().first;

    controller->LoadLevel(*level);

    EXPECT_EQ(ShownMap(), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelThemeTest,
                         ::testing::Values(std::pair{1, 0}, std::pair{5, 0}, std::pair{6, 1},
                                           std::pair{11, 2}, std::pair{15, 2}, std::pair{16, 0}));

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto batch = m_Engine.DeferAwake();
        engine::GameObject* rig = m_Engine.CreateGameObject("Main Camera");
        rig->transform()->SetPosition({0.0f, 1.0f, -10.0f});
        m_CameraComponent = rig->AddComponent<engine::Camera>();
        m_CameraComponent->SetOrthographicSize(12.0f);
        m_Camera = rig->AddComponent<CameraController>();
        CameraController::Settings settings;
        settings.startOrthoSize = 9.0f;
        settings.offset = {0.0f, 2.0f};
        m_Camera->Configure(m_CameraComponent, settings);
        m_Target = m_Engine.CreateGameObject("Target");
        m_Target->transform()->SetPosition({3.0f, 4.0f, 0.0f});
    }

    engine::HeadlessBackend m_Backend;
    engine::Engine m_Engine{m_Backend};
    engine::Camera* m_CameraComponent = nullptr;
    CameraController* m_Camera = nullptr;
    engine::GameObject* m_Target = nullptr;
};

TEST_F(CameraTest, FollowCallsBackBeforeReturningAndNoneNever) {
    m_Engine.Step();
    int followed = 0;
    m_Camera->PlayCamera(CameraState::Follow, m_Target, [&] { ++followed; });
    EXPECT_EQ(followed, 1);
    EXPECT_FLOAT_EQ(m_CameraComponent->orthographicSize(), 9.0f);

    int none = 0;
    m_Camera->PlayCamera(CameraState::None, m_Target, [&] { ++none; });
    m_Engine.Step();
    EXPECT_EQ(none, 0);
}

TEST_F(CameraTest, FollowingKeepsTheTargetInViewAndResetRestoresTheFirstFrame) {
    m_Engine.Step();
    m_Camera->PlayCamera(CameraState::Start, m_Target, nullptr);
    m_Camera->PlayCamera(CameraState::Follow, m_Target, nullptr);
    m_Target->transform()->SetPosition({-2.0f, 7.0f, 0.0f});
    m_Engine.Step();
    EXPECT_EQ(m_Camera->transform()->position(), (engine::Vec3{-2.0f, 9.0f, -10.0f}));

    m_Camera->Reset();
    EXPECT_EQ(m_Camera->CurrentState(), CameraState::None);
    EXPECT_EQ(m_Camera->transform()->position(), (engine::Vec3{0.0f, 1.0f, -10.0f}));
    EXPECT_FLOAT_EQ(m_CameraComponent->orthographicSize(), 12.0f);
}

}  // namespace
}  // namespace mightmaze
