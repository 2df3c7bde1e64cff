// The script driver in-process: every line form parsed (or refused with its line number), and
// scripts run against the scene the binary builds: frames and waits, the stick held into the
// entry room, pauses through the app events, quit, bad lines, clicks, and the state's events.
#include "app/GameScene.h"
#include "app/PlatformServices.h"
#include "automation/Bot.h"
#include "automation/ScriptDriver.h"
#include "backend/headless/HeadlessBackend.h"
#include "core/DataManager.h"
#include "core/GameController.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/save/MemorySaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "maze/Maze.h"
#include "platform/ScriptedAnalyticsLogger.h"
#include "services/PanelRating.h"

#include <fmt/format.h>
#include "TestNames.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace mightmaze::app {
namespace {

using Kind = ScriptCommandKind;

ScriptCommand Command(Kind kind) {
    ScriptCommand command;
    command.kind = kind;
    return command;
}
ScriptCommand Seconds(Kind kind, double seconds, int frames) {
    ScriptCommand command = Command(kind);
    command.seconds = seconds;
    command.frames = frames;
    return command;
}
ScriptCommand Frames(int frames) {
    return Seconds(Kind::Frames, 0.0, frames);
}
ScriptCommand Stick(float x, float y) {
    ScriptCommand command = Command(Kind::Stick);
    command.stick = engine::Vec2{x, y};
    return command;
}
ScriptCommand Click(std::string path) {
    ScriptCommand command = Command(Kind::Click);
    command.path = std::move(path);
    return command;
}
ScriptCommand Press(float x, float y) {
    ScriptCommand command = Command(Kind::Press);
    command.point = engine::Vec2{x, y};
    return command;
}
ScriptCommand Scroll(std::string path, float distance) {
    ScriptCommand command = Command(Kind::Scroll);
    command.path = std::move(path);
    command.distance = distance;
    return command;
}
ScriptCommand Key(engine::Key key) {
    ScriptCommand command = Command(Kind::Key);
    command.key = key;
    return command;
}
ScriptCommand Net(bool on) {
    ScriptCommand command = Command(Kind::Net);
    command.networkOn = on;
    return command;
}

// A case without a command is a line that reads well but asks for nothing, such as a blank line or
// a comment.
struct ParsedCase {
    std::string line;
    std::optional<ScriptCommand> command;
};

// GoogleTest finds this by the argument's type and prints the script line in failure messages
// instead of the bytes of the struct.
void PrintTo(const ParsedCase& c, std::ostream* os) {
    *os << '"' << c.line << '"';
}

class ParsesAScriptLine : public ::testing::TestWithParam<ParsedCase> {};

TEST_P(ParsesAScriptLine, AsItsCommand) {
    // The 4 stands for the line's place in a script; the cases here are expected to parse, so it
    // does not show in what they compare.
    const auto parsed = ParseScriptLine(GetParam().line, 4);
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    // Two layers are told apart: ok() says the line could be read, and the optional inside says
    // whether it holds a command. A comment line must be ok and empty, not an error.
    EXPECT_EQ(*parsed, GetParam().command);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ParsesAScriptLine,
    ::testing::Values(
        ParsedCase{"wait 1.5", Seconds(Kind::Wait, 1.5, 90)},
        ParsedCase{"wait 0", Seconds(Kind::Wait, 0.0, 0)},
        ParsedCase{"wait 0.01", Seconds(Kind::Wait, 0.01, 1)},
        ParsedCase{"  frames   30  ", Frames(30)}, ParsedCase{"frames 0", Frames(0)},
        ParsedCase{"tap", Command(Kind::Tap)}, ParsedCase{"tap\r", Command(Kind::Tap)},
        ParsedCase{"stick up", Stick(0, 1)}, ParsedCase{"stick down", Stick(0, -1)},
        ParsedCase{"stick left", Stick(-1, 0)}, ParsedCase{"stick right", Stick(1, 0)},
        ParsedCase{"stick upleft", Stick(-1, 1)}, ParsedCase{"stick upright", Stick(1, 1)},
        ParsedCase{"stick downleft", Stick(-1, -1)}, ParsedCase{"stick downright", Stick(1, -1)},
        ParsedCase{"stick none", Stick(0, 0)},
        ParsedCase{"click MenuUI/m_BattleBtn", Click("MenuUI/m_BattleBtn")},
        ParsedCase{"click BuySkinPopup/m_IconSkins/3", Click("BuySkinPopup/m_IconSkins/3")},
        ParsedCase{"click  Main Camera ", Click("Main Camera")},
        ParsedCase{"scroll BuySkinPopup/m_ScrollRect 600",
                   Scroll("BuySkinPopup/m_ScrollRect", 600.0f)},
        ParsedCase{"scroll  A View/list  -12.5 ", Scroll("A View/list", -12.5f)},
        ParsedCase{"ad close", Command(Kind::AdClose)},
        ParsedCase{"ad reward", Command(Kind::AdReward)}, ParsedCase{"net on", Net(true)},
        ParsedCase{"net off", Net(false)}, ParsedCase{"pause 2", Seconds(Kind::Pause, 2.0, 0)},
        ParsedCase{"quit", Command(Kind::Quit)}, ParsedCase{"state", Command(Kind::State)},
        ParsedCase{"press 540 1920", Press(540.0f, 1920.0f)},
        ParsedCase{"press 0 12.5", Press(0.0f, 12.5f)},
        ParsedCase{"key escape", Key(engine::Key::Escape)},
        ParsedCase{"key space", Key(engine::Key::Space)},
        ParsedCase{"key left", Key(engine::Key::Left)}, ParsedCase{"key w", Key(engine::Key::W)},
        ParsedCase{"", std::nullopt}, ParsedCase{"   \t", std::nullopt},
        ParsedCase{"# walk into the entry room", std::nullopt},
        ParsedCase{"   #indented", std::nullopt}),
    mmtest::ParamName());

// A line the parser must turn down, with what its message has to mention.
struct RefusedCase {
    std::string line;
    // A piece of the message after its "line N: ".
    std::string says;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << '"' << c.line << '"';
}

class RefusesAScriptLine : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusesAScriptLine, NamingItsLineNumber) {
    // A number other than the 4 used above, so a message with a fixed line number could not
    // satisfy both this and a real script.
    const auto parsed = ParseScriptLine(GetParam().line, 12);
    ASSERT_FALSE(parsed.ok());
    // Searching backwards from position 0 can match at the very start alone, so this is a prefix
    // test: the result is 0 or npos.
    EXPECT_EQ(parsed.error().rfind("line 12: ", 0), 0u) << parsed.error();
    EXPECT_NE(parsed.error().find(GetParam().says), std::string::npos) << parsed.error();
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RefusesAScriptLine,
    ::testing::Values(RefusedCase{"jump", "unknown command \"jump\""},
                      RefusedCase{"Wait 1", "unknown command \"Wait\""},
                      RefusedCase{"wait", "wait SECONDS"}, RefusedCase{"wait 1 2", "wait SECONDS"},
                      RefusedCase{"wait -1", "\"-1\" is not a number of seconds"},
                      RefusedCase{"wait abc", "\"abc\" is not a number"},
                      RefusedCase{"wait 1s", "\"1s\" is not a number"},
                      RefusedCase{"wait nan", "\"nan\" is not a number"},
                      RefusedCase{"wait inf", "\"inf\" is not a number"},
                      RefusedCase{"wait 1e400", "is not a number"},
                      RefusedCase{"wait 86401", "is not a number of seconds from 0 to 86400"},
                      RefusedCase{"pause", "pause SECONDS"},
                      RefusedCase{"pause -0.5", "is not a number"},
                      RefusedCase{"frames", "frames N"},
                      RefusedCase{"frames 1.5", "\"1.5\" is not a frame count"},
                      RefusedCase{"frames -3", "is not a frame count"},
                      RefusedCase{"frames 99999999999999999999", "is not a frame count"},
                      RefusedCase{"frames 5184001", "is not a frame count"},
                      RefusedCase{"stick", "stick up|down"},
                      RefusedCase{"stick sideways", "unknown direction \"sideways\""},
                      RefusedCase{"stick up left", "stick up|down"},
                      RefusedCase{"tap twice", "\"tap\" takes no argument"},
                      RefusedCase{"state now", "\"state\" takes no argument"},
                      RefusedCase{"quit 0", "\"quit\" takes no argument"},
                      RefusedCase{"click", "click PATH"}, RefusedCase{"ad", "ad close|reward"},
                      RefusedCase{"ad skip", "unknown ad action \"skip\""},
                      RefusedCase{"net maybe", "unknown network state \"maybe\""},
                      RefusedCase{"scroll", "scroll PATH DY"},
                      RefusedCase{"scroll 300", "scroll PATH DY"},
                      RefusedCase{"scroll List far", "\"far\" is not a distance"},
                      RefusedCase{"scroll List 1e9", "is not a distance from -100000"},
                      RefusedCase{"press 10", "press X Y"},
                      RefusedCase{"press 10 20 30", "press X Y"},
                      RefusedCase{"press 1081 5", "is not a point of the canvas"},
                      RefusedCase{"press 5 -1", "is not a point of the canvas"},
                      RefusedCase{"press x 5", "is not a point of the canvas"},
                      RefusedCase{"key", "key escape|space"},
                      RefusedCase{"key f13", "unknown key \"f13\""},
                      RefusedCase{"key Escape", "unknown key \"Escape\""}),
    mmtest::ParamName());

