// The layout of the screens as the window shows them, read off captured pictures: where each
// part shows (the pixels it changes), what covers what, whether a mark is drawn, and how well a
// text stands out from what it is drawn on.
#include "WindowGame.h"
#include "characters/CharacterController.h"
#include "characters/HealthBar.h"
#include "characters/PlayerController.h"
#include "engine/TextRenderer.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "engine/ui/Button.h"
#include "maze/Maze.h"
#include "maze/Room.h"
#include "maze/RouteSolver.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace mightmaze {
namespace {

using engine::Rect;
using engine::sdl::Picture;
using engine::sdl::testing::Greenish;
using engine::sdl::testing::Inside;
using engine::sdl::testing::IsEmpty;
using engine::sdl::testing::Overlap;
using engine::sdl::testing::ShareIn;
using windowtest::Show;
using windowtest::WaitForPopup;
using windowtest::WindowGame;

// Text at least this far from its background reads easily (the usual mark for body text).
constexpr double kReadable = 4.5;

// Compares whole strings, case included, so looking for "Level 1" is not satisfied by a drawn
// "Level 10".
bool Has(const std::vector<std::string>& strings, const std::string& text) {
    return std::find(strings.begin(), strings.end(), text) != strings.end();
}

// A fresh save: the menu, its settings and the shop.
TEST(WindowLayoutTest, OnAFreshSaveTheMenuItsSettingsAndTheShopShowEveryPartClearAndReadable) {
    WindowGame game;
    ASSERT_TRUE(game.ok());
    ASSERT_TRUE(game.Play("wait 3.5\n"));
    ASSERT_EQ(game.State()["screen"], "Menu");
    const Picture menu = game.Capture("layout_menu");

    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(fmt::format("position {}", i));
        const std::string slot = fmt::format("MenuUI/m_ProgressObj/{}", i);
        const Rect slotRect = game.WidgetRect(slot, 0.0f);
        const Rect current = game.DrawnExtent(slot + "/Current");
        const Rect later = game.DrawnExtent(slot + "/Later");
        if (i == 0) {
            EXPECT_FALSE(IsEmpty(current)) << "the level to play is not marked";
            EXPECT_GT(ShareIn(menu, game.backend(), game.WidgetRect(slot), Greenish), 0.6);
            EXPECT_TRUE(IsEmpty(later)) << "the level to play is locked at " << Show(later);
        } else {
            EXPECT_TRUE(IsEmpty(current)) << "a later level is marked at " << Show(current);
            EXPECT_LT(ShareIn(menu, game.backend(), game.WidgetRect(slot), Greenish), 0.05);
            EXPECT_FALSE(IsEmpty(later)) << "a level not reached shows no lock";
        }
        // Whatever the slot shows stays on the slot, and its number stays readable.
        for (const Rect& mark : {current, later}) {
            if (!IsEmpty(mark)) {
                EXPECT_TRUE(Inside(mark, {slotRect.min - engine::Vec2{10.0f, 10.0f},
                                          slotRect.max + engine::Vec2{10.0f, 10.0f}}))
                    << Show(mark) << " strays from the slot " << Show(slotRect);
            }
        }
        EXPECT_FALSE(IsEmpty(game.DrawnExtent(slot + "/Text")));
    }
    EXPECT_TRUE(Has(game.DrawnStrings(), "Level 1")) << "the battle button names no level";
    EXPECT_TRUE(Inside(game.DrawnExtent("MenuUI/m_BattleLevelTxt"),
                       game.WidgetRect("MenuUI/m_BattleBtn", 0.0f)));

