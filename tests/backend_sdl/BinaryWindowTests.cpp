// The game binary in its window: started without any audio device, on SDL's dummy video driver,
// with a script, and photographed; each run ends by itself with the right status.
#include "WindowTestSupport.h"
#include "backend/sdl/Picture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int status = -1;
    std::string out;
    std::string err;
    // The log file the run left beside its save.
    std::string log;
    // Where the run's screenshot was moved to, when it wrote one (the caller removes it).
    fs::path shot;
};

std::string ReadAll(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs the binary with `environment` before it and `arguments` after it, in a fresh folder.
// `prepare` lays out the save folder first.
GameRun RunGame(const std::string& environment, const std::string& arguments,
                const std::string& script = {},
                const std::function<void(const fs::path& saveDir)>& prepare = {}) {
    const fs::path dir =
        fs::temp_directory_path() /
        ("mm_window_binary_" + std::to_string(::getpid()) + "_" + std::to_string(std::rand()));
    fs::create_directories(dir);
    if (prepare) {
        fs::create_directories(dir / "save");
        prepare(dir / "save");
    }
    std::string command = "cd '" + dir.string() + "' && env " + environment +
                          " '" MM_BINARY "' --save-dir save --seed 1 " + arguments;
    if (!script.empty()) {
        std::ofstream(dir / "script.txt") << script;
        command += " --script script.txt";
    }
    command += " >out.txt 2>err.txt";
    GameRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadAll(dir / "out.txt");
    run.err = ReadAll(dir / "err.txt");
    if (fs::is_regular_file(dir / "save" / "mightmaze.log")) {
        run.log = ReadAll(dir / "save" / "mightmaze.log");
    }
    if (fs::exists(dir / "shot.png")) {
        run.shot = fs::temp_directory_path() /
                   ("mm_window_binary_shot_" + std::to_string(::getpid()) + ".png");
        fs::rename(dir / "shot.png", run.shot);
    }
    fs::remove_all(dir);
    return run;
}

struct Drivers {
    std::string name;
    std::string environment;
};

class StartsAndEndsCleanly : public testing::TestWithParam<Drivers> {};

TEST_P(StartsAndEndsCleanly, PhotographingTheMenu) {
    engine::sdl::testing::PrepareVideoAndAudio();
    const GameRun run = RunGame(GetParam().environment, "--screenshot shot.png --at 4");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err;
    auto picture = engine::sdl::ReadPng(run.shot);
    std::error_code ignored;
    fs::remove(run.shot, ignored);
    ASSERT_TRUE(picture.ok()) << picture.error();
    EXPECT_EQ(picture->width * 16, picture->height * 9);
    // The menu's sky, not a black window.
    const auto sky = picture->At(picture->width / 2, picture->height / 3);
    EXPECT_GT(sky.b, 150);
}

INSTANTIATE_TEST_SUITE_P(
    WindowDrivers, StartsAndEndsCleanly,
    testing::Values(Drivers{"NoAudioDevice", "SDL_AUDIODRIVER=no-such-driver"},
                    Drivers{"DummyAudio", "SDL_AUDIODRIVER=dummy"},
                    Drivers{"DummyVideo", "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy"},
                    // No display named at all: a picture is drawn off screen by itself.
                    Drivers{"NoDisplay",
                            "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "
                            "SDL_AUDIODRIVER=dummy"}),
    [](const testing::TestParamInfo<Drivers>& info) { return info.param.name; });

TEST(BinaryWindowTest, AScriptPlaysInTheWindowAtTheFixedStepAndTheRunEndsWithIt) {
    engine::sdl::testing::PrepareVideoAndAudio();
    const GameRun run = RunGame("SDL_AUDIODRIVER=dummy", "",
                                "wait 3.2\nstate\nclick MenuUI/m_BattleBtn\nwait 0.3\nstate\n");
    EXPECT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::string menu;
    std::string level;
    std::getline(lines, menu);
    std::getline(lines, level);
    ASSERT_FALSE(level.empty()) << run.out << run.err;
    const auto before = nlohmann::json::parse(menu);
    EXPECT_EQ(before["screen"], "Menu");
    EXPECT_EQ(before["music"]["clip"], "bgm_lobby");
    const auto after = nlohmann::json::parse(level);
    EXPECT_EQ(after["screen"], "Gameplay");
    EXPECT_DOUBLE_EQ(after["time"].get<double>(), 3.5);
    // The window run's log went beside the save too, with the time of each line.
    // Its size is the first window's rule (540 x 960, less on a display not that tall).
    int width = 0;
    int height = 0;
    const size_t window = run.log.find("[info] Window ");
    ASSERT_NE(window, std::string::npos) << run.log;
    ASSERT_EQ(std::sscanf(run.log.c_str() + window, "[info] Window %dx%d drawn with the", &width,
                          &height),
              2)
        << run.log;
    EXPECT_EQ(width * 16, height * 9) << run.log;
    EXPECT_NE(run.log.find("[info] analytics: level_1_start"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.front(), '[') << run.log;
}

// A FIFO where the window keeps its log (or its renderer's verdict) once hung the game before
// its window opened: each is refused with a line on stderr, and the game plays.
TEST(BinaryWindowTest, AFifoAtTheWindowsOwnFilesIsLeftAloneAndTheGamePlays) {
    engine::sdl::testing::PrepareVideoAndAudio();
    const char* names[] = {"mightmaze.log", "renderer.txt", "renderer.txt.tmp"};
    const GameRun run =
        RunGame("SDL_AUDIODRIVER=dummy", "", "wait 3.2\nstate\n", [&](const fs::path& save) {
            for (const char* name : names) {
                ASSERT_EQ(mkfifo((save / name).c_str(), 0600), 0);
            }
        });
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\"screen\":\"Menu\""), std::string::npos) << run.out << run.err;
    EXPECT_NE(run.err.find("mightmaze.log cannot be written: it is not a regular file"),
              std::string::npos)
        << run.err;
}

TEST(BinaryWindowTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    engine::sdl::testing::PrepareVideoAndAudio();
    const GameRun run =
        RunGame("SDL_AUDIODRIVER=dummy", "--screenshot /nonexistent-dir/shot.png --at 0");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("/nonexistent-dir/shot.png"), std::string::npos) << run.err;
}

TEST(BinaryWindowTest, TheScreenshotFlagsAreRefusedWhereTheyCannotWork) {
    EXPECT_EQ(RunGame("SDL_AUDIODRIVER=dummy", "--headless --screenshot shot.png").status, 2);
    EXPECT_EQ(RunGame("SDL_AUDIODRIVER=dummy", "--at 3").status, 2);
}

}  // namespace
