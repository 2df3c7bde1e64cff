// The bot: plays the game from the saved progress on, level after level, through the menu and
// the popups, along the routes the route solver proves (once per level layout), with the joystick
// and taps as a player would (offers are declined). It is the headless demo and `--bot`, and the
// whole-cycle test plays through it.
#pragma once

#include "engine/Math.h"
#include "maze/RouteSolver.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace engine {
class Engine;
class IScriptableBackend;
}  // namespace engine

namespace mightmaze {
class GameScene;
}

namespace mightmaze::app {

// What one level played by the bot came to, read after the level ended.
struct BotLevel {
    std::int32_t level = 0;
    bool bonus = false;
    // An endless level (`level` is its endless number).
    bool endless = false;
    // "won", "lost", or why the level could not be played.
    std::string result;
    std::int32_t power = 0;
    // The saved progress once the level had ended: what is played next, coins and keys.
    std::int32_t savedLevel = 0;
    bool savedBonus = false;
    std::int64_t coins = 0;
    std::int32_t keys = 0;
    int frames = 0;
};

struct BotOptions {
    // Levels to play; the default plays the sixteen levels and the three bonus levels once,
    // back round to level 1.
    int plays = 19;
    // Endless levels to play after them, from the saved endless progress on (endless play must
    // be open by then: the last level won).
    int endlessPlays = 0;
};

// The joystick's position that pushes the player one room in `direction`.
engine::Vec2 StickOf(maze::Direction direction);

// The demo's closing line: levels won, the coins and keys saved at the end, the frames played
// and how many times faster than real time they ran (`realSeconds`: the wall-clock time taken).
std::string BotSummary(const std::vector<BotLevel>& played, double realSeconds);

// Plays from the saved progress on and prints a line per level. Stops at the first level that
// is not won. The scene must be freshly built in `engine`.
std::vector<BotLevel> RunBot(engine::Engine& engine, engine::IScriptableBackend& backend,
                             GameScene& scene, std::ostream& out, const BotOptions& options = {});

}  // namespace mightmaze::app