    // The settings panel lies over the whole figure and its stand, clear of the title, the row,
    // the balance and the button that closes it.
    const Rect title = game.DrawnExtent("MenuUI/Title");
    const Rect row = game.DrawnExtent("MenuUI/m_ProgressObj");
    const Rect coins = game.DrawnExtent("MenuUI/Coins");
    const Rect settingBtn = game.DrawnExtent("MenuUI/m_SettingBtn");
    ASSERT_FALSE(IsEmpty(game.DrawnExtent("MenuUI/Figure"))) << "no figure on the menu";
    // The panel at rest, after its entrance.
    ASSERT_TRUE(game.Play("click MenuUI/m_SettingBtn\nwait 0.3\n"));
    game.Capture("layout_settings");
    const Rect panel = game.DrawnExtent("MenuUI/SettingPanel");
    ASSERT_FALSE(IsEmpty(panel));
    EXPECT_TRUE(IsEmpty(game.DrawnExtent("MenuUI/Figure")))
        << "the figure shows around the panel at " << Show(game.DrawnExtent("MenuUI/Figure"));
    EXPECT_TRUE(IsEmpty(game.DrawnExtent("MenuUI/Stand")));
    for (const auto& [name, box] :
         {std::pair{"title", title}, std::pair{"level row", row}, std::pair{"balance", coins},
          std::pair{"settings button", settingBtn}}) {
        EXPECT_FALSE(Overlap(panel, box))
            << "the panel " << Show(panel) << " covers the " << name << " " << Show(box);
    }

    // The shop, with no coins: neither the selected locked skin nor a random one can be paid.
    ASSERT_TRUE(game.Play("click MenuUI/m_SettingBtn\nframes 2\n"));
    const Rect balance = game.DrawnExtent("MenuUI/m_CoinText");
    ASSERT_FALSE(IsEmpty(balance));
    const Picture before = game.CaptureNow();
    ASSERT_TRUE(
        game.Play("click MenuUI/m_SkinBtn\nwait 0.6\nclick BuySkinPopup/m_IconSkins/5\n"
                  "wait 0.6\n"));
    game.Capture("layout_shop");

    const SDL_Rect area = game.backend().gameArea();
    const Rect screen{{0.0f, 0.0f}, {static_cast<float>(area.w), static_cast<float>(area.h)}};
    const Rect ribbon = game.WidgetRect("BuySkinPopup/Ribbon", 0.0f);
    EXPECT_TRUE(Inside(ribbon, screen)) << "the ribbon " << Show(ribbon) << " leaves the screen";
    const Rect shopTitle = game.DrawnExtent("BuySkinPopup/Card/Title");
    EXPECT_TRUE(Inside(shopTitle, ribbon)) << Show(shopTitle);
    EXPECT_LT(shopTitle.max.y, screen.max.y - 2.0f) << "the title touches the top edge";

    // The balance shows as it did before the shop opened: not behind the card, not dimmed.
    EXPECT_FALSE(Overlap(game.DrawnExtent("MenuUI/Coins"), game.DrawnExtent("BuySkinPopup/Card")));
    const Picture open = game.CaptureNow();
    long difference = 0;
    long pixels = 0;
    for (int y = static_cast<int>(balance.min.y); y < static_cast<int>(balance.max.y); ++y) {
        for (int x = static_cast<int>(balance.min.x); x < static_cast<int>(balance.max.x); ++x) {
            const engine::Vec2 at{static_cast<float>(x), static_cast<float>(y)};
            const auto p = engine::sdl::testing::AtGamePoint(before, game.backend(), at);
            const auto q = engine::sdl::testing::AtGamePoint(open, game.backend(), at);
            difference += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            ++pixels;
        }
    }
    ASSERT_GT(pixels, 0);
    EXPECT_LT(static_cast<double>(difference) / static_cast<double>(pixels * 3), 2.0)
        << "the balance is dimmed with the menu";
    EXPECT_GE(game.TextContrast("MenuUI/m_CoinText"), kReadable);

    for (const char* price : {"BuySkinPopup/m_BuyBtn", "BuySkinPopup/m_UnlockPriceBtn"}) {
        SCOPED_TRACE(price);
        const engine::GameObject* object = engine::FindByPath(game.engine(), price);
        ASSERT_NE(object, nullptr);
        const auto* button = object->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->interactable()) << "the price can be paid with no coins";
        EXPECT_GE(game.TextContrast(std::string(price) + "/Caption"), kReadable);
    }
}

// One level start to check. The caption must be among the drawn strings and notShown, the goal of
// the other kind of level, must not; name ends up in both the test name and the captured picture's
// name.
struct TutorialCase {
    const char* name;
    std::int32_t level;
    bool isBonus;
    const char* caption;
    const char* notShown;
};

class WindowTutorialTest : public ::testing::TestWithParam<TutorialCase> {};

