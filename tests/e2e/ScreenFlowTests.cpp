// Whole flows from launch through the script driver, as another program playing the game
// through `--script -` would: it reads the state line after each input and decides the next
// line (a click by path, the stick, a tap). Routes come from the level checker.
#include "ads/AdsManager.h"
#include "app/GameScene.h"
#include "app/PlatformServices.h"
#include "automation/ScriptDriver.h"
#include "backend/headless/HeadlessBackend.h"
#include "core/DataManager.h"
#include "core/GameController.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/Templates.h"
#include "engine/save/MemorySaveStore.h"
#include "engine/ui/Button.h"
#include "maze/LevelLoader.h"
#include "maze/RouteSolver.h"
#include "platform/DesktopLocalNotifications.h"
#include "platform/ScriptedAnalyticsLogger.h"
#include "services/RemoteConfigControl.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace mightmaze::app {
namespace {

using nlohmann::json;

bool Contains(const json& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

std::string ResultOf(const json& state) {
    for (const char* popup : {"VictoryPopup", "DefeatPopup", "BonusPopup"}) {
        if (Contains(state["popups"], popup)) {
            return popup;
        }
    }
    return {};
}

// The game the binary builds, on a store in memory, played line by line through the driver.
constexpr maze::Direction kUp = maze::Direction::Up;
constexpr maze::Direction kDown = maze::Direction::Down;
constexpr maze::Direction kLeft = maze::Direction::Left;
constexpr maze::Direction kRight = maze::Direction::Right;

class DriverGame : public ::testing::Test {
protected:
    // The phone services the game is built with (set before SetUp); by default ads play out at
    // once.
    app::PlatformOptions m_Options;
    std::unique_ptr<app::PlatformServices> m_Services;

    void SetUp() override {
        DataManager::Bind(&m_Store);
        m_Engine = std::make_unique<engine::Engine>(m_Backend);
        m_Engine->random().Seed(11);
        m_Services = std::make_unique<app::PlatformServices>(m_Options);
        auto scene = GameScene::Build(*m_Engine, m_Resources, &m_Analytics,
                                      GameScene::Options{.services = m_Services.get()});
        ASSERT_TRUE(scene.ok()) << scene.error();
        m_Scene = std::move(scene.value());
        m_Driver =
            std::make_unique<ScriptDriver>(*m_Engine, m_Backend, *m_Scene, &m_Analytics, m_Out);
    }
    void TearDown() override {
        m_Driver.reset();
        m_Scene.reset();
        m_Engine.reset();
        m_Services.reset();
        DataManager::Bind(nullptr);
    }

    // Runs the lines, then `state`; the state line printed, with the sounds and events it
    // reported added to what has been heard and logged so far.
    json Do(const std::string& lines) {
        m_Out.str("");
        std::istringstream in(lines + "\nstate\n");
        const int status = m_Driver->Run(in, m_Err);
        EXPECT_EQ(status, kScriptDone) << lines << "\n" << m_Err.str();
        std::string last;
        std::istringstream printed(m_Out.str());
        for (std::string line; std::getline(printed, line);) {
            last = line;
        }
        if (last.empty()) {
            ADD_FAILURE() << "no state line after: " << lines;
            return json::object();
        }
        json state = json::parse(last);
        for (const auto& sound : state["sounds"]) {
            m_Sounds.push_back(sound);
        }
        for (const auto& event : state["events"]) {
            m_Events.push_back(event);
        }
        return state;
    }

    // Polls a tenth of a second at a time until `done` holds; the last state either way.
    json WaitFor(const std::function<bool(const json&)>& done, double seconds = 30.0) {
        json state = Do("");
        for (double waited = 0.0; !done(state) && waited < seconds; waited += 0.1) {
            state = Do("frames 6");
        }
        EXPECT_TRUE(done(state)) << state.dump();
        return state;
    }
    json WaitForPopup(const std::string& popup) {
        return WaitFor([&](const json& s) { return Contains(s["popups"], popup); });
    }
    json WaitForScreen(const std::string& screen) {
        return WaitFor([&](const json& s) { return s["screen"] == screen; });
    }

    // The lucky box on screen: a box opened with each key (a skin found in one declined); the
    // box is left open with its keys spent.
    json SpendLuckyBoxKeys() {
        json state = WaitFor([](const json& s) {
            return Contains(s["popups"], "LuckyBoxPopup") &&
                   !Contains(s["popups"], "StartTutorial");
        });
        for (int box = 0; state["saved"]["key"] > 0; ++box) {
            state = Do("click LuckyBoxPopup/m_LuckyBoxes/" + std::to_string(box));
            if (Contains(Do("wait 0.6")["popups"], "NewSkinPopup")) {
                Do("click NewSkinPopup/m_LoseBtn");
                state =
                    WaitFor([](const json& s) { return !Contains(s["popups"], "NewSkinPopup"); });
            }
        }
        return state;
    }

    // The lucky box played: its keys spent, then closed.
    json PlayLuckyBox() {
        SpendLuckyBoxKeys();
        Do("click LuckyBoxPopup/m_NoThanksBtn");
        return WaitFor([](const json& s) { return !Contains(s["popups"], "LuckyBoxPopup"); });
    }

    // From the level's loading to play: the pet declined (when offered), the lucky box played
    // (with three keys), and the tap on the start tutorial.
    json PlayOpening() {
        json state = WaitFor([](const json& s) {
            return Contains(s["popups"], "StartTutorial") ||
                   Contains(s["popups"], "ChoosePetPopup") ||
                   Contains(s["popups"], "LuckyBoxPopup");
        });
        if (Contains(state["popups"], "ChoosePetPopup")) {
            Do("click ChoosePetPopup/m_NoThanksBtn");
            state = WaitFor([](const json& s) {
                return Contains(s["popups"], "StartTutorial") ||
                       Contains(s["popups"], "LuckyBoxPopup");
            });
        }
        if (Contains(state["popups"], "LuckyBoxPopup")) {
            PlayLuckyBox();
            WaitForPopup("StartTutorial");
        }
        Do("tap");
        return WaitFor([](const json& s) {
            return s["gameState"] == "Playing" && !Contains(s["popups"], "StartTutorial");
        });
    }

    // One push of the stick and what follows: a tap for the fight tutorial and for each blow
    // of a boss fight, until the player stands again in play in a settled room, or a result
    // popup opens.
    json Push(maze::Direction direction) {
        const std::string stick{maze::ToString(direction)};
        const int from = Do("")["player"]["room"];
        json state = Do("stick " + stick + "\nframes 3\nstick none");
        EXPECT_NE(state["player"]["room"], from) << "the push " << stick << " moved nobody";
        for (int poll = 0; poll < 600; ++poll) {
            if (!ResultOf(state).empty()) {
                return state;
            }
            // A skin from a chest or a dragon ball, or the lucky box: declined, as the bot does.
            if (Contains(state["popups"], "NewSkinPopup")) {
                Do("click NewSkinPopup/m_LoseBtn");
                state =
                    WaitFor([](const json& s) { return !Contains(s["popups"], "NewSkinPopup"); });
                continue;
            }
            if (Contains(state["popups"], "LuckyBoxPopup")) {
                state = PlayLuckyBox();
                continue;
            }
            const bool standing = state["player"]["state"] == "Idle";
            if (Contains(state["popups"], "FightTutorial") ||
                (state["gameState"] == "Fighting" && standing)) {
                state = Do("tap\nframes 6");
                continue;
            }
            // Standing in play in a room whose content is settled (a boss is first shown by the
            // camera, and the fight starts after).
            const int room = state["player"]["room"];
            if (state["gameState"] == "Playing" && standing && room >= 0 &&
                state["maze"]["rooms"][room]["claimed"] == true) {
                return state;
            }
            state = Do("frames 6");
        }
        ADD_FAILURE() << "stuck after " << stick << ": " << state.dump();
        return state;
    }

    // Level 5 from its loading: the opening, then straight up: +2, x2, then the enemy of power
    // 25 at power 10. The state after that third push.
    json WalkIntoTheDefeat() {
        PlayOpening();
        Push(kUp);
        Push(kUp);
        return Push(kUp);
    }

    // The checker's winning route of a level.
    std::vector<maze::Direction> RouteOf(std::int32_t level, bool isBonus) {
        auto data =
            LoadMazeData(m_Resources, m_Engine->templates(), LevelAssetPath(level, isBonus));
        EXPECT_TRUE(data.ok()) << (data.ok() ? std::string() : data.error());
        return data.ok() ? maze::CheckLevel(*data).route
                         : std::vector<maze::Direction>{};
    }

    // From the menu: the level's button, its opening and its route to the result popup.
    json PlayLevelFromMenu() {
        json menu = WaitForScreen("Menu");
        // The rating prompt after a won level is answered "later".
        if (Contains(menu["popups"], "PanelRating")) {
            menu = Do("click PanelRating/_btnLater");
        }
        const std::int32_t level = menu["saved"]["level"];
        const bool isBonus = menu["saved"]["isBonus"];
        Do(isBonus ? "click MenuUI/m_PlayBtn" : "click MenuUI/m_BattleBtn");
        PlayOpening();
        json state;
        for (maze::Direction direction : RouteOf(level, isBonus)) {
            state = Push(direction);
            if (!ResultOf(state).empty()) {
                break;
            }
        }
        return WaitFor([](const json& s) { return !ResultOf(s).empty(); });
    }

    bool Heard(const std::string& sound) const {
        return std::find(m_Sounds.begin(), m_Sounds.end(), sound) != m_Sounds.end();
    }
    long Logged(const std::string& event) const {
        return std::count(m_Events.begin(), m_Events.end(), event);
    }

    const engine::Resources m_Resources{MM_CONTENT_DIR};
    engine::MemorySaveStore m_Store;
    platform::ScriptedAnalyticsLogger m_Analytics;
    engine::HeadlessBackend m_Backend;
    std::unique_ptr<engine::Engine> m_Engine;
    std::unique_ptr<GameScene> m_Scene;
    std::unique_ptr<ScriptDriver> m_Driver;
    std::ostringstream m_Out;
    std::ostringstream m_Err;
    std::vector<std::string> m_Sounds;
    std::vector<std::string> m_Events;
};

TEST_F(DriverGame, TheStateListsOnlyWhatAFingerCanPressAndAClickUnderAPopupFails) {
    const json menu = WaitForScreen("Menu");
    EXPECT_TRUE(Contains(menu["buttons"], "MenuUI/m_BattleBtn")) << menu["buttons"].dump();
    const json shop = Do("click MenuUI/m_SkinBtn\nwait 1");
    ASSERT_FALSE(shop["buttons"].empty());
    for (const auto& path : shop["buttons"]) {
        const engine::GameObject* object = engine::FindByPath(*m_Engine, path.get<std::string>());
        ASSERT_NE(object, nullptr) << path;
        const auto* button = object->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << path;
        EXPECT_TRUE(button->IsInteractable()) << path;
        EXPECT_FALSE(path.get<std::string>().starts_with("MenuUI/")) << path << " under the shop";
    }

    std::istringstream in("click MenuUI/m_BattleBtn\n");
    EXPECT_EQ(m_Driver->Run(in, m_Err), kScriptClickFailed);
    EXPECT_NE(m_Err.str().find("covered by BuySkinPopup"), std::string::npos) << m_Err.str();
    const json after = Do("frames 60");
    EXPECT_EQ(after["screen"], "Menu");
    EXPECT_EQ(after["maze"], nullptr);
}

TEST_F(DriverGame, WinningLevelOneLeadsToTheMenuOnLevelTwo) {
    const json menu = WaitForScreen("Menu");
    EXPECT_EQ(menu["music"]["clip"], "bgm_lobby");

    const json won = PlayLevelFromMenu();
    EXPECT_EQ(ResultOf(won), "VictoryPopup");
    EXPECT_EQ(won["gameState"], "Finish");
    EXPECT_EQ(won["saved"]["level"], 2);
    EXPECT_EQ(won["saved"]["progressUnlocking"], 25);
    EXPECT_EQ(won["saved"]["coin"], 0);

    Do("click VictoryPopup/m_NextBtn");
    const json next = WaitForScreen("Menu");
    EXPECT_EQ(next["popups"], json::array());
    EXPECT_EQ(next["saved"]["coin"], 100);
    EXPECT_EQ(next["player"], nullptr);
    EXPECT_EQ(next["maze"], nullptr);
    EXPECT_EQ(next["music"]["clip"], "bgm_lobby");
    EXPECT_TRUE(Heard("sfx_ingame_win"));
    EXPECT_EQ(Logged("level_1_start"), 1);
    EXPECT_EQ(Logged("level_1_finish"), 1);
    EXPECT_EQ(Logged("click_victory_next"), 1);

    // The battle button now opens level 2.
    Do("click MenuUI/m_BattleBtn");
    EXPECT_EQ(PlayOpening()["maze"]["level"], 2);
    EXPECT_EQ(Logged("level_2_start"), 1);
}

TEST_F(DriverGame, FourWinsInARowFillTheSkinBarAndTheFourthOffersTheTargetSkin) {
    const json first = WaitForScreen("Menu");
    const std::string target = first["saved"]["unlockingSkin"]["skinName"];
    for (int win = 1; win <= 4; ++win) {
        SCOPED_TRACE("win " + std::to_string(win));
        const json won = PlayLevelFromMenu();
        ASSERT_EQ(ResultOf(won), "VictoryPopup");
        if (win < 4) {
            EXPECT_EQ(won["saved"]["progressUnlocking"], 25 * win);
            // The bar runs, and no skin is offered before the fourth win.
            const json after = Do("wait 2.5");
            EXPECT_FALSE(Contains(after["popups"], "NewSkinPopup"));
            Do("click VictoryPopup/m_NextBtn");
            continue;
        }
        // At 100 the target moves on and the bar starts again; the offer is the old target.
        EXPECT_EQ(won["saved"]["progressUnlocking"], 0);
        EXPECT_NE(won["saved"]["unlockingSkin"]["skinName"], target);
        WaitForPopup("NewSkinPopup");
        EXPECT_EQ(Logged("click_get_it_new_skin_Hero_" + target), 0);
        Do("click NewSkinPopup/m_GetBtn");
        const json taken =
            WaitFor([](const json& s) { return !Contains(s["popups"], "NewSkinPopup"); });
        EXPECT_EQ(taken["saved"]["currentSkin"]["skinName"], target);
        EXPECT_EQ(Logged("click_get_it_new_skin_Hero_" + target), 1);
        EXPECT_TRUE(Contains(taken["popups"], "VictoryPopup"));
    }
}

TEST_F(DriverGame, ALostLevelIsRevivedAndThenWon) {
    DataManager::SaveLevel(5);
    WaitForScreen("Menu");
    Do("click MenuUI/m_BattleBtn");
    const json lost = WalkIntoTheDefeat();
    ASSERT_EQ(ResultOf(lost), "DefeatPopup") << lost.dump();
    EXPECT_EQ(lost["gameState"], "Pause");

    Do("click DefeatPopup/m_ReviveBtn");
    const json revived = WaitFor([](const json& s) { return s["popups"].empty(); });
    EXPECT_EQ(revived["gameState"], "Playing");
    EXPECT_EQ(revived["player"]["power"], 10);
    EXPECT_EQ(revived["music"]["clip"], "bgm_ingame");
    EXPECT_EQ(Logged("click_defeat_try_revive"), 1);

    // From the room before that enemy: enemy 6, x2, the enemy 25 now at 32, x3, the boss, enemy
    // 40, the trap, +20, enemy 15, the chest, and enemy 5 last.
    json state;
    for (maze::Direction direction :
         {kLeft, kUp, kRight, kUp, kLeft, kRight, kRight, kDown, kRight, kDown, kLeft, kDown}) {
        state = Push(direction);
        if (!ResultOf(state).empty()) {
            break;
        }
    }
    const json won = WaitFor([](const json& s) { return !ResultOf(s).empty(); });
    EXPECT_EQ(ResultOf(won), "VictoryPopup") << won.dump();
    EXPECT_TRUE(won["saved"]["isBonus"]);
}

TEST_F(DriverGame, TryingAgainCancelsThePendingStepsAndPlaysTheLobbyMusicUntilTheTap) {
    DataManager::SaveLevel(5);
    WaitForScreen("Menu");
    Do("click MenuUI/m_BattleBtn");
    ASSERT_EQ(ResultOf(WalkIntoTheDefeat()), "DefeatPopup");
    // A step pending on the shared timer when the player retries.
    bool pendingRan = false;
    m_Engine->tweens().DelayedCall(2.0f, [&pendingRan] { pendingRan = true; });

    Do("click DefeatPopup/m_TryAgainBtn");
    EXPECT_EQ(Logged("click_defeat_try_again"), 1);
    // The retry re-opens the level: the pet is offered again, the lobby music plays.
    const json reopened = WaitForPopup("ChoosePetPopup");
    EXPECT_EQ(reopened["music"]["clip"], "bgm_lobby");
    EXPECT_EQ(reopened["player"]["power"], 3);
    EXPECT_EQ(reopened["player"]["room"], -1);
    EXPECT_FALSE(Contains(reopened["popups"], "DefeatPopup"));
    Do("click ChoosePetPopup/m_NoThanksBtn");
    const json waiting = WaitForPopup("StartTutorial");
    EXPECT_EQ(waiting["music"]["clip"], "bgm_lobby");
    Do("wait 2");
    EXPECT_FALSE(pendingRan);
    Do("tap");
    const json playing = WaitFor([](const json& s) { return s["gameState"] == "Playing"; });
    EXPECT_EQ(playing["music"]["clip"], "bgm_ingame");
    EXPECT_EQ(Push(kUp)["player"]["power"], 5);
}

TEST_F(DriverGame, WhileTheStartTutorialWaitsTheBackButtonLeavesTheLevel) {
    WaitForScreen("Menu");
    Do("click MenuUI/m_BattleBtn");
    const json waiting = WaitFor([](const json& s) {
        return Contains(s["popups"], "StartTutorial") && s["gameState"] != "Playing";
    });
    EXPECT_TRUE(Contains(waiting["buttons"], "GameplayUI/m_BackBtn")) << waiting["buttons"].dump();
    EXPECT_FALSE(Contains(waiting["buttons"], "GameplayUI/m_RetryBtn"));
    const json menu = Do("click GameplayUI/m_BackBtn\nwait 1");
    EXPECT_EQ(menu["screen"], "Menu");
    EXPECT_EQ(menu["maze"], nullptr);
    EXPECT_EQ(menu["popups"], json::array());
    EXPECT_EQ(menu["saved"]["level"], 1);
}

TEST_F(DriverGame, TheHudsRetryWhileTheDefeatPopupClosesLeavesNoPopupOverTheLevel) {
    DataManager::SaveLevel(5);
    WaitForScreen("Menu");
    Do("click MenuUI/m_BattleBtn");
    ASSERT_EQ(ResultOf(WalkIntoTheDefeat()), "DefeatPopup");
    Do("click DefeatPopup/m_TryAgainBtn");
    json state =
        WaitFor([](const json& s) { return Contains(s["buttons"], "GameplayUI/m_RetryBtn"); });
    if (Contains(state["popups"], "DefeatPopup")) {
        Do("click GameplayUI/m_RetryBtn");
    }
    state = WaitForPopup("ChoosePetPopup");
    Do("wait 1");
    state = Do("");
    EXPECT_FALSE(Contains(state["popups"], "DefeatPopup")) << state["popups"].dump();
    EXPECT_TRUE(Contains(state["buttons"], "ChoosePetPopup/m_NoThanksBtn"));
}

TEST_F(DriverGame, ARetryWhileTheLuckyBoxClosesLeavesNoPopupOverTheLevel) {
    DataManager::SaveLevel(2);
    DataManager::SaveKey(3);
    WaitForScreen("Menu");
    Do("click MenuUI/m_BattleBtn");
    json state = SpendLuckyBoxKeys();
    // Retried while the box is still closing.
    Do("click LuckyBoxPopup/m_NoThanksBtn");
    state = WaitFor([](const json& s) { return Contains(s["buttons"], "GameplayUI/m_RetryBtn"); });
    ASSERT_TRUE(Contains(state["popups"], "LuckyBoxPopup")) << "the box closed before the retry";
    Do("click GameplayUI/m_RetryBtn");
    state = WaitForPopup("StartTutorial");
    EXPECT_FALSE(Contains(state["popups"], "LuckyBoxPopup")) << state["popups"].dump();
    Do("wait 0.6\ntap");
    state = WaitFor([](const json& s) { return s["gameState"] == "Playing"; });
    EXPECT_EQ(state["popups"], json::array());
}

// Any tap hides the start tutorial, also one while the lucky box before it is still closing.
TEST_F(DriverGame, ATapWhileTheLuckyBoxClosesStartsPlay) {
    DataManager::SaveLevel(2);
    DataManager::SaveKey(3);
    WaitForScreen("Menu");
    Do("click MenuUI/m_BattleBtn");
    json state = SpendLuckyBoxKeys();
    Do("click LuckyBoxPopup/m_NoThanksBtn");
    state = Do("frames 1");
    for (int frame = 0; frame < 60 && !Contains(state["popups"], "StartTutorial"); ++frame) {
        state = Do("frames 1");
    }
    ASSERT_TRUE(Contains(state["popups"], "StartTutorial")) << state["popups"].dump();
    ASSERT_TRUE(Contains(state["popups"], "LuckyBoxPopup")) << "the box closed before the tap";
    Do("frames 1\ntap");
    state = WaitFor([](const json& s) { return s["gameState"] == "Playing"; }, 2.0);
    EXPECT_FALSE(Contains(state["popups"], "StartTutorial")) << state["popups"].dump();
}

TEST_F(DriverGame, TheBonusLevelAfterLevelFiveIsPaidTwiceWithTheRewardButton) {
    DataManager::SaveLevel(5);
    DataManager::SaveBonus(true);
    const json menu = WaitForScreen("Menu");
    EXPECT_EQ(menu["saved"]["isBonus"], true);

    const json done = PlayLevelFromMenu();
    ASSERT_EQ(ResultOf(done), "BonusPopup");
    EXPECT_EQ(done["maze"]["bonus"], true);
    EXPECT_EQ(done["maze"]["level"], 5);
    const std::int64_t before = done["saved"]["coin"];
    const std::int64_t gathered = m_Scene->controller()->TotalRewardCoin();
    ASSERT_GT(gathered, 0);

    Do("click BonusPopup/m_X3Btn");
    const json menuAgain = WaitForScreen("Menu");
    EXPECT_EQ(menuAgain["saved"]["coin"].get<std::int64_t>(), before + 2 * gathered);
    EXPECT_EQ(menuAgain["saved"]["level"], 6);
    EXPECT_EQ(menuAgain["saved"]["isBonus"], false);
}

TEST_F(DriverGame, LevelFiveOffersThePetsAndATakenPetJoinsThePlayer) {
    DataManager::SaveLevel(4);
    WaitForScreen("Menu");
    Do("click MenuUI/m_BattleBtn");
    // Level 4 goes straight to its opening.
    const json four = WaitForPopup("StartTutorial");
    EXPECT_FALSE(Contains(four["popups"], "ChoosePetPopup"));

    DataManager::SaveLevel(5);
    // The start tutorial lies over the HUD until a tap puts it away.
    Do("tap\nframes 2");
    Do("click GameplayUI/m_BackBtn");
    WaitForScreen("Menu");
    Do("click MenuUI/m_BattleBtn");
    WaitForPopup("ChoosePetPopup");
    Do("click ChoosePetPopup/m_Pet1Btn");
    WaitFor([](const json& s) { return !Contains(s["popups"], "ChoosePetPopup"); });
    EXPECT_EQ(Logged("click_weapon_1_pet"), 1);
    EXPECT_EQ(Logged("click_no_thanks_pet"), 0);
    const json playing = PlayOpening();
    // The first pet adds its power once: 3 + 5.
    EXPECT_EQ(playing["player"]["power"], 8);
}

TEST_F(DriverGame, NetOffDuringALevelBlocksItNextFrameAndNetOnLetsPlayGoOnWhereItWas) {
    WaitForScreen("Menu");
    Do("click MenuUI/m_BattleBtn");
    const json playing = PlayOpening();
    const int room = playing["player"]["room"];
    const auto route = RouteOf(1, false);
    ASSERT_FALSE(route.empty());
    const std::string stick{maze::ToString(route.front())};
    const auto mrecLoads = [this] {
        const auto& calls = m_Scene->services().adStandIn().calls();
        return std::count(calls.begin(), calls.end(), "CreateMRec");
    };
    const auto loadsBefore = mrecLoads();

    const json off = Do("net off\nframes 1");
    EXPECT_TRUE(Contains(off["popups"], "PanelNoInternet"));
    EXPECT_EQ(off["gameState"], "Pause");
    // Under the blocker neither the stick nor a tap nor the back button reaches the level.
    const json held = Do("stick " + stick + "\nwait 1\nstick none\ntap\nwait 0.5");
    EXPECT_EQ(held["player"]["room"], room);
    EXPECT_EQ(held["screen"], "Gameplay");
    EXPECT_TRUE(Contains(held["popups"], "PanelNoInternet"));

    const json on = Do("net on\nframes 1");
    EXPECT_FALSE(Contains(on["popups"], "PanelNoInternet"));
    EXPECT_EQ(on["gameState"], "Playing");
    EXPECT_EQ(on["player"]["room"], room);
    EXPECT_EQ(mrecLoads(), loadsBefore + 1) << "the ads are asked to load again once";
    const json moved = Push(route.front());
    EXPECT_NE(moved["player"]["room"], room) << "play goes on from the room it was in";
}

TEST_F(DriverGame, WithTheRemoteSwitchOffNoNetworkBlocksNothing) {
    WaitForScreen("Menu");
    ASSERT_NE(RemoteConfigControl::Instance, nullptr);
    RemoteConfigControl::Instance->offline_play_on_off = false;
    const json off = Do("net off\nwait 1");
    EXPECT_FALSE(Contains(off["popups"], "PanelNoInternet"));
    Do("click MenuUI/m_BattleBtn");
    EXPECT_EQ(PlayOpening()["gameState"], "Playing");
}

TEST_F(DriverGame, AWonLevelBeforeAnOddOneAsksForARatingOverTheMenuUntilAnswered) {
    DataManager::SaveLevel(2);
    WaitForScreen("Menu");
    Do("click MenuUI/m_BattleBtn");
    PlayOpening();
    for (maze::Direction direction : RouteOf(2, false)) {
        if (!ResultOf(Push(direction)).empty()) {
            break;
        }
    }
    WaitForPopup("VictoryPopup");
    Do("click VictoryPopup/m_NextBtn");
    const json asked = WaitForScreen("Menu");
    EXPECT_EQ(asked["saved"]["level"], 3);
    ASSERT_TRUE(Contains(asked["popups"], "PanelRating"));
    const json never = Do("click PanelRating/_btnNever");
    EXPECT_FALSE(Contains(never["popups"], "PanelRating"));
    EXPECT_EQ(never["screen"], "Menu");
    EXPECT_TRUE(m_Store.GetBool("IS_SHOW_RATE", false));
}

}  // namespace
}  // namespace mightmaze::app

