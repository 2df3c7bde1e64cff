// One launch of the whole game, headless, under the script driver: the engine, the scene over
// the platform services, and a driver that runs lines and reports the state. For the tools and
// tests that play the game as a player does and launch it again as often as they like.
#pragma once

#include "app/GameScene.h"
#include "app/PlatformServices.h"
#include "automation/ScriptDriver.h"
#include "backend/headless/HeadlessBackend.h"
#include "engine/Engine.h"
#include "platform/ScriptedAnalyticsLogger.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace mightmaze::app {

class DriverSession {
public:
    // `services`: the platform services made for this launch, which outlive its scene as an ad
    // SDK does on a phone; none: the scene's own stand-ins. The engine's randomness is seeded.
    DriverSession(const std::string& contentDir, std::uint64_t seed,
                  std::optional<PlatformOptions> services = std::nullopt);
    ~DriverSession();
    DriverSession(const DriverSession&) = delete;
    DriverSession& operator=(const DriverSession&) = delete;

    // Why the scene could not be built; empty when it was.
    const std::string& error() const { return m_Error; }
    // Null when the build failed or the scene was torn down.
    GameScene* scene() const { return m_Scene.get(); }
    engine::Engine& engine() const { return *m_Engine; }
    // Null without services of the launch's own.
    PlatformServices* services() const { return m_Services.get(); }

    // Runs the lines and then `state`: the state reported, or an empty object with the driver's
    // complaint in `complaint`.
    nlohmann::json Run(const std::string& lines, std::string& complaint);

    // The game is gone (driver, scene, engine); the services stay.
    void TearDownScene();

private:
    engine::HeadlessBackend m_Backend;
    platform::ScriptedAnalyticsLogger m_Analytics;
    std::unique_ptr<PlatformServices> m_Services;
    std::unique_ptr<engine::Engine> m_Engine;
    std::unique_ptr<GameScene> m_Scene;
    std::unique_ptr<ScriptDriver> m_Driver;
    std::ostringstream m_Out;
    std::string m_Error;
};

}  // namespace mightmaze::app