TEST_P(WindowTutorialTest, TheStartTutorialNamesTheGoalOfTheLevelAndCoversNoNumber) {
    const TutorialCase& tutorial = GetParam();
    PlayerData saved;
    saved.level = tutorial.level;
    saved.isBonus = tutorial.isBonus;
    WindowGame game(&saved);
    ASSERT_TRUE(game.ok());
    // A bonus level is started from a different menu button than a normal one, so the click has to
    // follow the saved flag.
    ASSERT_TRUE(game.Play(std::string("wait 3.5\nclick MenuUI/") +
                          (tutorial.isBonus ? "m_PlayBtn" : "m_BattleBtn") + "\n"));
    ASSERT_TRUE(WaitForPopup(game, "StartTutorial"));
    game.Capture(std::string("layout_tutorial_") + tutorial.name);

    const std::vector<std::string> strings = game.DrawnStrings();
    EXPECT_TRUE(Has(strings, tutorial.caption));
    EXPECT_FALSE(Has(strings, tutorial.notShown));

    // Every number on the battlefield (rooms, enemies, the player), as it shows without the
    // tutorial, lies clear of what the tutorial draws.
    engine::GameObject* overlay = engine::FindByPath(game.engine(), "GameplayUI/StartTutorial");
    ASSERT_NE(overlay, nullptr);
    // With the tutorial hidden this is the plain battlefield. It serves twice: compared with the
    // full picture it gives the box the tutorial draws in, and it is the base against which each
    // number is measured.
    const Picture bare = game.CaptureWithout(std::vector{overlay});
    const Rect drawn = engine::sdl::testing::ChangedBox(game.CaptureNow(), bare, game.backend());
    ASSERT_FALSE(IsEmpty(drawn));
    int numbers = 0;
    // Each text is found by hiding it together with the tutorial and comparing with the bare
    // picture, so a number is located even where the tutorial would cover it. A text inside the
    // tutorial is missing from both pictures, changes nothing and is skipped as empty.
    for (engine::TextRenderer* text : game.engine().FindObjectsOfType<engine::TextRenderer>()) {
        // Such texts draw nothing, so they are passed over before the cost of another capture.
        if (text->text.empty() || !text->gameObject()->activeInHierarchy()) {
            continue;
        }
        const Rect number = engine::sdl::testing::ChangedBox(
            bare, game.CaptureWithout(std::vector{overlay, text->gameObject()}), game.backend());
        if (IsEmpty(number)) {
            continue;
        }
        // Counted because the loop would also pass if it found no numbers; the minimum below makes
        // the overlap checks mean something.
        ++numbers;
        EXPECT_FALSE(Overlap(number, drawn)) << "the tutorial " << Show(drawn) << " covers \""
                                             << text->text << "\" at " << Show(number);
    }
    EXPECT_GE(numbers, 4) << "the battlefield shows too few numbers to judge";
}

// The two cases swap their captions, so showing the wrong goal fails both expectations. The names
// become part of the test names, where gtest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Levels, WindowTutorialTest,
    ::testing::Values(TutorialCase{"Level1", 1, false, "Beat every enemy!", "Claim every room!"},
                      TutorialCase{"BonusAfterLevel5", 5, true, "Claim every room!",
                                   "Beat every enemy!"}),
    [](const ::testing::TestParamInfo<TutorialCase>& info) { return info.param.name; });

// The box that holds both.
Rect Union(const Rect& a, const Rect& b) {
    if (IsEmpty(a)) {
        return b;
    }
    if (IsEmpty(b)) {
        return a;
    }
    return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y)},
            {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y)}};
}

