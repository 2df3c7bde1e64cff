// randomplay: plays seeded random runs through the headless driver, checking the game after
// every step. Runs the seeds from --seed on, one after another, until --runs runs or --minutes
// have passed, every other seed with house ads (full-screen ads that stay up until closed);
// prints one line per run and, for a failing run, the steps that reproduce it.
// Exits 1 when a run failed, 2 on bad flags.
#include "automation/RandomPlayer.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdint>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    using namespace mightmaze::app;

    CLI::App app{"Plays Mightmaze as a careless player and checks it after every step."};
    RandomPlayOptions options;
    options.contentDir = MM_CONTENT_DIR;
    int runs = 1;
    double minutes = 0.0;
    app.add_option("--seed", options.seed, "the first run's seed");
    app.add_option("--steps", options.steps, "steps per run")->check(CLI::PositiveNumber);
    app.add_option("--runs", runs, "runs, one seed after another (0: until --minutes)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--minutes", minutes, "stop starting runs after this long (0: no limit)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--content", options.contentDir, "the content folder")
        ->check(CLI::ExistingDirectory);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int code = app.exit(error);
        return code == 0 ? 0 : 2;
    }

    // The game's own log would drown the run lines; its warnings and errors still show.
    spdlog::set_level(spdlog::level::warn);
    const auto start = std::chrono::steady_clock::now();
    const auto elapsedMinutes = [start] {
        return std::chrono::duration<double, std::ratio<60>>(std::chrono::steady_clock::now() -
                                                             start)
            .count();
    };
    int failures = 0;
    for (int run = 0; runs == 0 || run < runs; ++run) {
        if (minutes > 0.0 && elapsedMinutes() >= minutes) {
            break;
        }
        // Every other seed with the desktop's house ads, which stay on screen until closed.
        options.houseAds = options.seed % 2 == 0;
        const RandomPlayResult result = RandomPlay(options);
        fmt::print("seed {} ({} ads): {} steps, {} levels won, {} relaunches, {} ads closed: {}\n",
                   options.seed, options.houseAds ? "house" : "instant", result.stepsRun,
                   result.levelsWon, result.relaunches, result.adsClosed,
                   result.ok() ? "sound" : result.failure);
        std::fflush(stdout);
        if (!result.ok()) {
            ++failures;
            PrintRandomPlayFailure(std::cout, options, result);
        }
        ++options.seed;
    }
    return failures == 0 ? 0 : 1;
}