// Counts the app's pause and resume calls, as the game's components receive them.
class PauseProbe : public engine::Component {
public:
    // In order of arrival, true for a pause and false for a resume, so a test can check the
    // sequence as well as the number.
    std::vector<bool> calls;

protected:
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

// The scene the binary builds, with its analytics recorder, on a store in memory.
class ScriptRun : public ::testing::Test {
protected:
    // The order matters: the store is bound first so that saved data is read from memory from the
    // start, the engine is seeded before the scene is built so that random draws repeat from run
    // to run, and the driver comes last because it takes the engine, the scene and the output
    // stream.
    void SetUp() override {
        DataManager::Bind(&m_Store);
        m_Engine = std::make_unique<engine::Engine>(m_Backend);
        m_Engine->random().Seed(5);
        auto scene = GameScene::Build(*m_Engine, engine::Resources(MM_CONTENT_DIR), &m_Analytics);
        // A fatal failure here makes GoogleTest skip the test body, which would otherwise use a
        // null scene and driver. TearDown still runs, and resetting empty pointers does nothing.
        ASSERT_TRUE(scene.ok()) << scene.error();
        m_Scene = std::move(scene.value());
        m_Driver =
            std::make_unique<ScriptDriver>(*m_Engine, m_Backend, *m_Scene, &m_Analytics, m_Out);
    }
    // Undone in the reverse order of SetUp, since the driver works on the scene and the scene on
    // the engine. Leaving it to the destructors would not do: m_Out is declared after m_Driver and
    // would be destroyed before it. The store is unbound last, so the static binding does not
    // outlive the member it points to.
    void TearDown() override {
        m_Driver.reset();
        m_Scene.reset();
        m_Engine.reset();
        DataManager::Bind(nullptr);
    }

    // The driver, engine and scene are kept between calls, so a second script goes on from where
    // the first one stopped, and m_Err collects the messages of both. The status is returned for
    // the test to judge.
    int Run(const std::string& script) {
        std::istringstream in(script);
        return m_Driver->Run(in, m_Err);
    }

