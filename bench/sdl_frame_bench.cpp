// Frame cost in the SDL window (run it under Xvfb): a whole frame of the menu and of level 1's
// boss fight, next to the bare loop drawing the same.
// - the game: its scene in the window (game logic, drawing, present), stepped frame after frame.
// - the bare side: bench/bare/bare_frame_loop, a program of its own on plain SDL2 and SDL2_ttf
//   with none of the game's code, in the same 540 x 960 window with the renderer the game drew
//   with, drawing as many blended textured rectangles, of the same sizes and places, as the
//   game's frame filled (pictures, shapes, figures, particles) and every string the frame drew as
//   an outline texture under a fill texture at the same size; textures made once, before the
//   loop. Its frame times come back through a pipe and are reported as manual time.
// Three repetitions each, with least, median and greatest. Target: the game's frame costs at
// most 1.5 times the bare loop's.
#include "sdl_game_session.h"
#include "side_by_side.h"

#include "engine/Log.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using mightmaze::bench::WindowSession;

constexpr int kFrames = 300;

// Where the game's recorded frames are kept for the bare loop, with what it needs to draw them
// as the game did.
struct Recorded {
    std::filesystem::path file;
    size_t rectangles = 0;
    size_t strings = 0;
};
std::filesystem::path g_Dir;
std::string g_Font;
std::string g_Renderer;
Recorded g_Menu;
Recorded g_Boss;

void Report(benchmark::State& state, const Recorded& recorded) {
    state.counters["rectangles"] = static_cast<double>(recorded.rectangles);
    state.counters["strings"] = static_cast<double>(recorded.strings);
}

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
    session.engine().Step();
    painter.recordFrames = false;
    recorded.file = g_Dir / name;
    recorded.rectangles = painter.lastFrame().rectangles.size();
    recorded.strings = painter.lastFrame().strings.size();
    mightmaze::bench::WriteFrameFile(painter.lastFrame(), recorded.file);
    g_Font = painter.text().fontPath();
    g_Renderer = session.backend().rendererName();
    for (auto _ : state) {
        session.engine().Step();
    }
    Report(state, recorded);
}

void BM_GameMenuFrame(benchmark::State& state) {
    RunGameFrames(state, "wait 3.5\n", g_Menu, "menu.txt");
}

void BM_GameBossFightFrame(benchmark::State& state) {
    RunGameFrames(state, mightmaze::bench::ToTheBossFight(), g_Boss, "boss.txt");
}

void RunBareFrames(benchmark::State& state, const Recorded& recorded) {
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
    Report(state, recorded);
}

void BM_BareMenuFrame(benchmark::State& state) {
    RunBareFrames(state, g_Menu);
}

void BM_BareBossFightFrame(benchmark::State& state) {
    RunBareFrames(state, g_Boss);
}

double Least(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

double Greatest(const std::vector<double>& values) {
    return *std::max_element(values.begin(), values.end());
}

// A fixed count of frames, each a real frame of the game (a boss fight lasts only so long).
#define MM_FRAME_BENCHMARK(name)                                                               \
    BENCHMARK(name)                                                                            \
        ->Iterations(kFrames)                                                                  \
        ->Repetitions(3)                                                                       \
        ->ComputeStatistics("min", Least)                                                      \
        ->ComputeStatistics("max", Greatest)                                                   \
        ->ReportAggregatesOnly(true)                                                           \
        ->Unit(benchmark::kMillisecond)
MM_FRAME_BENCHMARK(BM_GameMenuFrame);
MM_FRAME_BENCHMARK(BM_BareMenuFrame)->UseManualTime();
MM_FRAME_BENCHMARK(BM_GameBossFightFrame);
MM_FRAME_BENCHMARK(BM_BareBossFightFrame)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    spdlog::set_level(spdlog::level::off);
    char pattern[] = "/tmp/mm_frame_bench_XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        return 1;
    }
    g_Dir = pattern;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(g_Dir);
    return 0;
}
