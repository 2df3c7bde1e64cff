/*
 * Plays the saved levels through the real scene, stepping the engine frame by frame. For each play
 * it loads the level, takes a winning route from the level checker, pushes the joystick along it
 * room by room, and reads the outcome from the popup that opens and from the saved data. Each wait
 * has a frame limit, so a game that hangs ends as a result such as "stuck" instead of blocking the
 * run. The run stops at the first level that is not won.
 */
#include "app/Bot.h"

#include "app/GameScene.h"
#include "backend/headless/HeadlessBackend.h"
#include "characters/PlayerController.h"
#include "core/DataManager.h"
#include "core/GameController.h"
#include "engine/Engine.h"
#include "engine/ui/Joystick.h"
#include "levelcheck/LevelCheck.h"
#include "maze/Maze.h"
#include "ui/UIController.h"

#include <functional>
#include <ostream>

namespace mightmaze::app {

namespace {

// Long enough for any move, fight or camera move of a level; a level that takes longer is stuck.
constexpr int kMaxFramesPerStep = 1800;

// Up is positive y. A value outside the four directions gives a centred stick.
engine::Vec2 StickOf(levelcheck::Direction direction) {
    switch (direction) {
        case levelcheck::Direction::Up:
            return {0.0f, 1.0f};
        case levelcheck::Direction::Down:
            return {0.0f, -1.0f};
        case levelcheck::Direction::Left:
            return {-1.0f, 0.0f};
        case levelcheck::Direction::Right:
            return {1.0f, 0.0f};
    }
    return {};
}

// Holds references only, so the engine, backend and scene must outlive it.
class Player {
public:
    Player(engine::Engine& engine, engine::HeadlessBackend& backend, GameScene& scene)
        : m_Engine(engine), m_Backend(backend), m_Scene(scene) {}

    // The condition is tested before each frame, so one that already holds costs no frames, and
    // once more after the last frame, so success on the final step still counts.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = kMaxFramesPerStep) {
        for (int frame = 0; frame < maxFrames && !done(); ++frame) {
            m_Engine.Step();
        }
        return done();
    }

    // The result popup of the level, or empty while it is played (offers such as a new skin
    // open during play and leave it running).
    std::string Result() const {
        for (const std::string& popup : m_Scene.ui()->OpenPopups()) {
            if (popup == "VictoryPopup" || popup == "DefeatPopup" || popup == "BonusPopup") {
                return popup;
            }
        }
        return {};
    }
    bool ResultShown() const { return !Result().empty(); }

    // Pushes the stick until the player heads into the next room, lets it go, and plays what
    // follows (taps while a boss fight runs) until the player stands again or a result shows.
    bool Walk(levelcheck::Direction direction) {
        Maze* maze = m_Scene.currentMaze();
        // Rooms are compared by address, so the maze must stay loaded for the whole walk.
        const Room* from = maze->CurrentRoom();
        engine::Joystick* joystick = m_Scene.joystick();
        joystick->SetDirection(StickOf(direction));
        // The room has to change within 10 frames, otherwise the way counts as blocked and the
        // walk fails.
        const bool moved = StepUntil([&] { return maze->CurrentRoom() != from; }, 10);
        // The stick is let go on both outcomes, before the long wait, so the player is not pushed
        // on into a further room.
        joystick->Reset();
        if (!moved) {
            return false;
        }
        GameController* controller = m_Scene.controller();
        for (int frame = 0; frame < kMaxFramesPerStep; ++frame) {
            const PlayerController* player = m_Scene.player();
            // A result comes first, because once it shows the player may never stand idle in a
            // playing game again.
            if (ResultShown()) {
                return true;
            }
            // Idle alone is not enough: the player also stands idle between blows of a boss fight,
            // when the game state is Fighting and the taps below are due.
            if (player->CurrentState() == CharacterState::Idle && !player->IsCombating() &&
                controller->CurrentState() == GameState::Playing) {
                return true;
            }
            if (controller->CurrentState() == GameState::Fighting &&
                player->CurrentState() == CharacterState::Idle) {
                m_Backend.PushTap();
            }
            m_Engine.Step();
        }
        // After 1800 frames without rest or result the walk fails, and Play gives up the route.
        return false;
    }

