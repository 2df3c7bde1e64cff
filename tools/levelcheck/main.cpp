// levelcheck: proves that every shipped level (or every level of a folder) loads, is sound
// content and can be won. Prints one line per level with its shortest winning route, or with
// --rate its difficulty rating and the rating's parts; exits 1 when a level or content the game
// refuses to start with fails, 2 on bad flags.
#include "levelcheck/RatingChart.h"
#include "levelcheck/ShippedLevels.h"
#include "maze/LevelRating.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace mightmaze::levelcheck;

// The route is printed only for a level that can be won; otherwise the first line stands alone.
void PrintVerdict(const std::string& name, const mightmaze::maze::LevelVerdict& verdict) {
    fmt::print("{:<16} {:<10} power {:<8} losing first moves {}  states {}\n", name,
               verdict.winnable ? "winnable" : "NOT WON", verdict.finalPower,
               verdict.losingFirstMoves, verdict.statesExplored);
    if (verdict.winnable) {
        fmt::print("  route ({} pushes): {}\n", verdict.route.size(),
                   mightmaze::maze::RouteText(verdict.route));
    }
}

// "5" for Level_5, "5b" for its bonus level.
std::string ChartLabel(const LevelFile& file) {
    // WriteRatingChart looks for this "b" to give bonus levels their own marker colour, so the two
    // must change together.
    return fmt::format("{}{}", file.level, file.isBonus ? "b" : "");
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Proves that every shipped level of Mightmaze can be won."};
    std::string contentDir = ShippedContentDir().string();
    app.add_option("--content", contentDir, "the content folder")->check(CLI::ExistingDirectory);
    std::string levelsDir;
    // The option is kept so that the code below can tell whether --levels was given at all.
    auto* levelsOption =
        app.add_option("--levels", levelsDir,
                       "check the level files of this folder (Level_N.json, Level_N_Bonus.json)")
            ->check(CLI::ExistingDirectory);
    bool rate = false;
    app.add_flag("--rate", rate, "print each level's difficulty rating (0-100) and its parts");
    std::string chart;
    app.add_option("--chart", chart, "with --rate: draw the ratings' curve into this PNG file")
        ->needs("--rate");
    std::vector<std::string> only;
    app.add_option("levels", only, "check only these levels (Level_7, Level_5_Bonus)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // app.exit prints the help or the error text. Asking for help gives 0, and every other
        // parse result is folded into exit code 2.
        const int code = app.exit(error);
        return code == 0 ? 0 : 2;
    }

    std::optional<std::filesystem::path> folder;
    std::vector<LevelFile> all = ShippedLevelFiles();
    if (*levelsOption) {
        folder = levelsDir;
        auto files = FolderLevelFiles(*folder);
        if (!files) {
            fmt::print(stderr, "{}\n", files.error());
            return 1;
        }
        // The folder's own list replaces the shipped one, so a folder with three levels is checked
        // for those three only.
        all = std::move(*files);
    }
    // Takes the same folder as the list above, since the listed asset paths are resolved through
    // it.
    auto checker = ContentChecker::Open(contentDir, folder);
    if (!checker) {
        fmt::print(stderr, "{}\n", checker.error());
        return 1;
    }
    std::vector<LevelFile> files;
    for (const LevelFile& file : all) {
        // Walking the full list keeps the levels in playing order, whatever order the names were
        // given in.
        if (only.empty() || std::find(only.begin(), only.end(), LevelName(file)) != only.end()) {
            files.push_back(file);
        }
    }
    // A name that matches nothing leaves fewer files than names: "Level_7 Level_99" finds 1 file
    // for 2 names and stops here. With no names given, the test cannot be true.
    if (files.size() < only.size()) {
        fmt::print(stderr, "Unknown level name among: {}\n", fmt::join(only, " "));
        return 2;
    }
    bool allGood = true;
    // Faults make the run fail, but the levels are still checked and printed.
    for (const std::string& fault : (*checker)->contentFaults()) {
        fmt::print("content fault: {}\n", fault);
        allGood = false;
    }
    std::vector<ChartPoint> points;
    for (const LevelFile& file : files) {
        const LevelReport report = (*checker)->Check(file);
        // Check has already run by this point, so an earlier failure does not keep later levels
        // from being checked.
        allGood = allGood && report.ok();
        const std::string name = LevelName(file);
        if (!report.verdict) {
            fmt::print("{:<16} NOT LOADED\n", name);
        } else if (rate) {
            // The report does not carry the level's data, so it is loaded again. The dereference
            // relies on the verdict being set, which means that Check could load this file.
            auto data = (*checker)->Load(file);
            const auto rating = mightmaze::maze::RateLevel(*data);
            fmt::print("{} rating {}\n", name, rating.rating);
            for (const std::string& part : mightmaze::maze::DescribeRating(rating)) {
                fmt::print("  {}\n", part);
            }
            // Levels that did not load get no point, and the chart's line joins their neighbours
            // directly.
            points.push_back({ChartLabel(file), rating.rating});
        } else {
            PrintVerdict(name, *report.verdict);
        }
        for (const std::string& text : report.problems) {
            fmt::print("  problem: {}\n", text);
        }
    }
    // The chart is drawn even when some levels failed. If it cannot be written, the program exits
    // with 1 before the closing summary.
    if (!chart.empty()) {
        auto written = WriteRatingChart(points, chart);
        if (!written) {
            fmt::print(stderr, "{}\n", written.error());
            return 1;
        }
    }
    fmt::print("{}\n", allGood ? "every level can be won" : "some levels fail");
    return allGood ? 0 : 1;
}
