/*
 * Assembles the running game out of engine objects and gives the rest of the program access to
 * them. Build loads the assets, picks the platform services, creates the controllers, camera, ads
 * and interface inside one deferred-awake batch, and then connects the phone services to the toast
 * view. Afterwards LoadLevel hands a maze to the game controller, and UseLevelFolder checks a set
 * of level files and sets how many levels there are. The scene keeps references to its components,
 * and the accessors at the end read them, so callers must expect null.
 */
#include "app/GameScene.h"

#include "ads/AdsManager.h"
#include "app/FullScreenAdSilence.h"
#include "app/HouseAdViews.h"
#include "app/PlatformServices.h"
#include "app/UIScene.h"
#include "app/views/ViewLayout.h"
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

#include <algorithm>
#include <string>
#include <utility>

namespace mightmaze {

namespace {

// Back to front.
const std::vector<std::string> kSortingLayers{"Background", "Default", "Character", "Vfx", "UI"};

// A bonus level follows every fifth level.
constexpr std::int32_t kBonusEvery = 5;
constexpr float kCameraBeginOrthoSize = 12.0f;
const engine::Vec3 kCameraBeginPoint{0.0f, 3.2f, -10.0f};
const engine::Vec2 kMapSize{40.0f, 60.0f};

// `instant`: the moves arrive at once and following snaps onto its goal; the framing is the same.
CameraController::Settings CameraSettings(bool instant) {
    // These are the values of normal play; the instant variant replaces some of them at the end.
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
    // The maze is seen between the HUD's bars and its foot, whole, with room over the top row
    // for the tallest figure's number (a boss's, near 3.8 over its room's centre, half a line
    // more for the glyphs) and under the start point for the player's feet.
    const auto share = [](float canvasY) { return 0.5f + canvasY / views::kReference.y; };
    settings.playBandBottom = share(views::kPlayBandBottom);
    settings.playBandTop = share(views::kPlayBandTop);
    settings.playMargins = {.left = 0.2f, .right = 0.2f, .bottom = 0.4f, .top = 2.6f};
    if (instant) {
        // A default-constructed Settings supplies the timings for instant moves. Only the delay,
        // the durations and the smoothing speed are taken from it, so the sizes, the offset and
        // the play band stay equal in both modes. A new timing added above needs its line here
        // too.
        const CameraController::Settings unconfigured;
        settings.startDelay = unconfigured.startDelay;
        settings.startDuration = unconfigured.startDuration;
        settings.fightingDuration = unconfigured.fightingDuration;
        settings.smoothSpeed = unconfigured.smoothSpeed;
    }
    return settings;
}

// Lets real time pass for the phone services that keep time, once a frame.
class PlatformClock : public engine::Component {
public:
    void SetServices(app::PlatformServices* services) { m_Services = services; }

protected:
    void Update() override {
        if (m_Services != nullptr) {
            // The unscaled delta is used so that a change of the game's time scale does not slow
            // or stop the services.
            m_Services->Advance(engine().time().unscaledDeltaTimeAsDouble());
        }
    }

private:
    app::PlatformServices* m_Services = nullptr;
};

// The ad account values; without a usable file the ads run on empty ids and the log says why.
AdsSettings ReadAdsSettings(const engine::Resources& resources) {
    auto settings = LoadAdsSettings(resources);
    if (!settings) {
        spdlog::error("The ad settings cannot be used ({}); ads run without account values",
                      settings.error());
        return AdsSettings{};
    }
    return std::move(settings.value());
}

// The screen manager over a level screen that is only the stick.
UIController* BuildBareInterface(engine::Engine& engine, platform::IAnalyticsLogger* analytics) {
    engine::GameObject* root = engine.CreateGameObject("UIController");
    engine::GameObject* hudObject = engine.CreateGameObject("GameplayUI", root);
    auto* hud = hudObject->AddComponent<BareHud>();
    hud->SetJoystick(
        engine.CreateGameObject("joystick", hudObject)->AddComponent<engine::Joystick>());
    auto* controller = root->AddComponent<UIController>();
    // Only the gameplay view is filled in; the other members of Views keep their defaults. Build
    // calls this inside its awake batch, so the controller is configured before its Awake.
    controller->Configure(UIController::Views{.gameplayUI = hud}, analytics);
    return controller;
}

}  // namespace

GameScene::GameScene(engine::Engine& engine, const engine::Resources& resources)
    : m_Engine(engine), m_Resources(resources) {}

GameScene::~GameScene() = default;

// Fails when the skins, clips, effects or characters cannot be loaded, and at the end, with the
// objects already made, when the interface lacks a part or the house ad views cannot be built.
// Faults in the maze templates, the ad settings or the reminders do not stop it: the first are
// kept in m_ContentFaults, the others logged.
engine::Result<std::unique_ptr<GameScene>> GameScene::Build(engine::Engine& engine,
                                                            const engine::Resources& resources,
                                                            platform::IAnalyticsLogger* analytics,
                                                            const Options& options) {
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
    app::PlatformServices* services = options.services;
    // A caller that passes no services gets a default set owned by the scene. Services passed in
    // stay the caller's and have to outlive the objects built here, since PlatformClock, for one,
    // keeps a plain pointer and uses it every frame.
    if (services == nullptr) {
        scene->m_OwnServices = std::make_unique<app::PlatformServices>(app::PlatformOptions{});
        services = scene->m_OwnServices.get();
    }
    scene->m_Services = services;
    if (!engine.templates().Contains(Bootstrapper3rd::kTemplateName)) {
        engine.templates().Register(Bootstrapper3rd::kTemplateName,
                                    [services](engine::GameObject& root) {
                                        root.AddComponent<RemoteConfigControl>()->SetService(
                                            &services->remoteConfig());
                                    });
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
                      analytics, &services->review(), &services->reachability(),
                      &services->bridge(), &services->nativeAds()});
    {
        // Awake calls wait until `batch` goes out of scope at the end of this block. Components
        // can therefore be added first and configured afterwards, and can be given objects that
        // are made later in the block. Anything an Awake relies on has to be set before the
        // closing brace.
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
        // The list is filled in theme order, so the position of a map equals its theme number,
        // which also names the object and its picture: theme 2 is Map_2 showing bg_theme_2. Only
        // the map of theme 0 starts active.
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
        // The camera component is passed in along with the framing, so it has to be added and
        // sized before this call.
        cameraController->Configure(camera, CameraSettings(options.instantCamera));
        scene->m_Camera = cameraController;

        engine::GameObject* servicesObject = Bootstrapper3rd::Execute(engine);
        // Execute may return no object. m_RemoteConfig then stays empty and remoteConfig() returns
        // null.
        if (servicesObject != nullptr) {
            scene->m_RemoteConfig = servicesObject->GetComponent<RemoteConfigControl>();
        }
        engine.CreateGameObject("PlatformClock")
            ->AddComponent<PlatformClock>()
            ->SetServices(services);

        auto* ads = engine.CreateGameObject("AdsManager")->AddComponent<AdsManager>();
        // The ad manager gets its surroundings as plain pointers into the chosen services, which
        // is why those are settled before the batch begins.
        AdsPlatform adsPlatform;
        adsPlatform.mediation = &services->mediation();
        adsPlatform.attribution = &services->attribution();
        adsPlatform.analytics = analytics;
        adsPlatform.network = &services->reachability();
        adsPlatform.bridge = &services->bridge();
        adsPlatform.clock = &services->clock();
        ads->Configure(ReadAdsSettings(resources), adsPlatform);
        // Sits on the ad manager's object and follows the same mediation, so both react to the
        // same ad events.
        ads->gameObject()->AddComponent<FullScreenAdSilence>()->Configure(adsPlatform.mediation);
        scene->m_Ads = ads;
        auto* notifications =
            engine.CreateGameObject("NotificationManager")->AddComponent<NotificationManager>();
        // Without a usable reminder asset the manager still exists but is never configured. The
        // asset is moved out of `reminders` here, so it must not be read again below.
        if (reminders) {
            notifications->Configure(std::move(reminders.value()), &services->notifications(),
                                     services->dates());
        }
        // Only the full interface runs userInterface.Build(). The bare one makes a controller, a
        // HUD and a joystick, and leaves `userInterface` unbuilt, though it is still asked for its
        // fake interstitial views, hidden views and faults below.
        scene->m_UI = options.ui == Options::Interface::Full
                          ? userInterface.Build()
                          : BuildBareInterface(engine, analytics);
        ads->SetFakeInterstitialViews(userInterface.intersFakePanel(),
                                      userInterface.intersFakeCloseButton());
        // BuildBareInterface creates no object of this name, so with it the rating panel, the
        // offline panel and the toast stay empty and their accessors return null.
        if (engine::GameObject* canvas = engine.Find("Canvas")) {
            scene->m_RatingPanel = canvas->GetComponentInChildren<PanelRating>(true);
            scene->m_NoInternet = canvas->GetComponentInChildren<PanelNoInternet>(true);
            scene->m_Toast = canvas->GetComponentInChildren<ToastView>(true);
        }
    }
    // Has to come after the block above: the views that start hidden are switched off only once
    // the awake batch has ended.
    userInterface.HideStartingViews();
    // A view that misses a part would fail at its first use: the build says which now.
    if (!userInterface.partFaults().empty()) {
        return engine::Error{fmt::format("The interface cannot be assembled: {}",
                                         fmt::join(userInterface.partFaults(), "; "))};
    }
    // Phone toasts and the review's thank-you show in the toast view (they are logged too).
    engine::Ref<ToastView> toast(scene->toast());
    services->bridge().SetToastSink([toast](const std::string& text) {
        if (ToastView* view = toast.Get()) {
            view->Show(text);
        }
    });
    services->review().SetOnRequested([toast] {
        if (ToastView* view = toast.Get()) {
            view->Show("Thank you for rating Mightmaze!");
        }
    });
    // Runs after the batch, when the interface stands and its parts have been checked. A failure
    // here refuses the whole scene.
    if (auto houseAds = app::BuildHouseAdViews(engine, *services); !houseAds) {
        return engine::Error{houseAds.error()};
    }
    return scene;
}

