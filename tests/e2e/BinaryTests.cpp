// The game binary as a tool sees it: flags, exit codes, the state line and the save folder.
#include "engine/save/SqliteSaveStore.h"

#include "TestNames.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The exit code stays -1 when the command did not end by a normal exit. Real exit statuses run
// from 0 to 255, so the two cannot be confused.
struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the built binary as a separate process and judges it by its exit status, its two output
// streams and the files it leaves. Each test gets an empty folder; SaveArgs() puts the save folder
// inside it, so two launches in one test can share their progress while two tests cannot.
class BinaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per test; a parameterised test's name ("Name/2") holds a slash.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        // The process id keeps test programs that run side by side apart. The folder is removed
        // first in case an earlier process with the same id left one behind.
        m_Dir = fs::temp_directory_path() / ("mm_e2e_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    // `environment`: variables set (or unset with env's -u) for the run.
    RunResult Launch(const std::string& args, const std::string& environment = {}) {
        // popen can read only one stream, so standard error goes to a file that is read after the
        // run. Each launch truncates it, so a second run in the same test does not see the
        // messages of the first.
        const auto errFile = m_Dir / "stderr.txt";
        // The shell splits this text and nothing is quoted here, so a caller has to quote what
        // needs it, as the case with the empty save folder does.
        const std::string command = "env " + environment + " " + std::string(MM_BINARY) + " " +
                                    args + " 2>" + errFile.string();
        RunResult run;
        FILE* pipe = popen(command.c_str(), "r");
        EXPECT_NE(pipe, nullptr);
        char buffer[4096];
        size_t n = 0;
        // Reads to the end of the output before pclose, which closes the pipe: a binary that was
        // still writing at that point would be stopped by SIGPIPE.
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            run.out.append(buffer, n);
        }
        const int status = pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream err(errFile);
        std::stringstream text;
        text << err.rdbuf();
        run.err = text.str();
        return run;
    }

    // State lines are told from level lines and other output by their opening brace, and the last
    // one shows how the run ended. When there is none, the expectation prints both streams, and
    // parsing the empty text then throws, which ends the test.
    nlohmann::json LastState(const RunResult& run) {
        std::istringstream lines(run.out);
        std::string line;
        std::string last;
        while (std::getline(lines, line)) {
            if (!line.empty() && line.front() == '{') {
                last = line;
            }
        }
        EXPECT_FALSE(last.empty()) << run.out << run.err;
        return nlohmann::json::parse(last);
    }

    // SetUp makes only the parent folder, so on a first launch the binary has to create the save
    // folder itself.
    std::string SaveArgs() const { return "--save-dir " + (m_Dir / "save").string(); }

    fs::path WriteScript(const std::string& text) {
        const fs::path file = m_Dir / "script.txt";
        // The temporary stream is closed at the end of this statement, so the whole script is
        // written before a launch reads it. The file name is fixed: a second script in the same
        // test replaces the first.
        std::ofstream(file) << text;
        return file;
    }

    // Finding no state line is not a failure here, unlike in LastState. The list is then empty, so
    // a caller has to check its size before indexing it.
    static std::vector<nlohmann::json> States(const RunResult& run) {
        std::vector<nlohmann::json> states;
        std::istringstream lines(run.out);
        std::string line;
        while (std::getline(lines, line)) {
            if (!line.empty() && line.front() == '{') {
                states.push_back(nlohmann::json::parse(line));
            }
        }
        return states;
    }

    fs::path m_Dir;
};

TEST_F(BinaryTest, RunsFramesAndPrintsTheStateLine) {
    const RunResult run = Launch("--headless --frames 120 --seed 7 " + SaveArgs());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto state = LastState(run);
    EXPECT_EQ(state["frame"], 120);
    // 120 frames at 60 per second make 2.0 seconds. Time in a headless run follows the frame count
    // and not the clock, which is why it can be compared this closely.
    EXPECT_DOUBLE_EQ(state["time"].get<double>(), 2.0);
    for (const char* key : {"screen", "popups", "buttons", "gameState", "player", "maze", "music",
                            "soundMuted", "sounds", "events", "ads"}) {
        EXPECT_TRUE(state.contains(key)) << key;
    }
    // Nothing was saved in this folder before, so these are the values of a new player.
    const auto& saved = state["saved"];
    EXPECT_EQ(saved["level"], 1);
    EXPECT_EQ(saved["coin"], 0);
    EXPECT_EQ(saved["maxLevel"], 16);
    EXPECT_EQ(saved["isTutorial"], true);
    EXPECT_EQ(saved["skins"],
              nlohmann::json::parse(R"([{"skinName": "skin_noob_blue", "type": "NoobElf"}])"));
    EXPECT_EQ(saved["unlockingSkin"]["skinName"], "skin_joker");
    EXPECT_EQ(state["settings"],
              nlohmann::json::parse(R"({"soundOn": true, "musicOn": true, "hapticOn": true})"));
}

TEST_F(BinaryTest, OfflineAtLaunchPutsTheBlockerOverTheMenu) {
    const RunResult run = Launch("--headless --offline --frames 240 --seed 7 " + SaveArgs());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto state = LastState(run);
    // The blocker does not replace the menu: the screen is still Menu, and only the popup list
    // shows what lies over it.
    EXPECT_EQ(state["screen"], "Menu");
    EXPECT_EQ(state["popups"], nlohmann::json::array({"PanelNoInternet"}));
}

TEST_F(BinaryTest, ALaunchKeepsAMonthOfRemindersThatNotificationsPrints) {
    // 2026-01-01 is a Thursday: 9 weekend days follow in the next 30, so 78 reminders.
    const RunResult launch =
        Launch("--headless --frames 2 --now 2026-01-01T08:00 --seed 3 " + SaveArgs());
    ASSERT_EQ(launch.exitCode, 0) << launch.err;
    ASSERT_TRUE(fs::exists(m_Dir / "save" / "notifications.json"));
    // This run is given no date, so the times it prints have to come from what the first run kept
    // in the save folder.
    const RunResult printed = Launch("--notifications " + SaveArgs());
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    std::istringstream lines(printed.out);
    std::vector<std::string> schedule;
    for (std::string line; std::getline(lines, line);) {
        schedule.push_back(line);
    }
    // The count fits two reminders on each of the 21 weekdays and four on each of the 9 weekend
    // days: 42 + 36 = 78. An ASSERT, because front() and back() need a schedule that is not empty.
    ASSERT_EQ(schedule.size(), 78u) << printed.out;
    // Date and time take 16 characters and the tab is the 17th. The first reminder falls on the
    // day after the launch and the last on the thirtieth day.
    EXPECT_EQ(schedule.front().substr(0, 17), "2026-01-02 18:00\t");
    EXPECT_EQ(schedule.back().substr(0, 17), "2026-01-31 22:00\t");
    for (const std::string& line : schedule) {
        // Three tabs separate four columns, the last of which is the channel.
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 3) << line;
        EXPECT_TRUE(line.ends_with("\tdefault_channel")) << line;
    }
}

