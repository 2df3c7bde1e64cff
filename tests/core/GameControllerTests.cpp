/*
 * Plays the game controller through wins, losses, quits, revives, purchases and counter changes,
 * and checks the record, events and requests each leaves behind. The smaller fixture pairs a store
 * with a ControllerScope made in the test body, while the flow fixture builds a whole scene
 * without an interface, so that levels can be loaded and UI, ads, camera and analytics calls read
 * back. Both share the static DataManager, which has to be bound to the test's own store before a
 * controller is used and unbound before that store goes away. A flow test usually seeds the saved
 * record first, then calls the controller, then compares the record in memory, the stored text or
 * the recorded requests.
 */
#include "ControllerScope.h"
#include "ads/AdsManager.h"
#include "app/GameScene.h"
#include "backend/headless/HeadlessBackend.h"
#include "characters/PlayerController.h"
#include "core/DataManager.h"
#include "core/GameController.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/save/MemorySaveStore.h"
#include "maze/LevelLoader.h"
#include "maze/Maze.h"
#include "maze/Room.h"
#include "platform/ScriptedAnalyticsLogger.h"
#include "presentation/AudioController.h"
#include "presentation/CameraController.h"
#include "ui/UIController.h"

#include "TestNames.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mightmaze {
namespace {

using spdlog::level::err;

// Builds a catalogue with skin_joker in it twice, under two types, so a lookup by name alone could
// return the wrong entry.
SkeletonContainer Catalogue() {
    SkeletonContainer container;
    for (auto [skin, type] :
         {std::pair{"skin_noob_blue", SkinType::NoobElf}, std::pair{"skin_joker", SkinType::Hero},
          std::pair{"skin_joker", SkinType::Boss}}) {
        SkeletonData entry;
        entry.skin = skin;
        entry.type = type;
        // The price follows from the type's numeric value, so each type costs a different amount.
        // The tests below rely on 400 for Boss, which is 100 * (3 + 1), and 500 for Hero, which is
        // 100 * (4 + 1); reordering SkinType changes both.
        entry.price = 100 * (static_cast<int>(type) + 1);
        container.skeletonDatas.push_back(entry);
    }
    return container;
}

class GameControllerTest : public ::testing::Test {
protected:
    // The store is bound before the test body runs, so a ControllerScope made there already finds
    // it. DataManager keeps the binding between tests, which is why TearDown has to clear it while
    // m_Store still exists.
    void SetUp() override { DataManager::Bind(&m_Store); }
    void TearDown() override { DataManager::Bind(nullptr); }
    engine::MemorySaveStore m_Store;
};

TEST_F(GameControllerTest, RegistersWhileItLives) {
    EXPECT_EQ(GameController::Instance, nullptr);
    {
        ControllerScope scope(Catalogue());
        EXPECT_EQ(GameController::Instance, &scope.controller());
        EXPECT_EQ(GameController::Instance->GetAllSkeletonData().size(), 3u);

        // The controller is destroyed while its scope is still open, and the engine is stepped
        // before the check. The last expectation, after the scope has closed, shows that Instance
        // also stays null once the rest is torn down.
        scope.engine().Destroy(scope.controller().gameObject());
        scope.engine().Step();
        EXPECT_EQ(GameController::Instance, nullptr);
    }
    EXPECT_EQ(GameController::Instance, nullptr);
}

// The Boss price tells the two skin_joker entries apart: returning the Hero entry would give 500
// instead of 400. A known name with a type it lacks, or with different letter case, yields null
// and a logged error.
TEST_F(GameControllerTest, GetSkeletonDataMatchesNameAndType) {
    ControllerScope scope(Catalogue());
    const SkeletonData* boss = scope.controller().GetSkeletonData("skin_joker", SkinType::Boss);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->price, 400);

    // Capturing starts after the successful lookup, so the error it finds comes from the two that
    // fail.
    engine::LogCapture log;
    EXPECT_EQ(scope.controller().GetSkeletonData("skin_joker", SkinType::Female), nullptr);
    EXPECT_EQ(scope.controller().GetSkeletonData("Skin_Joker", SkinType::Hero), nullptr);
    EXPECT_TRUE(log.Has(err, "Skin not found!"));
}

