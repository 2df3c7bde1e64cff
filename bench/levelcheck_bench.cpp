// The level checker over every shipped level: proving all of them must take well under a second
// in total. Loading is done once, outside the timed loop; the counters give the states explored.
#include "levelcheck/ShippedLevels.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

using namespace mightmaze::levelcheck;
using namespace mightmaze::maze;

struct LoadedLevel {
    mightmaze::MazeData data;
    LevelGrid grid;
};

const std::vector<LoadedLevel>& ShippedLevels() {
    static const std::vector<LoadedLevel> levels = [] {
        std::vector<LoadedLevel> loaded;
        auto checker = ContentChecker::Open(ShippedContentDir());
        if (!checker) {
            std::abort();
        }
        for (const LevelFile& file : ShippedLevelFiles()) {
            auto data = (*checker)->Load(file);
            if (!data) {
                std::abort();
            }
            LevelGrid grid = GridOf(data->mazeTemplate);
            loaded.push_back({std::move(*data), grid});
        }
        return loaded;
    }();
    return levels;
}

void BM_CheckEveryShippedLevel(benchmark::State& state) {
    const auto& levels = ShippedLevels();
    std::size_t states = 0;
    for (auto _ : state) {
        states = 0;
        for (const LoadedLevel& level : levels) {
            const LevelVerdict verdict = CheckLevel(level.data, level.grid);
            benchmark::DoNotOptimize(verdict.winnable);
            states += verdict.statesExplored;
        }
    }
    state.counters["levels"] = static_cast<double>(levels.size());
    state.counters["states"] = static_cast<double>(states);
}
BENCHMARK(BM_CheckEveryShippedLevel)->Unit(benchmark::kMillisecond);

// One level at a time, in play order (0 is Level_1, 5 is Level_5_Bonus, 18 is Level_16).
void BM_CheckOneShippedLevel(benchmark::State& state) {
    const LoadedLevel& level = ShippedLevels().at(static_cast<std::size_t>(state.range(0)));
    std::size_t states = 0;
    for (auto _ : state) {
        const LevelVerdict verdict = CheckLevel(level.data, level.grid);
        benchmark::DoNotOptimize(verdict.winnable);
        states = verdict.statesExplored;
    }
    state.counters["states"] = static_cast<double>(states);
}
BENCHMARK(BM_CheckOneShippedLevel)->DenseRange(0, 18)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