// The reminders reach a month past `--now`; the last date whose month stays in four-digit years
// is kept and read back, a later one is refused before anything is written.
TEST_F(BinaryTest, ANowIsTakenOnlyWhenItsRemindersCanBeReadBack) {
    const RunResult late = Launch("--headless --frames 2 --now 9999-12-20T10:00 " + SaveArgs());
    EXPECT_EQ(late.exitCode, 2);
    EXPECT_NE(late.err.find("9999-12-20T10:00 is too late"), std::string::npos) << late.err;
    EXPECT_FALSE(fs::exists(m_Dir / "save" / "notifications.json"));

    const RunResult last = Launch("--headless --frames 2 --now 9999-12-01T10:00 " + SaveArgs());
    ASSERT_EQ(last.exitCode, 0) << last.err;
    const RunResult printed = Launch("--notifications " + SaveArgs());
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    EXPECT_EQ(printed.err.find("without"), std::string::npos) << printed.err;
    ASSERT_FALSE(printed.out.empty());
    EXPECT_NE(printed.out.find("9999-12-31 "), std::string::npos) << printed.out;
}

TEST_F(BinaryTest, ANowThatIsNotADateExitsWithTwo) {
    // The first and the last have the right form but name no real moment. They must be refused and
    // not carried over, which would turn 30 February into 2 March and hour 25 into one o'clock on
    // the next day.
    for (const char* now : {"2026-02-30T10:00", "tomorrow", "2026-01-01T25:00"}) {
        const RunResult run = Launch(std::string("--headless --frames 1 --now ") + now);
        EXPECT_EQ(run.exitCode, 2) << now;
        EXPECT_NE(run.err.find("--now"), std::string::npos) << run.err;
    }
}

TEST_F(BinaryTest, ReadsTheProgressKeptInTheSaveFolder) {
    {
        // The block closes the store before the game opens the same file.
        auto store = engine::SqliteSaveStore::Open(m_Dir / "save" / "save.db");
        ASSERT_TRUE(store) << store.error();
        ASSERT_TRUE((*store)->SaveText(
            "player_data",
            R"({"level": 7, "coin": 1234, "key": 2, "skins": [{"skinName": "skin_noob_blue", "type": "NoobElf"}]})"));
        ASSERT_TRUE((*store)->SaveText(
            "setting_data", R"({"soundOn": false, "musicOn": true, "hapticOn": false})"));
    }
    const auto state = LastState(Launch("--headless --frames 1 " + SaveArgs()));
    EXPECT_EQ(state["saved"]["level"], 7);
    EXPECT_EQ(state["saved"]["coin"], 1234);
    EXPECT_EQ(state["saved"]["key"], 2);
    EXPECT_EQ(state["settings"]["soundOn"], false);
    EXPECT_EQ(state["settings"]["hapticOn"], false);
}

// Whatever the game saved it reads back as saved, a coin count below zero too.
TEST_F(BinaryTest, ASavedCoinCountOfMinusOneIsReadBackAsSaved) {
    {
        auto store = engine::SqliteSaveStore::Open(m_Dir / "save" / "save.db");
        ASSERT_TRUE(store) << store.error();
        ASSERT_TRUE((*store)->SaveText(
            "player_data",
            R"({"level": 3, "coin": -1, "skins": [{"skinName": "skin_noob_blue", "type": "NoobElf"}]})"));
    }
    const RunResult run = Launch("--headless --frames 1 " + SaveArgs());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto state = LastState(run);
    EXPECT_EQ(state["saved"]["coin"], -1);
    EXPECT_EQ(state["saved"]["level"], 3);
    EXPECT_EQ(run.err.find("coin"), std::string::npos) << run.err;
    for (const auto& entry : fs::directory_iterator(m_Dir / "save")) {
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos);
    }
}

TEST_F(BinaryTest, ADamagedSaveFileIsKeptAsideAndItsProgressCarriedOver) {
    const auto file = m_Dir / "save" / "save.db";
    {
        auto store = engine::SqliteSaveStore::Open(file);
        ASSERT_TRUE(store) << store.error();
        ASSERT_TRUE((*store)->SaveText(
            "player_data",
            R"({"level": 4, "coin": 99, "skins": [{"skinName": "skin_noob_blue", "type": "NoobElf"}]})"));
    }
    {
        // A crash while the header was written: the file no longer opens as a database.
        std::fstream damaged(file, std::ios::in | std::ios::out | std::ios::binary);
        // An SQLite file starts with a header of 100 bytes, so exactly that is overwritten. The
        // stream was opened for reading and writing, which keeps the rest of the file, and the
        // saved record with it.
        const std::string noise(100, '\x5a');
        damaged.write(noise.data(), static_cast<std::streamsize>(noise.size()));
    }
    const RunResult run = Launch("--headless --frames 1 " + SaveArgs());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    bool keptAside = false;
    for (const auto& entry : fs::directory_iterator(m_Dir / "save")) {
        // Only the start of the copy's name is known here, so the folder is searched for an entry
        // that begins with it.
        keptAside |= entry.path().filename().string().find("save.db.damaged-") == 0;
    }
    EXPECT_TRUE(keptAside);
    EXPECT_NE(run.err.find("damaged"), std::string::npos) << run.err;
    const auto state = LastState(run);
    // A new save would show level 1 and no coins, so these values can only have come out of the
    // damaged file.
    EXPECT_EQ(state["saved"]["level"], 4);
    EXPECT_EQ(state["saved"]["coin"], 99);
}

