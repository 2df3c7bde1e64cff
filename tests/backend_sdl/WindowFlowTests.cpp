// A whole game in the window, driven by the same script lines the headless driver plays: the
// menu, level 1, its boss fight and the victory popup, each captured and checked for the screen
// it should show (the widgets' and figures' places read from the running scene). Setting
// MM_SCREENSHOT_DIR keeps the four pictures there.
#include "WindowTestSupport.h"
#include "app/GameScene.h"
#include "app/ScriptDriver.h"
#include "app/StateReport.h"
#include "characters/EnemyController.h"
#include "core/DataManager.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/save/MemorySaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "maze/Maze.h"
#include "maze/Room.h"
#include "presentation/art/GameFigures.h"

#include <gtest/gtest.h>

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
using engine::sdl::testing::Reddish;
using engine::sdl::testing::ShareIn;

class WindowGame {
public:
    WindowGame() : m_Binding(m_Store) {
        engine::sdl::testing::PrepareVideoAndAudio();
        engine::sdl::SdlOptions options = engine::sdl::testing::TestOptions();
        auto backend = SdlBackend::Create(options);
        EXPECT_TRUE(backend.ok()) << (backend.ok() ? "" : backend.error());
        if (!backend) {
            return;
        }
        m_Backend = std::move(backend.value());
        m_Engine = std::make_unique<engine::Engine>(*m_Backend);
        m_Engine->random().Seed(1);
        auto scene = GameScene::Build(*m_Engine, engine::Resources(MM_CONTENT_DIR));
        EXPECT_TRUE(scene.ok()) << (scene.ok() ? "" : scene.error());
        if (scene) {
            m_Scene = std::move(scene.value());
            m_Backend->SetArt(
                art::GameArtBook(engine::Resources(MM_CONTENT_DIR), m_Scene->pets()).Source());
            m_Driver = std::make_unique<app::ScriptDriver>(*m_Engine, *m_Backend, *m_Scene, nullptr,
                                                           m_Out);
        }
    }
    ~WindowGame() {
        m_Driver.reset();
        m_Scene.reset();
        m_Engine.reset();
    }

    bool ok() const { return m_Driver != nullptr; }

    // Plays script lines; false (and the reason as a test failure) when one is refused.
    bool Play(const std::string& lines) {
        std::istringstream in(lines);
        std::ostringstream err;
        const int status = m_Driver->Run(in, err);
        EXPECT_EQ(status, app::kScriptDone) << err.str();
        return status == app::kScriptDone;
    }

    nlohmann::ordered_json State() {
        return app::BuildStateReport(*m_Engine, *m_Scene, m_Backend->audio());
    }

    Picture Capture(const std::string& name) {
        auto picture = m_Backend->Capture();
        EXPECT_TRUE(picture.ok()) << (picture.ok() ? "" : picture.error());
        if (!picture) {
            return {};
        }
        // The file is what a person would look at: it must hold the same picture.
        const auto path = std::filesystem::temp_directory_path() / ("mm_window_" + name + ".png");
        EXPECT_TRUE(engine::sdl::WritePng(*picture, path).ok());
        auto read = engine::sdl::ReadPng(path);
        EXPECT_TRUE(read.ok());
        if (read) {
            EXPECT_EQ(read->rgba, picture->rgba);
        }
        std::filesystem::remove(path);
        if (const char* keep = std::getenv("MM_SCREENSHOT_DIR")) {
            EXPECT_TRUE(
                engine::sdl::WritePng(*picture, std::filesystem::path(keep) / (name + ".png"))
                    .ok());
        }
        return std::move(picture.value());
    }

    // A widget's rectangle in game pixels, shrunk by `inset` on each side.
    engine::Rect WidgetRect(const std::string& path, float inset = 12.0f) {
        const engine::GameObject* object = engine::FindByPath(*m_Engine, path);
        EXPECT_NE(object, nullptr) << path;
        const auto* graphic = object != nullptr ? object->GetComponent<engine::Graphic>() : nullptr;
        EXPECT_NE(graphic, nullptr) << path;
        if (graphic == nullptr) {
            return {};
        }
        const engine::Rect rect = graphic->screenRect();
        return {rect.min + engine::Vec2{inset, inset}, rect.max - engine::Vec2{inset, inset}};
    }

    // A box of world units around a world point, in game pixels.
    engine::Rect WorldBox(engine::Vec3 centre, engine::Vec2 half) {
        const engine::Camera* camera = m_Engine->mainCamera();
        EXPECT_NE(camera, nullptr);
        if (camera == nullptr) {
            return {};
        }
        const engine::Vec3 low = camera->WorldToScreenPoint(centre - engine::Vec3(half));
        const engine::Vec3 high = camera->WorldToScreenPoint(centre + engine::Vec3(half));
        return {{low.x, low.y}, {high.x, high.y}};
    }

    engine::Engine& engine() { return *m_Engine; }
    GameScene& scene() { return *m_Scene; }
    SdlBackend& backend() { return *m_Backend; }

private:
    struct Binding {
        explicit Binding(engine::MemorySaveStore& store) { DataManager::Bind(&store); }
        ~Binding() { DataManager::Bind(nullptr); }
    };

    engine::MemorySaveStore m_Store;
    Binding m_Binding;
    std::unique_ptr<SdlBackend> m_Backend;
    std::unique_ptr<engine::Engine> m_Engine;
    std::unique_ptr<GameScene> m_Scene;
    std::unique_ptr<app::ScriptDriver> m_Driver;
    std::ostringstream m_Out;
};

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
    ASSERT_TRUE(game.Play("click MenuUI/m_BattleBtn\nwait 3\ntap\nwait 1\n" + Moves({"up", "up"})));
    EXPECT_EQ(game.State()["screen"], "Gameplay");
    const Picture level = game.Capture("level");
    const Maze* maze = game.scene().currentMaze();
    ASSERT_NE(maze, nullptr);
    // The room floors are painted (off the rooms' centres, where their contents stand).
    double floor = 0.0;
    for (int room = 0; room < maze->RoomCount(); ++room) {
        const engine::Vec3 at = maze->GetRoom(room)->transform()->position();
        floor += ShareIn(level, game.backend(),
                         game.WorldBox(at + engine::Vec3{-0.9f, -0.9f, 0.0f}, {0.25f, 0.25f}),
                         LightFloor);
    }
    EXPECT_GT(floor / maze->RoomCount(), 0.5);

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
}

// A mouse drag on the HUD's stick, as the window's events bring it: the knob sits under the
// pointer while the pointer is inside the ring, and stays inside the ring beyond it.
TEST(WindowFlowTest, TheStickKnobFollowsTheMouseAndStaysInItsRing) {
    // Off screen, so that the real pointer's events on the shared test display (other tests'
    // windows opening under it) do not mix with the drag.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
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
