// The game scene built from the shipped content on the headless backend, with the saved
// progress in memory and the analytics events recorded, and the few steps the screen tests
// take: frames, clicks and taps, and reads of texts and objects by their UI path.
#pragma once

#include "ads/AdsManager.h"
#include "app/GameScene.h"
#include "automation/Autopilot.h"
#include "backend/headless/HeadlessBackend.h"
#include "core/DataManager.h"
#include "core/GameController.h"
#include "core/PlayerData.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/save/MemorySaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/ScriptedAnalyticsLogger.h"
#include "presentation/CameraController.h"
#include "ui/UIController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mightmaze::uitest {

class UISceneTest : public ::testing::Test {
protected:
    // Frames from the first one to the menu: the loading screen lasts 3 s at 1/60 s a frame.
    static constexpr int kLoadingFrames = 180;

    UISceneTest() : m_Binding(m_Store) {
        auto scene = GameScene::Build(m_Engine, engine::Resources(MM_CONTENT_DIR), &m_Analytics);
        EXPECT_TRUE(scene.ok()) << (scene.ok() ? std::string() : scene.error());
        if (scene.ok()) {
            m_Scene = std::move(scene.value());
            m_Autopilot = std::make_unique<app::Autopilot>(m_Engine, m_Backend, *m_Scene);
        }
    }

    void SetUp() override { ASSERT_NE(m_Scene, nullptr) << "the scene could not be built"; }

    GameScene& scene() { return *m_Scene; }
    UIController& ui() { return *m_Scene->ui(); }
    GameController& controller() { return *m_Scene->controller(); }
    AdsManager& ads() { return *m_Scene->ads(); }
    app::Autopilot& autopilot() { return *m_Autopilot; }

    // Replaces the saved progress as if the game had stored `data` before this launch.
    void LoadSavedProgress(const PlayerData& data) {
        m_Store.Put(DataManager::kPlayerDataKey, ToJsonText(data));
        DataManager::Bind(&m_Store);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            m_Engine.Step();
        }
    }
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 1800) {
        return m_Autopilot->StepUntil(done, maxFrames);
    }

    // Through the loading screen to the menu.
    void ReachMenu() { ASSERT_TRUE(m_Autopilot->ReachMenu()) << "the menu never came"; }
    // From the menu: the battle button, or the play button of a pending bonus level.
    void StartLevelFromMenu() {
        ReachMenu();
        Click(DataManager::PlayerData().isBonus ? "MenuUI/m_PlayBtn" : "MenuUI/m_BattleBtn");
        ASSERT_EQ(ui().CurrentScreen(), "Gameplay");
    }
    // A level started from the menu and its opening played until play runs.
    void PlayLevel(std::int32_t level, bool isBonus = false) {
        DataManager::SaveLevel(level);
        DataManager::SaveBonus(isBonus);
        StartLevelFromMenu();
        ASSERT_TRUE(m_Autopilot->PlayOpening()) << "play never started";
    }

    void Click(std::string_view path) {
        auto clicked = engine::ClickByPath(m_Engine, path);
        ASSERT_TRUE(clicked.ok()) << path << ": " << (clicked.ok() ? "" : clicked.error());
    }
    bool CanClick(std::string_view path) const {
        const engine::GameObject* object = engine::FindByPath(m_Engine, path);
        const auto* button = object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
        return button != nullptr && button->IsInteractable();
    }
    // A tap anywhere, taken by the next frame.
    void Tap() {
        m_Backend.PushTap();
        m_Engine.Step();
    }

    engine::GameObject* Find(std::string_view path) const {
        engine::GameObject* object = engine::FindByPath(m_Engine, path);
        EXPECT_NE(object, nullptr) << path << " is missing";
        return object;
    }
    template <class T>
    T* Get(std::string_view path) const {
        engine::GameObject* object = Find(path);
        T* component = object != nullptr ? object->GetComponent<T>() : nullptr;
        EXPECT_NE(component, nullptr) << path << " lacks the component";
        return component;
    }
    std::string TextAt(std::string_view path) const {
        const auto* text = Get<engine::Text>(path);
        return text != nullptr ? text->text : std::string("<no text>");
    }
    bool ActiveAt(std::string_view path) const {
        const engine::GameObject* object = Find(path);
        return object != nullptr && object->activeInHierarchy();
    }
    bool PopupOpen(std::string_view name) const {
        const auto popups = m_Scene->ui()->OpenPopups();
        return std::find(popups.begin(), popups.end(), name) != popups.end();
    }
    bool Requested(std::string_view request) const {
        const auto& requests = m_Scene->ui()->Requests();
        return std::find(requests.begin(), requests.end(), request) != requests.end();
    }
    CameraState CameraStateNow() const { return m_Scene->camera()->CurrentState(); }

    // What the sound channel and the music channel were asked to play since the last call.
    struct Played {
        std::vector<std::string> sounds;
        std::vector<std::string> music;
    };
    Played TakePlayed() {
        Played played;
        for (const engine::PlayedClip& clip : m_Backend.audio().TakePlayed()) {
            (clip.channel == engine::AudioChannelId::Sound ? played.sounds : played.music)
                .push_back(clip.clip);
        }
        return played;
    }
    // The game's own events since the last call. The ad manager's funnel and impression events
    // (the ads in these scenes play out at once) are left out: the ad tests check those.
    std::vector<std::string> TakeEvents() {
        std::vector<std::string> names = m_Analytics.TakeNewEventNames();
        std::erase_if(names, [](const std::string& name) {
            return name == "ad_impression" || name.starts_with("inters_") ||
                   name.starts_with("rewarded_");
        });
        return names;
    }

    static bool Contains(const std::vector<std::string>& names, std::string_view name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    static long CountOf(const std::vector<std::string>& names, std::string_view name) {
        return std::count(names.begin(), names.end(), name);
    }

    struct Binding {
        explicit Binding(engine::MemorySaveStore& store) { DataManager::Bind(&store); }
        ~Binding() { DataManager::Bind(nullptr); }
        Binding(const Binding&) = delete;
        Binding& operator=(const Binding&) = delete;
    };

    engine::MemorySaveStore m_Store;
    platform::ScriptedAnalyticsLogger m_Analytics;
    Binding m_Binding;
    engine::HeadlessBackend m_Backend;
    engine::Engine m_Engine{m_Backend};
    std::unique_ptr<GameScene> m_Scene;
    std::unique_ptr<app::Autopilot> m_Autopilot;
};

}  // namespace mightmaze::uitest
