// A level scene as the game assembles it, without screens and with an instant camera: the
// controllers, the bare HUD's joystick, the camera and the sound player, with the shipped effect,
// character, maze and room object templates. A test plays a level written as slots through the
// real controller and player, steering with the joystick.
#pragma once

#include "MazeTestSupport.h"
#include "app/GameScene.h"
#include "characters/PlayerController.h"
#include "core/GameController.h"
#include "engine/ui/Joystick.h"
#include "presentation/AudioController.h"
#include "presentation/CameraController.h"
#include "ui/UIController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace mightmaze::testing {

class MazeSceneTest : public ::testing::Test {
protected:
    static constexpr engine::Vec2 kUp{0.0f, 1.0f};
    static constexpr engine::Vec2 kDown{0.0f, -1.0f};
    static constexpr engine::Vec2 kLeft{-1.0f, 0.0f};
    static constexpr engine::Vec2 kRight{1.0f, 0.0f};
    // A goblin no test's player can beat: it keeps a normal level going, since a normal level is
    // won only when no enemy is left.
    static constexpr std::int32_t kStrongGoblin = 1000;

    MazeSceneTest() : m_Resources(MM_CONTENT_DIR) { DataManager::Bind(&m_Store); }
    ~MazeSceneTest() override { DataManager::Bind(nullptr); }

    void SetUp() override {
        auto scene =
            GameScene::Build(m_Engine, m_Resources, nullptr,
                             {.ui = GameScene::Options::Interface::None, .instantCamera = true});
        ASSERT_TRUE(scene.ok()) << scene.error();
        m_Scene = std::move(scene.value());
        for (const engine::Error& fault : m_Scene->contentFaults()) {
            ADD_FAILURE() << fault.message;
        }
        m_Controller = m_Scene->controller();
        m_Audio = m_Scene->audio();
        m_Camera = m_Scene->camera();
        m_UI = m_Scene->ui();
        m_Joystick = m_Scene->joystick();
        m_Engine.Step();
    }

    SlotData Slot(SlotType type, Power power, const std::string& templateName,
                  bool hasItem = false) {
        return testing::Slot(m_Engine, type, power, templateName, hasItem);
    }
    SlotData Goblin(std::int32_t power) {
        return Slot(SlotType::Enemy, {PowerType::Sum, power}, "Characters/Enemy_Goblin");
    }
    SlotData Boss(std::int32_t power) {
        return Slot(SlotType::Boss, {PowerType::Sum, power}, "Characters/Boss_Dragon");
    }
    SlotData PowerItem(Power power) { return Slot(SlotType::Item, power, "Slots/Item"); }

    // Loads a level of the given slots on the shipped 3 x 3 maze (entry room 1) and opens it, so
    // that the player can be steered.
    void Play(std::vector<SlotData> slots, const std::string& mazeTemplate = "Mazes/Maze_3x3") {
        MazeData data;
        data.level = 1;
        data.mazeTemplate = m_Engine.templates().Find(mazeTemplate);
        data.slots = std::move(slots);
        m_Controller->LoadLevel(data);
        m_Controller->PreStartGame();
        Frames(2);
        ASSERT_NE(player(), nullptr);
        ASSERT_EQ(m_Controller->CurrentState(), GameState::Playing);
    }

    // Pushes the stick for one frame, then lets the move run to its end.
    void Walk(engine::Vec2 direction) {
        m_Joystick->SetDirection(direction);
        m_Engine.Step();
        m_Joystick->SetDirection({0.0f, 0.0f});
        Frames(kMoveFrames);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            m_Engine.Step();
        }
    }

    // Puts the player at a point at once, as if it had walked there.
    void PlaceFigure(engine::Component& figure, engine::Vec3 position) {
        figure.transform()->SetPosition(position);
    }

    Maze* maze() const { return m_Controller->CurrentMaze(); }
    PlayerController* player() const { return m_Controller->Player(); }
    Room* room(int index) const { return maze()->GetRoom(index); }
    template <class T>
    T* ContentOf(int index) const {
        return dynamic_cast<T*>(room(index)->CurrentSlot());
    }

    bool Requested(const std::string& request) const {
        const auto& requests = m_UI->Requests();
        return std::find(requests.begin(), requests.end(), request) != requests.end();
    }
    bool RequestedStartingWith(const std::string& prefix) const {
        const auto& requests = m_UI->Requests();
        return std::any_of(requests.begin(), requests.end(), [&](const std::string& request) {
            return request.rfind(prefix, 0) == 0;
        });
    }
    // Sound-channel clips played since the last call, leaving out the figures' own sounds
    // (footsteps and the sounds of their animation states).
    std::vector<std::string> SoundsPlayed() {
        static const std::vector<std::string> kFigureSounds{
            "sfx_step_1", "sfx_step_2", "sfx_attack", "sfx_hurt", "sfx_die", "sfx_victory"};
        std::vector<std::string> sounds;
        for (const engine::PlayedClip& clip : m_Backend.audio().TakePlayed()) {
            if (clip.channel == engine::AudioChannelId::Sound &&
                std::find(kFigureSounds.begin(), kFigureSounds.end(), clip.clip) ==
                    kFigureSounds.end()) {
                sounds.push_back(clip.clip);
            }
        }
        return sounds;
    }
    // Live, switched-on copies of a pooled effect.
    std::vector<engine::GameObject*> ActiveEffects(const std::string& templateName) const {
        std::vector<engine::GameObject*> found;
        for (size_t i = 0; i < m_Engine.rootCount(); ++i) {
            engine::GameObject* root = m_Engine.GetRoot(i);
            if (root->name() == templateName && root->activeSelf()) {
                found.push_back(root);
            }
        }
        return found;
    }

    // A move lasts the figure's speed (0.4 s); this leaves room for it and its completion.
    static constexpr int kMoveFrames = 40;

    engine::MemorySaveStore m_Store;
    engine::HeadlessBackend m_Backend;
    engine::Engine m_Engine{m_Backend};
    engine::Resources m_Resources;
    std::unique_ptr<GameScene> m_Scene;
    engine::Ref<GameController> m_Controller;
    engine::Ref<AudioController> m_Audio;
    engine::Ref<CameraController> m_Camera;
    engine::Ref<UIController> m_UI;
    engine::Ref<engine::Joystick> m_Joystick;
};

}  // namespace mightmaze::testing
