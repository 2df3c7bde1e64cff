// Plays the game through its screens as a person would: the menu's buttons, the stick room by
// room, taps on the tutorials and in boss fights, and the popups' buttons. The bot and the
// whole-flow tests play through it, so that they go the way a player goes.
#pragma once

#include "engine/Math.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
class IScriptableBackend;
}  // namespace engine

namespace mightmaze {
class GameScene;
}

namespace mightmaze::app {

class Autopilot {
public:
    // Long enough for any move, fight, camera move or popup of a level.
    static constexpr int kMaxFramesPerStep = 1800;

    Autopilot(engine::Engine& engine, engine::IScriptableBackend& backend, GameScene& scene)
        : m_Engine(engine), m_Backend(backend), m_Scene(scene) {}

    // Steps frames until `done` holds (checked before each frame); whether it did.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = kMaxFramesPerStep);

    // Whether the popup or tutorial of that object name is on screen.
    bool PopupOpen(std::string_view name) const;
    // Clicks the button at `path` ("VictoryPopup/m_NextBtn") once it can be clicked, stepping
    // frames while it opens; false when it never could be.
    bool Click(std::string_view path, int maxFrames = kMaxFramesPerStep);

    // Through the loading screen to the menu, a rating prompt over it answered "later".
    bool ReachMenu();
    // On the menu: the battle button, or the play button of a pending bonus level (with
    // `endless`, the endless button), then the level's opening until play starts.
    bool StartLevelFromMenu(bool endless = false);
    // After the HUD has opened a level (or re-opened it after a retry): declines the pet, opens
    // the lucky box's boxes with the keys there are and closes it, taps the start tutorial,
    // until play starts.
    bool PlayOpening();
    // Pushes the stick until the player heads into the next room, lets it go, and plays what
    // follows (taps in a boss fight, offers declined) until the player stands again or a result
    // popup opens. False when the player could not move or got stuck.
    bool Walk(engine::Vec2 direction);

    // "VictoryPopup", "DefeatPopup", "BonusPopup" while one is on screen and not closing, else
    // empty.
    std::string Result() const;
    // Waits for the result popup, lets the skin bar run (declining a skin it offers), and takes
    // the reward with the next button back to the menu. False for a defeat or no result.
    bool CollectResultAndGoOn();

    // Whether a full-screen ad (a house interstitial, rewarded or app-open ad, or the fake
    // interstitial) covers the screen.
    bool AdOnScreen() const;
    // Closes the full-screen ad on screen as a player would: waits, stepping frames, until its
    // close button shows (a rewarded ad's once it has paid), then presses it. Whether one closed.
    bool CloseFullScreenAd(int maxFrames = kMaxFramesPerStep);

    // Whether offers that open during play are answered by Walk: a new skin declined, the lucky
    // box's boxes opened with the keys there are, then the box closed.
    bool declineOffers = true;

private:
    // The popups on screen (UIController::OpenPopups), read once a frame: the bot asks several
    // times between two frames, and the screen changes only in a frame, with the tree, or in a
    // click, which drops what was read.
    const std::vector<std::string>& OpenPopups() const;
    bool ClickNow(std::string_view path);
    // Answers an offer on screen with one click, when one can be answered now; whether it did.
    bool DeclineOffer();
    bool IsPlaying() const;
    // One frame; an ad that covers the screen afterwards is closed as a player would.
    void Step();

    engine::Engine& m_Engine;
    engine::IScriptableBackend& m_Backend;
    GameScene& m_Scene;
    struct PopupsSeen {
        int frame = 0;
        uint64_t tree = 0;
        std::vector<std::string> names;
    };
    mutable std::optional<PopupsSeen> m_Popups;
};

}  // namespace mightmaze::app
