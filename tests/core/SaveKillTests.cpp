// Saves survive a kill at any moment: a child saves coins, keys, skins, settings and purchases in
// a tight loop and is SIGKILLed, at random moments, at each I/O call of a purchase in turn and at
// each I/O call of the open that makes a first launch's save file. Afterwards the save file opens
// without damage, every record is one that was saved in full, and nothing the child had been
// told was saved is gone. A first launch's file is durable, every file synced after its last
// write, before its open returns. MM_KILL_ROUNDS sets the random kills (a few here;
// scripts/reliability runs hundreds).
#include "CrashingVfs.h"
#include "core/DataManager.h"
#include "engine/Log.h"
#include "engine/save/MemorySaveStore.h"
#include "engine/save/SqliteSaveStore.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace mightmaze {
namespace {

namespace fs = std::filesystem;

// One step of the child's loop; the same steps on a memory store give every state it saves.
void Step(int step) {
    const mightmaze::PlayerData& data = DataManager::PlayerData();
    switch (step % 5) {
        case 0:
            DataManager::SaveCoin(data.coin + 700);
            break;
        case 1:
            DataManager::SaveKey((data.key + 1) % 4);
            break;
        case 2:
            DataManager::SaveSettingData(step % 2 == 0, step % 3 == 0, step % 7 == 0);
            break;
        case 3:
            DataManager::SavePurchase("skin_bought_" + std::to_string(step), SkinType::Hero, 500,
                                      step % 2 == 0);
            break;
        default:
            DataManager::SaveLevel(data.level % 16 + 1);
            break;
    }
}

// The stored texts of both records after each step (index 0: before the first).
struct States {
    std::vector<std::string> player;
    std::vector<std::string> settings;
};

const States& Expected() {
    static const States states = [] {
        constexpr int kSteps = 1000;
        States all;
        engine::MemorySaveStore memory;
        DataManager::Bind(&memory);
        for (int step = 0; step <= kSteps; ++step) {
            if (step > 0) {
                Step(step - 1);
            }
            all.player.push_back(memory.LoadText(DataManager::kPlayerDataKey).value_or(""));
            all.settings.push_back(memory.LoadText(DataManager::kSettingDataKey).value_or(""));
        }
        DataManager::Bind(nullptr);
        return all;
    }();
    return states;
}

engine::SqliteSaveStoreDef ChildDef() {
    engine::SqliteSaveStoreDef def;
    // Checkpoints and log restarts often, so that kills land in them too.
    def.checkpointFrames = 16;
    def.logLimitFrames = 64;
    return def;
}

// Where a kill at a chosen I/O call is placed.
enum class KillIn { Purchase, FirstOpen };

// Runs in the child: saves step after step, telling the parent after each that it is durable.
[[noreturn]] void SaveUntilKilled(const fs::path& file, int reportFd, long killAtCall,
                                  KillIn killIn) {
    spdlog::set_level(spdlog::level::off);
    if (killAtCall > 0) {
        test::CrashingVfs::Install();
    }
    if (killAtCall > 0 && killIn == KillIn::FirstOpen) {
        test::CrashingVfs::Arm(killAtCall);
    }
    auto opened = engine::SqliteSaveStore::Open(file, ChildDef());
    if (!opened) {
        _exit(10);
    }
    if (killAtCall > 0 && killIn == KillIn::FirstOpen) {
        // The open is done without reaching the chosen call: the sweep is complete.
        _exit(0);
    }
    DataManager::Bind(opened.value().get());
    const int steps = static_cast<int>(Expected().player.size()) - 1;
    for (int step = 0; step < steps; ++step) {
        if (killAtCall > 0 && step == 3) {
            test::CrashingVfs::Arm(killAtCall);
        }
        Step(step);
        const int done = step + 1;
        if (write(reportFd, &done, sizeof done) != sizeof done) {
            _exit(11);
        }
        if (killAtCall > 0 && step == 3) {
            // The purchase is done without reaching the chosen call: the sweep is complete.
            _exit(0);
        }
    }
    pause();
    _exit(12);
}

// The saved state after a kill: both records equal what some step saved, and that step is no
// earlier than the last one reported durable.
void ExpectAFullySavedState(const fs::path& file, int reported) {
    auto opened = engine::SqliteSaveStore::Open(file);
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_TRUE(opened.value()->DamagedCopy().empty()) << "a kill was taken for damage";
    const States& states = Expected();
    for (auto [key, texts] : {std::pair{DataManager::kPlayerDataKey, &states.player},
                              std::pair{DataManager::kSettingDataKey, &states.settings}}) {
        const std::string stored = opened.value()->LoadText(key).value_or("");
        bool found = false;
        for (std::size_t step = static_cast<std::size_t>(reported); step < texts->size(); ++step) {
            found = found || (*texts)[step] == stored;
        }
        EXPECT_TRUE(found) << key << " holds a record that no step saved (or an older one than "
                           << "step " << reported << "): " << stored.substr(0, 200);
    }
}

struct Child {
    pid_t pid = -1;
    int reports = -1;
};

Child Start(const fs::path& file, long killAtCall, KillIn killIn = KillIn::Purchase) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    Child child;
    child.pid = fork();
    if (child.pid == 0) {
        close(fds[0]);
        SaveUntilKilled(file, fds[1], killAtCall, killIn);
    }
    close(fds[1]);
    child.reports = fds[0];
    return child;
}

