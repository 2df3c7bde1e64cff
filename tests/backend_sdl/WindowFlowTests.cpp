// A whole game in the window, driven by the same script lines the headless driver plays: the
// menu, level 1, its boss fight and the victory popup, each captured and checked for the screen
// it should show (the widgets' and figures' places read from the running scene). Setting
// MM_SCREENSHOT_DIR keeps the four pictures there.
#include "WindowGame.h"
#include "characters/EnemyController.h"
#include "characters/HealthBar.h"
#include "maze/Maze.h"
#include "maze/Room.h"
#include "ui/UIController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace mightmaze {
namespace {

using engine::sdl::Picture;
using engine::sdl::SdlBackend;
using engine::sdl::testing::Bluish;
using engine::sdl::testing::Greenish;
using engine::sdl::testing::IsEmpty;
using engine::sdl::testing::Reddish;
using engine::sdl::testing::ShareIn;
using windowtest::WindowGame;

bool LightFloor(Picture::Pixel p) {
    return p.r > 150 && p.g > 180 && p.g >= p.b;
}

std::string Moves(const std::vector<std::string>& directions) {
    std::string lines;
    for (const std::string& direction : directions) {
        lines += "stick " + direction + "\nwait 1.5\n";
    }
    return lines + "stick none\n";
}

TEST(WindowFlowTest, MenuLevelBossFightAndVictoryAreShownAsTheyShouldBe) {
    WindowGame game;
    ASSERT_TRUE(game.ok());

    // The menu, after the loading screen: its battle button is the green one.
    ASSERT_TRUE(game.Play("wait 3.5\n"));
    EXPECT_EQ(game.State()["screen"], "Menu");
    const Picture menu = game.Capture("menu");
    EXPECT_GT(ShareIn(menu, game.backend(), game.WidgetRect("MenuUI/m_BattleBtn", 24.0f), Greenish),
              0.6);
    EXPECT_GT(ShareIn(menu, game.backend(), game.WidgetRect("MenuUI/m_SettingBtn"), Bluish), 0.4);

    // Level 1 (its route is the level checker's: up up up right, the boss, then down down).
    // The menu's pictures go as soon as a frame is drawn without them: no more than a quarter
    // of the screen's pixels of pictures not drawn are kept.
    ASSERT_TRUE(game.Play("click MenuUI/m_BattleBtn\nframes 3\n"));
    const SDL_Rect area = game.backend().gameArea();
    EXPECT_LE(game.backend().painter().idlePictureBytes(), static_cast<size_t>(area.w) * area.h);
    ASSERT_TRUE(game.Play("wait 2.95\ntap\nwait 1\n" + Moves({"up", "up"})));
    EXPECT_EQ(game.State()["screen"], "Gameplay");
    const Picture level = game.Capture("level");
    const Maze* maze = game.scene().currentMaze();
    ASSERT_NE(maze, nullptr);
    // The room floors are painted (off the rooms' centres, where their contents stand).
    double floor = 0.0;
    for (int room = 0; room < maze->RoomCount(); ++room) {
        const engine::Vec3 at = maze->GetRoom(room)->transform()->position();
        floor += ShareIn(level, game.backend(),
                         game.WorldBox(at + engine::Vec3{-0.8f, -0.8f, 0.0f}, {0.25f, 0.25f}),
                         LightFloor);
    }
    EXPECT_GT(floor / maze->RoomCount(), 0.5);
    EXPECT_FALSE(IsEmpty(game.DrawnExtent("GameplayUI/joystick"))) << "no stick in play";
    EXPECT_FALSE(IsEmpty(game.DrawnExtent("GameplayUI/m_X2PowerBtn")));

    ASSERT_TRUE(game.Play(Moves({"up", "right"}) + "wait 0.5\n"));
    const auto fight = game.State();
    ASSERT_EQ(fight["gameState"], "Fighting");
    EXPECT_EQ(fight["music"]["clip"], "bgm_ingame_boss");
    const Picture boss = game.Capture("boss");
    const EnemyController* fighter = nullptr;
    for (const EnemyController* enemy : game.engine().FindObjectsOfType<EnemyController>()) {
        if (enemy->CurrentHealth() > 0) {
            fighter = enemy;
        }
    }
    ASSERT_NE(fighter, nullptr);
    // The boss of level 1 is the red dragon, standing where the scene says it is.
    const engine::Vec3 feet = fighter->transform()->position();
    EXPECT_GT(ShareIn(boss, game.backend(),
                      game.WorldBox(feet + engine::Vec3{0.0f, 1.0f, 0.0f}, {0.6f, 0.6f}), Reddish),
              0.3);
    // Taps strike in the fight: neither the stick nor the double power is drawn.
    EXPECT_TRUE(IsEmpty(game.DrawnExtent("GameplayUI/joystick"))) << "the stick shows in a fight";
    EXPECT_TRUE(IsEmpty(game.DrawnExtent("GameplayUI/m_X2PowerBtn")));
    // The fight tutorial's words leave both health bars in sight.
    const auto tutorialShown = [&game] {
        const std::vector<std::string> popups = game.scene().ui()->OpenPopups();
        return std::find(popups.begin(), popups.end(), "FightTutorial") != popups.end();
    };
    for (int i = 0; i < 60 && !tutorialShown(); ++i) {
        ASSERT_TRUE(game.Play("frames 3\n"));
    }
    ASSERT_TRUE(game.Play("wait 0.5\n"));
    game.Capture("fight_tutorial");
    const engine::Rect words = game.DrawnExtent("FightTutorial/Band");
    ASSERT_FALSE(IsEmpty(words)) << "no fight tutorial on screen";
    int bars = 0;
    for (HealthBar* bar : game.engine().FindObjectsOfType<HealthBar>()) {
        const engine::Rect shown = game.DrawnExtent(bar->gameObject());
        EXPECT_FALSE(IsEmpty(shown)) << "a health bar is hidden";
        EXPECT_FALSE(engine::sdl::testing::Overlap(shown, words)) << "the words cover a health bar";
        ++bars;
    }
    EXPECT_EQ(bars, 2) << "the player's and the boss's";

    std::string taps;
    for (int i = 0; i < 10; ++i) {
        taps += "tap\nwait 0.4\n";
    }
    ASSERT_TRUE(game.Play(taps + "wait 2\n" + Moves({"down", "down"}) + "wait 2\n"));
    const auto won = game.State();
    ASSERT_EQ(won["popups"], nlohmann::ordered_json::array({"VictoryPopup"}));
    const Picture victory = game.Capture("victory");
    EXPECT_GT(ShareIn(victory, game.backend(), game.WidgetRect("VictoryPopup/m_NextBtn"), Bluish),
              0.5);
    // The popup's dim lies over the game: its top corner is darker than it was in play.
    const auto before = engine::sdl::testing::AtGamePoint(level, game.backend(), {5.0f, 300.0f});
    const auto after = engine::sdl::testing::AtGamePoint(victory, game.backend(), {5.0f, 300.0f});
    EXPECT_LT(after.r + after.g + after.b, before.r + before.g + before.b);
    // Its texts stand out from the cream card.
    for (const char* text : {"VictoryPopup/m_CointTxt", "VictoryPopup/m_PercentTxt"}) {
        EXPECT_GE(game.TextContrast(text), 4.5) << text;
    }
}

// A mouse drag on the HUD's stick, as the window's events bring it: the knob sits under the
// pointer while the pointer is inside the ring, and stays inside the ring beyond it.
TEST(WindowFlowTest, TheStickKnobFollowsTheMouseAndStaysInItsRing) {
    // Off screen, so that the real pointer's events on the shared test display (other tests'
    // windows opening under it) do not mix with the drag.
    const engine::sdl::testing::ScopedEnvironment offScreen("SDL_VIDEODRIVER", "dummy");
    WindowGame game;
    ASSERT_TRUE(game.ok());
    ASSERT_TRUE(game.Play("wait 3.5\nclick MenuUI/m_BattleBtn\nwait 3\ntap\nwait 1\n"));
    ASSERT_EQ(game.State()["gameState"], "Playing");
    const engine::Rect base = game.WidgetRect("GameplayUI/joystick", 0.0f);
    const auto knobCentre = [&] {
        const engine::Rect knob = game.WidgetRect("GameplayUI/joystick/Handle", 0.0f);
        return knob.center() - base.center();
    };
    // Game pixels (y up) to window points (y down); the test window has one pixel per point.
    const SDL_Rect area = game.backend().gameArea();
    const auto mouse = [&](Uint32 type, engine::Vec2 fromCentre) {
        const engine::Vec2 at = base.center() + fromCentre;
        SDL_Event event{};
        event.type = type;
        const int x = area.x + static_cast<int>(std::lround(at.x));
        const int y = area.y + area.h - static_cast<int>(std::lround(at.y));
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
            event.motion.state = SDL_BUTTON_LMASK;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        SDL_PushEvent(&event);
        game.engine().Step();
    };
    const float ring = base.size().x * 0.5f;
    mouse(SDL_MOUSEBUTTONDOWN, {});
    mouse(SDL_MOUSEMOTION, {ring * 0.25f, 0.0f});
    EXPECT_NEAR(knobCentre().x, ring * 0.25f, 1.5f) << "the knob is under the pointer";
    EXPECT_NEAR(knobCentre().y, 0.0f, 1.5f);

    mouse(SDL_MOUSEMOTION, {0.0f, ring * 3.0f});
    const engine::Rect knob = game.WidgetRect("GameplayUI/joystick/Handle", 0.0f);
    EXPECT_LE(knob.max.y, base.max.y + 1.5f) << "the knob stays inside its ring";
    EXPECT_GT(knobCentre().y, ring * 0.3f);
    EXPECT_NEAR(knobCentre().x, 0.0f, 1.5f);
    mouse(SDL_MOUSEBUTTONUP, {0.0f, ring * 3.0f});
}

}  // namespace
}  // namespace mightmaze
