// Ad SDK chaos: the whole game on the desktop's house ads while the SDK misbehaves at random. Its
// events come in any order, twice, late, for ads never shown and after the scene is gone; loads
// fail or fill at random; the network comes and goes; and a careless player plays on (buttons,
// taps, the stick, mostly along each level's winning route so that levels end and their ads are
// asked for). After every step: no interstitial completion is lost or run twice, no shown ad pays
// more than once, the game's clock runs again once no full-screen ad (nor the leave question or
// the offline blocker) holds it, and the game always comes back to something a player can press.
// A few seeded runs here; more, longer ones in scripts/reliability (MM_AD_CHAOS_RUNS,
// MM_AD_CHAOS_STEPS) under the sanitizers.
#include "ads/AdsManager.h"
#include "app/GameScene.h"
#include "app/PlatformServices.h"
#include "automation/DriverSession.h"
#include "core/DataManager.h"
#include "engine/save/MemorySaveStore.h"
#include "maze/Maze.h"
#include "maze/RouteSolver.h"
#include "platform/HouseAdMediation.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace mightmaze::app {
namespace {

using nlohmann::json;
using platform::AdFormat;

// Fewer steps under the sanitizers, which run the same frames many times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kDefaultSteps = 120;
#else
constexpr int kDefaultSteps = 300;
#endif
// Frames a player waits, closing any ad, for the game to offer something to press (or tap) again.
constexpr int kRecoveryFrames = 900;

constexpr std::array<std::string_view, 9> kStickWays{
    "up", "down", "left", "right", "upleft", "upright", "downleft", "downright", "none"};

int EnvOr(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::atoi(value) : fallback;
}

// One launch on the house ads, whose SDK outlives the scene as it does on a phone.
std::unique_ptr<DriverSession> LaunchOnHouseAds(std::uint64_t seed) {
    PlatformOptions options;
    options.ads = PlatformOptions::Ads::House;
    return std::make_unique<DriverSession>(MM_CONTENT_DIR, seed, options);
}

platform::HouseAdMediation& SdkOf(const DriverSession& launch) {
    return *launch.services()->houseAds();
}

class ChaosRun {
public:
    explicit ChaosRun(std::uint64_t seed) : m_Seed(seed), m_Random(seed) {}

    // Empty when every step kept the rules; else the failure and the steps that led to it.
    std::string Play(int steps) {
        DataManager::Bind(&m_Store);
        Relaunch(0);
        for (int step = 1; step <= steps && m_Failure.empty(); ++step) {
            Step(step);
        }
        if (m_Failure.empty()) {
            Recover(steps);
        }
        if (m_Launch != nullptr) {
            m_Launch->TearDownScene();
            FireAfterTeardown();
        }
        m_Launch.reset();
        DataManager::Bind(nullptr);
        if (m_Failure.empty()) {
            return "";
        }
        std::string report = fmt::format("seed {}: {}\nthe steps:\n", m_Seed, m_Failure);
        for (size_t i = 0; i < m_Steps.size(); ++i) {
            std::string line = m_Steps[i];
            std::replace(line.begin(), line.end(), '\n', ';');
            report += fmt::format("  {}: {}\n", i + 1, line);
        }
        return report;
    }

    int levelsEnded() const { return m_LevelsEnded; }
    int adsShown() const { return m_AdsShown; }
    int sdkEvents() const { return m_SdkEvents; }

private:
    int Roll(int below) { return std::uniform_int_distribution<int>(0, below - 1)(m_Random); }

    void Fail(int step, const std::string& what) {
        if (m_Failure.empty()) {
            m_Failure = fmt::format("step {}: {}", step, what);
        }
    }

    void Relaunch(int step) {
        if (m_Launch != nullptr) {
            std::string complaint;
            m_Launch->Run("quit", complaint);
            m_Launch->TearDownScene();
            FireAfterTeardown();
        }
        m_Launch.reset();
        m_Launch = LaunchOnHouseAds(m_Seed + static_cast<std::uint64_t>(step));
        if (!m_Launch->error().empty()) {
            Fail(step, "the scene could not be built: " + m_Launch->error());
            return;
        }
        std::string complaint;
        m_State = m_Launch->Run("", complaint);
        m_Route.clear();
    }