// Reads reports until `until` steps are reported or the pipe ends; returns the last step.
int ReadReports(int fd, int until) {
    int last = 0;
    int done = 0;
    while (last < until && read(fd, &done, sizeof done) == sizeof done) {
        last = done;
    }
    return last;
}

class SaveKillTest : public ::testing::Test {
protected:
    void SetUp() override {
        Expected();
        m_Folder = fs::temp_directory_path() /
                   ("mm-kill-" + std::to_string(getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_Folder);
    }
    void TearDown() override { fs::remove_all(m_Folder); }

    fs::path File(int round) const { return m_Folder / std::to_string(round) / "save.db"; }

    fs::path m_Folder;
};

TEST_F(SaveKillTest, AKillAtARandomMomentLeavesOnlyFullySavedRecords) {
    const char* rounds = std::getenv("MM_KILL_ROUNDS");
    const int count = rounds != nullptr ? std::atoi(rounds) : 3;
    std::mt19937 random(20261224);
    for (int round = 0; round < count; ++round) {
        const fs::path file = File(round);
        Child child = Start(file, 0);
        // A point somewhere in the first few hundred saves, then a little further on at once.
        const int target = 1 + static_cast<int>(random() % 120);
        int reported = ReadReports(child.reports, target);
        const unsigned spin = random() % 20000;
        for (unsigned i = 0; i < spin; ++i) {
            sched_yield();
        }
        kill(child.pid, SIGKILL);
        reported = std::max(reported, ReadReports(child.reports, 1 << 30));
        close(child.reports);
        int status = 0;
        ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the child could not save";
        ExpectAFullySavedState(file, reported);
        if (HasFailure()) {
            FAIL() << "round " << round << ", killed after step " << reported;
        }
        fs::remove_all(file.parent_path());
    }
}

// The same purchase is cut at its first I/O call, its second, and so on until it completes.
TEST_F(SaveKillTest, AKillAtEachIoCallOfAPurchaseLosesNothingAndTearsNothing) {
    int killed = 0;
    for (long call = 1; call < 200; ++call) {
        const fs::path file = File(static_cast<int>(call));
        Child child = Start(file, call);
        const int reported = ReadReports(child.reports, 1 << 30);
        close(child.reports);
        int status = 0;
        ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
        if (WIFEXITED(status)) {
            ASSERT_EQ(WEXITSTATUS(status), 0);
            EXPECT_EQ(reported, 4);
            EXPECT_GT(killed, 2) << "the purchase made too few I/O calls to prove anything";
            ExpectAFullySavedState(file, 4);
            return;
        }
        ASSERT_TRUE(WIFSIGNALED(status));
        ++killed;
        EXPECT_EQ(reported, 3) << "the kill came after the purchase had returned";
        ExpectAFullySavedState(file, reported);
        if (HasFailure()) {
            FAIL() << "killed at I/O call " << call;
        }
        fs::remove_all(file.parent_path());
    }
    FAIL() << "the purchase never completed";
}

// A first launch makes its save file: cut at each I/O call of that open in turn, the next launch
// finds a file it takes for healthy (or empty), never for damaged.
TEST_F(SaveKillTest, AKillAtEachIoCallOfAFirstOpenIsNeverTakenForDamage) {
    int killed = 0;
    for (long call = 1; call < 100; ++call) {
        const fs::path file = File(static_cast<int>(call));
        Child child = Start(file, call, KillIn::FirstOpen);
        close(child.reports);
        int status = 0;
        ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
        if (WIFEXITED(status)) {
            ASSERT_EQ(WEXITSTATUS(status), 0);
            EXPECT_GT(killed, 2) << "the open made too few I/O calls to prove anything";
            ExpectAFullySavedState(file, 0);
            return;
        }
        ASSERT_TRUE(WIFSIGNALED(status));
        ++killed;
        ExpectAFullySavedState(file, 0);
        if (HasFailure()) {
            FAIL() << "killed at I/O call " << call << " of the first open";
        }
        fs::remove_all(file.parent_path());
    }
    FAIL() << "the first open never completed";
}

// What a power cut keeps is what was synced: once a first launch's open returns, every file it
// wrote that is still there was synced after its last write, so the first save stands on a
// durable file.
TEST_F(SaveKillTest, AFirstLaunchsSaveFileIsDurableWhenItsOpenReturns) {
    test::CrashingVfs::Install();
    const fs::path file = File(0);
    test::CrashingVfs::Record();
    auto opened = engine::SqliteSaveStore::Open(file);
    const std::vector<test::CrashingVfs::Call> calls = test::CrashingVfs::TakeRecord();
    ASSERT_TRUE(opened) << opened.error();
    std::map<std::string, test::CrashingVfs::Kind> last;
    for (const auto& call : calls) {
        last[call.file] = call.kind;
    }
    EXPECT_TRUE(last.contains(file.string())) << "the save file itself was never written";
    for (const auto& [written, kind] : last) {
        if (fs::exists(written)) {
            EXPECT_EQ(kind, test::CrashingVfs::Kind::Sync)
                << written << " was left with writes that were never synced";
        }
    }
}

}  // namespace
}  // namespace mightmaze