// What the picture shows of the maze lies between the HUD's coin and key bars and its foot (the
// stick, the double-power button, or the tutorial's band over them): the rooms with what they
// hold, every number on the battlefield and the player's number, none under a part of the HUD.
void ExpectTheMazeFramed(WindowGame& game, const std::string& name) {
    SCOPED_TRACE(name);
    const Picture shown = game.Capture(name);
    const SDL_Rect area = game.backend().gameArea();
    const Rect bars =
        Union(game.DrawnExtent("GameplayUI/Coins"), game.DrawnExtent("GameplayUI/m_Keys"));
    const Rect foot = Union(
        Union(game.DrawnExtent("GameplayUI/joystick"), game.DrawnExtent("GameplayUI/m_X2PowerBtn")),
        game.DrawnExtent("GameplayUI/StartTutorial"));
    ASSERT_FALSE(IsEmpty(bars));
    ASSERT_FALSE(IsEmpty(foot));
    const Rect between{{0.0f, foot.max.y}, {static_cast<float>(area.w), bars.min.y}};

    Maze* maze = game.scene().currentMaze();
    PlayerController* player = game.scene().player();
    ASSERT_TRUE(maze != nullptr && player != nullptr);
    const Rect mazeShown = game.DrawnExtent(maze->gameObject());
    EXPECT_TRUE(Inside(mazeShown, between))
        << "the maze shows at " << Show(mazeShown) << ", not all in " << Show(between);
    const Rect playerNumber = game.DrawnExtent(player->gameObject());
    EXPECT_TRUE(Inside(playerNumber, between)) << "the player's number at " << Show(playerNumber);
    int numbers = 0;
    for (engine::TextRenderer* text : game.engine().FindObjectsOfType<engine::TextRenderer>()) {
        if (text->text.empty() || !text->gameObject()->activeInHierarchy()) {
            continue;
        }
        const Rect number = engine::sdl::testing::ChangedBox(
            shown, game.CaptureWithout(std::vector{text->gameObject()}), game.backend());
        ++numbers;
        EXPECT_TRUE(Inside(number, between)) << "\"" << text->text << "\" shows at " << Show(number)
                                             << ", not all in " << Show(between);
    }
    EXPECT_GE(numbers, 3) << "the battlefield shows too few numbers to judge";
}

// Walks the level's winning route from `from` up to (not including) `to`, taps through boss
// fights (or, with `stopAtFight`, stops as the first one opens), declines a skin on offer, and
// waits until the player stands still in play again after each room.
bool WalkRoute(WindowGame& game, const std::vector<maze::Direction>& route, size_t from, size_t to,
               bool stopAtFight = false) {
    for (size_t i = from; i < to && i < route.size(); ++i) {
        if (!game.Play(fmt::format("stick {}\nframes 3\nstick none\n", maze::ToString(route[i])))) {
            return false;
        }
        for (int wait = 0;; ++wait) {
            if (wait > 400) {
                ADD_FAILURE() << "the player never stood still after move " << i << ": "
                              << game.State().dump();
                return false;
            }
            const auto state = game.State();
            bool skinOffered = false;
            for (const auto& popup : state["popups"]) {
                skinOffered = skinOffered || popup.get<std::string>() == "NewSkinPopup";
            }
            if (skinOffered) {
                // A dragon ball or a chest may offer a skin: decline it and walk on.
                if (!game.Play("click NewSkinPopup/m_LoseBtn\nwait 0.6\n")) {
                    return false;
                }
            } else if (state["gameState"] == "Fighting") {
                if (stopAtFight) {
                    return true;
                }
                if (!game.Play("tap\nframes 10\n")) {
                    return false;
                }
            } else if (state["gameState"] == "Playing" && state["popups"].empty() &&
                       state["player"]["state"] == "Idle") {
                break;
            } else if (!game.Play("frames 5\n")) {
                return false;
            }
        }
    }
    // Following eases in: let it arrive.
    return game.Play("wait 1.5\n");
}

// A save at level 16, the largest shipped maze (5 x 5), past the tutorials.
PlayerData AtLevel16() {
    PlayerData saved;
    saved.level = 16;
    saved.isTutorial = false;
    return saved;
}

// From the menu into the level, declining the pet, up to the start tutorial's wait for a tap.
bool OpenToTheStartTutorial(WindowGame& game) {
    return game.Play("wait 3.5\nclick MenuUI/m_BattleBtn\n") &&
           WaitForPopup(game, "ChoosePetPopup") &&
           game.Play("click ChoosePetPopup/m_NoThanksBtn\n") && WaitForPopup(game, "StartTutorial");
}