namespace mightmaze::app {
namespace {

// The house ads of the desktop, filling, acted on with the driver's ad lines.
class HouseAdsGame : public DriverGame {
protected:
    HouseAdsGame() { m_Options.ads = PlatformOptions::Ads::House; }

    // Level 5, past the tutorial so that its interstitial shows, opened through that ad and lost.
    json LoseLevelFive() {
        DataManager::SaveLevel(5);
        DataManager::SaveTutorial(false);
        WaitForScreen("Menu");
        Do("click MenuUI/m_BattleBtn\nad close");
        return WalkIntoTheDefeat();
    }
};

TEST_F(HouseAdsGame, ANavigationWaitsForItsInterstitialAndARewardOnARevivePaysOnce) {
    DataManager::SaveLevel(5);
    DataManager::SaveTutorial(false);
    WaitForScreen("Menu");
    const json covered = Do("click MenuUI/m_BattleBtn");
    EXPECT_EQ(covered["ads"]["onScreen"], "interstitial") << covered["ads"].dump();
    EXPECT_EQ(covered["screen"], "Menu") << "the level opened under the ad";
    EXPECT_TRUE(Contains(covered["attribution"], "af_inters_displayed"));
    const json opened = Do("ad close");
    EXPECT_EQ(opened["screen"], "Gameplay");
    EXPECT_EQ(opened["ads"]["interstitialsShown"], 1);
    const json lost = WalkIntoTheDefeat();
    ASSERT_EQ(ResultOf(lost), "DefeatPopup") << lost.dump();

    const json watching = Do("click DefeatPopup/m_ReviveBtn");
    EXPECT_EQ(watching["ads"]["onScreen"], "rewarded");
    EXPECT_EQ(watching["ads"]["rewardsPaid"], 0);
    Do("ad reward");
    const json revived = WaitFor([](const json& s) { return s["popups"].empty(); });
    EXPECT_EQ(revived["gameState"], "Playing");
    EXPECT_EQ(revived["player"]["power"], 10);
    const json again = Do("ad reward");
    EXPECT_EQ(again["ads"]["rewardsPaid"], 1);
    EXPECT_EQ(again["ads"]["rewardedShown"], 1);
}

// The x3 coins ad pays and closes the victory popup; from then until the menu the won level
// shows neither the stick nor the x2 button, which nothing could use any more.
TEST_F(HouseAdsGame, AfterTheX3CoinsAdTheWonLevelShowsNoPlayControls) {
    ASSERT_EQ(ResultOf(PlayLevelFromMenu()), "VictoryPopup");
    const json watching = Do("click VictoryPopup/m_X3Btn");
    ASSERT_EQ(watching["ads"]["onScreen"], "rewarded");
    json state = Do("ad reward");
    for (int frame = 0; frame < 120 && state["screen"] == "Gameplay"; ++frame) {
        EXPECT_FALSE(Contains(state["buttons"], "GameplayUI/m_X2PowerBtn"))
            << "frame " << frame << ": " << state["popups"].dump();
        const engine::GameObject* stick = engine::FindByPath(*m_Engine, "GameplayUI/joystick");
        EXPECT_TRUE(stick == nullptr || !stick->activeInHierarchy()) << "frame " << frame;
        state = Do("frames 1");
    }
    EXPECT_EQ(state["screen"], "Menu");
    EXPECT_EQ(state["saved"]["coin"], 300);
}

// The network lost while a revive's ad plays: the blocker comes up over the defeat popup, and the
// revive's resumption of play must not walk the player on under it.
TEST_F(HouseAdsGame, ARevivePaidWhileOfflineLeavesThePlayerStillUnderTheBlocker) {
    ASSERT_EQ(ResultOf(LoseLevelFive()), "DefeatPopup");
    Do("click DefeatPopup/m_ReviveBtn\nnet off\nframes 1");
    const json revived = Do("ad reward\nwait 2");
    ASSERT_TRUE(Contains(revived["popups"], "PanelNoInternet")) << revived["popups"].dump();
    EXPECT_EQ(revived["gameState"], "Pause");
    const int room = revived["player"]["room"];
    for (const char* direction : {"up", "down", "left", "right"}) {
        const json held = Do(std::string("stick ") + direction + "\nwait 1\nstick none\nwait 0.5");
        EXPECT_EQ(held["player"]["room"], room) << "the stick moved the player " << direction;
    }
    const json back = Do("net on\nframes 1");
    EXPECT_FALSE(Contains(back["popups"], "PanelNoInternet"));
    EXPECT_EQ(back["gameState"], "Playing") << "play goes on once the network is back";
}

TEST_F(HouseAdsGame, AClosedRewardedAdBeforeItsCountdownPaysNothing) {
    ASSERT_EQ(ResultOf(LoseLevelFive()), "DefeatPopup");
    Do("click DefeatPopup/m_ReviveBtn");
    const json closed = Do("ad close\nframes 30");
    EXPECT_EQ(closed["ads"]["rewardsPaid"], 0);
    EXPECT_TRUE(Contains(closed["popups"], "DefeatPopup")) << "revived without a reward";
}

// With ads that never fill, trips from the menu to a level and back each asked for an interstitial
// whose failed load started a chain of retries of its own: the retries waiting grew with every
// trip. However often the player goes, one retry per format waits.
TEST_F(HouseAdsGame, WithNoFillEveryTripToALevelLeavesOneInterstitialRetryWaiting) {
    DataManager::SaveLevel(5);
    DataManager::SaveTutorial(false);
    Do("ad fill off");
    WaitForScreen("Menu");
    json state;
    for (int trip = 0; trip < 4; ++trip) {
        Do("click MenuUI/m_BattleBtn\nad close");
        WaitFor([](const json& s) {
            return Contains(s["buttons"], "ChoosePetPopup/m_NoThanksBtn");
        });
        Do("click ChoosePetPopup/m_NoThanksBtn\nwait 1\nclick GameplayUI/m_BackBtn\nad close");
        state = WaitFor([](const json& s) { return s["screen"] == "Menu"; });
    }
    const auto& pending = state["pending"];
    EXPECT_EQ(std::count(pending.begin(), pending.end(), "AdsManager: LoadInterstitial retry"), 1)
        << pending.dump();
}

// The reminders of a run kept in the data folder reach their file by the end of the frame that
// scheduled them, a month of them in one write, not only when the game closes.
TEST(PlatformServicesTest, TheRemindersFileIsWrittenByTheFrameThatChangedIt) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("mm_reminders_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto file = dir / platform::kNotificationsFileName;
    {
        app::PlatformOptions options;
        options.dataDir = dir;
        app::PlatformServices services(options);
        platform::LocalNotification reminder;
        reminder.title = "Come back";
        reminder.deliveryTime = platform::LocalDateTime{2026, 1, 2, 18, 0, 0};
        services.notifications().ScheduleNotification(reminder);
        services.notifications().ScheduleNotification(reminder);
        services.Advance(1.0 / 60.0);
        const auto read = platform::DesktopLocalNotifications::ReadSchedule(file);
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(read->size(), 2u);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace mightmaze::app
