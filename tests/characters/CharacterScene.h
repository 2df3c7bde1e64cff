// A headless scene without screens (instant camera) and the shipped templates, plus
// one-room levels made on the spot, so that a test can put the player in front of one slot.
#pragma once

#include "app/GameScene.h"
#include "backend/headless/HeadlessBackend.h"
#include "characters/CharacterTemplates.h"
#include "characters/PlayerController.h"
#include "core/DataManager.h"
#include "core/GameController.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/save/MemorySaveStore.h"
#include "engine/ui/Joystick.h"
#include "maze/LevelLoader.h"
#include "maze/Maze.h"
#include "maze/MazeLayout.h"
#include "maze/MazeTemplates.h"
#include "maze/Room.h"
#include "ui/UIController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mightmaze {

class CharacterScene : public ::testing::Test {
protected:
    void SetUp() override {
        DataManager::Bind(&m_Store);
        auto scene =
            GameScene::Build(m_Engine, m_Resources, nullptr,
                             {.ui = GameScene::Options::Interface::None, .instantCamera = true});
        ASSERT_TRUE(scene.ok()) << scene.error();
        m_Scene = std::move(scene.value());
        EXPECT_TRUE(m_Scene->contentFaults().empty());
        m_Characters.pets = m_Scene->pets();
        m_OneRoomMaze =
            RegisterMazeTemplate(m_Engine.templates(), "Mazes/Test_1x1", MazeLayout::Grid(1, 1, 0));
        m_Controller = m_Scene->controller();
        m_UI = m_Scene->ui();
        m_Joystick = m_Scene->joystick();
    }
    void TearDown() override { DataManager::Bind(nullptr); }

    static SlotData Slot(SlotType type, Power power, bool hasItem = false) {
        SlotData slot;
        slot.type = type;
        slot.power = power;
        slot.hasItem = hasItem;
        return slot;
    }

    // A level of one room holding `slot` (the template is taken from its type when not given).
    MazeData OneRoomLevel(SlotData slot) {
        if (!slot.slotTemplate) {
            slot.slotTemplate =
                m_Engine.templates().Find("Slots/" + std::string(ToString(slot.type)));
        }
        return MazeData{1, false, m_OneRoomMaze, {slot}};
    }

    MazeData ShippedLevel(std::int32_t level) {
        auto data = LoadMazeData(m_Resources, m_Engine.templates(), LevelAssetPath(level, false));
        EXPECT_TRUE(data.ok()) << data.error();
        return data.ok() ? data.value() : MazeData{};
    }

    // Loads the level, runs its opening and the first frame of play.
    PlayerController& Play(const MazeData& level) {
        m_Controller->LoadLevel(level);
        m_Engine.Step();
        m_Controller->PreStartGame();
        return *m_Controller->Player();
    }

    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int frame = 0; frame < maxFrames && !done(); ++frame) {
            m_Engine.Step();
        }
        return done();
    }

    void Steps(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            m_Engine.Step();
        }
    }

    // Pushes the stick for one frame, then lets it go.
    void Push(engine::Vec2 direction) {
        m_Joystick->SetDirection(direction);
        m_Engine.Step();
        m_Joystick->Reset();
    }

    bool Requested(const std::string& request) const {
        const auto& requests = m_UI->Requests();
        return std::find(requests.begin(), requests.end(), request) != requests.end();
    }

    engine::MemorySaveStore m_Store;
    engine::Resources m_Resources{MM_CONTENT_DIR};
    engine::HeadlessBackend m_Backend;
    engine::Engine m_Engine{m_Backend};
    std::unique_ptr<GameScene> m_Scene;
    CharacterTemplates m_Characters;
    engine::TemplateRef m_OneRoomMaze;
    GameController* m_Controller = nullptr;
    UIController* m_UI = nullptr;
    engine::Joystick* m_Joystick = nullptr;
};

}  // namespace mightmaze
