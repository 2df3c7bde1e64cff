// The `state` line: one JSON object on one line with fixed keys, printed by the headless driver so
// that tests, tools and people can see what the game is doing.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
class RecordingAudioDevice;
}  // namespace engine

namespace mightmaze {
class GameScene;
}

namespace mightmaze::app {

// Builds the state object. Reading it takes the sound clips played since the previous report
// out of the recorder, so each clip is reported once. Keys of parts not built yet hold null.
nlohmann::ordered_json BuildStateReport(engine::Engine& engine, const GameScene& scene,
                                        engine::RecordingAudioDevice& audio);

}  // namespace mightmaze::app
