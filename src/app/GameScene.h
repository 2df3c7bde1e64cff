// Assembles the game scene as an editor would: creates the controllers' objects, sets every
// configured value from content, wires their references and registers all templates.
#pragma once

#include "characters/PetData.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "engine/Result.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Camera;
class Engine;
class Joystick;
}  // namespace engine

namespace mightmaze {

namespace platform {
class IAnalyticsLogger;
}
namespace app {
class PlatformServices;
}

class AdsManager;
class AudioController;
class PanelNoInternet;
class PanelRating;
class ToastView;
class RemoteConfigControl;
class BackgroundController;
class CameraController;
class GameController;
class Maze;
class PlayerController;
class UIController;
struct LevelFileName;
struct MazeData;

// What to build besides the controllers, the camera, the sound and the templates.
struct GameSceneOptions {
    enum class Interface {
        // The screen manager with a bare level screen (only the stick), which carries a
        // level on by itself: for tests of play and tools that need no screens.
        None,
        // The canvas with every screen, panel and popup, as the game shows it.
        Full,
    };
    Interface ui = Interface::Full;
    // The camera's opening and fight moves take no time and following snaps onto its goal, so
    // that play starts in the frame after the opening (tests of play rather than of the
    // opening); the camera frames the maze as in the game.
    bool instantCamera = false;
    // The phone services (none: the scene makes its own, with ads that play out at once). They
    // must outlive the scene.
    app::PlatformServices* services = nullptr;
};

class GameScene {
public:
    using Options = GameSceneOptions;

    // The scene in `engine`, or an error naming the content at fault (a catalogue, clip list,
    // effect or character file that cannot be used). Faults of single maze or room-object files
    // do not stop the scene: they are logged and kept in contentFaults(), and a level that
    // needs them is refused when it loads. Analytics events go to `analytics` (none: only the
    // log). The engine and the logger must outlive the scene.
    static engine::Result<std::unique_ptr<GameScene>> Build(
        engine::Engine& engine, const engine::Resources& resources,
        platform::IAnalyticsLogger* analytics = nullptr, const Options& options = {});
    ~GameScene();

    // Loads "LevelDatas/Level_{level}" (or its bonus level) and hands it to the controller, as
    // the menu does; an error, and nothing loaded, when the level file is refused.
    engine::Result<std::int32_t> LoadLevel(std::int32_t level, bool isBonus);

    // Plays the level files `files` of the folder that `resources` reads its LevelDatas from,
    // in place of the shipped levels: the cycle wraps after the last of them. Each file the
    // game would refuse, and each bonus level missing after a fifth level, comes back naming the
    // file and the fault (it is logged too); the game plays on with the others.
    std::vector<engine::Error> UseLevelFolder(const std::vector<LevelFileName>& files);

    // Null once the object is gone.
    GameController* controller() const;
    Maze* currentMaze() const;
    PlayerController* player() const;
    UIController* ui() const;
    engine::Joystick* joystick() const;
    AudioController* audio() const;
    BackgroundController* background() const;
    CameraController* camera() const;
    AdsManager* ads() const;
    RemoteConfigControl* remoteConfig() const;
    PanelRating* ratingPanel() const;
    PanelNoInternet* noInternetPanel() const;
    ToastView* toast() const;
    app::PlatformServices& services() const { return *m_Services; }
    // Where the game's analytics events go; null when they are only logged.
    platform::IAnalyticsLogger* analytics() const { return m_Analytics; }
    const std::vector<engine::Error>& contentFaults() const { return m_ContentFaults; }
    // The pets on offer before a level, for the pet choice.
    const std::vector<PetData>& pets() const { return m_Pets; }

private:
    GameScene(engine::Engine& engine, const engine::Resources& resources);

    engine::Engine& m_Engine;
    engine::Resources m_Resources;
    engine::Ref<GameController> m_Controller;
    engine::Ref<UIController> m_UI;
    engine::Ref<AudioController> m_Audio;
    engine::Ref<BackgroundController> m_Background;
    engine::Ref<CameraController> m_Camera;
    engine::Ref<AdsManager> m_Ads;
    engine::Ref<RemoteConfigControl> m_RemoteConfig;
    engine::Ref<PanelRating> m_RatingPanel;
    engine::Ref<PanelNoInternet> m_NoInternet;
    engine::Ref<ToastView> m_Toast;
    std::unique_ptr<app::PlatformServices> m_OwnServices;
    app::PlatformServices* m_Services = nullptr;
    std::vector<engine::Error> m_ContentFaults;
    std::vector<PetData> m_Pets;
    platform::IAnalyticsLogger* m_Analytics = nullptr;
};

}  // namespace mightmaze
