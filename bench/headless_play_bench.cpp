// The game headless, against real time (one frame is 1/60 s of game time):
// - BM_BotWholeCycle: the bot's whole cycle as `mightmaze --headless --bot` plays it (the sixteen
//   levels and the three bonus levels from a fresh save in memory, through the menu and the
//   popups, each layout's route proved once), the scene built before the clock starts.
// - BM_HeadlessLevel/N: level N from the first push to the victory popup, walked along its
//   route (proved before the clock starts) by the autopilot the bot plays through, which looks
//   at the screen between frames; the menu and the level's opening are played before the clock
//   starts.
// The counter `x_real_time` is game seconds per wall second. Three repetitions each, with least,
// median and greatest. Targets: the bot's cycle at least 1,000 times real time, a level at least
// 3,000 times.
#include "app/GameScene.h"
#include "automation/Autopilot.h"
#include "automation/Bot.h"
#include "backend/headless/HeadlessBackend.h"
#include "core/DataManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/save/MemorySaveStore.h"
#include "maze/Maze.h"
#include "maze/RouteSolver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace mightmaze;

struct HeadlessGame {
    engine::MemorySaveStore store;
    engine::HeadlessBackend backend;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<GameScene> scene;
    std::string error;

    HeadlessGame() {
        DataManager::Bind(&store);
        engine = std::make_unique<engine::Engine>(backend);
        engine->random().Seed(1);
        auto built = GameScene::Build(*engine, engine::Resources(MM_CONTENT_DIR));
        if (!built) {
            error = built.error();
            return;
        }
        scene = std::move(built.value());
    }
    ~HeadlessGame() {
        scene.reset();
        engine.reset();
        DataManager::Bind(nullptr);
    }
};

void SetRealTimeCounter(benchmark::State& state, int frames) {
    state.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(frames) / 60.0, benchmark::Counter::kIsRate);
    state.counters["frames"] = frames;
}

void BM_BotWholeCycle(benchmark::State& state) {
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<HeadlessGame>();
        if (!game->error.empty()) {
            state.SkipWithError(game->error.c_str());
            return;
        }
        const int before = game->engine->time().frameCount();
        std::ostringstream out;
        state.ResumeTiming();
        const auto played = app::RunBot(*game->engine, game->backend, *game->scene, out);
        state.PauseTiming();
        frames = game->engine->time().frameCount() - before;
        const bool allWon = played.size() == 19 && played.back().result == "won";
        game.reset();
        state.ResumeTiming();
        if (!allWon) {
            state.SkipWithError("the bot did not win every level");
            return;
        }
    }
    SetRealTimeCounter(state, frames);
}

void BM_HeadlessLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<HeadlessGame>();
        DataManager::SaveLevel(level);
        app::Autopilot autopilot(*game->engine, game->backend, *game->scene);
        if (!game->error.empty() || !autopilot.StartLevelFromMenu()) {
            state.SkipWithError("the level could not be opened");
            return;
        }
        const auto route = maze::FindRoute(game->scene->currentMaze()->Data());
        const int before = game->engine->time().frameCount();
        state.ResumeTiming();
        for (maze::Direction direction : route) {
            if (!autopilot.Result().empty() || !autopilot.Walk(app::StickOf(direction))) {
                break;
            }
        }
        autopilot.StepUntil([&] { return !autopilot.Result().empty(); });
        state.PauseTiming();
        frames = game->engine->time().frameCount() - before;
        const bool won = autopilot.Result() == "VictoryPopup";
        game.reset();
        state.ResumeTiming();
        if (!won) {
            state.SkipWithError("the level was not won");
            return;
        }
    }
    SetRealTimeCounter(state, frames);
}

double Least(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

double Greatest(const std::vector<double>& values) {
    return *std::max_element(values.begin(), values.end());
}

#define MM_PLAY_BENCHMARK(name)              \
    BENCHMARK(name)                          \
        ->Iterations(1)                      \
        ->Repetitions(3)                     \
        ->UseRealTime()                      \
        ->ComputeStatistics("min", Least)    \
        ->ComputeStatistics("max", Greatest) \
        ->ReportAggregatesOnly(true)         \
        ->Unit(benchmark::kMillisecond)
MM_PLAY_BENCHMARK(BM_BotWholeCycle);
MM_PLAY_BENCHMARK(BM_HeadlessLevel)->Arg(1)->Arg(16);

}  // namespace

int main(int argc, char** argv) {
    spdlog::set_level(spdlog::level::off);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
