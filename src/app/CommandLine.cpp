/*
 * Turns the arguments of the game binary into a CommandLine, or into an exit code when the program
 * should stop at once. ParseCommandLine first declares the options, binding some straight to
 * fields of the result and the others to locals, then lets CLI11 parse and check them in one go.
 * After a successful parse it copies over those locals whose option was really given, so an absent
 * flag leaves its optional field empty. Help, version and bad input arrive as exceptions and are
 * answered here, so a caller only looks at the ParseOutcome.
 */
#include "app/CommandLine.h"

#include "services/NotificationManager.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <charconv>
#include <iostream>

namespace mightmaze::app {

std::string_view Version() {
    return MM_VERSION;
}

namespace {

// A seed in decimal digits within 0..2^64-1: a sign, a fraction or a number past the range would
// otherwise be read as some other seed without a word.
std::optional<std::uint64_t> ParseSeed(const std::string& text) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars stops at the first character that is no digit and still reports success: "12.5"
    // yields 12 with `stop` at the point, which only the comparison with `end` refuses.
    // 18446744073709551616, one past the range, sets `ec` instead. The empty test must stay ahead
    // of front(), which needs at least one character.
    auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || text.front() < '0' || text.front() > '9' || ec != std::errc() ||
        stop != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

ParseOutcome ParseCommandLine(int argc, char** argv) {
    CLI::App cli{"Mightmaze: a casual maze game where power decides every room.", "mightmaze"};
    CommandLine result;
    // These locals hold raw values for the optional fields. Binding them here and copying later
    // keeps "not given" apart from a given 0 or an empty text.
    int frames = 0;
    std::string saveDir;
    std::string contentDir;
    std::string seed;

    cli.add_flag("--headless", result.headless, "Run without a window at a fixed 1/60 s step");
    cli.add_flag("--bot", result.bot,
                 "Headless: play every level along its proven route, a line per level");
    // needs() and excludes() look up an option by its name at once, so --bot has to be declared
    // above the options that name it.
    cli.add_option("--endless", result.endless,
                   "With --bot: endless levels to play after the sixteen levels and their bonus "
                   "levels")
        ->check(CLI::Range(0, 100000))
        ->needs("--bot");
    // The pointer is kept for two uses: other options exclude it below, and after the parse it
    // tells whether the flag was given. A count of 0 is accepted and still fills `frames`, which
    // makes demo() false.
    auto* framesOption =
        cli.add_option("--frames", frames, "Frames to run, then print the state line and exit")
            ->check(CLI::NonNegativeNumber);
    std::string script;
    std::string remoteConfig;
    std::string ads = "fill";
    auto* scriptOption =
        cli.add_option("--script", script, "Play the script of input in FILE (- : stdin)")
            ->excludes(framesOption)
            ->excludes("--bot");
    std::string screenshot;
    auto* screenshotOption =
        cli.add_option("--screenshot", screenshot,
                       "Window: write a PNG of the window to FILE at --at seconds, then exit")
            ->excludes("--headless")
            ->excludes("--bot");
    // Bound straight to the result, whose 0.0 stands when the flag is absent. The upper bound of
    // 86400 seconds is one day.
    cli.add_option("--at", result.screenshotAt, "Seconds of the run at which --screenshot is taken")
        ->check(CLI::Range(0.0, 86400.0))
        ->needs(screenshotOption);
    auto* remoteOption = cli.add_option("--remote-config", remoteConfig,
                                        "Remote configuration file to read instead of the service");
    cli.add_flag("--offline", result.offline, "Take the network as down");
    cli.add_option("--ads", ads, "Whether the house ads fill their requests")
        ->check(CLI::IsMember({"fill", "nofill"}));
    std::string now;
    // A CLI11 validator accepts by returning an empty string; any other text becomes the error
    // message and ends the parse.
    auto* nowOption =
        cli.add_option("--now", now, "The wall clock's date and time, YYYY-MM-DDTHH:MM (local)")
            ->check(CLI::Validator(
                [](std::string& text) {
                    const auto at = platform::LocalDateTime::Parse(text);
                    if (!at) {
                        return "expected a date and time as YYYY-MM-DDTHH:MM, got " + text;
                    }
                    // The reminders go a month ahead of it, and the game writes and reads back
                    // only the years of four digits.
                    const int lastDay = NotificationManager::kScheduledDays;
                    // The year tested is that of the last reminder day, not of the date given, so
                    // a date late in kLastYear is refused although it parses.
                    if (at->AddDays(lastDay).year > platform::LocalDateTime::kLastYear) {
                        return fmt::format(
                            "{} is too late: the reminders {} days ahead of it would fall past "
                            "the year {}, which the game cannot keep",
                            text, lastDay, platform::LocalDateTime::kLastYear);
                    }
                    return std::string();
                },
                "YYYY-MM-DDTHH:MM"));
    cli.add_flag("--notifications", result.notifications,
                 "Print the pending reminder schedule (local time, title, body, channel) and exit")
        ->excludes(scriptOption)
        ->excludes("--bot")
        ->excludes(framesOption);
    auto* saveOption =
        cli.add_option("--save-dir", saveDir, "Folder of the save file (default: the data folder)")
            ->check(CLI::Validator(
                [](std::string& dir) {
                    return dir.empty() ? std::string("the save folder must not be empty")
                                       : std::string();
                },
                "DIR"));
    auto* contentOption = cli.add_option("--content", contentDir, "Content folder to load");
    std::string levelsDir;
    // The folder must exist at parse time, or the run ends with code 2. --content has no such
    // check here.
    auto* levelsOption =
        cli.add_option("--levels", levelsDir,
                       "Play the level files of DIR (Level_N.json) in place of the shipped ones")
            ->check(CLI::ExistingDirectory);
    std::string logLevel;
    auto* logOption =
        cli.add_option("--log-level", logLevel,
                       "Log level: trace, debug, info, warn, error or off (default: info; the "
                       "headless demo: warn)")
            ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}));
    cli.set_version_flag("--version", std::string("mightmaze ") + std::string(Version()),
                         "Print the version and exit");

    // The seed stays text until after the parse, so that ParseSeed decides what is a number rather
    // than the library's own conversion.
    auto* seedOption = cli.add_option("--seed", seed, "Seed of the game's random source")
                           ->check(CLI::Validator(
                               [](std::string& text) {
                                   return ParseSeed(text) ? std::string()
                                                          : std::string(
                                                                "a whole number from 0 to "
                                                                "18446744073709551615");
                               },
                               "N"));

    // The order of the handlers matters: CallForHelp and CallForVersion derive from ParseError, so
    // with that one first, --help would print an error and return 2.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        return {std::nullopt, 0};
    } catch (const CLI::CallForVersion&) {
        std::cout << "mightmaze " << Version() << std::endl;
        return {std::nullopt, 0};
    } catch (const CLI::ParseError& e) {
        std::cerr << "mightmaze: " << e.what() << "\n\n" << cli.help();
        return {std::nullopt, 2};
    }

    // An Option converts to true when it appeared on the command line, whatever its value.
    if (*framesOption) {
        result.frames = frames;
    }
    if (*saveOption) {
        result.saveDir = saveDir;
    }
    if (*contentOption) {
        result.contentDir = contentDir;
    }
    if (*levelsOption) {
        result.levelsDir = levelsDir;
    }
    if (*seedOption) {
        // The validator has already passed this text through ParseSeed, so the result holds a
        // value here; the same goes for the date of --now below.
        result.seed = ParseSeed(seed);
    }
    if (*scriptOption) {
        result.script = script;
    }
    if (*screenshotOption) {
        result.screenshot = screenshot;
    }
    if (*remoteOption) {
        result.remoteConfig = remoteConfig;
    }
    if (*logOption) {
        result.logLevel = logLevel;
    }
    if (*nowOption) {
        result.now = platform::LocalDateTime::Parse(now);
    }
    // IsMember let only "fill" and "nofill" through, and the local starts as "fill", so an absent
    // flag gives true.
    result.adsFill = ads == "fill";
    return {result, 0};
}

}  // namespace mightmaze::app
