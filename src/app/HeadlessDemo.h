// The demo that runs when the binary is started headless without a frame count: it opens the
// saved level, walks into its entry room, and prints what happened.
#pragma once

#include <iosfwd>

namespace engine {
class Engine;
}

namespace mightmaze {
class GameScene;
}

namespace mightmaze::app {

// Returns the exit status: 0 when the level could be played, 1 when it could not be loaded.
int RunHeadlessDemo(engine::Engine& engine, GameScene& scene, std::ostream& out);

}  // namespace mightmaze::app
