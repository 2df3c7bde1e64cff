// levelgen: writes K new levels of one maze layout, Level_1.json to Level_K.json in the output
// folder (and after each fifth its bonus level, Level_5_Bonus.json), each proven winnable and
// rated (a normal level inside the difficulty band) by the same loader and route search the game
// and levelcheck use. The same seed writes the same bytes. Prints a line per
// level with its rating; exits 1 when a level cannot be made or written, 2 on bad flags.
#include "levelcheck/ShippedLevels.h"
#include "maze/LevelGenerator.h"
#include "maze/LevelLoader.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

using namespace mightmaze;

constexpr std::int32_t kBonusEvery = 5;
// A bonus level's seed is apart from its level's.
constexpr std::uint64_t kBonusSeed = 0xB0B05EEDull;

// Level k of a run has a seed of its own, so that a run of K levels begins with the levels of
// every shorter run of the same seed.
std::uint64_t LevelSeed(std::uint64_t seed, int index) {
    return seed * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(index) * 0xD1B54A32D192ED03ull;
}

bool WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

// Makes the level, writes it and proves it again from the file, as the checker proves any
// level; prints its line, or on stderr why it could not be made.
bool MakeLevel(const levelcheck::ContentChecker& checker, const maze::LevelPalette& palette,
               const maze::LevelRequest& request, const std::string& out) {
    const levelcheck::LevelFile file{request.level, request.isBonus,
                                     LevelAssetPath(request.level, request.isBonus)};
    const std::string name = levelcheck::LevelName(file);
    auto level = maze::GenerateLevel(request, palette);
    if (!level) {
        fmt::print(stderr, "levelgen: {}: {}\n", name, level.error());
        return false;
    }
    const std::filesystem::path written = std::filesystem::path(out) / (name + ".json");
    if (!WriteFile(written, maze::LevelFileText(level->data))) {
        fmt::print(stderr, "levelgen: \"{}\" cannot be written\n", written.string());
        return false;
    }
    const levelcheck::LevelReport report = checker.Check(file);
    auto loaded = checker.Load(file);
    const int rating = loaded ? maze::RateLevel(*loaded).rating : -1;
    const bool inBand = request.isBonus || (rating >= request.difficulty.lowest &&
                                            rating <= request.difficulty.highest);
    if (!report.ok() || !inBand) {
        fmt::print(stderr, "levelgen: \"{}\" does not hold up when read back{}{}\n",
                   written.string(), report.problems.empty() ? "" : ": ",
                   report.problems.empty() ? "" : report.problems.front());
        return false;
    }
    fmt::print("{} rating {}  {} seed {} tries {}\n", name, rating, request.maze.name(),
               request.seed, level->attempts);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Writes new Mightmaze levels, each proven winnable and rated inside a band."};
    std::string contentDir = levelcheck::ShippedContentDir().string();
    app.add_option("--content", contentDir, "the content folder")->check(CLI::ExistingDirectory);
    std::string layout;
    app.add_option("--layout", layout, "the maze layout of content/Mazes (Maze_5x5)")->required();
    std::uint64_t seed = 0;
    app.add_option("--seed", seed, "the seed: the same seed writes the same levels")->required();
    std::string band;
    app.add_option("--difficulty", band, "the band of ratings, LO-HI within 0-100 (30-60)")
        ->required();
    int count = 1;
    app.add_option("--count", count, "how many levels to write")->check(CLI::Range(1, 100000));
    std::string out;
    app.add_option("--out", out, "the folder the level files go to (made if missing)")->required();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int code = app.exit(error);
        return code == 0 ? 0 : 2;
    }
    auto difficulty = maze::ParseDifficulty(band);
    if (!difficulty) {
        fmt::print(stderr, "levelgen: {}\n", difficulty.error());
        return 2;
    }
    std::error_code made;
    std::filesystem::create_directories(out, made);
    if (made) {
        fmt::print(stderr, "levelgen: the folder \"{}\" cannot be made: {}\n", out, made.message());
        return 1;
    }

    // The written files are read back from the output folder, as `mightmaze --levels` reads them.
    auto checker = levelcheck::ContentChecker::Open(contentDir, std::filesystem::path(out));
    if (!checker) {
        fmt::print(stderr, "levelgen: {}\n", checker.error());
        return 1;
    }
    auto palette = maze::FindPalette((*checker)->templates());
    if (!palette) {
        fmt::print(stderr, "levelgen: {}\n", palette.error());
        return 1;
    }
    const engine::TemplateRef mazeTemplate = palette->FindMaze(layout);
    if (!mazeTemplate) {
        fmt::print(stderr, "levelgen: there is no maze layout \"{}\"; the content has:", layout);
        for (const engine::TemplateRef& maze : palette->mazes) {
            fmt::print(stderr, " {}", maze.name().substr(maze.name().find('/') + 1));
        }
        fmt::print(stderr, "\n");
        return 2;
    }

    // Each fifth level is followed by its bonus level, as in the shipped cycle.
    for (int index = 0; index < count; ++index) {
        const std::int32_t number = index + 1;
        for (bool isBonus : {false, true}) {
            if (isBonus && number % kBonusEvery != 0) {
                continue;
            }
            const std::uint64_t levelSeed = LevelSeed(seed, index) ^ (isBonus ? kBonusSeed : 0);
            const maze::LevelRequest request{mazeTemplate, levelSeed, *difficulty, number, isBonus};
            if (!MakeLevel(**checker, *palette, request, out)) {
                return 1;
            }
        }
    }
    return 0;
}