    // Every event of every format, twice, into an SDK whose scene is gone.
    void FireAfterTeardown() {
        platform::HouseAdMediation& sdk = SdkOf(*m_Launch);
        for (int round = 0; round < 2; ++round) {
            sdk.CompleteInitialization();
            for (AdFormat format : platform::kAllAdFormats) {
                sdk.FireLoaded(format);
                sdk.FireLoadFailed(format);
                sdk.FireDisplayed(format);
                sdk.FireRevenuePaid(format);
                sdk.FireClicked(format);
                sdk.FireDisplayFailed(format);
                sdk.FireHidden(format);
            }
            sdk.FireReward();
            sdk.Advance(10.0);
        }
    }

    // One event the SDK should not have sent, or sent at the wrong moment.
    std::string FireChaos() {
        platform::HouseAdMediation& sdk = SdkOf(*m_Launch);
        static constexpr std::array<AdFormat, 8> kFormats{
            AdFormat::Interstitial, AdFormat::Interstitial, AdFormat::Rewarded,
            AdFormat::Rewarded,     AdFormat::AppOpen,      AdFormat::AppOpen,
            AdFormat::Banner,       AdFormat::Mrec};
        const AdFormat format = kFormats[static_cast<size_t>(Roll(static_cast<int>(kFormats.size())))];
        const std::string name(platform::ToString(format));
        ++m_SdkEvents;
        switch (Roll(10)) {
            case 0:
                sdk.FireLoaded(format);
                return "sdk loaded " + name;
            case 1:
                sdk.FireLoadFailed(format);
                return "sdk loadFailed " + name;
            case 2:
                sdk.FireDisplayed(format);
                return "sdk displayed " + name;
            case 3:
                sdk.FireDisplayFailed(format);
                return "sdk displayFailed " + name;
            case 4:
                sdk.FireHidden(format);
                return "sdk hidden " + name;
            case 5:
                sdk.FireReward();
                sdk.FireReward();
                return "sdk reward twice";
            case 6:
                sdk.FireReward();
                return "sdk reward";
            case 7:
                sdk.FireRevenuePaid(format);
                sdk.FireClicked(format);
                return "sdk revenue and click " + name;
            case 8:
                sdk.CompleteInitialization();
                return "sdk initialised again";
            default:
                sdk.SetFill(Roll(2) == 0);
                return sdk.fill() ? "sdk fills" : "sdk fills nothing";
        }
    }

    std::string Click() {
        const json& buttons = m_State["buttons"];
        return fmt::format(
            "click {}",
            buttons[static_cast<size_t>(Roll(static_cast<int>(buttons.size())))].get<std::string>());
    }

    // Along the level's winning route when one was chosen, else at random; ads closed, taken or
    // made to fail now and then; the network and the app's focus come and go.
    std::string PlayerLine() {
        const json& buttons = m_State["buttons"];
        const bool canClick = buttons.is_array() && !buttons.empty();
        const bool walking = m_State["gameState"] == "Playing" && m_State["popups"].empty();
        if (walking && !m_Route.empty() && Roll(10) < 8) {
            const json& player = m_State["player"];
            const int room = player.is_object() ? player["room"].get<int>() : -1;
            if (room != m_RouteRoom && room >= 0) {
                ++m_RouteAt;
            }
            m_RouteRoom = room;
            if (m_RouteAt < m_Route.size() && player.is_object() && player["state"] == "Idle") {
                return fmt::format("stick {}\nframes 2\nstick none\nframes 40",
                                   mightmaze::maze::ToString(m_Route[m_RouteAt]));
            }
        }
        const int roll = Roll(100);
        if (roll < 4) {
            static constexpr std::array<std::string_view, 4> kAdLines{"ad close", "ad reward",
                                                                      "ad fail", "frames 300"};
            return std::string(kAdLines[static_cast<size_t>(Roll(4))]);
        }
        if (roll < 6) {
            return Roll(3) == 0 ? "net off\nframes 30" : "net on\nframes 30";
        }
        if (roll < 8) {
            return fmt::format("pause {}", Roll(40));
        }
        if (roll < (walking ? 30 : 75) && canClick) {
            return Click();
        }
        if (m_State["gameState"] == "Fighting" || roll < 85) {
            return fmt::format("tap\nframes {}", 5 + Roll(20));
        }
        if (roll < 95) {
            return fmt::format("stick {}\nframes {}", kStickWays[static_cast<size_t>(Roll(9))],
                               5 + Roll(40));
        }
        return fmt::format("frames {}", 10 + Roll(120));
    }

