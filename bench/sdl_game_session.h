// The game in an SDL window for the window benchmarks: the scene the binary builds, on a save in
// memory, driven by script lines at the fixed step and drawn as fast as it can be.
#pragma once

#include "app/GameScene.h"
#include "automation/ScriptDriver.h"
#include "backend/sdl/SdlBackend.h"
#include "core/DataManager.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/save/MemorySaveStore.h"
#include "presentation/art/GameFigures.h"
#include "presentation/sound/Tunes.h"

#include <memory>
#include <sstream>
#include <string>

namespace mightmaze::bench {

// Level 1 along the level checker's route, up to its boss fight.
inline std::string ToTheBossFight() {
    std::string lines = "wait 3.5\nclick MenuUI/m_BattleBtn\nwait 3\ntap\nwait 1\n";
    for (const char* direction : {"up", "up", "up", "right"}) {
        lines += std::string("stick ") + direction + "\nwait 1.5\n";
    }
    return lines + "stick none\nwait 0.5\n";
}

class WindowSession {
public:
    WindowSession() {
        DataManager::Bind(&m_Store);
        engine::sdl::SdlOptions options;
        options.fixedStep = true;
        options.paced = false;
        options.pauseOnFocusLoss = false;
        options.sounds = sound::TuneSource();
        auto backend = engine::sdl::SdlBackend::Create(options);
        if (!backend) {
            m_Error = backend.error();
            return;
        }
        m_Backend = std::move(backend.value());
        m_Engine = std::make_unique<engine::Engine>(*m_Backend);
        m_Engine->random().Seed(1);
        auto scene = GameScene::Build(*m_Engine, engine::Resources(MM_CONTENT_DIR));
        if (!scene) {
            m_Error = scene.error();
            return;
        }
        m_Scene = std::move(scene.value());
        m_Backend->SetArt(
            art::GameArtBook(engine::Resources(MM_CONTENT_DIR), m_Scene->pets()).Source());
        m_Driver =
            std::make_unique<app::ScriptDriver>(*m_Engine, *m_Backend, *m_Scene, nullptr, m_Out);
    }
    ~WindowSession() {
        m_Driver.reset();
        m_Scene.reset();
        m_Engine.reset();
        m_Backend.reset();
        DataManager::Bind(nullptr);
    }
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    // Empty when the session is ready.
    const std::string& error() const { return m_Error; }

    bool Play(const std::string& lines) {
        std::istringstream in(lines);
        std::ostringstream err;
        return m_Driver->Run(in, err) == app::kScriptDone;
    }

    engine::Engine& engine() { return *m_Engine; }
    engine::sdl::SdlBackend& backend() { return *m_Backend; }

private:
    engine::MemorySaveStore m_Store;
    std::unique_ptr<engine::sdl::SdlBackend> m_Backend;
    std::unique_ptr<engine::Engine> m_Engine;
    std::unique_ptr<GameScene> m_Scene;
    std::unique_ptr<app::ScriptDriver> m_Driver;
    std::ostringstream m_Out;
    std::string m_Error;
};

}  // namespace mightmaze::bench
