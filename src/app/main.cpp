// The game binary: reads the flags, opens the save store, assembles the scene and runs it.
#include "app/Bot.h"
#include "app/CommandLine.h"
#include "app/GameScene.h"
#include "app/ScriptDriver.h"
#include "app/StateReport.h"
#include "backend/headless/HeadlessBackend.h"
#include "core/DataManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/save/MemorySaveStore.h"
#include "engine/save/SaveLocation.h"
#include "engine/save/SqliteSaveStore.h"
#include "platform/IAnalyticsLogger.h"
#include "platform/JsonLinesAnalyticsLogger.h"
#include "platform/ScriptedAnalyticsLogger.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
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

// Where analytics events go. Headless runs record them for the state line's `events`; the JSON
// lines beside the save are written by window runs, and by headless runs only when they name
// their save folder, so that tests and bots do not fill the player's own file.
struct AnalyticsLoggers {
    mightmaze::platform::ScriptedAnalyticsLogger recorder;
    std::optional<mightmaze::platform::JsonLinesAnalyticsLogger> file;
    mightmaze::platform::AnalyticsFanOut fanOut;

    explicit AnalyticsLoggers(const CommandLine& commandLine) {
        fanOut.Add(recorder);
        if (commandLine.saveDir || !commandLine.headless) {
            const auto dir = commandLine.saveDir.value_or(engine::DefaultSaveDir());
            file.emplace(dir / mightmaze::platform::kAnalyticsFileName);
            fanOut.Add(*file);
        }
    }
};

// The script's lines, from a file or standard input; null (and the reason on stderr) when the
// file cannot be read.
std::istream* OpenScript(const std::string& script, std::ifstream& file) {
    if (script == "-") {
        return &std::cin;
    }
    file.open(script);
    if (!file) {
        std::cerr << "mightmaze: the script \"" << script << "\" cannot be read" << std::endl;
        return nullptr;
    }
    return &file;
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

    std::ifstream scriptFile;
    std::istream* script = nullptr;
    if (commandLine.script) {
        script = OpenScript(*commandLine.script, scriptFile);
        if (script == nullptr) {
            return mightmaze::app::kScriptBadLine;
        }
    }

    const engine::Resources resources(commandLine.contentDir.value_or(MM_CONTENT_DIR));
    auto store = OpenSaveStore(commandLine);
    mightmaze::DataManager::Bind(store.get());
    AnalyticsLoggers analytics(commandLine);

    engine::HeadlessBackend backend;
    int exitCode = 0;
    {
        engine::Engine engine(backend);
        engine.random().Seed(commandLine.seed.value_or(std::random_device{}()));
        auto scene = mightmaze::GameScene::Build(engine, resources, &analytics.fanOut);
        if (!scene) {
            spdlog::error("The game cannot start: {}", scene.error());
            exitCode = 1;
        } else if (script != nullptr) {
            mightmaze::app::ScriptDriver driver(engine, backend, **scene, &analytics.recorder,
                                                std::cout);
            exitCode = driver.Run(*script, std::cerr);
            engine.Quit();
        } else {
            if (commandLine.frames && !commandLine.bot) {
                for (int i = 0; i < *commandLine.frames && !engine.isQuitRequested(); ++i) {
                    engine.Step();
                }
            } else {
                const auto played = mightmaze::app::RunBot(engine, backend, **scene, std::cout);
                exitCode = !played.empty() && played.back().result == "won" ? 0 : 1;
            }
            std::cout << mightmaze::app::BuildStateReport(engine, **scene, backend.audio(),
                                                          &analytics.recorder)
                             .dump()
                      << std::endl;
            engine.Quit();
        }
    }
    mightmaze::DataManager::Bind(nullptr);
    return exitCode;
}