    void Step(int step) {
        std::string line;
        const int roll = Roll(100);
        if (roll < 1) {
            line = "relaunch";
            m_Steps.push_back(line);
            Relaunch(step);
            return;
        }
        if (roll < 35) {
            line = FireChaos() + "\nframes 1";
            m_Steps.push_back(line);
            RunLine(step, "frames 1");
        } else {
            line = PlayerLine();
            m_Steps.push_back(line);
            RunLine(step, line);
        }
        if (m_Failure.empty() && step % 25 == 0) {
            Recover(step);
        }
    }

    void RunLine(int step, const std::string& line) {
        const bool inLevel = !m_State["maze"].is_null();
        std::string complaint;
        m_State = m_Launch->Run(line, complaint);
        if (!complaint.empty()) {
            // A click on a button that the chaos just covered or hid is not the game's fault.
            if (!line.starts_with("click ")) {
                Fail(step, "the driver refused the step: " + complaint);
            }
            m_State = m_Launch->Run("", complaint);
        }
        if (m_State["maze"].is_null() != !inLevel) {
            ChooseRoute();
            if (inLevel) {
                ++m_LevelsEnded;
            }
        }
        Check(step);
    }

    void ChooseRoute() {
        m_Route.clear();
        m_RouteAt = 0;
        m_RouteRoom = -1;
        const GameScene* scene = m_Launch->scene();
        const Maze* maze = scene != nullptr ? scene->currentMaze() : nullptr;
        if (maze != nullptr && Roll(10) < 8) {
            m_Route = mightmaze::maze::FindRoute(maze->Data());
        }
    }

    static std::string LastCalls(const platform::HouseAdMediation& sdk) {
        const auto& calls = sdk.calls();
        std::string text;
        for (size_t i = calls.size() > 8 ? calls.size() - 8 : 0; i < calls.size(); ++i) {
            text += (text.empty() ? "" : ", ") + calls[i];
        }
        return text;
    }

    void Check(int step) {
        GameScene* scene = m_Launch->scene();
        const AdsManager* ads = scene != nullptr ? scene->ads() : nullptr;
        if (ads == nullptr) {
            Fail(step, "the scene has no ad manager");
            return;
        }
        platform::HouseAdMediation& sdk = SdkOf(*m_Launch);
        const int shownRewarded = sdk.CallCount("Show rewarded");
        m_AdsShown = sdk.CallCount("Show rewarded") + sdk.CallCount("Show interstitial") +
                     sdk.CallCount("Show appopen");
        if (ads->tally().rewardsGiven > shownRewarded) {
            Fail(step, fmt::format("{} rewards given for {} rewarded ads shown",
                                   ads->tally().rewardsGiven, shownRewarded));
        }
        const int requests = static_cast<int>(ads->tally().interstitialRequests.size());
        const bool interstitialUp = sdk.onScreen() == AdFormat::Interstitial;
        if (ads->tally().interstitialsDone > requests ||
            (!interstitialUp && ads->tally().interstitialsDone != requests)) {
            Fail(step, fmt::format("{} interstitial completions ran for {} requests (an "
                                   "interstitial {} on screen)",
                                   ads->tally().interstitialsDone, requests,
                                   interstitialUp ? "is" : "is not"));
        }
        // With no full-screen ad on screen only the leave question and the offline blocker may
        // hold the game's clock. An ad that ends after the frame's late update (a pause's
        // resume) is seen by the next.
        const auto stillWithNoAd = [&] {
            const json& popups = m_State["popups"];
            const auto up = [&popups](const char* view) {
                return popups.is_array() &&
                       std::find(popups.begin(), popups.end(), view) != popups.end();
            };
            return !sdk.onScreen() && !ads->isFakeOnScreen() && !up("LeaveLevelPopup") &&
                   !up("PanelNoInternet") && m_Launch->engine().time().isStopped();
        };
        if (stillWithNoAd()) {
            std::string complaint;
            m_State = m_Launch->Run("frames 1", complaint);
        }
        if (stillWithNoAd()) {
            Fail(step, fmt::format("the clock is held with no full-screen ad on screen (the "
                                   "SDK's last calls: {})",
                                   LastCalls(sdk)));
        }
    }