    // The state lines printed so far, parsed.
    std::vector<nlohmann::json> States() const {
        // m_Out is not cleared between runs, so the list covers the whole test, not just the
        // latest script. A printed line that is not JSON makes the parser throw, which fails the
        // test.
        std::vector<nlohmann::json> states;
        std::istringstream lines(m_Out.str());
        std::string line;
        while (std::getline(lines, line)) {
            states.push_back(nlohmann::json::parse(line));
        }
        return states;
    }

    engine::MemorySaveStore m_Store;
    platform::ScriptedAnalyticsLogger m_Analytics;
    engine::HeadlessBackend m_Backend;
    std::unique_ptr<engine::Engine> m_Engine;
    std::unique_ptr<GameScene> m_Scene;
    std::unique_ptr<ScriptDriver> m_Driver;
    std::ostringstream m_Out;
    std::ostringstream m_Err;
};

TEST_F(ScriptRun, WaitsAndFramesRunTheGameAndStatePrintsWhereItIs) {
    // The counts add up across lines: 30 frames, then 3 s x 60 = 180 more, make frame 210 and 210
    // / 60 = 3.5 s. The blank line and the comment add no frames. The first state falls at 0.5 s,
    // still inside the loading screen.
    ASSERT_EQ(Run("frames 30\nstate\n\n# the loading screen lasts 3 s\nwait 3\nstate\n"),
              kScriptDone)
        << m_Err.str();
    const auto states = States();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]["frame"], 30);
    EXPECT_EQ(states[0]["screen"], "Loading");
    EXPECT_EQ(states[1]["frame"], 210);
    EXPECT_DOUBLE_EQ(states[1]["time"].get<double>(), 3.5);
    EXPECT_EQ(states[1]["screen"], "Menu");
    EXPECT_EQ(states[1]["events"], nlohmann::json::array());
}

TEST_F(ScriptRun, TheStickHeldUpWalksThePlayerIntoTheEntryRoomOfLevelOne) {
    // The menu's battle button, the opening camera move, and the tap on the start tutorial.
    ASSERT_EQ(Run("wait 3.5\nstate\nclick MenuUI/m_BattleBtn\nwait 3\ntap\nwait 0.5\nstate\n"
                  "stick up\nframes 2\nstick none\nwait 2\nstate\n"),
              kScriptDone)
        << m_Err.str();
    const auto states = States();
    ASSERT_EQ(states.size(), 3u);
    const auto& before = states[1];
    EXPECT_EQ(before["gameState"], "Playing");
    // Room -1 is the player standing outside the maze, before the first push.
    EXPECT_EQ(before["player"]["room"], -1);
    const auto& after = states[2];
    EXPECT_EQ(after["maze"]["level"], 1);
    // Compared with the entry room the maze itself reports, so the test holds if the rooms are
    // numbered differently.
    EXPECT_EQ(after["player"]["room"], after["maze"]["first"]);
    EXPECT_GT(after["player"]["y"].get<double>(), before["player"]["y"].get<double>());
    // The entry room's number is also its index in the list of rooms, which is how its claimed
    // flag is looked up.
    const int first = after["maze"]["first"];
    EXPECT_EQ(after["maze"]["rooms"][first]["claimed"], true);
}

TEST_F(ScriptRun, APauseReachesTheGameAsAPauseThenAResumeAndStopsTheClocks) {
    // An object of the test's own in the same engine, so the pause reaches it the way it reaches
    // the game's components.
    auto* probe = m_Engine->CreateGameObject("probe")->AddComponent<PauseProbe>();
    ASSERT_EQ(Run("frames 10\npause 30\nstate\n"), kScriptDone) << m_Err.str();
    EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));
    const auto states = States();
    ASSERT_EQ(states.size(), 1u);
    // The frame after the resume runs; the paused time is not game time.
    EXPECT_EQ(states[0]["frame"], 11);
    // 11 / 60 is about 0.183 s; had the pause been counted, the clock would read over 30 s. The
    // small tolerance allows for rounding in the time.
    EXPECT_NEAR(states[0]["time"].get<double>(), 11.0 / 60.0, 1e-3);
    EXPECT_FALSE(m_Engine->isApplicationPaused());
}

// Quitting is a normal end, hence the status of a finished script. The 100 frames and the state
// after it must not run, which the empty output and the frame count of 10 show.
TEST_F(ScriptRun, QuitEndsTheScriptAndQuitsTheGame) {
    ASSERT_EQ(Run("frames 10\nquit\nframes 100\nstate\n"), kScriptDone);
    EXPECT_TRUE(m_Out.str().empty());
    EXPECT_EQ(m_Engine->time().frameCount(), 10);
    EXPECT_TRUE(m_Engine->isQuitRequested());
}

TEST_F(ScriptRun, ABadLineStopsTheRunWithItsNumber) {
    EXPECT_EQ(Run("frames 5\nstate\n# fine so far\nwalk up\nstate\n"), kScriptBadLine);
    EXPECT_EQ(States().size(), 1u);
    EXPECT_NE(m_Err.str().find("line 4: unknown command \"walk\""), std::string::npos)
        << m_Err.str();
    EXPECT_EQ(m_Engine->time().frameCount(), 5);
}

TEST_F(ScriptRun, AClickRunsTheButtonAtItsPath) {
    engine::GameObject* view = m_Engine->CreateGameObject("MenuUI");
    auto* button = m_Engine->CreateGameObject("m_BattleBtn", view)->AddComponent<engine::Button>();
    int clicks = 0;
    button->AddListener([&clicks] { ++clicks; });

    // No frame is run between the two clicks, so the listener has to be called by each click line
    // itself, once per line.
    ASSERT_EQ(Run("click MenuUI/m_BattleBtn\nclick MenuUI/m_BattleBtn\n"), kScriptDone)
        << m_Err.str();
    EXPECT_EQ(clicks, 2);
}