TEST_F(GameControllerTest, GetCurrentSkeletonDataFollowsTheSelectedSkin) {
    ControllerScope scope(Catalogue());
    const SkeletonData* current = scope.controller().GetCurrentSkeletonData();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->skin, "skin_noob_blue");

    DataManager::UnlockSkin("skin_joker", SkinType::Boss);
    DataManager::SavePlayerSkinSelected("skin_joker", SkinType::Boss);
    current = scope.controller().GetCurrentSkeletonData();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->type, SkinType::Boss);

    // This skin is owned and selected in the saved record but has no catalogue entry, as when a
    // skin is dropped from the catalogue after a player chose it. The lookup then gives null and
    // an error, not some other skin.
    DataManager::UnlockSkin("skin_gone", SkinType::Hero);
    DataManager::SavePlayerSkinSelected("skin_gone", SkinType::Hero);
    engine::LogCapture log;
    EXPECT_EQ(scope.controller().GetCurrentSkeletonData(), nullptr);
    EXPECT_TRUE(log.Has(err, "Something went wrong!"));
}

// A save store that tells the test about every save, so that it can see what had happened by
// then.
class RecordingStore final : public engine::ISaveStore {
public:
    engine::LoadedText Load(std::string_view key) override { return m_Inner.Load(key); }
    // The inner store is written first and the callback runs afterwards, once per key, so a
    // callback that reads the store sees the new values. A failed save is passed on to the caller
    // and announces nothing.
    bool SaveTexts(std::span<const engine::KeyedText> values) override {
        const bool saved = m_Inner.SaveTexts(values);
        for (const engine::KeyedText& value : values) {
            if (saved && onSave) {
                onSave(value.key);
            }
        }
        return saved;
    }
    // The player record as it is stored now.
    PlayerData StoredPlayerData() {
        // Reads the text back through the parser instead of asking DataManager, so it shows what
        // was really written. With no record stored yet it gives a default PlayerData.
        const auto text = m_Inner.LoadText(DataManager::kPlayerDataKey);
        return text ? ReadPlayerData(nlohmann::json::parse(*text)).record : PlayerData{};
    }
    int SaveCount() const { return m_Inner.SaveCount(); }

    std::function<void(std::string_view key)> onSave;

private:
    engine::MemorySaveStore m_Inner;
};

// The controller with the scene parts it calls, and the shipped level templates, so that levels
// can be loaded.
class ControllerFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataManager::Bind(&m_Store);
        auto scene =
            GameScene::Build(m_Engine, m_Resources, &m_Analytics,
                             {.ui = GameScene::Options::Interface::None, .instantCamera = true});
        // A fatal failure here ends SetUp and makes googletest skip the test body, so no test runs
        // with the pointers below still null.
        ASSERT_TRUE(scene.ok()) << scene.error();
        m_Scene = std::move(scene.value());
        EXPECT_TRUE(m_Scene->contentFaults().empty());
        m_Controller = m_Scene->controller();
        m_Controller->SetSkeletonDataContainer(Catalogue());
        m_Scene->audio()->Configure(m_Engine.music(), m_Engine.sound(),
                                    AudioClipLists{{{"bgm_ingame"}, {"bgm_ingame_boss"}}, {}});
        m_Camera = m_Scene->camera();
        m_UI = m_Scene->ui();
        m_Ads = m_Scene->ads();
    }
    // Runs before the fixture's members are destroyed, so the scene and engine go away with no
    // store bound.
    void TearDown() override { DataManager::Bind(nullptr); }

    // Loads one of two shipped templates, level 1 or bonus 5, and then overwrites its number.
    // Level(7) is therefore the maze of level 1 calling itself 7: tests may depend on the number
    // but not on the layout. If loading fails, the test is marked failed and an empty maze is
    // returned.
    MazeData Level(std::int32_t level, bool isBonus = false) {
        auto data = LoadMazeData(m_Resources, m_Engine.templates(),
                                 LevelAssetPath(isBonus ? 5 : 1, isBonus));
        EXPECT_TRUE(data.ok()) << data.error();
        MazeData result = data.ok() ? data.value() : MazeData{};
        result.level = level;
        return result;
    }

    // Writes the level and the bonus flag together, because what a win saves next depends on both.
    void SaveProgress(std::int32_t level, bool isBonus) {
        DataManager::SaveLevel(level);
        DataManager::SaveBonus(isBonus);
    }

    RecordingStore m_Store;
    // Before the engine, which it outlives.
    platform::ScriptedAnalyticsLogger m_Analytics;
    // Members are destroyed in reverse order: the scene goes first, then the engine, then the
    // backend and resources they were built with. Keep this order when adding members.
    engine::Resources m_Resources{MM_CONTENT_DIR};
    engine::HeadlessBackend m_Backend;
    engine::Engine m_Engine{m_Backend};
    std::unique_ptr<GameScene> m_Scene;
    // These four are borrowed from the scene, which owns what they point to, and are filled in by
    // SetUp.
    GameController* m_Controller = nullptr;
    CameraController* m_Camera = nullptr;
    UIController* m_UI = nullptr;
    AdsManager* m_Ads = nullptr;
};

