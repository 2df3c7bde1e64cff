#include "app/GameScene.h"

#include "ads/AdsManager.h"
#include "app/UIScene.h"
#include "characters/CharacterTemplates.h"
#include "core/GameController.h"
#include "core/SkeletonData.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Joystick.h"
#include "maze/LevelLoader.h"
#include "maze/Maze.h"
#include "maze/MazeTemplates.h"
#include "maze/Room.h"
#include "presentation/AudioController.h"
#include "presentation/BackgroundController.h"
#include "presentation/CameraController.h"
#include "presentation/EffectTemplates.h"
#include "services/NotificationManager.h"
#include "services/PanelNoInternet.h"
#include "services/PanelRating.h"
#include "services/RemoteConfigControl.h"
#include "ui/BareHud.h"
#include "ui/ToastView.h"
#include "ui/UIController.h"

#include <fmt/format.h>

#include <string>
#include <utility>

namespace mightmaze {

namespace {

// Back to front.
const std::vector<std::string> kSortingLayers{"Background", "Default", "Character", "Vfx", "UI"};

constexpr float kCameraBeginOrthoSize = 12.0f;
const engine::Vec3 kCameraBeginPoint{0.0f, 3.2f, -10.0f};
const engine::Vec2 kMapSize{40.0f, 60.0f};

CameraController::Settings CameraSettings() {
    CameraController::Settings settings;
    settings.startEase = engine::Ease::InOutSine;
    settings.startDelay = 0.5f;
    settings.startDuration = 1.5f;
    settings.startOrthoSize = 9.0f;
    settings.fightingEase = engine::Ease::OutSine;
    settings.fightingDuration = 0.8f;
    settings.fightingOrthoSize = 6.0f;
    settings.smoothSpeed = 5.0f;
    settings.offset = engine::Vec2{0.0f, 2.0f};
    return settings;
}

// The screen manager over a level screen that is only the stick.
UIController* BuildBareInterface(engine::Engine& engine, platform::IAnalyticsLogger* analytics) {
    engine::GameObject* root = engine.CreateGameObject("UIController");
    engine::GameObject* hudObject = engine.CreateGameObject("GameplayUI", root);
    auto* hud = hudObject->AddComponent<BareHud>();
    hud->SetJoystick(
        engine.CreateGameObject("joystick", hudObject)->AddComponent<engine::Joystick>());
    auto* controller = root->AddComponent<UIController>();
    controller->Configure(UIController::Views{.gameplayUI = hud}, analytics);
    return controller;
}

}  // namespace

engine::Result<std::unique_ptr<GameScene>> GameScene::Build(engine::Engine& engine,
                                                            const engine::Resources& resources,
                                                            platform::IAnalyticsLogger* analytics,
                                                            const Options& options) {
    const GameServices& services = options.services;
    // Everything that can be refused is read before the first object is made.
    auto catalogue = SkeletonContainer::Load(resources);
    if (!catalogue) {
        return engine::Error{
            fmt::format("The skin catalogue cannot be used: {}", catalogue.error())};
    }
    auto clips = AudioClipLists::Load(resources);
    if (!clips) {
        return engine::Error{fmt::format("The clip lists cannot be used: {}", clips.error())};
    }
    auto effects = RegisterEffectTemplates(engine, resources);
    if (!effects) {
        return engine::Error{fmt::format("The effects cannot be used: {}", effects.error())};
    }
    auto characters = RegisterCharacterTemplates(engine, resources);
    if (!characters) {
        return engine::Error{fmt::format("The characters cannot be used: {}", characters.error())};
    }

    std::unique_ptr<GameScene> scene(new GameScene(engine, resources));
    scene->m_ContentFaults = RegisterMazeTemplates(engine, resources);
    scene->m_Pets = characters->pets;
    scene->m_Analytics = analytics;
    scene->m_Reachability = services.reachability;
    if (scene->m_Reachability == nullptr) {
        scene->m_OwnReachability = std::make_unique<platform::ScriptedNetworkReachability>(true);
        scene->m_Reachability = scene->m_OwnReachability.get();
    }
    engine.sortingLayers().Set(kSortingLayers);
    // A reminder asset that cannot be used schedules nothing and leaves what is pending alone.
    auto reminders = NotificationConfig::Load(resources);
    if (!reminders) {
        spdlog::error("No reminders are scheduled: {}", reminders.error());
    }

    // The values are set before any Awake runs, as an editor's scene would have them.
    UIScene userInterface(
        engine, resources,
        UISceneInputs{characters->pets, characters->skeletons, catalogue->skeletonDatas.size(),
                      analytics, services.review, scene->m_Reachability, services.bridge});
    {
        auto batch = engine.DeferAwake();

        auto* controller =
            engine.CreateGameObject("GameController")->AddComponent<GameController>();
        controller->SetSkeletonDataContainer(std::move(catalogue.value()));
        controller->SetPlayerTemplate(characters->player);
        controller->SetDamageEffects(characters->damageEffects);
        controller->SetAnalyticsLogger(analytics);
        scene->m_Controller = controller;

        auto* audio = engine.CreateGameObject("AudioController")->AddComponent<AudioController>();
        engine.music().SetLoop(true);
        audio->Configure(engine.music(), engine.sound(), std::move(clips.value()));
        scene->m_Audio = audio;

        engine::GameObject* backgroundObject = engine.CreateGameObject("BackgroundController");
        std::vector<engine::GameObject*> maps;
        for (int theme = 0; theme < BackgroundController::kThemeCount; ++theme) {
            engine::GameObject* map =
                engine.CreateGameObject(fmt::format("Map_{}", theme), backgroundObject);
            auto* picture = map->AddComponent<engine::SpriteRenderer>();
            picture->sprite = fmt::format("bg_theme_{}", theme);
            picture->size = kMapSize;
            picture->SetSortingLayerName("Background");
            map->SetActive(theme == 0);
            maps.push_back(map);
        }
        auto* background = backgroundObject->AddComponent<BackgroundController>();
        background->SetMaps(std::move(maps));
        scene->m_Background = background;

        engine::GameObject* cameraObject = engine.CreateGameObject("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->transform()->SetPosition(kCameraBeginPoint);
        auto* camera = cameraObject->AddComponent<engine::Camera>();
        camera->SetOrthographicSize(kCameraBeginOrthoSize);
        auto* cameraController = cameraObject->AddComponent<CameraController>();
        cameraController->Configure(
            camera, options.instantCamera ? CameraController::Settings{} : CameraSettings());
        scene->m_Camera = cameraController;

        scene->m_Ads = engine.CreateGameObject("AdsManager")->AddComponent<AdsManager>();
        engine.CreateGameObject("RemoteConfigControl")->AddComponent<RemoteConfigControl>();
        auto* notifications =
            engine.CreateGameObject("NotificationManager")->AddComponent<NotificationManager>();
        if (reminders) {
            notifications->Configure(std::move(reminders.value()), services.notifications,
                                     services.clock);
        }
        scene->m_UI = options.ui == Options::Interface::Full
                          ? userInterface.Build()
                          : BuildBareInterface(engine, analytics);
        engine::GameObject* canvas = engine.Find("Canvas");
        if (canvas != nullptr) {
            scene->m_RatingPanel = canvas->GetComponentInChildren<PanelRating>(true);
            scene->m_NoInternet = canvas->GetComponentInChildren<PanelNoInternet>(true);
            scene->m_Toast = canvas->GetComponentInChildren<ToastView>(true);
        }
    }
    userInterface.HideStartingViews();
    return scene;
}

engine::Result<std::int32_t> GameScene::LoadLevel(std::int32_t level, bool isBonus) {
    GameController* controller = m_Controller.Get();
    if (controller == nullptr) {
        return engine::Error{"The game controller is gone"};
    }
    auto data = LoadMazeData(m_Resources, m_Engine.templates(), LevelAssetPath(level, isBonus));
    if (!data) {
        return engine::Error{data.error()};
    }
    controller->LoadLevel(*data);
    return level;
}

GameController* GameScene::controller() const {
    return m_Controller.Get();
}

UIController* GameScene::ui() const {
    return m_UI.Get();
}

AudioController* GameScene::audio() const {
    return m_Audio.Get();
}

BackgroundController* GameScene::background() const {
    return m_Background.Get();
}

CameraController* GameScene::camera() const {
    return m_Camera.Get();
}

AdsManager* GameScene::ads() const {
    return m_Ads.Get();
}

PanelRating* GameScene::ratingPanel() const {
    return m_RatingPanel.Get();
}

PanelNoInternet* GameScene::noInternetPanel() const {
    return m_NoInternet.Get();
}

ToastView* GameScene::toast() const {
    return m_Toast.Get();
}

Maze* GameScene::currentMaze() const {
    const GameController* controller = m_Controller.Get();
    return controller != nullptr ? controller->CurrentMaze() : nullptr;
}

PlayerController* GameScene::player() const {
    const GameController* controller = m_Controller.Get();
    return controller != nullptr ? controller->Player() : nullptr;
}

engine::Joystick* GameScene::joystick() const {
    const UIController* ui = m_UI.Get();
    return ui != nullptr ? ui->Joystick() : nullptr;
}

}  // namespace mightmaze