// Returns the level number it was given, for a bonus level too: level 5 with isBonus set yields 5.
// The maze data is read before the controller is touched, so when a file cannot be used the error
// comes back and the controller keeps what it had.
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

// Tries every listed file and collects all the faults instead of stopping at the first, so one run
// reports everything wrong with a folder. Each fault is also logged. An empty result means that
// each file loaded and no bonus level was missing.
std::vector<engine::Error> GameScene::UseLevelFolder(const std::vector<LevelFileName>& files) {
    std::vector<engine::Error> faults;
    std::int32_t last = 0;
    for (const LevelFileName& file : files) {
        const std::string path = LevelAssetPath(file.level, file.isBonus);
        // The file is loaded in full only to learn whether it can be; the data is dropped at the
        // end of the pass, and LoadLevel reads it again.
        auto data = LoadMazeData(m_Resources, m_Engine.templates(), path);
        if (!data) {
            spdlog::error("The level file {} cannot be played: {}",
                          m_Resources.Resolve(path)->string(), data.error());
            faults.push_back(engine::Error{
                fmt::format("{}: {}", m_Resources.Resolve(path)->string(), data.error())});
        }
        // Tracks the highest ordinary level number, not the number of files: levels 1 to 7 with
        // the bonus of level 5 are eight files but give 7. Taking the maximum makes the order of
        // the list irrelevant, and a file that failed to load still counts.
        last = file.isBonus ? last : std::max(last, file.level);
        // After every fifth level the game plays its bonus level.
        const LevelFileName bonus{file.level, true};
        // Levels 5 and 10 leave no remainder and need a bonus file with the same number; level 7
        // leaves 2 and needs none. The whole list is searched, so the bonus file may stand before
        // or after its level.
        if (!file.isBonus && file.level % kBonusEvery == 0 &&
            std::find(files.begin(), files.end(), bonus) == files.end()) {
            const std::string missing =
                m_Resources.Resolve(LevelAssetPath(file.level, true))->string();
            spdlog::error("The level folder has no {}, which is played after level {}", missing,
                          file.level);
            faults.push_back(engine::Error{
                fmt::format("{} is missing: it is played after level {}", missing, file.level)});
        }
    }
    // The count is set even when there are faults, leaving it to the caller to decide whether to
    // go on. An empty list sets it to 0.
    if (GameController* controller = m_Controller.Get()) {
        controller->SetLevelCount(last);
    }
    return faults;
}

// Like the accessors after it, this asks the reference at each call. The result is null when the
// object is gone or was not made, so it should be tested before use and not be kept for long.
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

RemoteConfigControl* GameScene::remoteConfig() const {
    return m_RemoteConfig.Get();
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

// The maze, the player and the joystick are not stored by the scene. They are asked of their
// controller each time, so the answer follows whatever it currently holds, and is null when the
// controller itself is gone.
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
