// Start-up to the first presented frame, and peak memory, of the game next to a bare program,
// each in a process of its own started by this program (run it under Xvfb, or with
// SDL_VIDEODRIVER=dummy for the software path alone):
// - the game: the game binary itself, `mightmaze --frames 1` in its window, on a fresh save
//   folder (a first launch) and on a folder it has started on before (a kept save); it prints
//   its state line once its first frame is presented.
// - the bare side: bench/bare/bare_startup, plain SDL2 + SDL2_ttf + SDL2_mixer with none of
//   the game's code: video, audio, the font opened, the sound device opened, the same 540 x 960
//   window and the renderer the game drew with, the game's first frame (its loading screen, as
//   this program recorded it from the game) uploaded, drawn and presented.
// Each side is timed from its start to its first line of output; the peak resident memory is
// the process's. Three runs each, interleaved (which side starts a pair alternates), with least,
// median and greatest, and the ratios taken pair by pair (each game run over the bare run beside
// it). Targets: start-up at most 1.25 times the bare program's, on a first launch and on a kept
// save; peak memory at most 1.35 times at the first frame and 1.5 times over play.
// Peak memory over play, also three runs each:
// - the game: the game binary playing level 1 in its window from a fresh save folder, through
//   the menu and along the level's route to its boss fight (`--script`, at the fixed step),
//   where it writes a screenshot and exits (`--screenshot F --at 14`).
// - the bare side: bench/bare/bare_frame_loop drawing the boss-fight frame (recorded from the
//   game here) for 300 frames in the same window and renderer.
#include "sdl_game_session.h"
#include "side_by_side.h"

#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using mightmaze::bench::ChildRun;
using mightmaze::bench::RunChild;
using mightmaze::bench::Spread;
using mightmaze::bench::SpreadOf;

// The runs of one comparison: each side's time to its first line and peak memory, run by run.
struct Pairs {
    std::vector<double> gameMs;
    std::vector<double> gameMb;
    std::vector<double> bareMs;
    std::vector<double> bareMb;

    // Keeps a pair of runs; false, naming the side that failed, when either did.
    bool Keep(const ChildRun& game, const ChildRun& bare, const char* what) {
        if (!game.ok || !bare.ok) {
            std::fprintf(stderr, "the %s %s failed\n", bare.ok ? "game" : "bare", what);
            return false;
        }
        gameMs.push_back(game.firstLineMs);
        gameMb.push_back(game.peakMb);
        bareMs.push_back(bare.firstLineMs);
        bareMb.push_back(bare.peakMb);
        return true;
    }
};