// The largest shipped maze (5 x 5, level 16) at its opening, half way and in its top row.
TEST(WindowLayoutTest, TheLargestMazeShowsWholeBetweenTheHudAndTheStickAtEveryStage) {
    const PlayerData saved = AtLevel16();
    WindowGame game(&saved);
    ASSERT_TRUE(game.ok());
    ASSERT_TRUE(OpenToTheStartTutorial(game));
    const Maze* maze = game.scene().currentMaze();
    ASSERT_NE(maze, nullptr);
    ASSERT_EQ(maze->Rows(), 5);
    ASSERT_EQ(maze->Cols(), 5);
    ExpectTheMazeFramed(game, "maze_5x5_opening");

    const std::vector<mightmaze::maze::Direction> route = mightmaze::maze::FindRoute(maze->Data());
    ASSERT_GT(route.size(), 23u);
    // Into room 13 in the middle row; then by the left column up to room 20 in the top row.
    ASSERT_TRUE(game.Play("tap\nwait 0.5\n"));
    ASSERT_TRUE(WalkRoute(game, route, 0, 14));
    ASSERT_EQ(game.State()["player"]["room"], 13);
    ExpectTheMazeFramed(game, "maze_5x5_middle");
    ASSERT_TRUE(WalkRoute(game, route, 14, 23));
    ASSERT_EQ(game.State()["player"]["room"], 20);
    ExpectTheMazeFramed(game, "maze_5x5_top_row");
}

// Every number of the largest shipped maze (5 x 5, level 16) at the smallest window the game
// allows, as the picture shows it: the powers of the characters, items, traps and chests all at
// least 10 pixels tall, so that a route can be read at a glance, and all still on the
// battlefield between the HUD's parts.
TEST(WindowLayoutTest, EveryNumberOfTheLargestMazeReadsAtTheSmallestWindow) {
    const PlayerData saved = AtLevel16();
    WindowGame game(&saved);
    ASSERT_TRUE(game.ok());
    ASSERT_TRUE(game.ResizeWindow(360, 640));
    ASSERT_TRUE(OpenToTheStartTutorial(game));
    ASSERT_TRUE(game.Play("tap\nwait 1\n"));
    Maze* maze = game.scene().currentMaze();
    ASSERT_NE(maze, nullptr);
    ASSERT_EQ(maze->Rows(), 5);
    for (int i = 0; i < maze->RoomCount(); ++i) {
        maze->GetRoom(i)->DisplayPower(true);
    }
    ASSERT_TRUE(game.Play("frames 2\n"));
    // Every number at once, as if every room were next to the player: all between the HUD's
    // bars and its foot.
    ExpectTheMazeFramed(game, "maze_5x5_smallest_window");
    int numbers = 0;
    for (engine::TextRenderer* text : game.engine().FindObjectsOfType<engine::TextRenderer>()) {
        if (text->text.empty() || !text->gameObject()->activeInHierarchy()) {
            continue;
        }
        // The glyphs alone, without the ink ring around them: drawn once in magenta, which
        // nothing else on the battlefield is.
        const engine::Color color = text->color;
        text->color = engine::Color{1.0f, 0.0f, 1.0f, 1.0f};
        const Picture marked = game.CaptureNow();
        const Rect glyphs = engine::sdl::testing::ChangedBoxWhere(
            marked, game.CaptureWithout(std::vector{text->gameObject()}), game.backend(),
            [](Picture::Pixel p) { return p.r > 200 && p.g < 80 && p.b > 200; });
        text->color = color;
        ++numbers;
        EXPECT_GE(glyphs.size().y, 10.0f)
            << "\"" << text->text << "\" is " << glyphs.size().y << " pixels tall";
    }
    EXPECT_GT(numbers, maze->RoomCount()) << "too few numbers shown to judge";
}

