// Durable saves of a progress record: the SQLite store next to the plain file save (write, fsync,
// rename, fsync of the folder) it must not be slower than, with mean and p99 of each, also while
// background checkpoints run. MM_BENCH_DIR chooses the folder (default: the temp folder), since
// the figures are those of its disk.
#include "engine/save/SqliteSaveStore.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A progress record as the game writes it: level, coins, keys, a dozen skins; about 600 bytes.
std::string ProgressRecord(long long coin) {
    static const char* const kSkins[][2] = {
        {"skin_noob_blue", "NoobElf"}, {"skin_noob_red", "NoobElf"}, {"skin_iron", "NoobViking"},
        {"skin_gold", "NoobViking"},   {"skin_rose", "Female"},      {"skin_ice", "Female"},
        {"skin_lava", "Boss"},         {"skin_shade", "Boss"},       {"skin_knight", "Hero"},
        {"skin_ninja", "Hero"},        {"skin_joker", "Hero"},       {"skin_mage", "Hero"}};
    std::string skins;
    for (const auto& skin : kSkins) {
        skins += fmt::format("{}{{\"skinName\":\"{}\",\"type\":\"{}\"}}", skins.empty() ? "" : ",",
                             skin[0], skin[1]);
    }
    return "{\"level\":12,\"coin\":" + std::to_string(coin) +
           ",\"key\":2,\"progressUnlocking\":75,\"maxLevel\":16,\"isBonus\":false,"
           "\"isTutorial\":false,\"skins\":[" +
           skins +
           "],\"currentSkin\":{\"skinName\":\"skin_knight\",\"type\":\"Hero\"},"
           "\"unlockingSkin\":{\"skinName\":\"skin_joker\",\"type\":\"Hero\"}}";
}

class BenchFolder {
public:
    explicit BenchFolder(const std::string& name) {
        const char* chosen = std::getenv("MM_BENCH_DIR");
        fs::path root = chosen != nullptr ? fs::path(chosen) : fs::temp_directory_path();
        m_Path = root / ("mm-save-bench-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(m_Path);
        fs::create_directories(m_Path);
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(m_Path, ec);
    }
    const fs::path& Path() const { return m_Path; }

private:
    fs::path m_Path;
};

// Times each save by hand and reports mean, p99 and max in microseconds. `pauseUs` of idle time
// (not timed) between saves is how the game saves: now and then, not back to back.
template <class Save>
void TimeSaves(benchmark::State& state, std::int64_t pauseUs, Save&& save) {
    // Two records that differ in the coin count, built before timing starts.
    const std::string records[2] = {ProgressRecord(123456), ProgressRecord(123457)};
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    std::size_t n = 0;
    for (auto _ : state) {
        if (pauseUs > 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(pauseUs));
        }
        const std::string& record = records[n++ % 2];
        auto start = std::chrono::steady_clock::now();
        bool ok = save(record);
        auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
        if (!ok) {
            state.SkipWithError("a save failed");
            return;
        }
        state.SetIterationTime(seconds.count());
        micros.push_back(seconds.count() * 1e6);
    }
    std::vector<double> sorted = micros;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) {
        return sorted[static_cast<std::size_t>(std::ceil(q * sorted.size())) - 1];
    };
    state.counters["mean_us"] = std::accumulate(sorted.begin(), sorted.end(), 0.0) / sorted.size();
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = sorted.back();
    state.counters["record_bytes"] = static_cast<double>(records[0].size());
}

// The store as the game uses it. Arguments: the log size, in frames, that wakes the background
// checkpoint (small: checkpoints run all the time during the saves), and the pause.
void BM_SqliteSaveText(benchmark::State& state) {
    BenchFolder folder(fmt::format("sqlite-{}-{}", state.range(0), state.range(1)));
    engine::SqliteSaveStoreDef def;
    def.checkpointFrames = static_cast<int>(state.range(0));
    auto opened = engine::SqliteSaveStore::Open(folder.Path() / "save.db", def);
    if (!opened) {
        state.SkipWithError(opened.error().c_str());
        return;
    }
    engine::SqliteSaveStore& store = *opened.value();
    TimeSaves(state, state.range(1),
              [&](const std::string& record) { return store.SaveText("player_data", record); });
    state.counters["checkpoints"] = static_cast<double>(store.CheckpointsDone());
}
BENCHMARK(BM_SqliteSaveText)
    ->ArgNames({"checkpointFrames", "pauseUs"})
    ->ArgsProduct({{128, 4}, {0, 2000}})
    ->UseManualTime()
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

// The same durable store, but with SQLite's own checkpoint, which runs inside the save that
// crosses the log size: what the background checkpoint avoids.
void BM_SqliteCheckpointInsideSave(benchmark::State& state) {
    BenchFolder folder("sqlite-inline");
    sqlite3* db = nullptr;
    sqlite3_open((folder.Path() / "save.db").c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
                 "PRAGMA wal_autocheckpoint = 128;"
                 "CREATE TABLE records(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* save = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO records(key, value) VALUES('player_data', ?1) "
                       "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                       -1, &save, nullptr);
    TimeSaves(state, state.range(0), [&](const std::string& record) {
        sqlite3_bind_text(save, 1, record.data(), static_cast<int>(record.size()), SQLITE_STATIC);
        int rc = sqlite3_step(save);
        sqlite3_reset(save);
        return rc == SQLITE_DONE;
    });
    sqlite3_finalize(save);
    sqlite3_close(db);
}
BENCHMARK(BM_SqliteCheckpointInsideSave)
    ->ArgName("pauseUs")
    ->Arg(0)
    ->Arg(2000)
    ->UseManualTime()
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

// The plain durable file save: a new file written and synced, renamed over the old one, and the
// folder synced so that the rename itself survives a power cut.
void BM_FileWriteFsyncRename(benchmark::State& state) {
    BenchFolder folder("file");
    const std::string target = (folder.Path() / "player_data.json").string();
    const std::string temporary = target + ".tmp";
    const int dir = open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY);
    TimeSaves(state, state.range(0), [&](const std::string& record) {
        int fd = open(temporary.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
        bool ok = fd >= 0 &&
                  write(fd, record.data(), record.size()) == static_cast<ssize_t>(record.size()) &&
                  fsync(fd) == 0;
        ok = fd >= 0 && close(fd) == 0 && ok;
        return ok && rename(temporary.c_str(), target.c_str()) == 0 && fsync(dir) == 0;
    });
    close(dir);
}
BENCHMARK(BM_FileWriteFsyncRename)
    ->ArgName("pauseUs")
    ->Arg(0)
    ->Arg(2000)
    ->UseManualTime()
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
