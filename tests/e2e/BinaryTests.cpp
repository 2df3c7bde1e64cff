// The game binary as a tool sees it: flags, exit codes, the state line and the save folder.
#include "engine/save/SqliteSaveStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class BinaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = fs::temp_directory_path() /
                ("mm_e2e_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    RunResult Launch(const std::string& args) {
        const auto errFile = m_Dir / "stderr.txt";
        const std::string command = std::string(MM_BINARY) + " " + args + " 2>" + errFile.string();
        RunResult run;
        FILE* pipe = popen(command.c_str(), "r");
        EXPECT_NE(pipe, nullptr);
        char buffer[4096];
        size_t n = 0;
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

    std::string SaveArgs() const { return "--save-dir " + (m_Dir / "save").string(); }

    fs::path m_Dir;
};

TEST_F(BinaryTest, RunsFramesAndPrintsTheStateLine) {
    const RunResult run = Launch("--headless --frames 120 --seed 7 " + SaveArgs());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto state = LastState(run);
    EXPECT_EQ(state["frame"], 120);
    EXPECT_DOUBLE_EQ(state["time"].get<double>(), 2.0);
    for (const char* key : {"screen", "popups", "gameState", "player", "maze", "music",
                            "soundMuted", "sounds", "events", "ads"}) {
        EXPECT_TRUE(state.contains(key)) << key;
    }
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

TEST_F(BinaryTest, ReadsTheProgressKeptInTheSaveFolder) {
    {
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
        const std::string noise(100, '\x5a');
        damaged.write(noise.data(), static_cast<std::streamsize>(noise.size()));
    }
    const RunResult run = Launch("--headless --frames 1 " + SaveArgs());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    bool keptAside = false;
    for (const auto& entry : fs::directory_iterator(m_Dir / "save")) {
        keptAside |= entry.path().filename().string().find("save.db.damaged-") == 0;
    }
    EXPECT_TRUE(keptAside);
    EXPECT_NE(run.err.find("damaged"), std::string::npos) << run.err;
    const auto state = LastState(run);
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
    EXPECT_EQ(won, 19) << run.out;
    const auto state = LastState(run);
    EXPECT_EQ(state["saved"]["level"], 1);
    EXPECT_EQ(state["saved"]["isBonus"], false);
    EXPECT_GT(state["saved"]["key"].get<int>(), 3);
}

TEST_F(BinaryTest, UnknownFlagsPrintTheUsageAndExitWithTwo) {
    const RunResult run = Launch("--headless --no-such-flag");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("Usage"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
}

}  // namespace
