// The bot plays the whole cycle from a fresh save: the sixteen levels, the bonus levels after 5,
// 10 and 15, and the wrap back to level 1, with the joystick and taps through the real game.
// After each level the saved progress must be what the game's rules say.
#include "ads/AdsManager.h"
#include "app/GameScene.h"
#include "app/PlatformServices.h"
#include "automation/Bot.h"
#include "backend/headless/HeadlessBackend.h"
#include "core/DataManager.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/save/MemorySaveStore.h"
#include "maze/LevelLoader.h"
#include "maze/SlotType.h"
#include "platform/ScriptedAnalyticsLogger.h"

#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <vector>

namespace mightmaze {
namespace {

// Keys carried by the enemies of a level: a won normal level defeats them all.
int KeysIn(const engine::Resources& resources, engine::Engine& engine, std::int32_t level,
           bool isBonus) {
    auto data = LoadMazeData(resources, engine.templates(), LevelAssetPath(level, isBonus));
    if (!data.ok()) {
        ADD_FAILURE() << data.error();
        return 0;
    }
    int keys = 0;
    for (const SlotData& slot : data->slots) {
        keys += IsCharacterSlot(slot.type) && slot.hasItem ? 1 : 0;
    }
    return keys;
}

// The summary is read by people: one of a thing is not written as many.
TEST(BotSummaryTest, CountsReadAsWords) {
    app::BotLevel won;
    won.level = 1;
    won.result = "won";
    won.coins = 1;
    won.keys = 1;
    won.frames = 1;
    EXPECT_EQ(
        app::BotSummary({won}, 0.0).rfind("demo: 1 of 1 level won, 1 coin, 1 key, 1 frame (", 0),
        0u)
        << app::BotSummary({won}, 0.0);
    app::BotLevel second = won;
    second.coins = 250;
    second.keys = 2;
    EXPECT_EQ(app::BotSummary({won, second}, 0.0)
                  .rfind("demo: 2 of 2 levels won, 250 coins, 2 keys, 2 frames (", 0),
              0u)
        << app::BotSummary({won, second}, 0.0);
}

TEST(BotCycleTest, PlaysEveryLevelAndTheBonusLevelsBackRoundToLevelOne) {
    engine::MemorySaveStore store;
    DataManager::Bind(&store);
    engine::HeadlessBackend backend;
    {
        engine::Engine engine(backend);
        engine.random().Seed(7);
        const engine::Resources resources(MM_CONTENT_DIR);
        auto scene = GameScene::Build(engine, resources);
        ASSERT_TRUE(scene.ok()) << scene.error();
        std::ostringstream out;
        const auto played = app::RunBot(engine, backend, **scene, out);

        // Every fifth level is followed by its bonus level; after 16 the game wraps to 1.
        std::vector<std::pair<std::int32_t, bool>> expected;
        for (std::int32_t level = 1; level <= 16; ++level) {
            expected.emplace_back(level, false);
            if (level % 5 == 0) {
                expected.emplace_back(level, true);
            }
        }
        ASSERT_EQ(played.size(), expected.size()) << out.str();

        std::int64_t coins = 0;
        std::int32_t keys = 0;
        for (size_t i = 0; i < played.size(); ++i) {
            const app::BotLevel& level = played[i];
            SCOPED_TRACE(out.str());
            EXPECT_EQ(level.result, "won") << "play " << i;
            EXPECT_EQ(std::pair(level.level, level.bonus), expected[i]) << "play " << i;
            const auto next = i + 1 < expected.size() ? expected[i + 1] : std::pair(1, false);
            EXPECT_EQ(std::pair(level.savedLevel, level.savedBonus), next) << "play " << i;
            // A won level's popup pays its reward; a bonus level's pays the chests' coins.
            EXPECT_GE(level.coins, coins + (level.bonus ? 1 : 100)) << "play " << i;
            // Keys gather until the third opens the lucky box, whose boxes spend them.
            keys += KeysIn(resources, engine, level.level, level.bonus);
            if (keys >= 3) {
                keys -= 3;
            }
            EXPECT_EQ(level.keys, keys) << "play " << i;
            coins = level.coins;
        }
    }
    DataManager::Bind(nullptr);
}

}  // namespace
}  // namespace mightmaze

