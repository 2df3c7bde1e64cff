// Reading a saved player record back (ReadPlayerData) with 100 to 100,000 owned skins, all
// distinct: the repeat check must keep the cost per skin flat (Google Benchmark's complexity fit
// reports it; a check of each skin against every earlier one would show as N^2).
#include "core/PlayerData.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

void ReadRecordWithManySkins(benchmark::State& state) {
    nlohmann::json record = mightmaze::ToJson(mightmaze::PlayerData{});
    // The selected skin stays owned, so that only the list is read.
    record["skins"] = nlohmann::json::array({record["currentSkin"]});
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        record["skins"].push_back({{"skinName", "skin_" + std::to_string(i)}, {"type", "Hero"}});
    }
    for (auto _ : state) {
        auto read = mightmaze::ReadPlayerData(record);
        benchmark::DoNotOptimize(read);
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(ReadRecordWithManySkins)->RangeMultiplier(10)->Range(100, 100000)->Complexity();

}  // namespace

BENCHMARK_MAIN();
