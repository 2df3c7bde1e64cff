// levelgen: writes K new levels of one maze layout, Level_1.json to Level_K.json in the output
// folder, each proven winnable and rated inside the difficulty band by the same loader and route
// search the game and levelcheck use. The same seed writes the same bytes. Prints a line per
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
    app.add_option("--out", out, "the folder the level files go to (made if missing)")
        ->required();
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

    for (int index = 0; index < count; ++index) {
        maze::LevelRequest request{mazeTemplate, LevelSeed(seed, index), *difficulty, index + 1};
        auto level = maze::GenerateLevel(request, *palette);
        if (!level) {
            fmt::print(stderr, "levelgen: level {}: {}\n", index + 1, level.error());
            return 1;
        }
        const levelcheck::LevelFile file{request.level, false, LevelAssetPath(request.level, false)};
        const std::filesystem::path written =
            std::filesystem::path(out) / (levelcheck::LevelName(file) + ".json");
        if (!WriteFile(written, maze::LevelFileText(level->data))) {
            fmt::print(stderr, "levelgen: \"{}\" cannot be written\n", written.string());
            return 1;
        }
        // Proven again from the file, as the checker proves any level.
        const levelcheck::LevelReport report = (*checker)->Check(file);
        auto loaded = (*checker)->Load(file);
        const int rating = loaded ? maze::RateLevel(*loaded).rating : -1;
        if (!report.ok() || rating < difficulty->lowest || rating > difficulty->highest) {
            fmt::print(stderr, "levelgen: \"{}\" does not hold up when read back{}{}\n",
                       written.string(), report.problems.empty() ? "" : ": ",
                       report.problems.empty() ? "" : report.problems.front());
            return 1;
        }
        fmt::print("{} rating {}  {} seed {} tries {}\n", levelcheck::LevelName(file), rating,
                   mazeTemplate.name(), request.seed, level->attempts);
    }
    return 0;
}