TEST_F(BinaryTest, TheBotPlaysTheWholeCycleAndSavesWhereItEnds) {
    const RunResult run = Launch("--headless --bot --seed 11 " + SaveArgs());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    std::istringstream lines(run.out);
    std::string line;
    int won = 0;
    while (std::getline(lines, line)) {
        won += line.rfind("level ", 0) == 0 && line.find(": won,") != std::string::npos ? 1 : 0;
    }
    // Sixteen normal levels and three bonus levels. The bonus levels show up in this count but not
    // among the finish events below.
    EXPECT_EQ(won, 19) << run.out;
    const auto state = LastState(run);
    // Winning level 16 leads back to level 1, where a new player also stands. The count of wins
    // above is what tells the two apart.
    EXPECT_EQ(state["saved"]["level"], 1);
    EXPECT_EQ(state["saved"]["isBonus"], false);
    // Every third key opened the lucky box, and the bot spent them there.
    EXPECT_LT(state["saved"]["key"].get<int>(), 3);

    // The analytics events went beside the save: a start and a finish per normal level (bonus
    // levels log neither), the buttons pressed, and the state line lists the same.
    std::ifstream file(m_Dir / "save" / "analytics.jsonl");
    ASSERT_TRUE(file.is_open());
    std::vector<std::string> events;
    while (std::getline(file, line)) {
        events.push_back(nlohmann::json::parse(line)["event"]);
    }
    std::vector<std::string> finished;
    std::copy_if(events.begin(), events.end(), std::back_inserter(finished),
                 [](const std::string& event) { return event.ends_with("_finish"); });
    // An ASSERT, because front() and back() of an empty list are undefined.
    ASSERT_EQ(finished.size(), 16u);
    EXPECT_EQ(finished.front(), "level_1_finish");
    EXPECT_EQ(finished.back(), "level_16_finish");
    // The house ads' impressions of the banner and the medium rectangle may come before it.
    const auto firstOfTheGame =
        std::find_if(events.begin(), events.end(), [](const std::string& event) {
            return event != "ad_impression" && !event.starts_with("inters_") &&
                   !event.starts_with("rewarded_");
        });
    ASSERT_NE(firstOfTheGame, events.end());
    EXPECT_EQ(*firstOfTheGame, "level_1_start");
    // Sixteen presses for nineteen wins, which is the number of normal levels.
    EXPECT_EQ(std::count(events.begin(), events.end(), "click_victory_next"), 16);
    // Compares the log file with the state line in full, order and repeats included.
    EXPECT_EQ(state["events"], nlohmann::json(events));
}