// One way to make a working button unclickable, and the reason the driver must give for it.
struct ClickFault {
    std::string name;
    // Receives the object that carries the button, so a case can change the object, its Button
    // component or the view above it.
    std::function<void(engine::GameObject& button)> spoil;
    std::string says;
};

void PrintTo(const ClickFault& fault, std::ostream* os) {
    *os << fault.name;
}

// The parameter comes through WithParamInterface because ScriptRun is already a test fixture;
// TestWithParam would bring in a second Test base.
class AClickThatCannotBeDone : public ScriptRun,
                               public ::testing::WithParamInterface<ClickFault> {};

TEST_P(AClickThatCannotBeDone, StopsTheRunWithThreeAndItsLineNumber) {
    // A view of the test's own: the scene's real buttons are not touched.
    engine::GameObject* view = m_Engine->CreateGameObject("TestUI");
    engine::GameObject* object = m_Engine->CreateGameObject("m_TestBtn", view);
    auto* button = object->AddComponent<engine::Button>();
    int clicks = 0;
    button->AddListener([&clicks] { ++clicks; });
    // Spoiled after the button is complete and listening, so the fault is the one thing that can
    // stop the click.
    GetParam().spoil(*object);

    EXPECT_EQ(Run("frames 1\nclick TestUI/m_TestBtn\nstate\n"), kScriptClickFailed);
    EXPECT_NE(m_Err.str().find("script line 2: click TestUI/m_TestBtn"), std::string::npos)
        << m_Err.str();
    EXPECT_NE(m_Err.str().find(GetParam().says), std::string::npos) << m_Err.str();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(m_Out.str().empty());
}

// The missing case renames the button, so its view is still found and the last part of the path is
// not. The inactive view leaves the button itself switched on, so the driver has to look at the
// state of its parents too.
INSTANTIATE_TEST_SUITE_P(
    Buttons, AClickThatCannotBeDone,
    ::testing::Values(ClickFault{"missing",
                                 [](engine::GameObject& object) { object.SetName("m_Other"); },
                                 "no such object"},
                      ClickFault{"inactive",
                                 [](engine::GameObject& object) { object.SetActive(false); },
                                 "not active"},
                      ClickFault{"inactive_view",
                                 [](engine::GameObject& object) {
                                     object.transform()->parent()->gameObject()->SetActive(false);
                                 },
                                 "not active"},
                      ClickFault{"not_interactable",
                                 [](engine::GameObject& object) {
                                     object.GetComponent<engine::Button>()->SetInteractable(false);
                                 },
                                 "not interactable"}),
    mmtest::ParamName());

// With no ad on screen, closing or rewarding one is still accepted and counted, not treated as an
// error: two ad lines give a count of 2, and the script goes on to its state.
TEST_F(ScriptRun, AdAndNetworkLinesAreTakenAndRecorded) {
    ASSERT_EQ(Run("net off\nad close\nad reward\nframes 1\nstate\n"), kScriptDone) << m_Err.str();
    EXPECT_EQ(m_Driver->networkOn(), false);
    EXPECT_EQ(m_Driver->adCommands(), 2);
    EXPECT_EQ(States().size(), 1u);
}

// The bot plays before the script starts, so its events wait for the first state line. Printing
// them uses them up, which is why the second state, one frame later, lists none. The order of the
// names is checked as well.
TEST_F(ScriptRun, TheStateListsTheAnalyticsEventsSinceThePreviousState) {
    std::ostringstream botLines;
    const auto played = RunBot(*m_Engine, m_Backend, *m_Scene, botLines, BotOptions{1});
    ASSERT_EQ(played.size(), 1u);
    ASSERT_EQ(played[0].result, "won") << botLines.str();

    ASSERT_EQ(Run("state\nframes 1\nstate\n"), kScriptDone) << m_Err.str();
    const auto states = States();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]["events"],
              nlohmann::json::array({"level_1_start", "level_1_finish", "click_victory_next"}));
    EXPECT_EQ(states[1]["events"], nlohmann::json::array());
}

// A press lands where a person's would: on the battle button's place on the canvas it starts the
// level; on the same place with the shop open it lands on the shop, as a finger would.
TEST_F(ScriptRun, APressAtACanvasPointIsAPointerPressThere) {
    // Past the 3 s loading screen, so the menu and its layout are there to be measured.
    ASSERT_EQ(Run("wait 3.5\n"), kScriptDone);
    const engine::GameObject* battle = engine::FindByPath(*m_Engine, "MenuUI/m_BattleBtn");
    ASSERT_NE(battle, nullptr);
    // The point is taken from the button's laid-out rectangle rather than written as numbers, so
    // moving the button in the menu does not break the test.
    const engine::Vec2 at = battle->GetComponent<engine::RectTransform>()->canvasRect().center();
    const std::string press = fmt::format("press {:.1f} {:.1f}\n", at.x, at.y);

    // Opens the shop first, then presses the spot where the battle button lies beneath it.
    ASSERT_EQ(Run("click MenuUI/m_SkinBtn\nwait 1\n" + press + "wait 1\nstate\n"), kScriptDone)
        << m_Err.str();
    // The same press once the shop is closed, in the same game. Without this half, a press that
    // never reached anything would pass the first check too.
    ASSERT_EQ(Run("click BuySkinPopup/m_BackBtn\nwait 1\n" + press + "wait 1\nstate\n"),
              kScriptDone)
        << m_Err.str();
    const auto states = States();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]["screen"], "Menu") << "the shop took the press";
    EXPECT_EQ(states[0]["popups"], nlohmann::json::array({"BuySkinPopup"}));
    EXPECT_EQ(states[1]["screen"], "Gameplay");
    EXPECT_EQ(states[1]["maze"]["level"], 1);
}