    BotLevel Play() {
        // A copy, because the saved progress can change during play while the outcome must name
        // the level that was started.
        const auto saved = DataManager::PlayerData();
        BotLevel outcome;
        outcome.level = saved.level;
        outcome.bonus = saved.isBonus;
        const int startFrame = m_Engine.time().frameCount();
        auto loaded = m_Scene.LoadLevel(saved.level, saved.isBonus);
        if (!loaded) {
            outcome.result = "not loaded: " + loaded.error();
            return outcome;
        }
        // The check reads the data of the maze just loaded, so it must follow LoadLevel. Its route
        // is the one walked below.
        const auto verdict = levelcheck::CheckLevel(m_Scene.currentMaze()->Data());
        if (!verdict.winnable) {
            outcome.result = "cannot be won";
            return outcome;
        }
        GameController* controller = m_Scene.controller();
        m_Engine.Step();
        controller->PreStartGame();
        if (!StepUntil([&] { return controller->CurrentState() == GameState::Playing; })) {
            outcome.result = "did not start";
            return outcome;
        }
        // The route ends early when a result shows or a step fails. Both cases go on to the wait
        // below, which returns at once if a result is already up.
        for (levelcheck::Direction direction : verdict.route) {
            if (ResultShown() || !Walk(direction)) {
                break;
            }
        }
        StepUntil([&] { return ResultShown(); });
        const std::string result = Result();
        // Victory and bonus popups both count as won. No popup at all after the wait is reported
        // as "stuck".
        const bool won = !result.empty() && result != "DefeatPopup";
        outcome.result = result.empty() ? "stuck" : won ? "won" : "lost";
        outcome.power = m_Scene.player()->CurrentPower();
        // Read before NextLevel is called below, so the figures are those saved while the result
        // was showing.
        const auto& after = DataManager::PlayerData();
        outcome.savedLevel = after.level;
        outcome.savedBonus = after.isBonus;
        outcome.coins = after.coin;
        outcome.keys = after.key;
        // Counts from before the load, so loading and starting are included but the return to the
        // menu is not.
        outcome.frames = m_Engine.time().frameCount() - startFrame;
        // After a loss or a stuck level the scene is left as it is, since RunBot plays no further.
        if (won) {
            // The result popup's next button: back to the menu for the next level.
            controller->NextLevel();
            m_Scene.ui()->ShowMenu();
            m_Engine.Step();
        }
        return outcome;
    }

private:
    engine::Engine& m_Engine;
    engine::HeadlessBackend& m_Backend;
    GameScene& m_Scene;
};

}  // namespace

std::vector<BotLevel> RunBot(engine::Engine& engine, engine::HeadlessBackend& backend,
                             GameScene& scene, std::ostream& out, const BotOptions& options) {
    Player player(engine, backend, scene);
    // Through the loading screen to the menu.
    player.StepUntil([&] { return scene.ui()->CurrentScreen() == "Menu"; }, 600);
    std::vector<BotLevel> played;
    for (int i = 0; i < options.plays; ++i) {
        BotLevel level = player.Play();
        out << "level " << level.level << (level.bonus ? " bonus" : "") << ": " << level.result
            << ", power " << level.power << ", coins " << level.coins << ", keys " << level.keys
            << ", frames " << level.frames << std::endl;
        // Stored before the check, so a play that was not won is the last entry in the list, which
        // may then be shorter than options.plays.
        played.push_back(level);
        if (level.result != "won") {
            break;
        }
    }
    return played;
}

}  // namespace mightmaze::app
