// The flags of the game binary, parsed once in main.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace mightmaze::app {

struct CommandLine {
    bool headless = false;
    // Headless: let the bot play the levels (also what runs when no frame count is given).
    bool bot = false;
    // Frames to run headless before printing the state line; none: the headless demo's length.
    std::optional<int> frames;
    std::optional<std::filesystem::path> saveDir;
    std::optional<std::filesystem::path> contentDir;
    std::optional<std::uint64_t> seed;
};

struct ParseOutcome {
    std::optional<CommandLine> commandLine;
    // When there is no command line: 0 after --help, 2 after bad flags (the usage went to stderr).
    int exitCode = 0;
};

ParseOutcome ParseCommandLine(int argc, char** argv);

}  // namespace mightmaze::app
