// The bot plays the whole cycle from a fresh save: the sixteen levels, the bonus levels after 5,
// 10 and 15, and the wrap back to level 1, with the joystick and taps through the real game.
// After each level the saved progress must be what the game's rules say.
#include "app/Bot.h"
#include "app/GameScene.h"
#include "backend/headless/HeadlessBackend.h"
#include "core/DataManager.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/save/MemorySaveStore.h"
#include "maze/LevelLoader.h"
#include "maze/SlotType.h"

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
