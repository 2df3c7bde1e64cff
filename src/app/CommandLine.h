// The flags of the game binary, parsed once in main.
#pragma once

#include "platform/LocalDateTime.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace mightmaze::app {

struct CommandLine {
    bool headless = false;
    // Headless: let the bot play the levels (also what runs when no frame count is given).
    bool bot = false;
    // The bot: endless levels to play after the cycle of levels.
    int endless = 0;
    // Frames to run headless before printing the state line; none: the headless demo's length.
    std::optional<int> frames;
    std::optional<std::filesystem::path> saveDir;
    std::optional<std::filesystem::path> contentDir;
    // A folder of level files (Level_1.json, Level_5_Bonus.json, ...) played in place of the
    // shipped levels.
    std::optional<std::filesystem::path> levelsDir;
    std::optional<std::uint64_t> seed;
    // The script of input to play (headless or in the window), a file or "-" for standard input.
    std::optional<std::string> script;
    // Window: a PNG of the window is written here once `screenshotAt` seconds have run, and the
    // game exits.
    std::optional<std::filesystem::path> screenshot;
    double screenshotAt = 0.0;
    // The remote configuration file the services read instead of the remote service.
    std::optional<std::filesystem::path> remoteConfig;
    // The network counts as down whatever the computer's interfaces say.
    bool offline = false;
    // Whether the house ads fill their requests ("fill", the default, or "nofill").
    bool adsFill = true;
    // The log level asked for ("trace", "debug", "info", "warn", "error", "off"); none: the
    // run's own default.
    std::optional<std::string> logLevel;

    // The headless demo: the bot playing, without a frame count or a script.
    bool demo() const { return !frames && !script; }
    // The wall clock the game reads for dates (the reminder schedule); none: the computer's.
    std::optional<platform::LocalDateTime> now;
    // Print the pending reminder schedule and exit.
    bool notifications = false;
};

// The game's version, from the build.
std::string_view Version();

struct ParseOutcome {
    std::optional<CommandLine> commandLine;
    // When there is no command line: 0 after --help, 2 after bad flags (the usage went to stderr).
    int exitCode = 0;
};

ParseOutcome ParseCommandLine(int argc, char** argv);

}  // namespace mightmaze::app
