/*
 * Turns the running game into one ordered JSON object. BuildStateReport at the end fixes the
 * top-level key order by the order of its assignments and asks one helper for each larger part:
 * player, maze, buttons, music and ads. The helpers read live objects and hand back null when the
 * player, maze or ads manager does not exist, so a key stays in place while its value is missing.
 * Sounds, analytics events and attribution events are drained from their recorders while the
 * object is built, so a second call does not repeat them.
 */
#include "automation/StateReport.h"

#include "ads/AdsManager.h"
#include "app/GameScene.h"
#include "app/PlatformServices.h"
#include "backend/headless/RecordingAudioDevice.h"
#include "characters/EnemyController.h"
#include "characters/PlayerController.h"
#include "core/DataManager.h"
#include "core/GameController.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "maze/IRoomSlot.h"
#include "maze/Maze.h"
#include "maze/Room.h"
#include "platform/ScriptedAnalyticsLogger.h"
#include "ui/BaseUI.h"
#include "ui/UIController.h"

#include <cmath>
#include <string>

namespace mightmaze::app {

namespace {

using Json = nlohmann::ordered_json;

// Keeps three decimals so that reports stay short and comparable: 1.23456 becomes 1234.56, rounds
// to 1235 and comes back as 1.235. Halves round away from zero.
double Rounded(double value) {
    return std::round(value * 1000.0) / 1000.0;
}

Json PlayerReport(const PlayerController* player, const Maze* maze) {
    if (player == nullptr) {
        return nullptr;
    }
    const auto position = player->transform()->position();
    Json report;
    report["power"] = player->CurrentPower();
    report["state"] = std::string(ToString(player->CurrentState()));
    // The player knows nothing of its room here; the maze's current room supplies it, and -1
    // stands for there being no maze.
    report["room"] = maze != nullptr ? maze->IndexOf(maze->CurrentRoom()) : -1;
    report["health"] = player->CurrentHealth();
    report["x"] = Rounded(position.x);
    report["y"] = Rounded(position.y);
    return report;
}

// An empty room yields an object whose single key is a null `type`, so a reader has to check
// `type` before using the other keys.
Json RoomReport(const Room& room) {
    Json report;
    const IRoomSlot* slot = room.CurrentSlot();
    if (slot == nullptr) {
        report["type"] = nullptr;
        return report;
    }
    const SlotData& data = slot->Data();
    report["type"] = std::string(ToString(data.type));
    report["powerType"] = std::string(ToString(data.power.type));
    report["power"] = data.power.value;
    report["claimed"] = slot->IsClaimed();
    report["hasItem"] = data.hasItem;
    // The cast tells enemies from other slots. A slot that is no enemy reports a null `enemyState`
    // and health 0, so health 0 alone does not mean a beaten enemy.
    const auto* enemy = dynamic_cast<const EnemyController*>(slot);
    report["enemyState"] =
        enemy != nullptr ? Json(std::string(ToString(enemy->CurrentState()))) : Json(nullptr);
    report["health"] = enemy != nullptr ? enemy->CurrentHealth() : 0;
    return report;
}

Json MazeReport(const Maze* maze) {
    if (maze == nullptr) {
        return nullptr;
    }
    Json report;
    report["level"] = maze->Data().level;
    report["bonus"] = maze->Data().isBonus;
    report["rows"] = maze->Rows();
    report["cols"] = maze->Cols();
    report["first"] = maze->IndexOf(maze->FirstRoom());
    auto rooms = Json::array();
    // Empty rooms are pushed too, which keeps an entry's place in the array equal to the index
    // GetRoom takes.
    for (int i = 0; i < maze->RoomCount(); ++i) {
        rooms.push_back(RoomReport(*maze->GetRoom(i)));
    }
    report["rooms"] = std::move(rooms);
    return report;
}

// A button's path as people write it: from its view (the nearest screen, popup or panel above it,
// else the view it lies in at the top of its canvas: "PanelRating", "PanelNoInternet") with only
// the names that find it ("MenuUI/m_BattleBtn", "BuySkinPopup/m_IconSkins/3",
// "PanelRating/_btnArray/0"); the whole path from its view where the short one would find
// another object.
std::string ButtonPath(const engine::Engine& engine, const engine::Button& button) {
    const engine::GameObject* object = button.gameObject();
    const engine::GameObject* view = nullptr;
    // The ancestor just under the canvas, and the canvas itself.
    const engine::GameObject* topView = object;
    const engine::GameObject* top = object;
    // Climbs to the root with `topView` one step behind `top`. For a button "0" in _btnArray in
    // PanelRating under a canvas, it ends with `top` at the canvas and `topView` at PanelRating.
    // `view` is set once, so the nearest BaseUI wins over those further up.
    for (const engine::Transform* at = object->transform()->parent(); at != nullptr;
         at = at->parent()) {
        topView = top;
        top = at->gameObject();
        if (view == nullptr && top->GetComponent<BaseUI>() != nullptr) {
            view = top;
        }
    }
    // No BaseUI lies above the button. If `topView` is still the button itself, the button sits
    // directly under the root, and the root serves as its view.
    if (view == nullptr) {
        view = topView != object ? topView : top;
    }
    std::vector<std::string> candidates{view->name() + "/" + object->name()};
    const engine::Transform* parent = object->transform()->parent();
    // PathFrom starts with the name of the object it is given, so a parent that is the view would
    // have its name written twice.
    if (parent != nullptr && parent->gameObject() != view) {
        candidates.push_back(view->name() + "/" + engine::PathFrom(*parent->gameObject(), *object));
    }
    // Shortest first, and a path counts only if looking it up leads back to this very button. When
    // two buttons in a view share a name, the one the lookup does not reach falls through to a
    // longer path.
    for (const std::string& path : candidates) {
        if (engine::FindByPath(engine, path) == object) {
            return path;
        }
    }
    return engine::PathFrom(*view, *object);
}

Json ButtonPaths(const engine::Engine& engine) {
    auto paths = Json::array();
    for (const engine::Button* button : engine::PressableButtons(engine)) {
        paths.push_back(ButtonPath(engine, *button));
    }
    return paths;
}

// The clip name comes from the recording device's music channel, the three flags from the engine's
// music; neither is derived from the other here.
Json MusicReport(engine::Engine& engine, const engine::RecordingAudioDevice& audio) {
    const auto& music = audio.state(engine::AudioChannelId::Music);
    Json report;
    report["clip"] = music.clip.empty() ? Json(nullptr) : Json(music.clip);
    report["playing"] = engine.music().isPlaying();
    report["muted"] = engine.music().mute();
    report["held"] = engine.music().held();
    return report;
}

Json AdsReport(const GameScene& scene) {
    const AdsManager* ads = scene.ads();
    if (ads == nullptr) {
        return nullptr;
    }
    app::PlatformServices& services = scene.services();
    platform::AdMediationStandIn& sdk = services.adStandIn();
    Json report;
    report["interstitialsShown"] = ads->tally().interstitialsShown;
    report["rewardedShown"] = ads->tally().rewardedShown;
    report["appOpenShown"] = ads->tally().appOpenShown;
    report["fakeShown"] = ads->tally().fakeShown;
    report["mrecVisible"] = ads->mrecVisible();
    report["bannerVisible"] = ads->bannerVisible();
    if (sdk.onScreen()) {
        report["onScreen"] = std::string(platform::ToString(*sdk.onScreen()));
    } else {
        report["onScreen"] = ads->isFakeOnScreen() ? Json("fake") : Json(nullptr);
    }
    auto loaded = Json::array();
    const platform::HouseAdMediation* house = services.houseAds();
    for (platform::AdFormat format : platform::kAllAdFormats) {
        bool isLoaded = sdk.IsReady(format, sdk.UnitOf(format));
        if (format == platform::AdFormat::Banner) {
            isLoaded = house != nullptr ? house->bannerLoaded() : sdk.banner().created;
        } else if (format == platform::AdFormat::Mrec) {
            isLoaded = ads->isMrecLoaded();
        }
        if (isLoaded) {
            loaded.push_back(std::string(platform::ToString(format)));
        }
    }
    report["loaded"] = std::move(loaded);
    report["retryAttempt"] = ads->interstitialRetryAttempt();
    report["rewardedRetryAttempt"] = ads->rewardedRetryAttempt();
    report["bannerRetryAttempt"] = ads->bannerRetryAttempt();
    report["rewardsPaid"] = ads->tally().rewardsPaid;
    report["isMrecShow"] = ads->IsMrecShow();
    // The capping clock: the unscaled time now and the mark the interval runs from.
    report["unscaledTime"] = Rounded(ads->engine().time().unscaledTimeAsDouble());
    // Subtract this from `unscaledTime` to get the time run since the mark: 95.5 and 60.0 mean
    // 35.5.
    report["cappingMark"] = Rounded(ads->timeCloseIntersAds());
    // Without house ads these two keys hold false and 0.0 rather than null, so their types do not
    // change.
    report["closeButton"] = house != nullptr && house->closeButtonShown();
    report["countdown"] = house != nullptr ? Rounded(house->countdownLeft()) : 0.0;
    return report;
}

}  // namespace

Json BuildStateReport(engine::Engine& engine, const GameScene& scene,
                      engine::RecordingAudioDevice& audio,
                      platform::ScriptedAnalyticsLogger* analytics) {
    const auto& time = engine.time();
    const UIController* ui = scene.ui();
    const GameController* controller = scene.controller();
    Json state;
    state["frame"] = time.frameCount();
    state["time"] = Rounded(time.timeAsDouble());
    // A missing UI and an empty screen name both give null; for `popups` below, null means just
    // that there is no UI.
    state["screen"] =
        ui != nullptr && !ui->CurrentScreen().empty() ? Json(ui->CurrentScreen()) : Json(nullptr);
    state["popups"] = ui != nullptr ? Json(ui->OpenPopups()) : Json(nullptr);
    state["buttons"] = ButtonPaths(engine);
    state["gameState"] = controller != nullptr
                             ? Json(std::string(ToString(controller->CurrentState())))
                             : Json(nullptr);
    state["player"] = PlayerReport(scene.player(), scene.currentMaze());
    state["maze"] = MazeReport(scene.currentMaze());
    // Through the records' own text, so that their fields keep the order they are saved in.
    state["saved"] = Json::parse(ToJsonText(DataManager::PlayerData()));
    state["settings"] = Json::parse(ToJsonText(DataManager::SettingData()));
    // The endless record, and the endless level being played (0 in a level of the cycle).
    Json endless = ToJson(DataManager::EndlessData());
    // Added after the record's own fields, so it comes last among them; it is not part of the
    // saved record.
    endless["playing"] = controller != nullptr ? controller->EndlessLevel() : 0;
    state["endless"] = std::move(endless);
    state["music"] = MusicReport(engine, audio);
    state["soundMuted"] = engine.sound().mute();
    auto sounds = Json::array();
    // Taking the list empties it for all channels, so clips played on others, such as music, are
    // dropped here unreported.
    for (const auto& played : audio.TakePlayed()) {
        if (played.channel == engine::AudioChannelId::Sound) {
            sounds.push_back(played.clip);
        }
    }
    state["sounds"] = std::move(sounds);
    // Null says that no recorder was given, which differs from a recorder with nothing new.
    state["events"] = analytics != nullptr ? Json(analytics->TakeNewEventNames()) : Json(nullptr);
    state["ads"] = AdsReport(scene);
    state["pending"] = engine.heldSteps().PendingNames();
    // Drained like the sounds and events: names reported now are not in the next report.
    state["attribution"] = scene.services().attributionRecorder().TakeNewEventNames();
    return state;
}

}  // namespace mightmaze::app