// A double click on BATTLE: its second press, where the menu's gear was, lands on the level
// screen's retry as the screen comes in, and is taken by nothing; once the screen has been on
// show for 0.3 s the same press retries.
TEST_F(ScriptRun, TheRestOfADoubleClickPressesNothingOnTheScreenItOpens) {
    ASSERT_EQ(Run("wait 3.5\n"), kScriptDone);
    const engine::GameObject* gear = engine::FindByPath(*m_Engine, "MenuUI/m_SettingBtn");
    const engine::GameObject* retry = engine::FindByPath(*m_Engine, "GameplayUI/m_RetryBtn");
    ASSERT_NE(gear, nullptr);
    ASSERT_NE(retry, nullptr);
    const engine::Vec2 at = gear->GetComponent<engine::RectTransform>()->canvasRect().center();
    const engine::Rect retryRect = retry->GetComponent<engine::RectTransform>()->canvasRect();
    ASSERT_TRUE(retryRect.Contains(at)) << "the retry no longer lies where the gear was";
    const std::string press = fmt::format("press {:.1f} {:.1f}\n", at.x, at.y);

    ASSERT_EQ(Run("click MenuUI/m_BattleBtn\nwait 0.1\n" + press + "wait 0.5\nstate\n"),
              kScriptDone)
        << m_Err.str();
    ASSERT_EQ(Run(press + "wait 0.2\nstate\n"), kScriptDone) << m_Err.str();
    const auto states = States();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]["screen"], "Gameplay");
    const auto& early = states[0]["events"];
    EXPECT_EQ(std::count(early.begin(), early.end(), "click_ingame_reload"), 0) << early;
    const auto& later = states[1]["events"];
    EXPECT_EQ(std::count(later.begin(), later.end(), "click_ingame_reload"), 1) << later;
}

// The back key closes what is on top, by that view's own button, before it leaves anything; a
// view that asks for a choice keeps it from the buttons beneath; leaving a level asks first.
struct BackKeyCase {
    std::string name;
    // Lines played before the key.
    std::string before;
    // Gets the engine beside the state line, for views whose state is looked up by path and not in
    // the list of popups.
    std::function<void(const nlohmann::json& after, const engine::Engine& engine)> check;
};

void PrintTo(const BackKeyCase& c, std::ostream* os) {
    *os << c.name;
}

class TheBackKey : public ScriptRun, public ::testing::WithParamInterface<BackKeyCase> {};

TEST_P(TheBackKey, ClosesTheTopmostViewBeforeItLeaves) {
    // The key and the closing state are added to each case's own lines, with a second in between
    // for the view to close or open.
    ASSERT_EQ(Run(GetParam().before + "key escape\nwait 1\nstate\n"), kScriptDone) << m_Err.str();
    const auto states = States();
    ASSERT_FALSE(states.empty());
    // The last state is the one after the key; a case's own lines may have printed others before
    // it, as LevelOneWon does.
    GetParam().check(states.back(), *m_Engine);
}

// The menu, then level 1 opened and its start tutorial tapped away.
const std::string kInPlay = "wait 3.5\nclick MenuUI/m_BattleBtn\nwait 3\ntap\nwait 0.5\n";

// Level 1 in play with the player walked into its boss room (the fight tutorial up).
std::string LevelOneAtItsBoss() {
    std::string script = kInPlay;
    for (const char* move : {"up", "up", "up", "right"}) {
        script += fmt::format("stick {}\nframes 3\nstick none\nwait 1.5\n", move);
    }
    return script;
}

// The health of the boss of a state line's maze.
int BossHealth(const nlohmann::json& state) {
    for (const auto& room : state["maze"]["rooms"]) {
        if (room["type"] == "Boss") {
            return room["health"].get<int>();
        }
    }
    ADD_FAILURE() << "no boss";
    return 0;
}

std::string LevelOneWon() {
    std::string script = LevelOneAtItsBoss();
    script += "wait 0.5\ntap\nwait 0.7\ntap\nwait 0.7\ntap\nwait 0.7\ntap\nwait 2\n";
    for (const char* move : {"down", "down"}) {
        script += fmt::format("stick {}\nframes 3\nstick none\nwait 1.5\n", move);
    }
    return script + "wait 1.5\nstate\n";
}

INSTANTIATE_TEST_SUITE_P(
    Views, TheBackKey,
    ::testing::Values(
        BackKeyCase{"ShopInTheMenu", "wait 3.5\nclick MenuUI/m_SkinBtn\nwait 1\n",
                    [](const nlohmann::json& after, const engine::Engine&) {
                        EXPECT_EQ(after["screen"], "Menu");
                        EXPECT_EQ(after["popups"], nlohmann::json::array());
                        EXPECT_EQ(after["events"],
                                  nlohmann::json::array({"click_home_button_skin",
                                                         "click_skin_button_back"}));
                    }},
        BackKeyCase{"SettingsInTheMenu", "wait 3.5\nclick MenuUI/m_SettingBtn\nwait 1\n",
                    [](const nlohmann::json& after, const engine::Engine& engine) {
                        EXPECT_EQ(after["screen"], "Menu");
                        EXPECT_FALSE(engine::FindByPath(engine, "MenuUI/SettingPanel")
                                         ->activeInHierarchy());
                    }},
        BackKeyCase{"PlayAsksFirst", kInPlay,
                    [](const nlohmann::json& after, const engine::Engine&) {
                        EXPECT_EQ(after["screen"], "Gameplay");
                        EXPECT_EQ(after["popups"], nlohmann::json::array({"LeaveLevelPopup"}));
                        EXPECT_EQ(after["gameState"], "Pause");
                    }},
        BackKeyCase{"TheQuestionAgainStays", kInPlay + "key escape\nwait 1\n",
                    [](const nlohmann::json& after, const engine::Engine&) {
                        EXPECT_EQ(after["screen"], "Gameplay");
                        EXPECT_EQ(after["popups"], nlohmann::json::array());
                        EXPECT_EQ(after["gameState"], "Playing");
                    }},
        BackKeyCase{"TheQuestionAnsweredLeaves",
                    kInPlay + "key escape\nwait 1\nclick LeaveLevelPopup/m_YesBtn\nwait 1\n",
                    [](const nlohmann::json& after, const engine::Engine&) {
                        EXPECT_EQ(after["screen"], "Menu");
                        EXPECT_EQ(after["saved"]["level"], 1);
                    }},
        BackKeyCase{"StartTutorialKeepsTheHud",
                    "wait 3.5\nclick MenuUI/m_BattleBtn\nwait 3\n",
                    [](const nlohmann::json& after, const engine::Engine&) {
                        EXPECT_EQ(after["screen"], "Gameplay");
                        EXPECT_EQ(after["popups"], nlohmann::json::array({"StartTutorial"}));
                    }},
        BackKeyCase{"TheOfflineBlockerStays", "wait 3.5\nnet off\nframes 2\n",
                    [](const nlohmann::json& after, const engine::Engine& engine) {
                        EXPECT_EQ(after["screen"], "Menu");
                        EXPECT_EQ(after["popups"], nlohmann::json::array({"PanelNoInternet"}));
                        EXPECT_TRUE(engine::FindByPath(engine, "PanelNoInternet/_content")
                                        ->activeInHierarchy());
                        EXPECT_EQ(after["events"], nlohmann::json::array());
                    }},
        BackKeyCase{"VictoryPopupCoversTheBackButton", LevelOneWon(),
                    [](const nlohmann::json& after, const engine::Engine&) {
                        EXPECT_EQ(after["screen"], "Gameplay");
                        EXPECT_EQ(after["popups"], nlohmann::json::array({"VictoryPopup"}));
                        EXPECT_EQ(after["events"], nlohmann::json::array());
                    }}),
    [](const ::testing::TestParamInfo<BackKeyCase>& info) { return info.param.name; });