namespace mightmaze {
namespace {

struct HouseAdsCase {
    const char* name;
    bool fill;
    // Levels played from a fresh save: the whole cycle is 19 (sixteen and three bonus levels).
    int levels;
};

class BotWithHouseAdsTest : public ::testing::TestWithParam<HouseAdsCase> {};

// With the desktop's house ads: filled ones are closed as a player would (through to the first
// bonus level), and with no fill every navigation still goes on for the whole cycle, back round to
// level 1, and no reward is paid.
TEST_P(BotWithHouseAdsTest, TheBotPlaysOnWithHouseAds) {
    engine::MemorySaveStore store;
    DataManager::Bind(&store);
    engine::HeadlessBackend backend;
    {
        engine::Engine engine(backend);
        engine.random().Seed(7);
        const engine::Resources resources(MM_CONTENT_DIR);
        app::PlatformOptions options;
        options.ads = app::PlatformOptions::Ads::House;
        options.adsFill = GetParam().fill;
        app::PlatformServices services(options);
        platform::ScriptedAnalyticsLogger analytics;
        auto scene = GameScene::Build(engine, resources, &analytics,
                                      GameScene::Options{.services = &services});
        ASSERT_TRUE(scene.ok()) << scene.error();
        std::ostringstream out;
        const int levels = GetParam().levels;
        const auto played = app::RunBot(engine, backend, **scene, out, app::BotOptions{levels});
        ASSERT_EQ(played.size(), static_cast<size_t>(levels)) << out.str();
        for (const auto& level : played) {
            EXPECT_EQ(level.result, "won") << out.str();
        }
        EXPECT_EQ(played[5].level, 5);
        EXPECT_TRUE(played[5].bonus) << "the bonus level after level 5 was not reached";
        if (levels == 19) {
            EXPECT_EQ(std::pair(played.back().level, played.back().bonus), std::pair(16, false));
            EXPECT_EQ(std::pair(played.back().savedLevel, played.back().savedBonus),
                      std::pair(1, false))
                << "the cycle did not wrap back to level 1";
        }
        const AdsManager& ads = *(*scene)->ads();
        EXPECT_EQ(ads.tally().rewardsPaid, 0);
        std::int64_t displayed = 0;
        for (const auto& event : analytics.Events()) {
            displayed += event.name == "inters_displayed" ? 1 : 0;
        }
        if (GetParam().fill) {
            EXPECT_GT(ads.tally().interstitialsShown, 0);
            EXPECT_EQ(displayed, ads.tally().interstitialsShown);
        } else {
            EXPECT_EQ(ads.tally().interstitialsShown, 0);
            EXPECT_EQ(displayed, 0);
        }
        engine.Quit();
    }
    DataManager::Bind(nullptr);
}

// A launch on a save played before opens with an app-open ad over the menu: the bot closes it
// and plays on (its click on the menu once failed under the ad's view).
TEST(BotWithHouseAds, PlaysOnALaunchThatOpensWithAnAppOpenAd) {
    engine::MemorySaveStore store;
    DataManager::Bind(&store);
    const engine::Resources resources(MM_CONTENT_DIR);
    app::PlatformOptions options;
    options.ads = app::PlatformOptions::Ads::House;
    for (int launch = 1; launch <= 2; ++launch) {
        engine::HeadlessBackend backend;
        engine::Engine engine(backend);
        engine.random().Seed(7);
        app::PlatformServices services(options);
        auto scene =
            GameScene::Build(engine, resources, nullptr, GameScene::Options{.services = &services});
        ASSERT_TRUE(scene.ok()) << scene.error();
        if (launch == 1) {
            engine.Step();
        } else {
            std::ostringstream out;
            const auto played = app::RunBot(engine, backend, **scene, out, app::BotOptions{1});
            ASSERT_EQ(played.size(), 1u) << out.str();
            EXPECT_EQ(played[0].result, "won") << out.str();
            EXPECT_EQ((*scene)->ads()->tally().appOpenShown, 1) << "no app-open ad at the launch";
        }
        engine.Quit();
    }
    DataManager::Bind(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Fill, BotWithHouseAdsTest,
                         ::testing::Values(HouseAdsCase{"Filled", true, 6},
                                           HouseAdsCase{"NoFill", false, 19}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mightmaze
