// Levels played in-process on the headless backend as a player would: the scene built from the
// shipped content, the stick pushed room by room, taps in boss fights, and the result popups'
// revive and try-again buttons.
#include "app/GameScene.h"
#include "automation/Autopilot.h"
#include "backend/headless/HeadlessBackend.h"
#include "characters/EnemyController.h"
#include "characters/PlayerController.h"
#include "core/DataManager.h"
#include "core/GameController.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/save/MemorySaveStore.h"
#include "engine/ui/Joystick.h"
#include "maze/BaseItem.h"
#include "maze/IRoomSlot.h"
#include "maze/Maze.h"
#include "maze/Room.h"
#include "ui/UIController.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mightmaze {
namespace {

constexpr engine::Vec2 kUp{0.0f, 1.0f};
constexpr engine::Vec2 kDown{0.0f, -1.0f};
constexpr engine::Vec2 kLeft{-1.0f, 0.0f};
constexpr engine::Vec2 kRight{1.0f, 0.0f};
constexpr std::uint64_t kSeed = 20261223;

// Level 5 (4 x 4, entry room 1) won through all its enemies and its boss:
// +2, +4, cross, enemy 5, chest +3, x2, enemy 6, x2, enemy 25 (key), x3, boss 90, cross,
// enemy 40, trap /2, +20, enemy 15.
const std::vector<engine::Vec2> kWinningWay{kUp,    kLeft, kRight, kRight, kUp,   kLeft,
                                            kLeft,  kUp,   kRight, kUp,    kLeft, kRight,
                                            kRight, kDown, kRight, kDown};

// One game: a save store, the headless engine under a fixed seed and the scene.
class Session {
public:
    Session() : m_Binding(m_Store) {
        m_Engine.random().Seed(kSeed);
        auto scene = GameScene::Build(m_Engine, engine::Resources(MM_CONTENT_DIR));
        EXPECT_TRUE(scene.ok()) << (scene.ok() ? std::string() : scene.error());
        if (scene.ok()) {
            m_Scene = std::move(scene.value());
            m_Autopilot = std::make_unique<app::Autopilot>(m_Engine, m_Backend, *m_Scene);
        }
        m_Engine.Step();
    }

    bool ok() const { return m_Scene != nullptr; }
    GameScene& scene() { return *m_Scene; }
    engine::Engine& engine() { return m_Engine; }
    Maze* maze() { return m_Scene->currentMaze(); }
    PlayerController* player() { return m_Scene->player(); }
    GameController* controller() { return m_Scene->controller(); }

    bool StepUntil(const std::function<bool()>& done, int maxFrames = 1500) {
        return m_Autopilot->StepUntil(done, maxFrames);
    }
    bool PopupOpen(const std::string& name) const { return m_Autopilot->PopupOpen(name); }
    app::Autopilot& autopilot() { return *m_Autopilot; }

    // Loads the level as the menu does and plays its opening until play starts.
    bool Open(std::int32_t level, bool isBonus) {
        return m_Scene->LoadLevel(level, isBonus).ok() && m_Autopilot->PlayOpening();
    }
    // One room on, and what follows, as a player would play it.
    bool Walk(engine::Vec2 direction) { return m_Autopilot->Walk(direction); }

    // Every screen request with the frame it was made in, for comparing runs.
    std::vector<std::string> Trace() const { return m_Trace; }
    void Note(const std::string& what) {
        m_Trace.push_back(std::to_string(m_Engine.time().frameCount()) + " " + what);
    }

private:
    struct Binding {
        explicit Binding(engine::MemorySaveStore& store) { DataManager::Bind(&store); }
        ~Binding() { DataManager::Bind(nullptr); }
    };