// The offline blocker over a boss fight stops it: no blow lands either way while it is up (taps
// on the blocker strike nothing), and the fight goes on where it was once the network is back.
TEST_F(ScriptRun, TheOfflineBlockerStopsABossFightUntilTheNetworkIsBack) {
    std::string script = LevelOneAtItsBoss();
    // The fight tutorial's tap starts the fight.
    script += "wait 0.5\ntap\nwait 0.3\nnet off\nframes 2\nstate\n";
    script += "tap\nwait 0.7\ntap\nwait 3\nstate\nnet on\nframes 2\nstate\n";
    script += "wait 0.7\ntap\nwait 0.7\ntap\nwait 0.7\nstate\n";
    ASSERT_EQ(Run(script), kScriptDone) << m_Err.str();
    const auto states = States();
    ASSERT_EQ(states.size(), 4u);
    const nlohmann::json& stopped = states[0];
    ASSERT_EQ(stopped["gameState"], "Fighting");
    ASSERT_GT(BossHealth(stopped), 0);
    EXPECT_EQ(BossHealth(states[1]), BossHealth(stopped)) << "a tap on the blocker struck the boss";
    EXPECT_EQ(states[1]["player"]["health"], stopped["player"]["health"])
        << "the boss struck under the blocker";
    EXPECT_EQ(states[2]["gameState"], "Fighting");
    EXPECT_LT(BossHealth(states[3]), BossHealth(stopped)) << "the fight did not go on";
    EXPECT_FALSE(m_Engine->time().isStopped());
}

// The buttons of the views that are no screen or popup of the interface (the settings panel of
// the menu, the rating prompt, the offline blocker) are listed under their view's name, and
// `click` takes the path the state line gives.
TEST_F(ScriptRun, ButtonsAreListedUnderTheirViewAndClickedByThatPath) {
    ASSERT_EQ(Run("wait 3.5\nclick MenuUI/m_SettingBtn\nstate\n"), kScriptDone) << m_Err.str();
    m_Scene->ratingPanel()->Show();
    ASSERT_EQ(Run("frames 1\nstate\nclick PanelRating/_btnLater\nnet off\nframes 2\nstate\n"),
              kScriptDone)
        << m_Err.str();
    const auto states = States();
    ASSERT_EQ(states.size(), 3u);
    const auto listed = [](const nlohmann::json& state, const std::string& path) {
        const auto& buttons = state["buttons"];
        return std::find(buttons.begin(), buttons.end(), path) != buttons.end();
    };
    for (const char* path :
         {"SettingPanel/m_SoundSwitchBtn", "SettingPanel/m_MusicSwitchBtn",
          "SettingPanel/m_HapticSwitchBtn"}) {
        EXPECT_TRUE(listed(states[0], path)) << path << " in " << states[0]["buttons"].dump();
    }
    for (const char* path : {"PanelRating/_btnArray/0", "PanelRating/_btnArray/4",
                             "PanelRating/_btnLater", "PanelRating/_btnNever"}) {
        EXPECT_TRUE(listed(states[1], path)) << path << " in " << states[1]["buttons"].dump();
    }
    EXPECT_EQ(states[2]["buttons"], nlohmann::json::array({"PanelNoInternet/btnOk"}));
    ASSERT_EQ(Run("click PanelNoInternet/btnOk\nnet on\nframes 2\n"
                  "click SettingPanel/m_SoundSwitchBtn\nstate\n"),
              kScriptDone)
        << m_Err.str();
    EXPECT_FALSE(States().back()["settings"]["soundOn"]);
}

