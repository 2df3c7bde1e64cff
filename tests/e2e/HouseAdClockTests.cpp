// The game's clock under a house full-screen ad that comes while another holds it too (the
// offline blocker or the leave question over a boss fight): it stays held until both have let
// go, whichever lets go first.
#include "app/PlatformServices.h"
#include "automation/DriverSession.h"
#include "core/DataManager.h"
#include "engine/save/MemorySaveStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace mightmaze::app {
namespace {

struct LetGoCase {
    const char* name;
    // What brings the other holder, the view it is, and who lets go first, then second.
    const char* hold;
    const char* holder;
    const char* first;
    const char* second;
};

// Level 1 from launch to the first blow of its boss fight.
std::string LevelOneFighting() {
    std::string script = "wait 3.5\nclick MenuUI/m_BattleBtn\nwait 3\ntap\nwait 0.5\n";
    for (const char* move : {"up", "up", "up", "right"}) {
        script += "stick " + std::string(move) + "\nframes 3\nstick none\nwait 1.5\n";
    }
    return script + "wait 0.5\ntap\nwait 0.3";
}

class HouseAdClockTest : public ::testing::TestWithParam<LetGoCase> {
protected:
    void SetUp() override {
        DataManager::Bind(&m_Store);
        PlatformOptions options;
        options.ads = PlatformOptions::Ads::House;
        m_Launch = std::make_unique<DriverSession>(MM_CONTENT_DIR, 1, options);
        ASSERT_TRUE(m_Launch->error().empty()) << m_Launch->error();
    }
    void TearDown() override {
        m_Launch.reset();
        DataManager::Bind(nullptr);
    }

    nlohmann::json Run(const std::string& lines) {
        std::string complaint;
        nlohmann::json state = m_Launch->Run(lines, complaint);
        EXPECT_TRUE(complaint.empty()) << complaint;
        return state;
    }
    // Whether a second of play moves the game's time on.
    bool ClockRuns() {
        const double before = Run("")["time"].get<double>();
        return Run("wait 1")["time"].get<double>() > before;
    }

    engine::MemorySaveStore m_Store;
    std::unique_ptr<DriverSession> m_Launch;
};

TEST_P(HouseAdClockTest, StaysHeldUntilTheAdAndTheOtherHaveBothLetGo) {
    const LetGoCase& c = GetParam();
    ASSERT_EQ(Run(LevelOneFighting())["gameState"], "Fighting");
    ASSERT_EQ(Run(std::string(c.hold) + "\nframes 2")["popups"].back(), c.holder);
    // Away long enough for the app-open ad when the game comes back.
    ASSERT_EQ(Run("pause 30\nframes 2")["ads"]["onScreen"], "appopen");
    EXPECT_FALSE(ClockRuns());

    Run(std::string(c.first) + "\nframes 2");
    EXPECT_FALSE(ClockRuns()) << "the other still holds it";
    Run(std::string(c.second) + "\nframes 2");
    EXPECT_TRUE(ClockRuns());
    EXPECT_FALSE(m_Launch->engine().time().isStopped());
}

INSTANTIATE_TEST_SUITE_P(Orders, HouseAdClockTest,
                         ::testing::Values(LetGoCase{"BlockerTheAdFirst", "net off",
                                                     "PanelNoInternet", "ad close", "net on"},
                                           LetGoCase{"BlockerTheBlockerFirst", "net off",
                                                     "PanelNoInternet", "net on", "ad close"},
                                           // The question is covered by the ad, which goes
                                           // first.
                                           LetGoCase{"LeaveQuestionTheAdFirst", "key escape",
                                                     "LeaveLevelPopup", "ad close",
                                                     "click LeaveLevelPopup/m_NoBtn\nwait 1"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mightmaze::app
