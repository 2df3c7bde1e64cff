// The level generator on the largest layout (5 x 5): one level, proven and rated inside its band,
// must take under 100 ms. Each iteration asks for the next seed of a fixed run, so the figure is
// an average over many levels and repeats from run to run; the counter gives the levels made and
// rated per level kept.
#include "levelcheck/ShippedLevels.h"
#include "maze/LevelGenerator.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

using namespace mightmaze;

struct Content {
    std::unique_ptr<levelcheck::ContentChecker> checker;
    maze::LevelPalette palette;
};

const Content& Shipped() {
    static const Content content = [] {
        auto checker = levelcheck::ContentChecker::Open(levelcheck::ShippedContentDir());
        if (!checker) {
            std::abort();
        }
        auto palette = maze::FindPalette((*checker)->templates());
        if (!palette) {
            std::abort();
        }
        return Content{std::move(*checker), std::move(*palette)};
    }();
    return content;
}

// Arguments: the band's lowest and highest rating.
void BM_GenerateFiveByFive(benchmark::State& state) {
    const Content& content = Shipped();
    const maze::Difficulty band{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    maze::LevelRequest request{content.palette.FindMaze("Maze_5x5"), 0, band, 1};
    std::int64_t attempts = 0;
    std::int64_t levels = 0;
    for (auto _ : state) {
        ++request.seed;
        auto level = maze::GenerateLevel(request, content.palette);
        if (!level) {
            state.SkipWithError("no level was found in the band");
            break;
        }
        attempts += level->attempts;
        ++levels;
        benchmark::DoNotOptimize(level->rating.rating);
    }
    state.counters["tries per level"] =
        levels > 0 ? static_cast<double>(attempts) / static_cast<double>(levels) : 0.0;
}
BENCHMARK(BM_GenerateFiveByFive)
    ->Args({0, 30})
    ->Args({25, 50})
    ->Args({40, 65})
    ->Args({55, 80})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
