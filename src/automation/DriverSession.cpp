/*
 * Builds the game in layers, engine on backend, scene on engine, driver on all of them, and takes
 * them down in reverse. If the scene cannot be built, no driver exists and Run answers with a
 * complaint.
 */
#include "automation/DriverSession.h"

#include "engine/Resources.h"

namespace mightmaze::app {

DriverSession::DriverSession(const std::string& contentDir, std::uint64_t seed,
                             std::optional<PlatformOptions> services) {
    if (services) {
        m_Services = std::make_unique<PlatformServices>(*services);
    }
    m_Engine = std::make_unique<engine::Engine>(m_Backend);
    // Only the low 32 bits of the seed count.
    m_Engine->random().Seed(static_cast<std::uint32_t>(seed));
    auto scene = GameScene::Build(*m_Engine, engine::Resources(contentDir), &m_Analytics,
                                  GameScene::Options{.services = m_Services.get()});
    if (!scene) {
        m_Error = scene.error();
        return;
    }
    m_Scene = std::move(scene.value());
    m_Driver = std::make_unique<ScriptDriver>(*m_Engine, m_Backend, *m_Scene, &m_Analytics, m_Out);
}

DriverSession::~DriverSession() { TearDownScene(); }

nlohmann::json DriverSession::Run(const std::string& lines, std::string& complaint) {
    if (m_Driver == nullptr) {
        complaint = "the game is not running";
        return nlohmann::json::object();
    }
    m_Out.str("");
    std::ostringstream err;
    // The added `state` comes last, so its report is the last line printed, which is picked out
    // below.
    std::istringstream in(lines + "\nstate\n");
    if (m_Driver->Run(in, err) != kScriptDone) {
        complaint = err.str();
        return nlohmann::json::object();
    }
    std::string last;
    std::istringstream printed(m_Out.str());
    for (std::string line; std::getline(printed, line);) {
        last = line;
    }
    // With exceptions off, malformed text gives a discarded value instead of a throw.
    return last.empty() ? nlohmann::json::object() : nlohmann::json::parse(last, nullptr, false);
}

void DriverSession::TearDownScene() {
    // Resetting an empty pointer does nothing, so the destructor may repeat this.
    m_Driver.reset();
    m_Scene.reset();
    m_Engine.reset();
}

}  // namespace mightmaze::app
