// soak: plays the game for hours of game time in one process, as one long session on one save
// file: rounds of the bot playing the whole cycle of levels (a fresh scene each round, as a
// relaunch; the save store and the analytics file stay open throughout), each followed by a run
// of the careless random player. After every round it prints the game time played, the process's
// memory (resident, and the heap in use with the played scene still up and after it is gone), the
// save's write-ahead log and the analytics files. Fails (exit 1) when a round's bot loses a level
// or the random player finds the game unsound, when either heap figure grows past the first
// round's by more than --heap-margin-mb, when the log or an analytics file passes its bound, or
// when the save cannot be read back at the end.
#include "app/GameScene.h"
#include "app/PlatformServices.h"
#include "automation/Bot.h"
#include "automation/RandomPlayer.h"
#include "backend/headless/HeadlessBackend.h"
#include "core/DataManager.h"
#include "core/PlayerData.h"
#include "engine/Engine.h"
#include "engine/JsonReader.h"
#include "engine/Resources.h"
#include "engine/save/SaveLocation.h"
#include "engine/save/SqliteSaveStore.h"
#include "platform/JsonLinesAnalyticsLogger.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of the bytes allocated and not yet freed (g++ ships no header
// for its allocator interface).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

namespace fs = std::filesystem;
using namespace mightmaze;

constexpr double kFramesPerSecond = 60.0;
// The log's bound: the store restarts it past 2048 frames of a page each (about 8 MB); a
// checkpoint's worth of frames may come on top before the restart.
constexpr std::uintmax_t kWalBoundBytes = 10u * 1024u * 1024u;

std::uintmax_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::uintmax_t pages = 0;
    std::uintmax_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::uintmax_t>(sysconf(_SC_PAGESIZE));
}

// Bytes the program has allocated and not freed (the sanitizer's allocator counts its own).
std::uintmax_t HeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

std::uintmax_t SizeOf(const fs::path& file) {
    std::error_code error;
    const auto size = fs::file_size(file, error);
    return error ? 0 : size;
}

double Mb(std::uintmax_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// The frames a random player's steps ran: each "frames N", and one for each tap, press, key or
// pause.
long long FramesOf(const std::vector<std::string>& steps) {
    long long frames = 0;
    for (const std::string& step : steps) {
        std::istringstream lines(step);
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("frames ")) {
                frames += std::stoll(line.substr(7));
            } else if (line == "tap" || line.starts_with("press") || line.starts_with("key") ||
                       line.starts_with("pause")) {
                ++frames;
            }
        }
    }
    return frames;
}

// One round of the bot on the soak's save: a fresh scene, the whole cycle of levels.
// `sceneHeap` is the heap in use once the cycle is played, the scene still up.
bool BotRound(const fs::path& dir, platform::IAnalyticsLogger& analytics, std::uint64_t seed,
              long long& frames, std::uintmax_t& sceneHeap, std::string& why) {
    engine::HeadlessBackend backend;
    engine::Engine engine(backend);
    engine.random().Seed(static_cast<std::uint32_t>(seed));
    app::PlatformOptions options;
    options.ads = app::PlatformOptions::Ads::House;
    options.dataDir = dir;
    app::PlatformServices services(options);
    auto scene = GameScene::Build(engine, engine::Resources(MM_CONTENT_DIR), &analytics,
                                  GameScene::Options{.services = &services});
    if (!scene) {
        why = "the scene could not be built: " + scene.error();
        return false;
    }
    std::ostringstream lines;
    const auto played = app::RunBot(engine, backend, **scene, lines);
    sceneHeap = HeapBytes();
    for (const app::BotLevel& level : played) {
        frames += level.frames;
    }
    engine.Quit();
    if (played.empty() || played.back().result != "won") {
        why = "the bot did not win: " + lines.str();
        return false;
    }
    return true;
}