TEST_F(BinaryTest, AScriptFilePlaysItsLinesAndPrintsAStateLineForEachState) {
    const auto script = WriteScript(
        "# through the loading screen\nwait 3.5\nstate\nstick up\ntap\nframes 2\n"
        "pause 1\nnet off\nad close\nstate\nquit\nstate\n");
    const RunResult run =
        Launch("--headless --seed 3 --script " + script.string() + " " + SaveArgs() +
               " --offline --ads nofill --remote-config " + (m_Dir / "remote.json").string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto states = States(run);
    // The script asks for the state three times, but quit ends the run before the last one.
    ASSERT_EQ(states.size(), 2u) << run.out;
    // 3.5 seconds at 60 frames per second are 210 frames. The lines between the two states take
    // four more.
    EXPECT_EQ(states[0]["frame"], 210);
    EXPECT_EQ(states[0]["screen"], "Menu");
    EXPECT_EQ(states[0]["events"], nlohmann::json::array());
    EXPECT_EQ(states[1]["frame"], 214);
    // Offline and without fill no ad is up, so the close finds nothing to act on.
    EXPECT_NE(run.err.find("no full-screen ad on screen"), std::string::npos) << run.err;
    EXPECT_EQ(states[1]["ads"]["onScreen"], nullptr);
    EXPECT_EQ(states[1]["ads"]["loaded"], nlohmann::json::array());
}

struct ScriptFault {
    std::string script;
    int exitCode;
    std::string says;
};

// Leaves the script out of the message, since one of the cases is more than 70000 characters long.
void PrintTo(const ScriptFault& fault, std::ostream* os) {
    *os << "exit " << fault.exitCode << ", " << fault.says;
}

// Adds only the parameter interface to the fixture. TestWithParam would bring in ::testing::Test a
// second time beside the one from BinaryTest.
class ScriptFaultTest : public BinaryTest, public ::testing::WithParamInterface<ScriptFault> {};

TEST_P(ScriptFaultTest, StopsTheRunWithItsExitStatusAndLineNumber) {
    const auto script = WriteScript(GetParam().script);
    const RunResult run = Launch("--headless --script " + script.string() + " " + SaveArgs());
    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.err;
    EXPECT_NE(run.err.find(GetParam().says), std::string::npos) << run.err;
    // The one state line comes from the first line of the script, so the lines before the fault
    // were played and nothing after it was.
    EXPECT_EQ(States(run).size(), 1u) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptFaultTest,
    ::testing::Values(ScriptFault{"state\nframes ten\nstate\n", 2, "script line 2:"},
                      ScriptFault{"state\n\n# two\nstick north\n", 2, "script line 4:"},
                      ScriptFault{"state\nclick MenuUI/m_BattleBtn\nstate\n", 3,
                                  "script line 2: click MenuUI/m_BattleBtn"},
                      ScriptFault{"state\nwait 1" + std::string(70000, ' ') + "\nstate\n", 2,
                                  "script line 2: longer than 64 KB"}),
    mmtest::ParamName());

// Inputs the binary refuses with status 2 before it plays anything: a script that is not a
// regular file (a folder reads as empty, a FIFO or a device never ends) and flags out of range.
struct RefusedInput {
    const char* name;
    // A function and not a text, because some arguments name the test's own folder, while this
    // table is built before SetUp has run for any test.
    std::function<std::string(const fs::path& dir)> args;
    const char* says;
};

class RefusedInputTest : public BinaryTest, public ::testing::WithParamInterface<RefusedInput> {};

TEST_P(RefusedInputTest, ExitsWithTwoAndSaysWhy) {
    const RunResult run = Launch("--headless " + GetParam().args(m_Dir));
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find(GetParam().says), std::string::npos) << run.err;
    // No state line was printed, which shows that the refusal came before any play.
    EXPECT_TRUE(run.out.empty()) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, RefusedInputTest,
    ::testing::Values(
        RefusedInput{"ScriptIsAFolder",
                     [](const fs::path& dir) { return "--script " + dir.string(); },
                     "is not a regular file"},
        RefusedInput{"ScriptIsAFifo",
                     [](const fs::path& dir) {
                         const fs::path fifo = dir / "script.fifo";
                         EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
                         return "--script " + fifo.string();
                     },
                     "is not a regular file"},
        RefusedInput{"ScriptIsDevZero", [](const fs::path&) { return "--script /dev/zero"; },
                     "is not a regular file"},
        // Once an uncaught "basic_filebuf::underflow" exception.
        RefusedInput{"ScriptThatCannotBeRead",
                     [](const fs::path&) { return "--script /proc/self/mem"; }, "cannot be read"},
        RefusedInput{"NegativeSeed", [](const fs::path&) { return "--frames 1 --seed -1"; },
                     "--seed"},
        RefusedInput{"SeedPastTwoToThe64",
                     [](const fs::path&) { return "--frames 1 --seed 18446744073709551616"; },
                     "--seed"},
        RefusedInput{"EmptySaveFolder", [](const fs::path&) { return "--frames 1 --save-dir ''"; },
                     "must not be empty"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BinaryTest, TheLargestSeedIsTaken) {
    // On a folder of its own: another game on the user's folder would hold it (status 4).
    EXPECT_EQ(Launch("--headless --frames 1 --seed 18446744073709551615 " + SaveArgs()).exitCode,
              0);
}

// A saved record nested tens of thousands of levels deep once crashed every launch: it is kept
// aside with the damaged file, and the game starts from what else was saved.
TEST_F(BinaryTest, ADeeplyNestedSavedRecordIsKeptAsideAndTheGameStarts) {
    const auto file = m_Dir / "save" / "save.db";
    {
        auto store = engine::SqliteSaveStore::Open(file);
        ASSERT_TRUE(store) << store.error();
        // Goes through the store so that the table and both rows exist before one row is changed
        // below.
        ASSERT_TRUE((*store)->SaveText("player_data", R"({"level": 4, "coin": 99})"));
        ASSERT_TRUE((*store)->SaveText("setting_data",
                                       R"({"soundOn": false, "musicOn": true, "hapticOn": true})"));
    }
    {
        // Uses SQLite directly, so that the nested text lands in the row as it is, without passing
        // through the store.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // The brackets are balanced, so this is well-formed JSON and depth alone is the trouble: a
        // reader that recurses once per level can run out of stack.
        const std::string nested =
            "{\"coin\": " + std::string(60000, '[') + std::string(60000, ']') + "}";
        sqlite3_stmt* update = nullptr;
        sqlite3_prepare_v2(db, "UPDATE records SET value = ?1 WHERE key = 'player_data'", -1,
                           &update, nullptr);
        sqlite3_bind_text(update, 1, nested.c_str(), static_cast<int>(nested.size()),
                          SQLITE_TRANSIENT);
        // SQLITE_DONE is also returned when no row matched the key. The level expected below
        // settles that: it would be 4 and not 1 if the row had not been replaced.
        EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
        // The statement has to go before the connection, because sqlite3_close refuses to close
        // while one is open, and the file would still be held when the game starts.
        sqlite3_finalize(update);
        sqlite3_close(db);
    }
    const RunResult run = Launch("--headless --frames 1 " + SaveArgs());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("player_data"), std::string::npos) << run.err;
    bool keptAside = false;
    for (const auto& entry : fs::directory_iterator(m_Dir / "save")) {
        keptAside |= entry.path().filename().string().find("save.db.damaged-") == 0;
    }
    EXPECT_TRUE(keptAside);
    const auto state = LastState(run);
    // The player's record starts anew, with level 1 in place of 4, while the settings from the
    // same file are carried over.
    EXPECT_EQ(state["saved"]["level"], 1);
    EXPECT_EQ(state["settings"]["soundOn"], false);
}

// A FIFO where the save file belongs would block the game at its first read.
TEST_F(BinaryTest, ASaveFileThatIsAFifoIsLeftAloneAndTheGameStarts) {
    // No launch has made the save folder yet, and mkfifo needs it to exist.
    fs::create_directories(m_Dir / "save");
    const fs::path fifo = m_Dir / "save" / "save.db";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const RunResult run = Launch("--headless --frames 1 " + SaveArgs());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
    // The game plays on without a lasting save, so it has to tell the player.
    EXPECT_NE(run.err.find("will NOT be kept"), std::string::npos) << run.err;
    // A damaged file would have been moved aside and replaced; this one must still be there and
    // still be a FIFO.
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(BinaryTest, TheSettingsSwitchesSurviveARestartOnTheSameSaveFolder) {
    // The wait carries the script past the loading screen. Without it the first click would find
    // no menu and end the run with status 3.
    const auto script = WriteScript(
        "wait 3.5\nclick MenuUI/m_SettingBtn\nclick MenuUI/m_SoundSwitchBtn\n"
        "click MenuUI/m_MusicSwitchBtn\nstate\n");
    const RunResult first = Launch("--headless --script " + script.string() + " " + SaveArgs());
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const auto changed = LastState(first);
    // Two of the three switches are clicked and the third stays on, so a click that changes the
    // wrong setting shows up.
    EXPECT_EQ(changed["settings"],
              (nlohmann::json{{"soundOn", false}, {"musicOn", false}, {"hapticOn", true}}));
    EXPECT_EQ(changed["music"]["muted"], true);
    EXPECT_EQ(changed["soundMuted"], true);

    // This script touches no setting, so the values of the second run can only come from the save
    // folder.
    const auto again = WriteScript("wait 3.5\nstate\n");
    const RunResult second = Launch("--headless --script " + again.string() + " " + SaveArgs());
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const auto restarted = LastState(second);
    EXPECT_EQ(restarted["settings"], changed["settings"]);
    EXPECT_EQ(restarted["screen"], "Menu");
    // The clip is reported even while it is muted, so a clip name does not mean that music can be
    // heard.
    EXPECT_EQ(restarted["music"]["clip"], "bgm_lobby");
    EXPECT_EQ(restarted["music"]["muted"], true);
    EXPECT_EQ(restarted["soundMuted"], true);
}

TEST_F(BinaryTest, TheReadmesScriptPlaysLevelOneToItsVictory) {
    const fs::path script = fs::path(MM_CONTENT_DIR) / ".." / "docs" / "scripts" / "level1.txt";
    const RunResult run =
        Launch("--headless --seed 1 --script " + script.string() + " " + SaveArgs());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto states = States(run);
    ASSERT_EQ(states.size(), 2u) << run.out;
    EXPECT_EQ(states[0]["popups"], nlohmann::json::array({"VictoryPopup"}));
    EXPECT_EQ(states[0]["saved"]["level"], 2);
    EXPECT_EQ(states[1]["screen"], "Menu");
    EXPECT_EQ(states[1]["saved"]["coin"], 100);
    // The level is over and the menu is up: nothing is left waiting.
    EXPECT_EQ(states[1]["pending"], nlohmann::json::array());
}

// A newcomer reads the log of a normal run: at the default level nothing in it sounds like an
// error, and a fight does not log a line per blow.
TEST_F(BinaryTest, ANormalRunLogsNoErrorSoundingLine) {
    const fs::path script = fs::path(MM_CONTENT_DIR) / ".." / "docs" / "scripts" / "level1.txt";
    const RunResult run =
        Launch("--headless --seed 1 --script " + script.string() + " " + SaveArgs());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("no remote settings file was given"), std::string::npos) << run.err;
    std::istringstream lines(run.err);
    std::string line;
    while (std::getline(lines, line)) {
        EXPECT_EQ(line.rfind("[info] ", 0), 0u) << line;
        for (const char* word : {"error", "Error", "fail", "Fail", "Health:"}) {
            EXPECT_EQ(line.find(word), std::string::npos) << line;
        }
    }
}

// An ordinary fight ends in one blow whatever the enemy's power: a level whose last enemy has
// power -5 plays to its victory along the README's route.
TEST_F(BinaryTest, ALevelWithAnEnemyOfNegativePowerPlaysToItsVictory) {
    const fs::path content = m_Dir / "content";
    fs::copy(MM_CONTENT_DIR, content, fs::copy_options::recursive);
    const fs::path levelFile = content / "LevelDatas" / "Level_1.json";
    nlohmann::json level = nlohmann::json::parse(std::ifstream(levelFile));
    ASSERT_EQ(level["slots"][2]["type"], "Enemy");
    level["slots"][2]["power"]["value"] = -5;
    std::ofstream(levelFile) << level.dump();

    const fs::path script = fs::path(MM_CONTENT_DIR) / ".." / "docs" / "scripts" / "level1.txt";
    const RunResult run = Launch("--headless --seed 1 --script " + script.string() + " --content " +
                                 content.string() + " " + SaveArgs());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto states = States(run);
    ASSERT_EQ(states.size(), 2u) << run.out;
    EXPECT_EQ(states[0]["popups"], nlohmann::json::array({"VictoryPopup"}));
    EXPECT_EQ(states[0]["saved"]["level"], 2);
}

TEST_F(BinaryTest, ScriptFlagsThatCannotBeUsedExitWithTwo) {
    EXPECT_EQ(Launch("--headless --script " + (m_Dir / "missing.txt").string()).exitCode, 2);
    const auto script = WriteScript("state\n");
    // A script sets the length of the run and plays it, so it cannot be joined with --frames or,
    // below, with --bot.
    EXPECT_EQ(Launch("--headless --frames 5 --script " + script.string()).exitCode, 2);
    EXPECT_EQ(Launch("--headless --bot --script " + script.string()).exitCode, 2);
    EXPECT_EQ(Launch("--headless --ads sometimes --script " + script.string()).exitCode, 2);
}

// The binary with its standard input and output on pipes, as another program plays it.
class Interactive {
public:
    // Both pipes are made before the fork so that parent and child share them, and each side then
    // closes the ends it does not use. A copy of out[1] left in the parent would keep reads from
    // ever seeing the end of the output, and a copy of in[1] in the child would do the same to the
    // game's input.
    explicit Interactive(const std::string& args) {
        int in[2];
        int out[2];
        EXPECT_EQ(pipe(in), 0);
        EXPECT_EQ(pipe(out), 0);
        m_Pid = fork();
        if (m_Pid == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            close(in[1]);
            close(out[0]);
            // Goes through the shell so that the arguments can hold a redirection such as
            // 2>/dev/null.
            execl("/bin/sh", "sh", "-c", (std::string(MM_BINARY) + " " + args).c_str(),
                  static_cast<char*>(nullptr));
            // Reached only when the shell could not be started. _exit leaves at once, without
            // running the exit handlers or flushing the output buffers that the child inherited
            // from the test program.
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        m_In = in[1];
        m_Out = out[0];
    }
    // Ends the game even when a test stops early, and reaps it so that no zombie is left. Wait()
    // sets both m_In and m_Pid to -1. The check on the pid matters, because kill with -1 would
    // signal every process the user may signal.
    ~Interactive() {
        if (m_In >= 0) {
            close(m_In);
        }
        close(m_Out);
        if (m_Pid > 0) {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
    }

    void Send(const std::string& text) {
        // A short write counts as a failure and is not retried. The ASSERT leaves only this
        // function, so the calling test goes on.
        ASSERT_EQ(write(m_In, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    // The next line of output; empty when none comes (the guard only keeps a broken run from
    // hanging the suite).
    std::string ReadLine() {
        std::string line;
        char c = 0;
        pollfd ready{m_Out, POLLIN, 0};
        // The limit of 60 seconds applies to each byte, not to the whole line. Reading single
        // bytes takes nothing past the line break, so the next line stays in the pipe for the next
        // call.
        while (poll(&ready, 1, 60000) == 1 && read(m_Out, &c, 1) == 1) {
            if (c == '\n') {
                return line;
            }
            line.push_back(c);
        }
        // On a timeout or at the end of the output, a line that was only partly read is dropped. A
        // caller that parses the empty result as JSON gets an exception, which fails its test.
        return {};
    }
    // Closes the input first, so that a game still waiting for lines sees the end of its script.
    // The wait itself has no time limit. Nothing can be sent afterwards.
    int Wait() {
        close(m_In);
        m_In = -1;
        int status = 0;
        waitpid(m_Pid, &status, 0);
        m_Pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_Pid = -1;
    int m_In = -1;
    int m_Out = -1;
};

TEST_F(BinaryTest, AScriptOnStandardInputIsPlayedLineByLineAsItArrives) {
    Interactive game("--headless --seed 1 --script - " + SaveArgs() + " 2>/dev/null");
    // Each state line comes back while the input is still open.
    game.Send("frames 60\nstate\n");
    // The game is still running and waiting for input here, so it has to flush each state line at
    // once. A line held back in a buffer would leave this read waiting until its limit.
    const auto first = nlohmann::json::parse(game.ReadLine());
    EXPECT_EQ(first["frame"], 60);
    game.Send("wait 3\nstate\n");
    const auto second = nlohmann::json::parse(game.ReadLine());
    // The first 60 frames plus 3 seconds at 60 per second: the count goes on between the two
    // batches.
    EXPECT_EQ(second["frame"], 240);
    EXPECT_EQ(second["screen"], "Menu");
    game.Send("quit\n");
    EXPECT_EQ(game.Wait(), 0);
}

// Without a usable display the binary says so and plays the demo, on a save of its own in the
// temporary folder, which it removes: the player's save folder stays untouched. The demo shows
// its level lines and a closing summary, not the state line nor the analytics log lines.
TEST_F(BinaryTest, WithoutADisplayTheDemoPlaysOnItsOwnSaveAndEndsWithASummary) {
    const fs::path home = m_Dir / "home";
    const fs::path temp = m_Dir / "tmp";
    fs::create_directories(home);
    fs::create_directories(temp);
    const std::string environment =
        "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u MIGHTMAZE_SAVE_DIR HOME=" +
        home.string() + " XDG_DATA_HOME=" + (home / "data").string() + " TMPDIR=" + temp.string();
    const RunResult run = Launch("--seed 8", environment);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.err.find("no display can be used"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("[info]"), std::string::npos) << run.err;

    std::istringstream lines(run.out);
    std::string line;
    std::vector<std::string> all;
    while (std::getline(lines, line)) {
        all.push_back(line);
    }
    ASSERT_EQ(all.size(), 20u) << run.out;
    EXPECT_EQ(all.front().rfind("level 1: won,", 0), 0u) << all.front();
    EXPECT_EQ(all.back().rfind("demo: 19 of 19 levels won, ", 0), 0u) << all.back();
    for (const char* part : {" coin", " key", " frames (", " s of play) in ", "x real time"}) {
        EXPECT_NE(all.back().find(part), std::string::npos) << all.back();
    }
    EXPECT_TRUE(fs::is_empty(home)) << "the player's data folder was touched";
    EXPECT_TRUE(fs::is_empty(temp)) << "the demo's own save was left behind";
}

// The README shows the demo's summary as its result: without --seed every run plays the same.
TEST_F(BinaryTest, TheDemoWithoutASeedPlaysTheSameEveryRun) {
    auto playedPart = [&] {
        const RunResult run = Launch("--headless", "TMPDIR=" + m_Dir.string());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // What was played, without the real time it took.
        return run.out.substr(0, run.out.find(" s of play) in "));
    };
    const std::string first = playedPart();
    EXPECT_EQ(playedPart(), first);
    EXPECT_NE(first.find("demo: 19 of 19 levels won, "), std::string::npos) << first;
}

TEST_F(BinaryTest, TheVersionAndTheLogLevelFlags) {
    const RunResult version = Launch("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("mightmaze ") + MM_VERSION + "\n");

    // A quiet run logs nothing below the level asked for; the default shows the info lines.
    const std::string script = WriteScript("wait 3.5\nclick MenuUI/m_BattleBtn\nframes 1\n").string();
    const RunResult quiet =
        Launch("--headless --log-level error --script " + script + " " + SaveArgs());
    EXPECT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_TRUE(quiet.err.empty()) << quiet.err;
    const RunResult chatty = Launch("--headless --script " + script + " " + SaveArgs());
    EXPECT_NE(chatty.err.find("[info] Content is loaded from"), std::string::npos) << chatty.err;

    // An unknown level name is refused; it does not fall back to the default level.
    EXPECT_EQ(Launch("--headless --log-level loud").exitCode, 2);
}

TEST_F(BinaryTest, UnknownFlagsPrintTheUsageAndExitWithTwo) {
    const RunResult run = Launch("--headless --no-such-flag");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("Usage"), std::string::npos) << run.err;
    // The usage goes to standard error, so a tool that reads state lines from standard output is
    // not handed help text instead.
    EXPECT_TRUE(run.out.empty());
}

// Every entry of a folder with its size, change time and bytes: what "nothing changed" means.
std::map<std::string, std::string> FolderListing(const fs::path& folder) {
    std::map<std::string, std::string> listing;
    for (const auto& entry : fs::directory_iterator(folder)) {
        struct stat info {};
        EXPECT_EQ(::lstat(entry.path().c_str(), &info), 0);
        std::ifstream in(entry.path(), std::ios::binary);
        listing[entry.path().filename().string()] =
            std::to_string(info.st_size) + " " + std::to_string(info.st_mtim.tv_sec) + "." +
            std::to_string(info.st_mtim.tv_nsec) + " " +
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return listing;
}

// Two games on one folder once wrote their copies of the progress over each other: the second
// says so, exits with 4 and changes nothing.
TEST_F(BinaryTest, ASecondGameOnTheSameSaveFolderSaysSoAndTouchesNothing) {
    Interactive first("--headless --seed 1 --script - " + SaveArgs() + " 2>/dev/null");
    first.Send("wait 3.5\nclick MenuUI/m_BattleBtn\nframes 30\nstate\n");
    ASSERT_FALSE(first.ReadLine().empty()) << "the first game did not start";
    const auto before = FolderListing(m_Dir / "save");
    ASSERT_TRUE(before.count("save.db")) << "the first game holds a save";

    const RunResult second = Launch("--headless --frames 120 " + SaveArgs());
    EXPECT_EQ(second.exitCode, 4) << second.err;
    EXPECT_NE(second.err.find("Another Mightmaze is already running on the save folder " +
                              (m_Dir / "save").string()),
              std::string::npos)
        << second.err;
    EXPECT_TRUE(second.out.empty()) << second.out;
    EXPECT_EQ(FolderListing(m_Dir / "save"), before);
    EXPECT_EQ(Launch("--notifications " + SaveArgs()).exitCode, 0)
        << "printing the kept reminders only reads them";

    first.Send("quit\n");
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_EQ(Launch("--headless --frames 1 " + SaveArgs()).exitCode, 0)
        << "the folder is free once the first game ends";
}

// A FIFO at any path the game writes once hung it (the analytics file once about 64 KB of
// events were written, the reminders' temporary file at every launch): each is refused with a
// log line, left as it is, and the game plays on.
TEST_F(BinaryTest, AFifoAtEveryPathTheGameWritesIsLeftAloneAndTheGamePlays) {
    const fs::path save = m_Dir / "save";
    fs::create_directories(save);
    const char* paths[] = {"analytics.jsonl", "attribution.jsonl", "notifications.json",
                           "notifications.json.tmp", "save.lock"};
    for (const char* name : paths) {
        ASSERT_EQ(mkfifo((save / name).c_str(), 0600), 0) << name;
    }
    const auto script = WriteScript(
        "wait 3.5\nclick MenuUI/m_BattleBtn\nstick up\nwait 2\nstick none\nwait 5\nstate\n");
    const RunResult run = Launch("--headless --seed 1 --now 2026-01-01T08:00 --script " +
                                 script.string() + " " + SaveArgs());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(LastState(run)["screen"], "Gameplay");
    EXPECT_NE(run.err.find("is not a regular file"), std::string::npos) << run.err;
    for (const char* name : paths) {
        EXPECT_TRUE(fs::is_fifo(save / name)) << name;
    }
    const RunResult printed = Launch("--notifications " + SaveArgs());
    EXPECT_EQ(printed.exitCode, 1);
    EXPECT_NE(printed.err.find("is not a regular file"), std::string::npos) << printed.err;
}

// `--notifications` on a folder once ended with an uncaught exception.
TEST_F(BinaryTest, NotificationsOnAFolderInPlaceOfTheScheduleSaysSo) {
    fs::create_directories(m_Dir / "save" / "notifications.json");
    const RunResult run = Launch("--notifications " + SaveArgs());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("is not a regular file"), std::string::npos) << run.err;
}

// One flipped byte in the progress record once cost all of it: the game plays on from the
// record one save older.
TEST_F(BinaryTest, AFlippedByteInTheProgressRecordCostsAtMostTheLastSave) {
    const auto file = m_Dir / "save" / "save.db";
    {
        auto store = engine::SqliteSaveStore::Open(file);
        ASSERT_TRUE(store) << store.error();
        ASSERT_TRUE((*store)->SaveText("player_data", R"({"level": 6, "coin": 600})"));
        ASSERT_TRUE((*store)->SaveText("player_data", R"({"level": 7, "coin": 700})"));
    }
    {
        std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
        const std::string all((std::istreambuf_iterator<char>(bytes)),
                              std::istreambuf_iterator<char>());
        const std::size_t at = all.find(R"("coin": 700)");
        ASSERT_NE(at, std::string::npos);
        bytes.seekp(static_cast<std::streamoff>(at + 2));
        bytes.put('g');
    }
    const RunResult run = Launch("--headless --frames 1 " + SaveArgs());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto state = LastState(run);
    EXPECT_EQ(state["saved"]["level"], 6);
    EXPECT_EQ(state["saved"]["coin"], 600);
    EXPECT_NE(run.err.find("previous generation"), std::string::npos) << run.err;
}

// A save of a newer layout was once read as this one's and written over.
TEST_F(BinaryTest, ASaveOfANewerLayoutIsLeftAsItWas) {
    const auto file = m_Dir / "save" / "save.db";
    {
        auto store = engine::SqliteSaveStore::Open(file);
        ASSERT_TRUE(store) << store.error();
        ASSERT_TRUE((*store)->SaveText("player_data", R"({"level": 9, "coin": 900})"));
    }
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "UPDATE meta SET value = 99 WHERE name = 'layout_version'",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    std::ifstream in(file, std::ios::binary);
    const std::string newer((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto script = WriteScript(
        "wait 3.5\nclick MenuUI/m_SettingBtn\n"
        "click MenuUI/m_SoundSwitchBtn\nstate\n");
    const RunResult run = Launch("--headless --script " + script.string() + " " + SaveArgs());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("written by a newer version of the game (layout 99)"), std::string::npos)
        << run.err;
    EXPECT_EQ(LastState(run)["saved"]["level"], 1);
    std::ifstream after(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), std::istreambuf_iterator<char>()),
              newer);
    EXPECT_TRUE(fs::exists(m_Dir / "save" / "save-layout1.db"));
}

// Whether `pid` holds a whole-file lock (the save folder's), as the kernel lists them: a look
// that takes no lock itself, so that it cannot keep a starting game out.
bool HoldsAFolderLock(pid_t pid) {
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string number;
        std::string kind;
        std::string mode;
        std::string access;
        pid_t holder = 0;
        fields >> number >> kind >> mode >> access >> holder;
        if (kind == "FLOCK" && holder == pid) {
            return true;
        }
    }
    return false;
}

// Two games on one folder under random kills: while one plays, a second exits 4 (never do both
// play); the one playing is then killed at a random moment, and the next game takes the folder
// and plays on from a healthy save holding what the killed one saved. MM_TWO_GAME_ROUNDS rounds
// (one in the suite; scripts/reliability runs hundreds).
TEST_F(BinaryTest, TwoGamesOnOneFolderUnderRandomKills) {
    const char* roundsText = std::getenv("MM_TWO_GAME_ROUNDS");
    const int rounds = roundsText != nullptr ? std::atoi(roundsText) : 1;
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    const fs::path save = m_Dir / "save";
    int refused = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string gameSeed = std::to_string(round);
        const pid_t first = fork();
        ASSERT_GE(first, 0);
        if (first == 0) {
            const int quiet = ::open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            execl(MM_BINARY, MM_BINARY, "--headless", "--bot", "--seed", gameSeed.c_str(),
                  "--save-dir", save.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        bool ended = false;
        for (int wait = 0; wait < 3000 && !HoldsAFolderLock(first); ++wait) {
            if (waitpid(first, &status, WNOHANG) == first) {
                ended = true;
                break;
            }
            usleep(10000);
        }
        // The bot can end by itself between two looks (it gives up on a level it cannot start
        // from where a kill left the save): nothing holds the folder then, which the next game
        // below proves.
        if (!ended) {
            ASSERT_TRUE(HoldsAFolderLock(first)) << "the first game never held the folder";
            const RunResult second = Launch("--headless --frames 30 " + SaveArgs());
            if (waitpid(first, &status, WNOHANG) == 0) {
                EXPECT_EQ(second.exitCode, 4) << "both games played on one folder: " << second.err;
                refused += second.exitCode == 4;
                usleep(std::uniform_int_distribution<useconds_t>(0, 600000)(random));
                kill(first, SIGKILL);
                waitpid(first, &status, 0);
            }
        }
        std::string saved;
        {
            auto store = engine::SqliteSaveStore::Open(save / "save.db");
            ASSERT_TRUE(store) << store.error();
            EXPECT_TRUE((*store)->DamagedCopy().empty()) << "a kill was taken for damage";
            saved = (*store)->LoadText("player_data").value_or("{}");
        }
        const RunResult next = Launch("--headless --frames 1 " + SaveArgs());
        ASSERT_EQ(next.exitCode, 0) << "the folder was not free after the kill: " << next.err;
        const auto record = nlohmann::json::parse(saved);
        const auto state = LastState(next);
        EXPECT_EQ(state["saved"]["level"], record.value("level", 1));
        EXPECT_EQ(state["saved"]["coin"], record.value("coin", 0));
    }
    EXPECT_GE(refused, rounds / 2) << "too few rounds had two games at once to prove anything";
}

}  // namespace

namespace {

// The level tools and the game over a folder of generated levels, as a level designer uses them.
class LevelFolderTest : public BinaryTest {
protected:
    RunResult Tool(const char* tool, const std::string& args) {
        const auto errFile = m_Dir / "tool_stderr.txt";
        RunResult run;
        FILE* pipe =
            popen((std::string(tool) + " " + args + " 2>" + errFile.string()).c_str(), "r");
        EXPECT_NE(pipe, nullptr);
        char buffer[4096];
        size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            run.out.append(buffer, n);
        }
        const int status = pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::stringstream text;
        text << std::ifstream(errFile).rdbuf();
        run.err = text.str();
        return run;
    }
    static std::string Read(const fs::path& file) {
        std::stringstream text;
        text << std::ifstream(file).rdbuf();
        return text.str();
    }
};

TEST_F(LevelFolderTest, GeneratedLevelsAreTheSameBytesProvenRatedAndPlayed) {
    const std::string args = "--layout Maze_3x3 --seed 9 --difficulty 25-50 --count 3 --out ";
    const RunResult made = Tool(MM_LEVELGEN, args + (m_Dir / "a").string());
    ASSERT_EQ(made.exitCode, 0) << made.err;
    EXPECT_EQ(std::count(made.out.begin(), made.out.end(), '\n'), 3) << made.out;
    EXPECT_EQ(made.out.rfind("Level_1 rating ", 0), 0u) << made.out;
    ASSERT_EQ(Tool(MM_LEVELGEN, args + (m_Dir / "b").string()).exitCode, 0);
    for (const char* file : {"Level_1.json", "Level_2.json", "Level_3.json"}) {
        EXPECT_EQ(Read(m_Dir / "a" / file), Read(m_Dir / "b" / file)) << file;
    }

    const RunResult checked = Tool(MM_LEVELCHECK, "--levels " + (m_Dir / "a").string());
    EXPECT_EQ(checked.exitCode, 0) << checked.out << checked.err;
    const RunResult rated = Tool(MM_LEVELCHECK, "--rate --levels " + (m_Dir / "a").string());
    ASSERT_EQ(rated.exitCode, 0) << rated.out;
    std::istringstream lines(rated.out);
    std::string line;
    int ratings = 0;
    while (std::getline(lines, line)) {
        int rating = -1;
        if (std::sscanf(line.c_str(), "Level_%*d rating %d", &rating) == 1) {
            ++ratings;
            EXPECT_GE(rating, 25) << line;
            EXPECT_LE(rating, 50) << line;
        }
    }
    EXPECT_EQ(ratings, 3) << rated.out;

    // The game plays the folder in place of the shipped levels, and wraps after its third.
    const RunResult played =
        Launch("--headless --bot --seed 3 --levels " + (m_Dir / "a").string() + " " + SaveArgs());
    ASSERT_EQ(played.exitCode, 0) << played.out << played.err;
    EXPECT_NE(played.out.find("level 3: won"), std::string::npos) << played.out;
    EXPECT_EQ(played.out.find("level 4:"), std::string::npos) << played.out;
}

TEST_F(LevelFolderTest, BadRequestsAreRefusedWithAReason) {
    const std::string out = " --out " + (m_Dir / "x").string();
    const RunResult band = Tool(MM_LEVELGEN, "--layout Maze_3x3 --seed 1 --difficulty 60-30" + out);
    EXPECT_EQ(band.exitCode, 2);
    EXPECT_NE(band.err.find("\"60-30\" is no difficulty band"), std::string::npos) << band.err;
    const RunResult layout =
        Tool(MM_LEVELGEN, "--layout Maze_9x9 --seed 1 --difficulty 0-50" + out);
    EXPECT_EQ(layout.exitCode, 2);
    EXPECT_NE(layout.err.find("no maze layout \"Maze_9x9\"; the content has: Maze_2x3"),
              std::string::npos)
        << layout.err;
    fs::create_directories(m_Dir / "empty");
    const RunResult empty = Launch("--headless --frames 1 --levels " + (m_Dir / "empty").string());
    EXPECT_EQ(empty.exitCode, 2);
    EXPECT_NE(empty.err.find("holds no level file"), std::string::npos) << empty.err;
}

// A level file the game refuses is named, and the game plays on with the others.
TEST_F(LevelFolderTest, AMalformedLevelIsNamedAndTheGameGoesOn) {
    const fs::path folder = m_Dir / "levels";
    fs::create_directories(folder);
    fs::copy_file(fs::path(MM_CONTENT_DIR) / "LevelDatas" / "Level_1.json",
                  folder / "Level_1.json");
    std::ofstream(folder / "Level_2.json") << R"({"level": 2, "mazeTemplate": "Mazes/Maze_3x3",)";
    const RunResult run =
        Launch("--headless --frames 240 --levels " + folder.string() + " " + SaveArgs());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find((folder / "Level_2.json").string() + ": level \"LevelDatas/Level_2\""),
              std::string::npos)
        << run.err;
    fs::copy_file(fs::path(MM_CONTENT_DIR) / "LevelDatas" / "Level_5.json",
                  folder / "Level_5.json");
    const RunResult noBonus = Launch("--headless --frames 1 --levels " + folder.string());
    EXPECT_NE(noBonus.err.find((folder / "Level_5_Bonus.json").string() +
                               " is missing: it is played after level 5"),
              std::string::npos)
        << noBonus.err;
    EXPECT_EQ(LastState(run)["screen"], "Menu");
}

// Endless play is not offered before the last level is won; the state line shows its record.
TEST_F(BinaryTest, TheMenuOffersNoEndlessPlayOnAFreshSave) {
    const RunResult run = Launch("--headless --frames 240 --seed 7 " + SaveArgs());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto state = LastState(run);
    EXPECT_EQ(state["screen"], "Menu");
    const auto& buttons = state["buttons"];
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), "MenuUI/m_BattleBtn"), buttons.end());
    EXPECT_EQ(std::find(buttons.begin(), buttons.end(), "MenuUI/m_EndlessBtn"), buttons.end());
    EXPECT_EQ(state["endless"],
              nlohmann::json::parse(R"({"unlocked": false, "level": 1, "best": 0, "playing": 0})"));
}

}  // namespace
