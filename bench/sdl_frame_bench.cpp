// Frame cost in the SDL window (run it under Xvfb): a whole frame of the menu and of level 1's
// boss fight, next to the bare loop drawing the same.
// - the game: its scene in the window (game logic, drawing, present), stepped frame after frame.
// - the bare side: bench/bare/bare_frame_loop, a program of its own on plain SDL2 and SDL2_ttf
//   with none of the game's code, in the same 540 x 960 window with the renderer the game drew
//   with, copying as many textures, of the same sizes and places and blended or not as the game's
//   were, as the game's frame copied and filled onto the screen (its composed backdrop and each
//   kept figure are one copy each), each holding the very pixels the game laid there (a software
//   renderer skips a clear texel and copies an opaque one, so a picture's cost depends on its
//   alpha), and every string the frame drew as a fill texture over an outline texture where the
//   game drew one; textures made once, before the loop. Its frame times come back through a pipe
//   and are reported as manual time.
// Three runs each, the two sides alternating, with least, median and greatest, and the ratio
// taken pair by pair. Target: the game's frame costs at most 1.5 times the bare loop's.
#include "sdl_game_session.h"
#include "side_by_side.h"

#include "engine/Log.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using mightmaze::bench::WindowSession;

constexpr int kFrames = 300;
constexpr int kRuns = 3;

// Where the game's recorded frames are kept for the bare loop, with what it needs to draw them
// as the game did.
struct Recorded {
    std::filesystem::path file;
    size_t copies = 0;
    size_t strings = 0;
};
std::filesystem::path g_Dir;
std::string g_Font;
std::string g_Renderer;
Recorded g_Menu;
Recorded g_Boss;

void Report(benchmark::State& state, const Recorded& recorded) {
    state.counters["copies"] = static_cast<double>(recorded.copies);
    state.counters["strings"] = static_cast<double>(recorded.strings);
}

// Each side's mean frame time per run, in milliseconds, by frame; the runs of the two sides
// alternate, and the ratios are taken pair by pair.
std::map<std::string, std::vector<double>> g_GameMs;
std::map<std::string, std::vector<double>> g_BareMs;

void RunGameFrames(benchmark::State& state, const std::string& script, Recorded& recorded,
                   const char* name) {
    WindowSession session;
    if (!session.error().empty() || !session.Play(script)) {
        state.SkipWithError(session.error().empty() ? "the script failed"
                                                    : session.error().c_str());
        return;
    }
    auto& painter = session.backend().painter();
    painter.recordFrames = true;
    painter.recordPixels = true;
    session.engine().Step();
    painter.recordFrames = false;
    painter.recordPixels = false;
    recorded.file = g_Dir / name;
    recorded.copies = painter.lastFrame().copies.size();
    recorded.strings = painter.lastFrame().strings.size();
    mightmaze::bench::WriteFrameFile(painter.lastFrame(), recorded.file);
    g_Font = painter.text().fontPath();
    g_Renderer = session.backend().rendererName();
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        session.engine().Step();
    }
    g_GameMs[name].push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count() /
        static_cast<double>(state.iterations()));
    Report(state, recorded);
}

void BM_GameMenuFrame(benchmark::State& state) {
    RunGameFrames(state, "wait 3.5\n", g_Menu, "menu.txt");
}

void BM_GameBossFightFrame(benchmark::State& state) {
    RunGameFrames(state, mightmaze::bench::ToTheBossFight(), g_Boss, "boss.txt");
}

void RunBareFrames(benchmark::State& state, const Recorded& recorded, const char* name) {
    if (recorded.file.empty()) {
        state.SkipWithError("the game's frame was not recorded");
        return;
    }
    const auto run = mightmaze::bench::RunChild(
        {MM_BARE_FRAME_LOOP, recorded.file.string(), std::to_string(state.max_iterations), g_Font},
        g_Renderer);
    std::vector<double> seconds;
    std::istringstream lines(run.output);
    for (long long micros = 0; lines >> micros;) {
        seconds.push_back(static_cast<double>(micros) / 1e6);
    }
    if (!run.ok || seconds.size() < static_cast<size_t>(state.max_iterations)) {
        state.SkipWithError("the bare loop failed");
        return;
    }
    size_t frame = 0;
    for (auto _ : state) {
        state.SetIterationTime(seconds[frame++]);
    }
    double total = 0.0;
    for (size_t i = 0; i < frame; ++i) {
        total += seconds[i];
    }
    g_BareMs[name].push_back(total * 1000.0 / static_cast<double>(frame));
    Report(state, recorded);
}

void BM_BareMenuFrame(benchmark::State& state) {
    RunBareFrames(state, g_Menu, "menu.txt");
}

void BM_BareBossFightFrame(benchmark::State& state) {
    RunBareFrames(state, g_Boss, "boss.txt");
}

void PrintPairs(const char* what, const std::string& name) {
    const std::vector<double>& game = g_GameMs[name];
    const std::vector<double>& bare = g_BareMs[name];
    std::vector<double> ratios;
    for (size_t i = 0; i < std::min(game.size(), bare.size()); ++i) {
        ratios.push_back(game[i] / bare[i]);
    }
    const mightmaze::bench::Spread g = mightmaze::bench::SpreadOf(game);
    const mightmaze::bench::Spread b = mightmaze::bench::SpreadOf(bare);
    const mightmaze::bench::Spread r = mightmaze::bench::SpreadOf(ratios);
    std::printf("%-10s game %.2f / %.2f / %.2f ms   bare %.2f / %.2f / %.2f ms   "
                "ratio pair by pair %.2f / %.2f / %.2f\n",
                what, g.min, g.median, g.max, b.min, b.median, b.max, r.min, r.median, r.max);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    spdlog::set_level(spdlog::level::off);
    char pattern[] = "/tmp/mm_frame_bench_XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        return 1;
    }
    g_Dir = pattern;
    // A fixed count of frames, each a real frame of the game (a boss fight lasts only so long);
    // the game's runs and the bare loop's alternate.
    for (int run = 1; run <= kRuns; ++run) {
        const std::string suffix = "/run:" + std::to_string(run);
        benchmark::RegisterBenchmark(("BM_GameMenuFrame" + suffix).c_str(), BM_GameMenuFrame)
            ->Iterations(kFrames)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_BareMenuFrame" + suffix).c_str(), BM_BareMenuFrame)
            ->Iterations(kFrames)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    for (int run = 1; run <= kRuns; ++run) {
        const std::string suffix = "/run:" + std::to_string(run);
        benchmark::RegisterBenchmark(("BM_GameBossFightFrame" + suffix).c_str(),
                                     BM_GameBossFightFrame)
            ->Iterations(kFrames)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_BareBossFightFrame" + suffix).c_str(),
                                     BM_BareBossFightFrame)
            ->Iterations(kFrames)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%d runs, least / median / greatest\n", kRuns);
    PrintPairs("menu", "menu.txt");
    PrintPairs("boss fight", "boss.txt");
    std::filesystem::remove_all(g_Dir);
    return 0;
}
