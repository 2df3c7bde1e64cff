// The game binary: reads the flags, opens the save store, assembles the scene and runs it.
#include "app/Bot.h"
#include "app/CommandLine.h"
#include "app/GameScene.h"
#include "app/StateReport.h"
#include "backend/headless/HeadlessBackend.h"
#include "core/DataManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/save/MemorySaveStore.h"
#include "engine/save/SaveLocation.h"
#include "engine/save/SqliteSaveStore.h"

#include <iostream>
#include <memory>
#include <random>

namespace {

using mightmaze::app::CommandLine;

// The save store for this run. A store that cannot be opened at all leaves the game playable
// on a store in memory, and says loudly that nothing will be kept.
std::unique_ptr<engine::ISaveStore> OpenSaveStore(const CommandLine& commandLine) {
    const auto dir = commandLine.saveDir.value_or(engine::DefaultSaveDir());
    auto store = engine::SqliteSaveStore::Open(dir / engine::kSaveFileName);
    if (store) {
        return std::move(store.value());
    }
    spdlog::error("The save file cannot be used ({}); progress made in this run will NOT be kept.",
                  store.error());
    return std::make_unique<engine::MemorySaveStore>();
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = mightmaze::app::ParseCommandLine(argc, argv);
    if (!parsed.commandLine) {
        return parsed.exitCode;
    }
    const CommandLine& commandLine = *parsed.commandLine;
    engine::InitLogging();

    if (!commandLine.headless) {
        spdlog::info("This build has no window yet; running headless.");
    }

    const engine::Resources resources(commandLine.contentDir.value_or(MM_CONTENT_DIR));
    auto store = OpenSaveStore(commandLine);
    mightmaze::DataManager::Bind(store.get());

    engine::HeadlessBackend backend;
    int exitCode = 0;
    {
        engine::Engine engine(backend);
        engine.random().Seed(commandLine.seed.value_or(std::random_device{}()));
        auto scene = mightmaze::GameScene::Build(engine, resources);
        if (!scene) {
            spdlog::error("The game cannot start: {}", scene.error());
            exitCode = 1;
        } else {
            if (commandLine.frames && !commandLine.bot) {
                for (int i = 0; i < *commandLine.frames && !engine.isQuitRequested(); ++i) {
                    engine.Step();
                }
            } else {
                const auto played = mightmaze::app::RunBot(engine, backend, **scene, std::cout);
                exitCode = !played.empty() && played.back().result == "won" ? 0 : 1;
            }
            std::cout << mightmaze::app::BuildStateReport(engine, **scene, backend.audio()).dump()
                      << std::endl;
            engine.Quit();
        }
    }
    mightmaze::DataManager::Bind(nullptr);
    return exitCode;
}
