// DataManager::SaveCoin end to end (record to JSON to a durable SQLite commit) next to a plain
// durable file save of the same bytes (write, fsync, rename, fsync of the folder). Both report
// mean and p99 in microseconds. The folder is $MM_BENCH_DIR, else the system's temporary folder.
#include "core/DataManager.h"
#include "core/PlayerData.h"
#include "engine/save/MemorySaveStore.h"
#include "engine/save/SqliteSaveStore.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using mightmaze::DataManager;
using mightmaze::SkinType;

fs::path BenchFolder() {
    const char* chosen = std::getenv("MM_BENCH_DIR");
    fs::path base = chosen != nullptr ? fs::path(chosen) : fs::temp_directory_path();
    std::string pattern = (base / "mightmaze-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return pattern;
}

// Times one call per iteration and reports mean and p99 beside Google Benchmark's own figures.
class Samples {
public:
    explicit Samples(benchmark::State& state) : m_State(state) {}
    ~Samples() {
        if (m_Micros.empty()) {
            return;
        }
        std::sort(m_Micros.begin(), m_Micros.end());
        double sum = std::accumulate(m_Micros.begin(), m_Micros.end(), 0.0);
        m_State.counters["mean_us"] = sum / static_cast<double>(m_Micros.size());
        m_State.counters["p99_us"] = m_Micros[(m_Micros.size() * 99) / 100];
        m_State.counters["max_us"] = m_Micros.back();
    }

    template <class F>
    void Time(F&& call) {
        auto start = std::chrono::steady_clock::now();
        call();
        std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        m_State.SetIterationTime(elapsed.count());
        m_Micros.push_back(elapsed.count() * 1e6);
    }

private:
    benchmark::State& m_State;
    std::vector<double> m_Micros;
};

// A player some way into the game: a dozen skins owned, the kind of record every coin change
// writes.
void GrowRecord() {
    const char* names[] = {"skin_noob_green",   "skin_noob_red",    "skin_viking_brown",
                           "skin_viking_ice",   "skin_viking_gold", "skin_female_ninja",
                           "skin_female_witch", "skin_boss_orc",    "skin_hero_knight",
                           "skin_hero_samurai", "skin_hero_cyborg"};
    const SkinType types[] = {SkinType::NoobElf,    SkinType::NoobElf,    SkinType::NoobViking,
                              SkinType::NoobViking, SkinType::NoobViking, SkinType::Female,
                              SkinType::Female,     SkinType::Boss,       SkinType::Hero,
                              SkinType::Hero,       SkinType::Hero};
    for (std::size_t i = 0; i < std::size(names); ++i) {
        DataManager::UnlockSkin(names[i], types[i]);
    }
    DataManager::SaveLevel(12);
    DataManager::SaveKey(2);
    DataManager::SaveCoin(1'000'000);
}

void BM_SaveCoin(benchmark::State& state) {
    fs::path folder = BenchFolder();
    auto store = engine::SqliteSaveStore::Open(folder / "save.db");
    if (!store) {
        state.SkipWithError(store.error().c_str());
        return;
    }
    DataManager::Bind(store->get());
    GrowRecord();
    std::int64_t coin = 1'000'000;
    {
        Samples samples(state);
        for (auto _ : state) {
            samples.Time([&] { DataManager::SaveCoin(++coin); });
        }
    }
    state.counters["record_bytes"] =
        static_cast<double>(mightmaze::ToJsonText(DataManager::PlayerData()).size());
    DataManager::Bind(nullptr);
    store->reset();
    fs::remove_all(folder);
}

// The same record written the way a careful program saves a file without a database.
void BM_FileSave(benchmark::State& state) {
    fs::path folder = BenchFolder();
    engine::MemorySaveStore memory;
    DataManager::Bind(&memory);
    GrowRecord();
    std::string text = mightmaze::ToJsonText(DataManager::PlayerData());
    fs::path target = folder / "player_data.json";
    fs::path temporary = folder / "player_data.json.tmp";
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    bool ok = dir >= 0;
    {
        Samples samples(state);
        for (auto _ : state) {
            samples.Time([&] {
                int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                ok = ok && fd >= 0 &&
                     write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
                ok = ok && fsync(fd) == 0;
                ok = ok && close(fd) == 0;
                ok = ok && rename(temporary.c_str(), target.c_str()) == 0;
                ok = ok && fsync(dir) == 0;
            });
        }
    }
    if (!ok) {
        state.SkipWithError("the file save failed");
    }
    state.counters["record_bytes"] = static_cast<double>(text.size());
    DataManager::Bind(nullptr);
    if (dir >= 0) {
        close(dir);
    }
    fs::remove_all(folder);
}

// The record-to-JSON step alone, which every save pays before the store sees the bytes.
void BM_PlayerDataToJson(benchmark::State& state) {
    engine::MemorySaveStore memory;
    DataManager::Bind(&memory);
    GrowRecord();
    const mightmaze::PlayerData& data = DataManager::PlayerData();
    std::string text;
    for (auto _ : state) {
        text.clear();
        mightmaze::AppendJson(text, data);
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["record_bytes"] = static_cast<double>(text.size());
    DataManager::Bind(nullptr);
}

BENCHMARK(BM_SaveCoin)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FileSave)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayerDataToJson)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
