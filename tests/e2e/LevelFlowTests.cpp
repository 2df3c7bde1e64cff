// A level played in-process on the headless backend: the scene built from the shipped content,
// level 1 loaded through the controller, the player steered into the entry room.
#include "app/GameScene.h"
#include "backend/headless/HeadlessBackend.h"
#include "characters/PlayerController.h"
#include "core/DataManager.h"
#include "core/GameController.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/save/MemorySaveStore.h"
#include "engine/ui/Joystick.h"
#include "maze/BaseItem.h"
#include "maze/IRoomSlot.h"
#include "maze/Maze.h"
#include "maze/Room.h"
#include "ui/UIController.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace mightmaze {
namespace {

class LevelFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataManager::Bind(&m_Store);
        auto scene = GameScene::Build(m_Engine, engine::Resources(MM_CONTENT_DIR));
        ASSERT_TRUE(scene.ok()) << scene.error();
        m_Scene = std::move(scene.value());
        EXPECT_TRUE(m_Scene->contentFaults().empty());
        m_Engine.Step();
    }
    void TearDown() override { DataManager::Bind(nullptr); }

    // Steps until `done` holds; false when it has not after `maxFrames`.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) {
                return true;
            }
            m_Engine.Step();
        }
        return done();
    }

    engine::MemorySaveStore m_Store;
    engine::HeadlessBackend m_Backend;
    engine::Engine m_Engine{m_Backend};
    std::unique_ptr<GameScene> m_Scene;
};

TEST_F(LevelFlowTest, TakesTheEntryRoomsItemAndGetsItBackOnRetry) {
    ASSERT_TRUE(m_Scene->LoadLevel(1, false).ok());
    Maze* maze = m_Scene->currentMaze();
    PlayerController* player = m_Scene->player();
    ASSERT_NE(maze, nullptr);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(m_Scene->ui()->CurrentScreen(), "Gameplay");
    m_Engine.Step();

    m_Scene->controller()->PreStartGame();
    EXPECT_EQ(m_Scene->controller()->CurrentState(), GameState::Playing);
    EXPECT_TRUE(player->GetPowerBar()->IsShowed());

    Room* entry = maze->FirstRoom();
    ASSERT_NE(entry, nullptr);
    IRoomSlot* slot = entry->CurrentSlot();
    ASSERT_NE(slot, nullptr);
    ASSERT_EQ(slot->Data().type, SlotType::Item);
    const Power gain = slot->Data().power;
    const std::int32_t before = player->CurrentPower();

    engine::Joystick* joystick = m_Scene->joystick();
    ASSERT_NE(joystick, nullptr);
    joystick->SetDirection({0.0f, 1.0f});
    m_Engine.Step();
    joystick->Reset();
    EXPECT_EQ(maze->CurrentRoom(), entry);

    ASSERT_TRUE(StepUntil([&] { return slot->IsClaimed(); }));
    EXPECT_EQ(player->CurrentPower(), ApplyGain(before, gain));
    EXPECT_EQ(player->GetPowerBar()->Text(), std::to_string(ApplyGain(before, gain)));
    EXPECT_EQ(player->transform()->position(), entry->Position());
    EXPECT_EQ(player->CurrentState(), CharacterState::Idle);
    auto* item = dynamic_cast<BaseItem*>(slot);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(StepUntil([&] { return !item->gameObject()->activeSelf(); }));

    // Nothing else moves while the stick is released.
    for (int frame = 0; frame < 30; ++frame) {
        m_Engine.Step();
    }
    EXPECT_EQ(maze->CurrentRoom(), entry);

    m_Scene->controller()->RetryLevel();
    EXPECT_FALSE(slot->IsClaimed());
    EXPECT_TRUE(item->gameObject()->activeSelf());
    EXPECT_EQ(player->CurrentPower(), PlayerController::kStartPower);
    EXPECT_EQ(player->transform()->position(), maze->StartPoint());
    EXPECT_EQ(maze->CurrentRoom(), nullptr);
    EXPECT_EQ(m_Scene->ui()->Requests().back(), "ShowGameplay(true)");
    // The item stays back: the hide of the first take does not fire afterwards.
    for (int frame = 0; frame < 60; ++frame) {
        m_Engine.Step();
    }
    EXPECT_TRUE(item->gameObject()->activeSelf());
}

TEST_F(LevelFlowTest, ARefusedLevelLoadsNothing) {
    auto loaded = m_Scene->LoadLevel(99, false);
    EXPECT_FALSE(loaded.ok());
    EXPECT_NE(loaded.error().find("Level_99"), std::string::npos) << loaded.error();
    EXPECT_EQ(m_Scene->currentMaze(), nullptr);
    EXPECT_EQ(m_Scene->player(), nullptr);
}

}  // namespace
}  // namespace mightmaze
