// The careless player: plays the game through the script driver at random (the stick any way,
// taps, any button on offer, pauses, quitting and relaunching on the same save) and checks after
// every step that the whole game is still in a sound state. Seeded and repeatable: a failure
// names the step and prints the lines that lead to it.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mightmaze::app {

struct RandomPlayOptions {
    std::uint64_t seed = 1;
    int steps = 1000;
    // Full-screen ads as the desktop shows them (house ads that stay up until closed) rather
    // than ads that play out at once.
    bool houseAds = false;
    // Where the game's content lies.
    std::string contentDir;
};

struct RandomPlayResult {
    // Empty when every step kept the game sound; else what broke, at which step.
    std::string failure;
    int stepsRun = 0;
    int levelsWon = 0;
    int relaunches = 0;
    // Full-screen ads that stayed on screen until the player closed them.
    int adsClosed = 0;
    // The steps run, one per line, as driver lines (and "relaunch"): what reproduces a failure.
    std::vector<std::string> steps;

    bool ok() const { return failure.empty(); }
};

// Plays one seeded run on a save of its own, in memory.
RandomPlayResult RandomPlay(const RandomPlayOptions& options);

// The failure, the seed and the steps that reproduce it, for a person to read.
void PrintRandomPlayFailure(std::ostream& out, const RandomPlayOptions& options,
                            const RandomPlayResult& result);

}  // namespace mightmaze::app