// The runs' least, median and greatest on each side, and the ratio of each game run to the bare
// run beside it (least, median, greatest).
void PrintRow(const char* what, const char* unit, const std::vector<double>& game,
              const std::vector<double>& bare) {
    const Spread g = SpreadOf(game);
    const Spread b = SpreadOf(bare);
    std::vector<double> ratios;
    for (size_t i = 0; i < std::min(game.size(), bare.size()); ++i) {
        ratios.push_back(game[i] / bare[i]);
    }
    const Spread r = SpreadOf(ratios);
    std::printf("%-22s game %7.1f %7.1f %7.1f %s   bare %7.1f %7.1f %7.1f %s   "
                "ratio %.2f %.2f %.2f\n",
                what, g.min, g.median, g.max, unit, b.min, b.median, b.max, unit, r.min, r.median,
                r.max);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    spdlog::set_level(spdlog::level::off);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

    char pattern[] = "/tmp/mm_startup_bench_XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path dir = pattern;
    const std::filesystem::path frameFile = dir / "first_frame.txt";
    const std::filesystem::path bossFrameFile = dir / "boss_frame.txt";
    const std::string bossScript = (dir / "to_the_boss.txt").string();
    std::string font;
    std::string renderer;
    {
        mightmaze::bench::WindowSession session;
        if (!session.error().empty()) {
            std::fprintf(stderr, "%s\n", session.error().c_str());
            std::filesystem::remove_all(dir);
            return 1;
        }
        session.backend().painter().recordFrames = true;
        session.engine().Step();
        mightmaze::bench::WriteFrameFile(session.backend().painter().lastFrame(), frameFile);
        font = session.backend().painter().text().fontPath();
        renderer = session.backend().rendererName();
        if (!session.Play(mightmaze::bench::ToTheBossFight())) {
            std::fprintf(stderr, "the boss fight was not reached\n");
            std::filesystem::remove_all(dir);
            return 1;
        }
        mightmaze::bench::WriteFrameFile(session.backend().painter().lastFrame(), bossFrameFile);
    }
    {
        std::FILE* script = std::fopen(bossScript.c_str(), "w");
        if (script == nullptr) {
            std::perror("the boss fight's script");
            std::filesystem::remove_all(dir);
            return 1;
        }
        std::fputs(mightmaze::bench::ToTheBossFight().c_str(), script);
        std::fclose(script);
    }

    // The kept save: a folder the game has started on once already, as on every launch but the
    // first.
    const std::filesystem::path kept = dir / "kept";
    std::filesystem::create_directories(kept);
    const std::vector<std::string> keptLaunch{MM_BINARY, "--frames", "1", "--save-dir",
                                              kept.string(), "--content", MM_CONTENT_DIR};
    if (!RunChild(keptLaunch, "").ok) {
        std::fprintf(stderr, "the first launch on the kept save failed\n");
        std::filesystem::remove_all(dir);
        return 1;
    }

    Pairs first;
    Pairs again;
    Pairs boss;
    for (int run = 0; run < runs; ++run) {
        // Which side of a pair starts first alternates from run to run, so that neither always
        // meets the machine as the other left it (its caches, the disk's pending writes).
        const bool bareFirst = run % 2 == 0;
        const auto pair = [&](const std::vector<std::string>& gameArgs) {
            const std::vector<std::string> bareArgs{MM_BARE_STARTUP, frameFile.string(), font};
            std::pair<ChildRun, ChildRun> gameAndBare;
            if (bareFirst) {
                gameAndBare.second = RunChild(bareArgs, renderer);
                gameAndBare.first = RunChild(gameArgs, "");
            } else {
                gameAndBare.first = RunChild(gameArgs, "");
                gameAndBare.second = RunChild(bareArgs, renderer);
            }
            return gameAndBare;
        };
        const std::filesystem::path saves = dir / ("save" + std::to_string(run));
        std::filesystem::create_directories(saves);
        const auto [game, bare] = pair(
            {MM_BINARY, "--frames", "1", "--save-dir", saves.string(), "--content", MM_CONTENT_DIR});
        if (!first.Keep(game, bare, "run")) {
            std::filesystem::remove_all(dir);
            return 1;
        }

        const auto [gameAgain, bareAgain] = pair(keptLaunch);
        if (!again.Keep(gameAgain, bareAgain, "run on the kept save")) {
            std::filesystem::remove_all(dir);
            return 1;
        }

        const ChildRun bareBoss =
            RunChild({MM_BARE_FRAME_LOOP, bossFrameFile.string(), "300", font}, renderer);
        const std::filesystem::path playSaves = dir / ("play" + std::to_string(run));
        std::filesystem::create_directories(playSaves);
        const ChildRun play = RunChild({MM_BINARY, "--screenshot", (dir / "boss.png").string(),
                                        "--at", "14", "--script", bossScript, "--save-dir",
                                        playSaves.string(), "--content", MM_CONTENT_DIR},
                                       "", false);
        if (!boss.Keep(play, bareBoss, "run to the boss fight")) {
            std::filesystem::remove_all(dir);
            return 1;
        }
    }
    std::filesystem::remove_all(dir);

    std::printf("%d runs, renderer %s        least  median greatest          least  median "
                "greatest\n",
                runs, renderer.c_str());
    PrintRow("start-up to 1st frame", "ms", first.gameMs, first.bareMs);
    PrintRow("peak memory (RSS)", "MB", first.gameMb, first.bareMb);
    PrintRow("start-up, kept save", "ms", again.gameMs, again.bareMs);
    PrintRow("peak memory, kept save", "MB", again.gameMb, again.bareMb);
    PrintRow("peak to the boss fight", "MB", boss.gameMb, boss.bareMb);
    return 0;
}