    engine::MemorySaveStore m_Store;
    Binding m_Binding;
    engine::HeadlessBackend m_Backend;
    engine::Engine m_Engine{m_Backend};
    std::unique_ptr<GameScene> m_Scene;
    std::unique_ptr<app::Autopilot> m_Autopilot;
    std::vector<std::string> m_Trace;
};

// Level 5 played along the winning way; the trace of where the player stood after each step.
std::vector<std::string> PlayLevelFiveToTheEnd(Session& game) {
    DataManager::SaveLevel(5);
    EXPECT_TRUE(game.Open(5, false));
    for (size_t step = 0; step < kWinningWay.size(); ++step) {
        EXPECT_TRUE(game.Walk(kWinningWay[step])) << "step " << step;
        game.Note(std::to_string(game.maze()->IndexOf(game.maze()->CurrentRoom())) + " power " +
                  std::to_string(game.player()->CurrentPower()));
    }
    return game.Trace();
}

TEST(LevelFlowTest, ALevelWithEnemiesABossItemsAndATrapIsWonThroughTheController) {
    Session game;
    ASSERT_TRUE(game.ok());
    const std::vector<std::string> trace = PlayLevelFiveToTheEnd(game);

    EXPECT_TRUE(game.PopupOpen("VictoryPopup"));
    EXPECT_FALSE(game.PopupOpen("DefeatPopup"));
    EXPECT_EQ(game.controller()->CurrentState(), GameState::Finish);
    EXPECT_EQ(game.player()->CurrentState(), CharacterState::Victory);
    EXPECT_TRUE(game.maze()->IsEnemyCleared());
    // Level 5 leads to its bonus level: the number stays, the flag is saved.
    EXPECT_EQ(DataManager::PlayerData().level, 5);
    EXPECT_TRUE(DataManager::PlayerData().isBonus);
    // The enemy of power 25 carried the level's key.
    EXPECT_EQ(DataManager::PlayerData().key, 1);
    // The trap halved 445 and the last enemy was taken on at 242; its power is not added.
    ASSERT_FALSE(trace.empty());
    EXPECT_NE(trace[trace.size() - 2].find("power 242"), std::string::npos)
        << trace[trace.size() - 2];
}

TEST(LevelFlowTest, RunsUnderAFixedSeedAreRepeatable) {
    std::vector<std::string> first;
    std::vector<std::string> second;
    {
        Session game;
        ASSERT_TRUE(game.ok());
        first = PlayLevelFiveToTheEnd(game);
    }
    {
        Session game;
        ASSERT_TRUE(game.ok());
        second = PlayLevelFiveToTheEnd(game);
    }
    EXPECT_EQ(first.size(), kWinningWay.size());
    EXPECT_EQ(first, second);
}

// Level 5 lost at once: +2, x2, then the enemy of power 25 at power 10.
void LoseLevelFive(Session& game) {
    DataManager::SaveLevel(5);
    ASSERT_TRUE(game.Open(5, false));
    ASSERT_TRUE(game.Walk(kUp));
    ASSERT_TRUE(game.Walk(kUp));
    ASSERT_EQ(game.player()->CurrentPower(), 10);
    ASSERT_TRUE(game.Walk(kUp));
    ASSERT_TRUE(game.StepUntil([&] { return game.PopupOpen("DefeatPopup"); }));
}

TEST(LevelFlowTest, ALostLevelIsRevivedWhereThePlayerFellAndPlaysOn) {
    Session game;
    ASSERT_TRUE(game.ok());
    LoseLevelFive(game);
    EXPECT_EQ(game.controller()->CurrentState(), GameState::Pause);
    EXPECT_EQ(game.player()->CurrentState(), CharacterState::Die);
    auto* enemy = dynamic_cast<EnemyController*>(game.maze()->GetRoom(9)->CurrentSlot());
    ASSERT_NE(enemy, nullptr);

    ASSERT_TRUE(game.autopilot().Click("DefeatPopup/m_ReviveBtn"));
    EXPECT_EQ(game.controller()->CurrentState(), GameState::Playing);
    EXPECT_EQ(game.player()->CurrentPower(), 10);
    EXPECT_EQ(game.player()->transform()->position(), game.maze()->GetRoom(5)->Position());
    game.engine().Step();
    EXPECT_TRUE(enemy->HasEnemy());
    EXPECT_EQ(enemy->CurrentState(), CharacterState::Idle);

    // Play goes on from the room the player came from: the enemy of power 6 is beaten.
    ASSERT_TRUE(game.Walk(kLeft));
    EXPECT_EQ(game.player()->CurrentPower(), 16);
    EXPECT_EQ(game.maze()->CurrentRoom(), game.maze()->GetRoom(4));
    EXPECT_TRUE(game.scene().ui()->OpenPopups().empty());
    EXPECT_EQ(DataManager::PlayerData().level, 5);
    EXPECT_FALSE(DataManager::PlayerData().isBonus);
}

TEST(LevelFlowTest, ALostLevelIsRetriedFromItsStart) {
    Session game;
    ASSERT_TRUE(game.ok());
    LoseLevelFive(game);
    Room* entry = game.maze()->FirstRoom();
    auto* item = dynamic_cast<BaseItem*>(entry->CurrentSlot());
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->IsClaimed());

    ASSERT_TRUE(game.autopilot().Click("DefeatPopup/m_TryAgainBtn"));
    EXPECT_EQ(game.player()->CurrentPower(), PlayerController::kStartPower);
    EXPECT_EQ(game.player()->transform()->position(), game.maze()->StartPoint());
    EXPECT_EQ(game.player()->CurrentState(), CharacterState::Idle);
    EXPECT_EQ(game.maze()->CurrentRoom(), nullptr);
    EXPECT_FALSE(item->IsClaimed());

    // The level opens again (the pet is offered again at level 5) and frees the stick.
    ASSERT_TRUE(game.autopilot().PlayOpening());
    EXPECT_FALSE(game.PopupOpen("DefeatPopup"));
    ASSERT_TRUE(game.Walk(kUp));
    EXPECT_EQ(game.player()->CurrentPower(), 5);
    EXPECT_TRUE(item->IsClaimed());
}

TEST(LevelFlowTest, ARefusedLevelLoadsNothing) {
    Session game;
    ASSERT_TRUE(game.ok());
    auto loaded = game.scene().LoadLevel(99, false);
    EXPECT_FALSE(loaded.ok());
    EXPECT_NE(loaded.error().find("Level_99"), std::string::npos) << loaded.error();
    EXPECT_EQ(game.scene().currentMaze(), nullptr);
    EXPECT_EQ(game.scene().player(), nullptr);
}

}  // namespace
}  // namespace mightmaze
