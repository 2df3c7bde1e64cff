// levelcheck: proves that every shipped level loads, is sound content and can be won. Prints one
// line per level with its shortest winning route; exits 1 when a level or content the game
// refuses to start with fails, 2 on bad flags.
#include "levelcheck/ShippedLevels.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// "Level_5_Bonus", as the file is named.
std::string LevelName(const mightmaze::levelcheck::LevelFile& file) {
    return file.assetPath.substr(file.assetPath.find('/') + 1);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace mightmaze::levelcheck;

    CLI::App app{"Proves that every shipped level of Mightmaze can be won."};
    std::string contentDir = ShippedContentDir().string();
    app.add_option("--content", contentDir, "the content folder")->check(CLI::ExistingDirectory);
    std::vector<std::string> only;
    app.add_option("levels", only, "check only these levels (Level_7, Level_5_Bonus)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int code = app.exit(error);
        return code == 0 ? 0 : 2;
    }

    auto checker = ContentChecker::Open(contentDir);
    if (!checker) {
        fmt::print(stderr, "{}\n", checker.error());
        return 1;
    }
    std::vector<LevelFile> files;
    for (const LevelFile& file : ShippedLevelFiles()) {
        if (only.empty() || std::find(only.begin(), only.end(), LevelName(file)) != only.end()) {
            files.push_back(file);
        }
    }
    if (files.size() < only.size()) {
        fmt::print(stderr, "Unknown level name among: {}\n", fmt::join(only, " "));
        return 2;
    }
    bool allGood = true;
    for (const std::string& fault : (*checker)->contentFaults()) {
        fmt::print("content fault: {}\n", fault);
        allGood = false;
    }
    for (const LevelFile& file : files) {
        const LevelReport report = (*checker)->Check(file);
        allGood = allGood && report.ok();
        const std::string name = LevelName(file);
        if (report.verdict) {
            const mightmaze::maze::LevelVerdict& verdict = *report.verdict;
            fmt::print("{:<16} {:<10} power {:<8} losing first moves {}  states {}\n", name,
                       verdict.winnable ? "winnable" : "NOT WON", verdict.finalPower,
                       verdict.losingFirstMoves, verdict.statesExplored);
            if (verdict.winnable) {
                fmt::print("  route ({} pushes): {}\n", verdict.route.size(),
                           mightmaze::maze::RouteText(verdict.route));
            }
        } else {
            fmt::print("{:<16} NOT LOADED\n", name);
        }
        for (const std::string& text : report.problems) {
            fmt::print("  problem: {}\n", text);
        }
    }
    fmt::print("{}\n", allGood ? "every level can be won" : "some levels fail");
    return allGood ? 0 : 1;
}