    // What a player does when nothing seems to happen: closes whatever ad is up and waits. The
    // game must offer a button, a fight to tap or play to walk in within kRecoveryFrames.
    void Recover(int step) {
        for (int waited = 0; waited <= kRecoveryFrames && m_Failure.empty(); waited += 30) {
            const json& ads = m_State["ads"];
            const bool adUp = ads.is_object() && !ads["onScreen"].is_null();
            const json& popups = m_State["popups"];
            const bool tutorial =
                popups.is_array() && std::any_of(popups.begin(), popups.end(), [](const json& p) {
                    return p == "StartTutorial" || p == "FightTutorial";
                });
            // A tutorial waits for a tap anywhere.
            const bool playable = m_State["gameState"] == "Playing" ||
                                  m_State["gameState"] == "Fighting" || tutorial ||
                                  (m_State["buttons"].is_array() && !m_State["buttons"].empty());
            if (!adUp && playable) {
                return;
            }
            const std::string line = adUp ? "net on\nad close\nframes 30" : "net on\nframes 30";
            m_Steps.push_back(line);
            RunLine(step, line);
        }
        Fail(step, "nothing to press for " + std::to_string(kRecoveryFrames) +
                       " frames after every ad was closed: " + m_State.dump());
    }

    std::uint64_t m_Seed;
    std::mt19937_64 m_Random;
    engine::MemorySaveStore m_Store;
    std::unique_ptr<DriverSession> m_Launch;
    json m_State;
    std::vector<mightmaze::maze::Direction> m_Route;
    size_t m_RouteAt = 0;
    int m_RouteRoom = -1;
    std::vector<std::string> m_Steps;
    std::string m_Failure;
    int m_LevelsEnded = 0;
    int m_AdsShown = 0;
    int m_SdkEvents = 0;
};

TEST(AdChaos, TheGameStaysSoundWhateverTheAdSdkDoes) {
    const int runs = EnvOr("MM_AD_CHAOS_RUNS", 3);
    const int steps = EnvOr("MM_AD_CHAOS_STEPS", kDefaultSteps);
    const auto firstSeed = static_cast<std::uint64_t>(EnvOr("MM_AD_CHAOS_SEED", 1));
    int levels = 0;
    int shown = 0;
    int events = 0;
    for (int run = 0; run < runs; ++run) {
        ChaosRun chaos(firstSeed + static_cast<std::uint64_t>(run));
        const std::string failure = chaos.Play(steps);
        ASSERT_TRUE(failure.empty()) << failure;
        levels += chaos.levelsEnded();
        shown += chaos.adsShown();
        events += chaos.sdkEvents();
    }
    std::printf("ad chaos: %d runs of %d steps, %d levels ended, %d full-screen ads shown, %d "
                "stray SDK events\n",
                runs, steps, levels, shown, events);
    // The runs reached the moments that matter: levels ended and ads were shown.
    EXPECT_GT(levels, 0);
    EXPECT_GT(shown, 0);
}

}  // namespace
}  // namespace mightmaze::app
