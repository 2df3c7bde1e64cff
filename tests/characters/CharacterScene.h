// A headless scene with the controllers the characters call and the shipped templates, plus
// one-room levels made on the spot, so that a test can put the player in front of one slot.
#pragma once

#include "ads/AdsManager.h"
#include "backend/headless/HeadlessBackend.h"
#include "characters/CharacterTemplates.h"
#include "characters/PlayerController.h"
#include "core/DataManager.h"
#include "core/GameController.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/save/MemorySaveStore.h"
#include "engine/ui/Joystick.h"
#include "maze/LevelLoader.h"
#include "maze/Maze.h"
#include "maze/MazeLayout.h"
#include "maze/MazeTemplates.h"
#include "maze/Room.h"
#include "presentation/AudioController.h"
#include "presentation/CameraController.h"
#include "presentation/EffectTemplates.h"
#include "ui/UIController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace mightmaze {

class CharacterScene : public ::testing::Test {
protected:
    void SetUp() override {
        DataManager::Bind(&m_Store);
        ASSERT_TRUE(RegisterEffectTemplates(m_Engine, m_Resources).ok());
        auto characters = RegisterCharacterTemplates(m_Engine, m_Resources);
        ASSERT_TRUE(characters.ok()) << characters.error();
        m_Characters = characters.value();
        EXPECT_TRUE(RegisterMazeTemplates(m_Engine, m_Resources).empty());
        m_OneRoomMaze =
            RegisterMazeTemplate(m_Engine.templates(), "Mazes/Test_1x1", MazeLayout::Grid(1, 1, 0));
        auto catalogue = SkeletonContainer::Load(m_Resources);
        ASSERT_TRUE(catalogue.ok()) << catalogue.error();

        auto batch = m_Engine.DeferAwake();
        m_Controller = m_Engine.CreateGameObject("GameController")->AddComponent<GameController>();
        m_Controller->SetSkeletonDataContainer(catalogue.value());
        m_Controller->SetPlayerTemplate(m_Characters.player);
        m_Engine.CreateGameObject("AudioController")->AddComponent<AudioController>();
        engine::GameObject* cameraObject = m_Engine.CreateGameObject("Main Camera");
        cameraObject->AddComponent<CameraController>()->Configure(
            cameraObject->AddComponent<engine::Camera>(), {});
        m_UI = m_Engine.CreateGameObject("UIController")->AddComponent<UIController>();
        m_Joystick = m_Engine.CreateGameObject("joystick")->AddComponent<engine::Joystick>();
        m_UI->SetJoystick(m_Joystick);
        m_Engine.CreateGameObject("AdsManager")->AddComponent<AdsManager>();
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
    CharacterTemplates m_Characters;
    engine::TemplateRef m_OneRoomMaze;
    GameController* m_Controller = nullptr;
    UIController* m_UI = nullptr;
    engine::Joystick* m_Joystick = nullptr;
};

}  // namespace mightmaze