// The shop lists eight icons at a time; a scroll as the mouse wheel gives brings the rest into
// reach, and one back brings the first again. A scroll needs a scroll view a pointer reaches.
TEST_F(ScriptRun, AScrollBringsTheShopsLaterIconsIntoReach) {
    ASSERT_EQ(Run("wait 3.5\nclick MenuUI/m_SkinBtn\nwait 1\nstate\n"
                  "scroll BuySkinPopup/m_ScrollRect 2000\nstate\n"
                  "click BuySkinPopup/m_IconSkins/15\nscroll BuySkinPopup/m_ScrollRect -2000\n"
                  "state\n"),
              kScriptDone)
        << m_Err.str();
    const auto states = States();
    ASSERT_EQ(states.size(), 3u);
    const auto listed = [](const nlohmann::json& state, const char* path) {
        const auto& buttons = state["buttons"];
        return std::find(buttons.begin(), buttons.end(), path) != buttons.end();
    };
    EXPECT_TRUE(listed(states[0], "BuySkinPopup/m_IconSkins/0"));
    EXPECT_FALSE(listed(states[0], "BuySkinPopup/m_IconSkins/15"));
    EXPECT_TRUE(listed(states[1], "BuySkinPopup/m_IconSkins/15")) << states[1]["buttons"].dump();
    EXPECT_FALSE(listed(states[1], "BuySkinPopup/m_IconSkins/0"));
    EXPECT_TRUE(listed(states[2], "BuySkinPopup/m_IconSkins/0"));

    EXPECT_EQ(Run("scroll BuySkinPopup/m_BackBtn 100\n"), kScriptClickFailed);
    EXPECT_NE(m_Err.str().find("not a scroll view"), std::string::npos) << m_Err.str();
    EXPECT_EQ(Run("click BuySkinPopup/m_BackBtn\nwait 1\nscroll BuySkinPopup/m_ScrollRect 100\n"),
              kScriptClickFailed);
    EXPECT_NE(m_Err.str().find("the scroll view is not active"), std::string::npos) << m_Err.str();
}

// Escape over a boss fight asks "Leave the level?" and holds the fight: no blow lands while it
// is asked, Stay goes on where it was, and Leave leaves (the boss cannot kill the player under
// the question and cover its buttons with the defeat popup).
TEST_F(ScriptRun, TheLeaveQuestionOverABossFightHoldsItUntilAnswered) {
    std::string fight = LevelOneAtItsBoss();
    // The fight tutorial's tap starts the fight; the boss strikes a second later.
    fight += "wait 0.5\ntap\nwait 0.3\nkey escape\nframes 2\nstate\ntap\nwait 4\nstate\n";
    const std::string stay =
        fight + "click LeaveLevelPopup/m_NoBtn\nwait 0.7\ntap\nwait 2\nstate\n";
    ASSERT_EQ(Run(stay), kScriptDone) << m_Err.str();
    const auto states = States();
    ASSERT_EQ(states.size(), 3u);
    const nlohmann::json& asked = states[0];
    ASSERT_EQ(asked["gameState"], "Fighting");
    EXPECT_EQ(asked["popups"], nlohmann::json::array({"LeaveLevelPopup"}));
    EXPECT_EQ(states[1]["popups"], nlohmann::json::array({"LeaveLevelPopup"}));
    EXPECT_EQ(BossHealth(states[1]), BossHealth(asked)) << "a tap on the question struck the boss";
    EXPECT_EQ(states[1]["player"]["health"], asked["player"]["health"])
        << "the boss struck under the question";
    EXPECT_EQ(states[2]["gameState"], "Fighting");
    EXPECT_EQ(states[2]["popups"], nlohmann::json::array());
    EXPECT_LT(BossHealth(states[2]), BossHealth(asked)) << "the fight did not go on";
    EXPECT_FALSE(m_Engine->time().isStopped());
}

TEST_F(ScriptRun, LeavingFromTheQuestionOverABossFightGoesBackToTheMenu) {
    std::string script = LevelOneAtItsBoss();
    script +=
        "wait 0.5\ntap\nwait 0.3\nkey escape\nwait 15\nclick LeaveLevelPopup/m_YesBtn\n"
        "wait 1\nstate\n";
    ASSERT_EQ(Run(script), kScriptDone) << m_Err.str();
    const auto states = States();
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0]["screen"], "Menu");
    EXPECT_EQ(states[0]["popups"], nlohmann::json::array());
    EXPECT_FALSE(m_Engine->time().isStopped());
}

// The shop through the driver: it is listed and takes a press from the first frames of its
// entrance; while its roulette runs none of its buttons can be pressed (nor does the back key
// close it), and then it is open again with the new skin worn.
TEST_F(ScriptRun, TheShopTakesPressesAsItComesInAndNoneWhileItsRouletteRuns) {
    const auto shopButtons = [](const nlohmann::json& state) {
        std::vector<std::string> shop;
        for (const auto& button : state["buttons"]) {
            if (button.get<std::string>().starts_with("BuySkinPopup/")) {
                shop.push_back(button.get<std::string>());
            }
        }
        return shop;
    };
    ASSERT_EQ(Run("wait 3.5\nclick MenuUI/m_SkinBtn\nframes 2\nstate\n"
                  "click BuySkinPopup/m_UnlockAdsBtn\nframes 1\nstate\nkey escape\nwait 1\n"
                  "state\n"),
              kScriptDone)
        << m_Err.str();
    EXPECT_EQ(Run("click BuySkinPopup/m_BackBtn\n"), kScriptClickFailed)
        << "the back button took a press during the roulette";
    ASSERT_EQ(Run("wait 3\nstate\n"), kScriptDone) << m_Err.str();
    const auto states = States();
    ASSERT_EQ(states.size(), 4u);
    const auto& entering = states[0];
    EXPECT_EQ(entering["popups"], nlohmann::json::array({"BuySkinPopup"}));
    EXPECT_FALSE(shopButtons(entering).empty());
    for (const auto* rolling : {&states[1], &states[2]}) {
        EXPECT_EQ((*rolling)["popups"], nlohmann::json::array({"BuySkinPopup"}));
        EXPECT_EQ(shopButtons(*rolling), std::vector<std::string>{})
            << "a button of the shop is offered during the roulette";
    }
    const auto& done = states[3];
    EXPECT_EQ(done["popups"], nlohmann::json::array({"BuySkinPopup"}));
    EXPECT_EQ(shopButtons(done), shopButtons(entering));
    ASSERT_EQ(done["saved"]["skins"].size(), 2u);
    EXPECT_EQ(done["saved"]["currentSkin"], done["saved"]["skins"][1]);
}

