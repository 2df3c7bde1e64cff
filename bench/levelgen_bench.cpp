// The level generator on the largest layout (5 x 5): one level, proven and rated inside its band,
// must take under 100 ms, at the median and at the slowest. Each band makes the same run of
// levels (seeds 1 to kLevels) every iteration and times each level on its own: the counters give
// the median and the slowest level in milliseconds and the levels planned per level kept, and
// repeat from run to run.
#include "levelcheck/ShippedLevels.h"
#include "maze/LevelGenerator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace mightmaze;

constexpr int kLevels = 60;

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
    std::vector<double> slowest(kLevels, 0.0);
    std::int64_t attempts = 0;
    for (auto _ : state) {
        attempts = 0;
        for (int level = 0; level < kLevels; ++level) {
            request.seed = static_cast<std::uint64_t>(level + 1);
            const auto start = std::chrono::steady_clock::now();
            auto made = maze::GenerateLevel(request, content.palette);
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            if (!made) {
                state.SkipWithError("no level was found in the band");
                return;
            }
            benchmark::DoNotOptimize(made->rating.rating);
            attempts += made->attempts;
            // A level's time is the least of the iterations: the machine is shared, and the
            // work is the same each time.
            double& best = slowest[static_cast<size_t>(level)];
            best = best == 0.0 ? took.count() : std::min(best, took.count());
        }
    }
    std::vector<double> sorted = slowest;
    std::sort(sorted.begin(), sorted.end());
    state.counters["median ms"] = sorted[sorted.size() / 2];
    state.counters["slowest ms"] = sorted.back();
    state.counters["tries per level"] = static_cast<double>(attempts) / kLevels;
}
// The bands of levelgen's examples and scripts/levelgen-thousand, then endless play's first,
// middle and last bands.
BENCHMARK(BM_GenerateFiveByFive)
    ->Args({0, 30})
    ->Args({25, 50})
    ->Args({40, 65})
    ->Args({55, 80})
    ->Args({25, 45})
    ->Args({40, 60})
    ->Args({55, 75})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