// Where a character's figure shows, in game pixels: the box of its drawn parts as they stand
// now (empty when its renderer is off, as the draw list leaves it out).
Rect FigureBox(WindowGame& game, const CharacterController& character) {
    const auto* skeleton = character.GetComponentInChildren<engine::skel::SkeletonRenderer>();
    Rect box{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    if (skeleton == nullptr || !skeleton->enabled()) {
        return box;
    }
    const engine::Transform* at = skeleton->transform();
    for (const engine::skel::PartDraw& part : skeleton->parts()) {
        const engine::skel::PartDraw placed =
            engine::skel::PartToWorld(part, at->position(), at->lossyScale());
        const float turn = placed.rotation * 3.14159265f / 180.0f;
        const float c = std::fabs(std::cos(turn));
        const float s = std::fabs(std::sin(turn));
        const engine::Vec2 half{(c * placed.size.x + s * placed.size.y) * 0.5f,
                                (s * placed.size.x + c * placed.size.y) * 0.5f};
        const Rect shown =
            game.WorldBox(engine::Vec3{placed.position.x, placed.position.y, 0.0f}, half);
        box = Union(box, shown);
    }
    return box;
}

// Level 16's first boss fight, once the camera has closed in on the boss room: each health bar
// sits over its own fighter and no other figure, and no number or bar of the maze shows over a
// part of the HUD or leaves the screen.
TEST(WindowLayoutTest, TheBossCloseUpShowsEachBarOverItsFighterAndNothingOverTheHud) {
    const PlayerData saved = AtLevel16();
    WindowGame game(&saved);
    ASSERT_TRUE(game.ok());
    ASSERT_TRUE(OpenToTheStartTutorial(game));
    ASSERT_TRUE(game.Play("tap\nwait 0.5\n"));
    const Maze* maze = game.scene().currentMaze();
    ASSERT_NE(maze, nullptr);
    const std::vector<maze::Direction> route = maze::FindRoute(maze->Data());
    ASSERT_TRUE(WalkRoute(game, route, 0, route.size(), true));
    ASSERT_EQ(game.State()["gameState"], "Fighting") << "level 16 has no boss fight on its route";
    // The camera's move in has arrived.
    ASSERT_TRUE(game.Play("wait 1\n"));
    game.Capture("boss_close_up_level16");

    const SDL_Rect area = game.backend().gameArea();
    const Rect screen{{0.0f, 0.0f}, {static_cast<float>(area.w), static_cast<float>(area.h)}};
    std::vector<std::pair<std::string, Rect>> hud;
    for (const char* part : {"m_LevelTxt", "Coins", "m_Keys", "m_BackBtn", "m_RetryBtn"}) {
        hud.emplace_back(part, game.WidgetRect(std::string("GameplayUI/") + part, 0.0f));
    }
    // What the maze draws: the fighters, their bars and every number.
    std::vector<std::pair<std::string, Rect>> drawn;
    int bars = 0;
    for (CharacterController* character : game.engine().FindObjectsOfType<CharacterController>()) {
        const Rect body = FigureBox(game, *character);
        HealthBar* bar = character->GetHealthBar();
        if (bar == nullptr || !bar->gameObject()->activeInHierarchy()) {
            EXPECT_TRUE(IsEmpty(body))
                << character->gameObject()->name() << " of another room shows beside the fight at "
                << Show(body);
            continue;
        }
        ++bars;
        const Rect shown = game.DrawnExtent(bar->gameObject());
        EXPECT_GE(shown.min.y, body.max.y - 2.0f)
            << "the bar " << Show(shown) << " is not over its fighter " << Show(body);
        EXPECT_TRUE(shown.center().x > body.min.x && shown.center().x < body.max.x)
            << "the bar " << Show(shown) << " is beside its fighter " << Show(body);
        drawn.emplace_back(character->gameObject()->name(), body);
        drawn.emplace_back(character->gameObject()->name() + "'s bar", shown);
    }
    EXPECT_EQ(bars, 2) << "a boss fight shows the bars of its two fighters";
    for (engine::TextRenderer* text : game.engine().FindObjectsOfType<engine::TextRenderer>()) {
        if (!text->text.empty() && text->enabled() && text->gameObject()->activeInHierarchy()) {
            drawn.emplace_back("\"" + text->text + "\"", game.DrawnExtent(text->gameObject()));
        }
    }
    for (const auto& [what, box] : drawn) {
        if (IsEmpty(box)) {
            continue;
        }
        if (what.front() == '"' || what.ends_with("bar")) {
            // A box that reaches the screen's edge is cut there: the picture holds only its part.
            EXPECT_TRUE(box.min.x > screen.min.x && box.min.y > screen.min.y &&
                        box.max.x < screen.max.x && box.max.y < screen.max.y)
                << what << " " << Show(box) << " is cut by the edge";
        }
        for (const auto& [part, place] : hud) {
            EXPECT_FALSE(Overlap(box, place))
                << what << " " << Show(box) << " shows over the HUD's " << part << " "
                << Show(place);
        }
    }
}

}  // namespace
}  // namespace mightmaze