// The rating prompt's natural back is its "later" (on either step: "no thanks" on the second):
// the prompt closes and asks again another time.
TEST_F(ScriptRun, TheBackKeyClosesTheRatingPromptAsItsLaterButtonDoes) {
    ASSERT_EQ(Run("wait 3.5\n"), kScriptDone) << m_Err.str();
    PanelRating* rating = m_Scene->ratingPanel();
    ASSERT_NE(rating, nullptr);
    rating->Show();
    ASSERT_EQ(Run("wait 1\nkey escape\nwait 1\nstate\n"), kScriptDone) << m_Err.str();
    EXPECT_FALSE(rating->gameObject()->activeInHierarchy()) << "back left the prompt open";
    const auto states = States();
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back()["screen"], "Menu");
    EXPECT_TRUE(m_Scene->ratingPanel()->ShowIfSatisfiedCondition(false))
        << "back answered the prompt for good";
}

// A script run on the scene the binary builds with the desktop's house ads, which stay on
// screen until the script closes them; returns the state lines it printed.
std::vector<nlohmann::json> RunWithHouseAds(const std::string& lines) {
    engine::MemorySaveStore store;
    DataManager::Bind(&store);
    engine::HeadlessBackend backend;
    std::vector<nlohmann::json> states;
    {
        engine::Engine engine(backend);
        engine.random().Seed(5);
        PlatformOptions options;
        options.ads = PlatformOptions::Ads::House;
        PlatformServices services(options);
        auto scene = GameScene::Build(engine, engine::Resources(MM_CONTENT_DIR), nullptr,
                                      GameScene::Options{.services = &services});
        EXPECT_TRUE(scene.ok()) << scene.error();
        if (scene.ok()) {
            std::ostringstream out;
            std::ostringstream err;
            ScriptDriver driver(engine, backend, **scene, nullptr, out);
            std::istringstream script(lines);
            EXPECT_EQ(driver.Run(script, err), kScriptDone) << err.str();
            std::istringstream printed(out.str());
            for (std::string line; std::getline(printed, line);) {
                states.push_back(nlohmann::json::parse(line));
            }
        }
    }
    DataManager::Bind(nullptr);
    return states;
}

// Over a house rewarded ad, back does nothing until the ad's close button shows (the countdown
// has paid), then closes the ad as that button does; the popup beneath is left alone.
TEST(BackKeyOverAnAd, ClosesAFullScreenAdOnlyByItsCloseButtonOnceItShows) {
    const auto states = RunWithHouseAds(LevelOneWon() +
                                        "click VictoryPopup/m_X3Btn\nframes 2\nkey escape\n"
                                        "frames 2\nstate\nwait 5.2\nkey escape\nwait 1\nstate\n");
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[1]["ads"]["onScreen"], "rewarded") << "back closed the ad before it paid";
    EXPECT_EQ(states[1]["popups"], nlohmann::json::array({"VictoryPopup"}));
    EXPECT_TRUE(states[2]["ads"]["onScreen"].is_null()) << "back left the ad open";
    EXPECT_EQ(states[2]["ads"]["rewardsPaid"], 1);
    EXPECT_EQ(states[2]["popups"], nlohmann::json::array()) << "the reward did not move on";
}

// A retry from the HUD a moment after a rewarded ad has closed, which cancels every delayed call
// of the interface: the ad manager's reload is its own, so the next rewarded ad is there, and
// once the level has opened again nothing is left waiting.
TEST(RetryAfterAnAd, LeavesTheAdsReloadAndNothingWaiting) {
    const auto states = RunWithHouseAds(
        "wait 3.2\nclick MenuUI/m_BattleBtn\nwait 3\ntap\nwait 0.5\n"
        "click GameplayUI/m_X2PowerBtn\nframes 2\nstate\nad reward\nframes 6\nstate\n"
        "click GameplayUI/m_RetryBtn\nwait 4\nstate\n");
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0]["pending"], nlohmann::json::array({"rewarded: reward"}));
    EXPECT_EQ(states[1]["pending"], nlohmann::json::array({"AdsManager: LoadRewardedAd"}));
    EXPECT_EQ(states[2]["screen"], "Gameplay");
    const auto& loaded = states[2]["ads"]["loaded"];
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), "rewarded"), loaded.end())
        << "the retry took the rewarded ad's reload away: " << loaded.dump();
    EXPECT_EQ(states[2]["pending"], nlohmann::json::array()) << "something is left waiting";
}

// The state line says what is on screen: with no fill the menu's banner is asked for but not
// drawn, and no revenue is reported for it; with fill it is drawn and paid for once shown.
TEST(AdsOnScreen, TheBannerIsVisibleAndPaidForOnlyWhenItHoldsAnAd) {
    for (const bool fill : {false, true}) {
        SCOPED_TRACE(fill ? "fill" : "no fill");
        const auto states = RunWithHouseAds(std::string(fill ? "" : "ad fill off\n") +
                                            "wait 3.5\nstate\n");
        ASSERT_EQ(states.size(), 1u);
        const auto& state = states[0];
        EXPECT_EQ(state["screen"], "Menu");
        EXPECT_EQ(state["ads"]["bannerVisible"], fill);
        EXPECT_FALSE(state["ads"]["mrecVisible"]) << "the MREC counted as drawn under no popup";
        const auto& reports = state["attribution"];
        const long revenue = std::count(reports.begin(), reports.end(), "ad_revenue");
        EXPECT_EQ(revenue, fill ? 1 : 0) << reports.dump();
    }
}

}  // namespace
}  // namespace mightmaze::app