// The save as a later launch finds it: the file opens without being taken for damaged and the
// progress record reads back whole.
bool SaveReadsBack(const fs::path& file, std::string& why) {
    auto store = engine::SqliteSaveStore::Open(file);
    if (!store) {
        why = "the save cannot be opened: " + store.error();
        return false;
    }
    if (!(*store)->DamagedCopy().empty()) {
        why = "the save was taken for damaged and moved to " + (*store)->DamagedCopy().string();
        return false;
    }
    const engine::LoadedText loaded = (*store)->Load(DataManager::kPlayerDataKey);
    if (!loaded.found()) {
        why = "the save holds no progress record";
        return false;
    }
    const auto parsed = engine::ParseJson(loaded.text);
    if (!parsed || ReadPlayerData(*parsed).lossy) {
        why = "the progress record does not read back whole: " + loaded.text;
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Plays Mightmaze for hours in one process and measures memory and files."};
    double hours = 10.0;
    int randomSteps = 300;
    std::uint64_t seed = 1;
    std::string dirOption;
    std::uintmax_t analyticsLimit = 256u * 1024u;
    double heapMarginMb = 16.0;
    app.add_option("--hours", hours, "hours of game time to play (60 frames a second)")
        ->check(CLI::PositiveNumber);
    app.add_option("--random-steps", randomSteps, "random player steps after each bot round")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--seed", seed, "the first round's seed");
    app.add_option("--dir", dirOption, "the save folder (default: a new temporary one, removed)");
    app.add_option("--analytics-limit", analyticsLimit,
                   "the analytics file's size limit in bytes, small so that it rotates")
        ->check(CLI::PositiveNumber);
    app.add_option("--heap-margin-mb", heapMarginMb, "heap growth allowed after the first round")
        ->check(CLI::NonNegativeNumber);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int code = app.exit(error);
        return code == 0 ? 0 : 2;
    }
    spdlog::set_level(spdlog::level::err);

    const bool ownDir = dirOption.empty();
    const fs::path dir = ownDir ? fs::temp_directory_path() /
                                      fmt::format("mm_soak_{}", static_cast<long>(getpid()))
                                : fs::path(dirOption);
    fs::create_directories(dir);
    const fs::path saveFile = dir / engine::kSaveFileName;
    const fs::path walFile = fs::path(saveFile.string() + "-wal");

    std::string failure;
    long long frames = 0;
    long long randomFrames = 0;
    int rounds = 0;
    std::uintmax_t firstHeap = 0;
    std::uintmax_t firstSceneHeap = 0;
    std::uintmax_t maxSceneHeap = 0;
    std::uintmax_t maxWal = 0;
    std::uintmax_t maxAnalytics = 0;
    std::size_t rotations = 0;
    const auto started = std::chrono::steady_clock::now();
    {
        auto store = engine::SqliteSaveStore::Open(saveFile);
        if (!store) {
            std::cerr << "soak: the save cannot be opened: " << store.error() << "\n";
            return 1;
        }
        platform::JsonLinesAnalyticsLogger analytics(dir / platform::kAnalyticsFileName,
                                                     analyticsLimit);
        const double goalFrames = hours * 3600.0 * kFramesPerSecond;
        while (failure.empty() && static_cast<double>(frames + randomFrames) < goalFrames) {
            ++rounds;
            DataManager::Bind(store->get());
            std::string why;
            std::uintmax_t sceneHeap = 0;
            if (!BotRound(dir, analytics, seed + static_cast<std::uint64_t>(rounds), frames,
                          sceneHeap, why)) {
                failure = fmt::format("round {}: {}", rounds, why);
            }
            DataManager::Bind(nullptr);
            if (failure.empty() && randomSteps > 0) {
                app::RandomPlayOptions random;
                random.seed = seed * 1000003u + static_cast<std::uint64_t>(rounds);
                random.steps = randomSteps;
                random.contentDir = MM_CONTENT_DIR;
                const app::RandomPlayResult result = app::RandomPlay(random);
                randomFrames += FramesOf(result.steps);
                if (!result.ok()) {
                    std::ostringstream report;
                    app::PrintRandomPlayFailure(report, random, result);
                    failure = fmt::format("round {}: {}", rounds, report.str());
                }
            }
            const std::uintmax_t heap = HeapBytes();
            if (rounds == 1) {
                firstHeap = heap;
                firstSceneHeap = sceneHeap;
            }
            maxSceneHeap = std::max(maxSceneHeap, sceneHeap);
            const std::uintmax_t wal = SizeOf(walFile);
            const std::uintmax_t events = SizeOf(analytics.path());
            const std::uintmax_t rotated = SizeOf(analytics.rotatedPath());
            maxWal = std::max(maxWal, wal);
            maxAnalytics = std::max({maxAnalytics, events, rotated});
            rotations = analytics.rotations();
            const double played = static_cast<double>(frames + randomFrames) / kFramesPerSecond;
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
            std::cout << fmt::format(
                             "round {}: {:.2f} h played (bot {:.2f} h) in {:.0f} s; resident "
                             "{:.1f} MB, heap {:.1f} MB with the scene up, {:.1f} MB after; log "
                             "{:.2f} MB; analytics {:.2f} + {:.2f} MB",
                             rounds, played / 3600.0,
                             static_cast<double>(frames) / kFramesPerSecond / 3600.0, took.count(),
                             Mb(ResidentBytes()), Mb(sceneHeap), Mb(heap), Mb(wal), Mb(events),
                             Mb(rotated))
                      << std::endl;
            if (failure.empty() && rounds > 1 &&
                (Mb(heap) > Mb(firstHeap) + heapMarginMb ||
                 Mb(sceneHeap) > Mb(firstSceneHeap) + heapMarginMb)) {
                failure = fmt::format("round {}: the heap grew from {:.1f} MB ({:.1f} MB with the "
                                      "scene up) in the first round to {:.1f} MB ({:.1f} MB)",
                                      rounds, Mb(firstHeap), Mb(firstSceneHeap), Mb(heap),
                                      Mb(sceneHeap));
            }
            if (failure.empty() && wal > kWalBoundBytes) {
                failure = fmt::format("round {}: the log holds {:.1f} MB", rounds, Mb(wal));
            }
            if (failure.empty() && std::max(events, rotated) > analyticsLimit) {
                failure = fmt::format("round {}: an analytics file passed its {} bytes", rounds,
                                      analyticsLimit);
            }
        }
    }
    std::string why;
    if (failure.empty() && !SaveReadsBack(saveFile, why)) {
        failure = why;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    std::cout << fmt::format(
                     "soak: {} rounds, {:.2f} h of play ({:.2f} h by the bot, {:.2f} h by the "
                     "random player) in {:.0f} s; heap with the scene up {:.1f} MB in the first "
                     "round, at most {:.1f} MB; heap after a round {:.1f} MB in the first, {:.1f} "
                     "MB at the end; largest log {:.2f} MB; largest analytics file {:.2f} MB, {} "
                     "rotations; {}",
                     rounds, static_cast<double>(frames + randomFrames) / kFramesPerSecond / 3600.0,
                     static_cast<double>(frames) / kFramesPerSecond / 3600.0,
                     static_cast<double>(randomFrames) / kFramesPerSecond / 3600.0, took.count(),
                     Mb(firstSceneHeap), Mb(maxSceneHeap), Mb(firstHeap), Mb(HeapBytes()),
                     Mb(maxWal), Mb(maxAnalytics), rotations,
                     failure.empty() ? "passed" : "FAILED: " + failure)
              << std::endl;
    if (ownDir) {
        std::error_code error;
        fs::remove_all(dir, error);
    }
    return failure.empty() ? 0 : 1;
}
