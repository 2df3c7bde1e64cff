// Endless play end to end: the bot opens the menu's endless button and wins generated levels
// one after another through the real game, and the endless record moves on with each, while the
// cycle of levels stays where it was. (scripts/endless-bot plays the first fifty.)
#include "app/GameScene.h"
#include "automation/Bot.h"
#include "backend/headless/HeadlessBackend.h"
#include "core/DataManager.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/save/MemorySaveStore.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace mightmaze {
namespace {

struct EndlessCase {
    const char* name;
    // The saved endless level the bot starts from.
    std::int32_t from;
    int plays;
    // Keys held at the start.
    std::int32_t keys;
};

class EndlessPlayTest : public ::testing::TestWithParam<EndlessCase> {};

TEST_P(EndlessPlayTest, TheBotWinsEndlessLevelsAndTheRecordMovesOn) {
    const EndlessCase& run = GetParam();
    engine::MemorySaveStore store;
    store.SaveText(
        DataManager::kEndlessDataKey,
        fmt::format(R"({{"unlocked": true, "level": {}, "best": {}}})", run.from, run.from - 1));
    store.SaveText(DataManager::kPlayerDataKey,
                   fmt::format(R"({{"level": 4, "key": {}, "isTutorial": false}})", run.keys));
    DataManager::Bind(&store);
    engine::HeadlessBackend backend;
    {
        engine::Engine engine(backend);
        engine.random().Seed(11);
        auto scene = GameScene::Build(engine, engine::Resources(MM_CONTENT_DIR));
        ASSERT_TRUE(scene.ok()) << scene.error();
        std::ostringstream out;
        const auto played =
            app::RunBot(engine, backend, **scene, out, {.plays = 0, .endlessPlays = run.plays});
        ASSERT_EQ(played.size(), static_cast<size_t>(run.plays)) << out.str();
        for (int i = 0; i < run.plays; ++i) {
            EXPECT_TRUE(played[i].endless);
            EXPECT_EQ(played[i].level, run.from + i) << out.str();
            EXPECT_EQ(played[i].result, "won") << out.str();
        }
        EXPECT_EQ(DataManager::EndlessData().level, run.from + run.plays);
        EXPECT_EQ(DataManager::EndlessData().best, run.from + run.plays - 1);
        // The cycle of levels is where it was; the won levels paid as normal levels do.
        EXPECT_EQ(DataManager::PlayerData().level, 4);
        EXPECT_FALSE(DataManager::PlayerData().isBonus);
        EXPECT_GE(DataManager::PlayerData().coin, 100 * run.plays);
    }
    DataManager::Bind(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, EndlessPlayTest,
    ::testing::Values(EndlessCase{"FirstLevels", 1, 2, 0},
                      // Opened with a full set of keys: the lucky box comes before play.
                      EndlessCase{"AfterTheLuckyBox", 3, 1, 3}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mightmaze
