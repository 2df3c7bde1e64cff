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
namespace platform {
class ScriptedAnalyticsLogger;
}
}  // namespace mightmaze

namespace mightmaze::app {

// Builds the state object. Reading it takes the sound clips played and the analytics events
// logged since the previous report out of their recorders, so each is reported once (`events`
// is null without an analytics recorder). Keys of parts not built yet hold null.
nlohmann::ordered_json BuildStateReport(engine::Engine& engine, const GameScene& scene,
                                        engine::RecordingAudioDevice& audio,
                                        platform::ScriptedAnalyticsLogger* analytics = nullptr);

}  // namespace mightmaze::app