// The saved progress before a win, and the level and bonus flag that must be stored after it.
struct ProgressionCase {
    const char* name;
    std::int32_t level;
    bool isBonus;
    std::int32_t savedLevel;
    bool savedBonus;
};

class ProgressionTest : public ControllerFlowTest,
                        public ::testing::WithParamInterface<ProgressionCase> {};

// No level is loaded here: EndLevel works out what comes next from the saved record. The result is
// checked both in DataManager and in the stored text, so a change made only in memory would fail.
TEST_P(ProgressionTest, AWonLevelSavesWhatComesNext) {
    const ProgressionCase& c = GetParam();
    SaveProgress(c.level, c.isBonus);

    m_Controller->EndLevel(true, c.isBonus);

    EXPECT_EQ(m_Controller->CurrentState(), GameState::Finish);
    EXPECT_EQ(DataManager::PlayerData().level, c.savedLevel);
    EXPECT_EQ(DataManager::PlayerData().isBonus, c.savedBonus);
    EXPECT_EQ(m_Store.StoredPlayerData().level, c.savedLevel);
    EXPECT_EQ(m_UI->Requests().back(),
              c.isBonus ? "ShowGameOver(true, true)" : "ShowGameOver(true, false)");
    const std::vector<std::string> finished =
        c.isBonus ? std::vector<std::string>{}
                  : std::vector<std::string>{"level_" + std::to_string(c.level) + "_finish"};
    // A won bonus level logs no finish event. A normal one logs its number from before the win, so
    // winning level 5 gives level_5_finish.
    EXPECT_EQ(m_Analytics.TakeNewEventNames(), finished);
}

// Levels 5 and 15 are followed by a bonus level, so a win there keeps the number and sets the
// flag, and winning the bonus moves the number on: 5, then bonus 5, then 6. Level 16 has no bonus
// and goes straight back to 1.
INSTANTIATE_TEST_SUITE_P(
    Levels, ProgressionTest,
    ::testing::Values(ProgressionCase{"Level4", 4, false, 5, false},
                      ProgressionCase{"Level5KeepsItsNumberForTheBonus", 5, false, 5, true},
                      ProgressionCase{"BonusOf5", 5, true, 6, false},
                      ProgressionCase{"Level15", 15, false, 15, true},
                      ProgressionCase{"BonusOf15LeadsTo16", 15, true, 16, false},
                      ProgressionCase{"Level16WrapsTo1", 16, false, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Only winning the last level opens endless play; the wrap after it stays as it was.
TEST_F(ControllerFlowTest, WinningTheLastLevelOpensEndlessPlay) {
    // The lock is checked before each win, so the passes for 15 and 16 also prove that winning 4
    // and 15 did not open endless play. SaveProgress clears the bonus flag that the win on 15
    // leaves set.
    for (std::int32_t level : {4, 15, 16}) {
        SaveProgress(level, false);
        EXPECT_FALSE(DataManager::EndlessData().unlocked) << "before winning level " << level;
        m_Controller->EndLevel(true, false);
    }
    EXPECT_TRUE(DataManager::EndlessData().unlocked);
    EXPECT_EQ(DataManager::PlayerData().level, 1);
    const auto stored = m_Store.Load(DataManager::kEndlessDataKey);
    ASSERT_TRUE(stored.found());
    EXPECT_TRUE(ReadEndlessData(nlohmann::json::parse(stored.text)).record.unlocked);
}

// An endless level is won, lost and left in place of the cycle's: its win moves the endless
// record on and leaves the saved level and bonus flag alone.
TEST_F(ControllerFlowTest, AnEndlessWinMovesTheEndlessRecordOnAndNotTheLevel) {
    SaveProgress(5, false);
    // The second argument makes this an endless level. The saved level stays at 5, so a win
    // counted against the wrong record would show up there.
    m_Controller->LoadLevel(Level(7), 7);
    EXPECT_EQ(m_Controller->EndlessLevel(), 7);
    m_Controller->EndLevel(false, false);
    EXPECT_EQ(DataManager::EndlessData().level, 1) << "a loss saves nothing";
    m_Controller->EndLevel(true, false);

    EXPECT_EQ(m_UI->Requests().back(), "ShowGameOver(true, false)");
    // The record holds the next level to play and the best one won: after winning 7 these are 8
    // and 7.
    EXPECT_EQ(DataManager::EndlessData().level, 8);
    EXPECT_EQ(DataManager::EndlessData().best, 7);
    EXPECT_EQ(DataManager::PlayerData().level, 5);
    EXPECT_FALSE(DataManager::PlayerData().isBonus);
    // The whole list is compared, so neither the load nor the loss before the win may have logged
    // an event of its own.
    EXPECT_EQ(m_Analytics.TakeNewEventNames(), std::vector<std::string>{"endless_7_finish"});

    // Leaving it ends endless play; the next level of the cycle is played as before.
    m_Controller->NextLevel();
    EXPECT_EQ(m_Controller->EndlessLevel(), 0);
    // Loaded without an endless number, level 5 counts for the cycle again: its win sets the bonus
    // flag, and the endless record stays at 8.
    m_Controller->LoadLevel(Level(5));
    m_Controller->EndLevel(true, false);
    EXPECT_TRUE(DataManager::PlayerData().isBonus);
    EXPECT_EQ(DataManager::EndlessData().level, 8);
}

// A folder of fewer levels than the shipped ones wraps after its last.
TEST_F(ControllerFlowTest, AShorterCycleWrapsAfterItsLastLevel) {
    // With three levels, winning 2 saves 3 and winning 3 saves 1. The second win starts from the
    // level the first one saved, so no new seeding is needed between them.
    m_Controller->SetLevelCount(3);
    SaveProgress(2, false);
    m_Controller->EndLevel(true, false);
    EXPECT_EQ(DataManager::PlayerData().level, 3);
    m_Controller->EndLevel(true, false);
    EXPECT_EQ(DataManager::PlayerData().level, 1);
}

class ResultPopupOrderTest : public ControllerFlowTest,
                             public ::testing::WithParamInterface<bool> {};

TEST_P(ResultPopupOrderTest, TheResultPopupIsAskedForBeforeTheProgressIsSaved) {
    const bool isBonus = GetParam();
    SaveProgress(7, isBonus);
    std::vector<std::vector<std::string>> requestsAtSave;
    // Installed after SaveProgress, so only saves made by EndLevel are recorded. Each player
    // record save keeps a copy of the UI requests made up to that moment; other keys are ignored.
    m_Store.onSave = [&](std::string_view key) {
        if (key == DataManager::kPlayerDataKey) {
            requestsAtSave.push_back(m_UI->Requests());
        }
    };

    m_Controller->EndLevel(true, isBonus);

    // Both checks have to stop the test, since front and back on an empty vector are undefined.
    // The first snapshot is the one that matters: the popup must already be the latest request
    // when the first save happens.
    ASSERT_FALSE(requestsAtSave.empty());
    ASSERT_FALSE(requestsAtSave.front().empty());
    const std::string popup = isBonus ? "ShowGameOver(true, true)" : "ShowGameOver(true, false)";
    EXPECT_EQ(requestsAtSave.front().back(), popup);
}

INSTANTIATE_TEST_SUITE_P(NormalAndBonus, ResultPopupOrderTest, ::testing::Bool(),
    mmtest::ParamName());

TEST_F(ControllerFlowTest, ALossSavesNothingAndPauses) {
    SaveProgress(7, false);
    m_Controller->LoadLevel(Level(7));
    m_Controller->PreStartGame();
    m_Controller->AddCoin(50);
    // Counted after the coins are added, so that save is not blamed on the loss. The 50 coins must
    // still be there afterwards.
    const int saves = m_Store.SaveCount();

    m_Controller->EndLevel(false, false);

    EXPECT_EQ(m_Controller->CurrentState(), GameState::Pause);
    EXPECT_EQ(m_Store.SaveCount(), saves);
    EXPECT_EQ(DataManager::PlayerData().level, 7);
    EXPECT_FALSE(DataManager::PlayerData().isBonus);
    EXPECT_EQ(DataManager::PlayerData().coin, 50);
    EXPECT_EQ(m_UI->Requests().back(), "ShowGameOver(false, false)");
    EXPECT_TRUE(m_Engine.music().isPaused());
    // The maze stays loaded after a loss, unlike after quitting, and Revive needs it for its
    // revive point.
    EXPECT_NE(m_Controller->CurrentMaze(), nullptr);
}

// The loss has paused the game and its music, so this checks that Revive undoes both as well as
// moving the player and setting the camera to follow.
TEST_F(ControllerFlowTest, ReviveStandsThePlayerAtTheRevivePointAndResumes) {
    m_Controller->LoadLevel(Level(1));
    m_Controller->PreStartGame();
    m_Controller->EndLevel(false, false);

    m_Controller->Revive();

    EXPECT_EQ(m_Controller->CurrentState(), GameState::Playing);
    EXPECT_EQ(m_Controller->Player()->transform()->position(),
              m_Controller->CurrentMaze()->RevivePoint());
    EXPECT_EQ(m_Camera->CurrentState(), CameraState::Follow);
    EXPECT_FALSE(m_Engine.music().isPaused());
}

// Quitting a bonus level counts as being done with it: the number moves from 5 to 6 and the flag
// is cleared. The 300 reward coins were only collected for the level, so the balance stays at 0.
TEST_F(ControllerFlowTest, QuittingABonusLevelSkipsItWithoutPayingItsChests) {
    SaveProgress(5, true);
    m_Controller->LoadLevel(Level(5, true));
    m_Controller->AddRewardCoin(300);

    m_Controller->QuitGame();

    EXPECT_EQ(DataManager::PlayerData().level, 6);
    EXPECT_FALSE(DataManager::PlayerData().isBonus);
    EXPECT_EQ(DataManager::PlayerData().coin, 0);
    EXPECT_EQ(m_Controller->CurrentState(), GameState::Finish);
    EXPECT_EQ(m_Controller->CurrentMaze(), nullptr);
    EXPECT_EQ(m_Controller->Player(), nullptr);
}

// Without the bonus flag nothing is skipped, so level 3 is still the one to play next.
TEST_F(ControllerFlowTest, QuittingANormalLevelKeepsItsNumber) {
    SaveProgress(3, false);
    m_Controller->LoadLevel(Level(3));

    m_Controller->QuitGame();

    EXPECT_EQ(DataManager::PlayerData().level, 3);
    EXPECT_FALSE(DataManager::PlayerData().isBonus);
}

class ApplicationQuitTest : public ControllerFlowTest,
                            public ::testing::WithParamInterface<bool> {};

// No level is loaded, so the pending bonus exists only in the saved record. The stored text is
// checked because that is what the next launch starts from: 5 with the flag becomes 6 without it,
// and a plain 5 stays 5.
TEST_P(ApplicationQuitTest, QuittingTheAppFromTheMenuSkipsAPendingBonusLevel) {
    const bool isBonus = GetParam();
    SaveProgress(5, isBonus);
    m_Engine.Step();

    m_Engine.Quit();

    EXPECT_EQ(m_Store.StoredPlayerData().level, isBonus ? 6 : 5);
    EXPECT_FALSE(m_Store.StoredPlayerData().isBonus);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutBonus, ApplicationQuitTest, ::testing::Bool(),
    mmtest::ParamName());

struct TutorialCase {
    const char* name;
    bool tutorialBefore;
    std::int32_t level;
    bool tutorialAfter;
};

class TutorialTest : public ControllerFlowTest,
                     public ::testing::WithParamInterface<TutorialCase> {};

// Loading the level is enough to clear the flag; it does not have to be won. The last case shows
// that a level below 3 leaves a cleared flag cleared.
TEST_P(TutorialTest, TheTutorialFlagIsClearedFromLevel3On) {
    const TutorialCase& c = GetParam();
    DataManager::SaveTutorial(c.tutorialBefore);

    m_Controller->LoadLevel(Level(c.level));

    EXPECT_EQ(DataManager::PlayerData().isTutorial, c.tutorialAfter);
}

INSTANTIATE_TEST_SUITE_P(Levels, TutorialTest,
                         ::testing::Values(TutorialCase{"Level2Keeps", true, 2, true},
                                           TutorialCase{"Level3Clears", true, 3, false},
                                           TutorialCase{"NeverSetAgain", false, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerFlowTest, OnEnemyKilledIsRaisedOnlyAfterTheInterstitialStep) {
    std::vector<Power> killed;
    // The check runs inside the handler, so the ad request must already have been made when the
    // event is raised. A failed ASSERT only leaves the lambda, but then nothing is pushed to
    // killed and the final comparison fails too.
    m_Controller->onEnemyKilled.Add([&](Power power) {
        ASSERT_EQ(m_Ads->tally().interstitialRequests.size(), 1u);
        const AdsTally::InterstitialRequest& request = m_Ads->tally().interstitialRequests.front();
        EXPECT_EQ(request.placement, "");
        EXPECT_FALSE(request.ignoreCapping);
        EXPECT_EQ(request.typeCapping, 2);
        killed.push_back(power);
    });

    m_Controller->KillEnemy(Power{PowerType::Mul, 4});

    EXPECT_EQ(killed, (std::vector<Power>{Power{PowerType::Mul, 4}}));
}

// Coins left over from earlier play are dropped by the load, not paid out, so the saved balance is
// checked as well.
TEST_F(ControllerFlowTest, LoadingALevelStartsItsRewardCoinsAtZero) {
    m_Controller->AddRewardCoin(150);
    m_Controller->AddRewardCoin(50);
    EXPECT_EQ(m_Controller->TotalRewardCoin(), 200);

    m_Controller->LoadLevel(Level(5, true));

    EXPECT_EQ(m_Controller->TotalRewardCoin(), 0);
    EXPECT_EQ(DataManager::PlayerData().coin, 0);
}

// Without a reset the total would be 150 + 150 = 300, and the chests of the abandoned attempt
// would count twice.
TEST_F(ControllerFlowTest, ARetryStartsTheRewardCoinsAfresh) {
    m_Controller->LoadLevel(Level(5, true));
    m_Controller->AddRewardCoin(150);

    m_Controller->RetryLevel();
    m_Controller->AddRewardCoin(150);

    EXPECT_EQ(m_Controller->TotalRewardCoin(), 150);
}

TEST_F(ControllerFlowTest, LoadingALevelOverAnotherTearsTheFirstDown) {
    m_Controller->LoadLevel(Level(1));
    Maze* first = m_Controller->CurrentMaze();
    ASSERT_NE(first, nullptr);
    // A Ref can be tested after its object has been destroyed, which a raw pointer cannot. The
    // step before the checks lets the engine finish the destruction.
    engine::Ref<engine::GameObject> firstObject(first->gameObject());

    m_Controller->LoadLevel(Level(2));
    m_Engine.Step();

    EXPECT_FALSE(firstObject);
    EXPECT_EQ(m_Engine.FindObjectsOfType<Maze>().size(), 1u);
    EXPECT_EQ(m_Engine.FindObjectsOfType<PlayerController>().size(), 1u);
}

// Each progress change and the event that announces it: the event comes after the save.
struct SavedChangeCase {
    const char* name;
    std::function<void(GameController&)> change;
    // A plain function pointer, so the lambdas passed for it must not capture anything.
    Event<>& (*event)(GameController&);
    // Called twice: from the event handler with the stored record, and after the change with the
    // one in memory.
    std::function<void(const PlayerData&)> expectSaved;
};

class SavedChangeTest : public ControllerFlowTest,
                        public ::testing::WithParamInterface<SavedChangeCase> {};

TEST_P(SavedChangeTest, TheEventFollowsTheSave) {
    const SavedChangeCase& c = GetParam();
    // Seeds what the cases need: Boss is owned so that ChangeSkin may select it, and 1000 coins
    // cover both the 250 taken away and the Hero price of 500.
    DataManager::UnlockSkin("skin_joker", SkinType::Boss);
    DataManager::SaveCoin(1000);
    int raised = 0;
    c.event(*m_Controller).Add([&]() {
        ++raised;
        c.expectSaved(m_Store.StoredPlayerData());
    });

    c.change(*m_Controller);

    // Without this count, an event that is never raised would pass, as the checks in the handler
    // would not run.
    EXPECT_EQ(raised, 1);
    c.expectSaved(DataManager::PlayerData());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SavedChangeTest,
    ::testing::Values(
        SavedChangeCase{"AddCoin", [](GameController& gc) { gc.AddCoin(-250); },
                        [](GameController& gc) -> Event<>& { return gc.onCoinChanged; },
                        [](const PlayerData& saved) { EXPECT_EQ(saved.coin, 750); }},
        SavedChangeCase{"AddKey", [](GameController& gc) { gc.AddKey(2); },
                        [](GameController& gc) -> Event<>& { return gc.onKeyChanged; },
                        [](const PlayerData& saved) { EXPECT_EQ(saved.key, 2); }},
        SavedChangeCase{"UnlockSkinPaysItsPrice",
                        [](GameController& gc) {
                            // The first flag makes the skin cost its price and the second selects
                            // it, so here it is paid for but not put on.
                            gc.UnlockSkin(*gc.GetSkeletonData("skin_joker", SkinType::Hero), true,
                                          false);
                        },
                        [](GameController& gc) -> Event<>& { return gc.onUnlockNewSkin; },
                        [](const PlayerData& saved) {
                            EXPECT_EQ(saved.coin, 1000 - 500);
                            EXPECT_NE(std::find(saved.skins.begin(), saved.skins.end(),
                                                SkinData("skin_joker", SkinType::Hero)),
                                      saved.skins.end());
                        }},
        SavedChangeCase{"ChangeSkin",
                        [](GameController& gc) {
                            gc.ChangeSkin(*gc.GetSkeletonData("skin_joker", SkinType::Boss));
                        },
                        [](GameController& gc) -> Event<>& { return gc.onSkinChanged; },
                        [](const PlayerData& saved) {
                            EXPECT_EQ(saved.currentSkin, SkinData("skin_joker", SkinType::Boss));
                        }}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlocked for free and selected at once: the balance starts at 0 and stays there although the
// skin costs 500.
TEST_F(ControllerFlowTest, UnlockingASelectedSkinAnnouncesTheUnlockThenTheChange) {
    std::vector<std::string> order;
    m_Controller->onUnlockNewSkin.Add([&] { order.push_back("unlock"); });
    m_Controller->onSkinChanged.Add([&] { order.push_back("changed"); });

    m_Controller->UnlockSkin(*m_Controller->GetSkeletonData("skin_joker", SkinType::Hero), false,
                             true);

    EXPECT_EQ(order, (std::vector<std::string>{"unlock", "changed"}));
    EXPECT_EQ(DataManager::PlayerData().currentSkin, SkinData("skin_joker", SkinType::Hero));
    EXPECT_EQ(DataManager::PlayerData().coin, 0);
}

// The skin is already owned, so the request to pay is refused as a whole: no coins are taken, no
// unlock is announced and an error is logged.
TEST_F(ControllerFlowTest, BuyingASkinAlreadyOwnedCostsNothing) {
    DataManager::SaveCoin(1000);
    DataManager::UnlockSkin("skin_joker", SkinType::Hero);
    int unlocked = 0;
    m_Controller->onUnlockNewSkin.Add([&] { ++unlocked; });
    engine::LogCapture log;

    m_Controller->UnlockSkin(*m_Controller->GetSkeletonData("skin_joker", SkinType::Hero), true,
                             false);

    EXPECT_EQ(DataManager::PlayerData().coin, 1000);
    EXPECT_EQ(unlocked, 0);
    EXPECT_TRUE(log.Has(err, "Skin is exist!"));
}

}  // namespace
}  // namespace mightmaze

namespace mightmaze {
namespace {

// The controller's purchase: one save of the final state, then the same events as ever, in order.
TEST_F(GameControllerTest, APurchaseIsOneSaveAndRaisesItsEventsAfterIt) {
    ControllerScope scope(Catalogue());
    DataManager::SaveCoin(1000);
    const SkeletonData boss = *scope.controller().GetSkeletonData("skin_joker", SkinType::Boss);
    std::vector<std::string> events;
    GameController& controller = scope.controller();
    controller.onCoinChanged.Add([&] { events.push_back("coin"); });
    controller.onUnlockNewSkin.Add([&] { events.push_back("unlock"); });
    controller.onSkinChanged.Add([&] { events.push_back("skin"); });
    // Counted after the coins are seeded, so the difference covers the purchase alone. Payment,
    // unlock and selection must share a single save, with the balance going from 1000 to 600.
    const int saves = m_Store.SaveCount();

    controller.UnlockSkin(boss, true, true);

    EXPECT_EQ(m_Store.SaveCount(), saves + 1);
    EXPECT_EQ((std::vector<std::string>{"coin", "unlock", "skin"}), events);
    EXPECT_EQ(DataManager::PlayerData().coin, 1000 - boss.price);
    EXPECT_TRUE(DataManager::CheckCurrentSkin("skin_joker", SkinType::Boss));
}

// A counter's starting value, the change that would take it past its limit, and the value it must
// stop at.
struct LimitCase {
    const char* name;
    std::function<void()> start;
    std::function<void(GameController&)> add;
    std::function<void(PlayerData&)> expect;
};

class CounterLimitTest : public GameControllerTest,
                         public ::testing::WithParamInterface<LimitCase> {};

// Counters stop at their limits: a wrapped total would be saved as a huge loss.
TEST_P(CounterLimitTest, StopsAtTheLimitAndSavesIt) {
    ControllerScope scope(Catalogue());
    GetParam().start();
    GetParam().add(scope.controller());
    // Only the counter under test is set on the default record, so comparing both also shows that
    // the other one was not touched.
    PlayerData expected;
    GetParam().expect(expected);
    const PlayerData& data = DataManager::PlayerData();
    EXPECT_EQ(data.coin, expected.coin);
    EXPECT_EQ(data.key, expected.key);
    // The store is bound anew and the record fetched again, so the capped values have to hold
    // beyond the reference read above.
    DataManager::Bind(&m_Store);
    EXPECT_EQ(DataManager::PlayerData().coin, expected.coin);
    EXPECT_EQ(DataManager::PlayerData().key, expected.key);
}

// Coins are 64-bit and keys 32-bit, so each counter has its own limit.
constexpr std::int64_t kMaxCoin = std::numeric_limits<std::int64_t>::max();
constexpr std::int32_t kMaxKey = std::numeric_limits<std::int32_t>::max();

// Each case would overshoot: 300 coins added at 10 below the maximum pass it by 290, and 3 keys
// added at 1 below pass it by 2. The sum must stop exactly at the maximum, neither wrapping nor
// dropping the whole reward.
INSTANTIATE_TEST_SUITE_P(
    Counters, CounterLimitTest,
    ::testing::Values(
        LimitCase{"CoinsAtTheMaximumPlusAReward", [] { DataManager::SaveCoin(kMaxCoin - 10); },
                  [](GameController& c) { c.AddCoin(300); },
                  [](PlayerData& p) { p.coin = kMaxCoin; }},
        LimitCase{"KeysAtTheMaximum", [] { DataManager::SaveKey(kMaxKey); },
                  [](GameController& c) { c.AddKey(1); }, [](PlayerData& p) { p.key = kMaxKey; }},
        LimitCase{"AKeyRewardAtTheMaximum", [] { DataManager::SaveKey(kMaxKey - 1); },
                  [](GameController& c) { c.AddKey(3); }, [](PlayerData& p) { p.key = kMaxKey; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mightmaze
