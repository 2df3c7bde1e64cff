// A game in the window for the tests, driven by the same script lines the headless driver plays,
// with what they look at: captures (kept in MM_SCREENSHOT_DIR when it is set), widget and world
// boxes in game pixels, where an object shows on screen, and the contrast of a text.
#pragma once

#include "WindowTestSupport.h"
#include "app/GameScene.h"
#include "app/PlatformServices.h"
#include "automation/ScriptDriver.h"
#include "automation/StateReport.h"
#include "core/DataManager.h"
#include "core/PlayerData.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/save/MemorySaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "presentation/art/GameFigures.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace mightmaze::windowtest {

using engine::sdl::Picture;
using engine::sdl::SdlBackend;

class WindowGame {
public:
    // `saved`: the progress stored before this launch (none: a fresh save). `services`: the
    // phone services of the run (none: ads that play out at once, drawn nowhere); the house ads
    // of the desktop draw their overlay, banner and medium rectangle in the window.
    explicit WindowGame(const PlayerData* saved = nullptr,
                        std::optional<app::PlatformOptions> services = std::nullopt)
        : m_Binding(m_Store) {
        if (saved != nullptr) {
            m_Store.Put(DataManager::kPlayerDataKey, ToJsonText(*saved));
            DataManager::Bind(&m_Store);
        }
        if (!engine::sdl::testing::OpenWindow(m_Backend, m_Engine)) {
            return;
        }
        m_Backend->painter().recordFrames = true;
        m_Engine->random().Seed(1);
        GameScene::Options sceneOptions;
        if (services) {
            m_Services = std::make_unique<app::PlatformServices>(*services);
            sceneOptions.services = m_Services.get();
        }
        auto scene =
            GameScene::Build(*m_Engine, engine::Resources(MM_CONTENT_DIR), nullptr, sceneOptions);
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
        m_Services.reset();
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

    // Asks for a window of `width` x `height` points and plays frames until the game area has
    // taken its new size (the new size arrives as a window event, on the display's own time: a
    // display shared with other tests under load can take seconds). False when it never came.
    bool ResizeWindow(int width, int height) {
        SDL_SetWindowSize(m_Backend->window(), width, height);
        int w = 0;
        int h = 0;
        const Uint64 giveUp = SDL_GetTicks64() + 10000;
        while (SDL_GetTicks64() < giveUp) {
            SDL_GetWindowSize(m_Backend->window(), &w, &h);
            // The game area is the largest of the game's shape that the window holds.
            const SDL_Rect area = m_Backend->gameArea();
            const int areaHeight = std::min(h, static_cast<int>(std::lround(w * 16.0 / 9.0)));
            const bool fits = std::abs(area.h - areaHeight) <= 1;
            if (fits && Play("frames 2\n")) {
                return true;
            }
            Play("frames 1\n");
            SDL_Delay(5);
        }
        ADD_FAILURE() << "the window did not take " << width << " x " << height << " (it is " << w
                      << " x " << h << ")";
        return false;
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

    // The window drawn again with every graphic, sprite and world text at and under the objects
    // left out (no frame runs, so nothing else moves): what they add to the picture is the
    // difference.
    Picture CaptureWithout(const std::vector<engine::GameObject*>& objects) {
        std::vector<std::pair<engine::Graphic*, engine::Color>> graphics;
        std::vector<std::pair<engine::TextRenderer*, engine::Color>> texts;
        std::vector<std::pair<engine::SpriteRenderer*, engine::Color>> sprites;
        for (engine::GameObject* object : objects) {
            for (engine::Graphic* graphic :
                 object->GetComponentsInChildren<engine::Graphic>(true)) {
                graphics.emplace_back(graphic, graphic->color);
                graphic->color.a = 0.0f;
            }
            for (engine::TextRenderer* text :
                 object->GetComponentsInChildren<engine::TextRenderer>(true)) {
                texts.emplace_back(text, text->color);
                text->color.a = 0.0f;
            }
            for (engine::SpriteRenderer* sprite :
                 object->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
                sprites.emplace_back(sprite, sprite->color);
                sprite->color.a = 0.0f;
            }
        }
        Picture picture = CaptureNow();
        for (auto& [graphic, color] : graphics) {
            graphic->color = color;
        }
        for (auto& [text, color] : texts) {
            text->color = color;
        }
        for (auto& [sprite, color] : sprites) {
            sprite->color = color;
        }
        return picture;
    }
    Picture CaptureWithout(const std::string& path) {
        engine::GameObject* object = engine::FindByPath(*m_Engine, path);
        EXPECT_NE(object, nullptr) << path;
        return object != nullptr ? CaptureWithout(std::vector{object}) : Picture{};
    }
    Picture CaptureNow() {
        auto picture = m_Backend->Capture();
        EXPECT_TRUE(picture.ok()) << (picture.ok() ? "" : picture.error());
        return picture ? std::move(picture.value()) : Picture{};
    }

    // Where the object at `path` shows on screen now, in game pixels: the box of the pixels it
    // changes (empty when it shows nowhere: inactive, clear or wholly covered).
    engine::Rect DrawnExtent(const std::string& path) {
        const Picture with = CaptureNow();
        return engine::sdl::testing::ChangedBox(with, CaptureWithout(path), *m_Backend);
    }
    engine::Rect DrawnExtent(engine::GameObject* object) {
        const Picture with = CaptureNow();
        return engine::sdl::testing::ChangedBox(with, CaptureWithout(std::vector{object}),
                                                *m_Backend);
    }

    // The contrast ratio of the text at `path` against what it is drawn on, taken under the
    // pixels the text changes.
    double TextContrast(const std::string& path) {
        const engine::GameObject* object = engine::FindByPath(*m_Engine, path);
        const auto* text = object != nullptr ? object->GetComponent<engine::Text>() : nullptr;
        EXPECT_NE(text, nullptr) << path;
        if (text == nullptr) {
            return 0.0;
        }
        const Picture with = CaptureNow();
        return engine::sdl::testing::ContrastUnder(with, CaptureWithout(path), text->DrawColor(),
                                                   *m_Backend);
    }

    // The strings the painter drew in the frame on screen now.
    std::vector<std::string> DrawnStrings() {
        CaptureNow();
        std::vector<std::string> strings;
        for (const auto& [text, size] : m_Backend->painter().lastFrame().strings) {
            strings.push_back(text);
        }
        return strings;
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
    std::unique_ptr<app::PlatformServices> m_Services;
    std::unique_ptr<SdlBackend> m_Backend;
    std::unique_ptr<engine::Engine> m_Engine;
    std::unique_ptr<GameScene> m_Scene;
    std::unique_ptr<app::ScriptDriver> m_Driver;
    std::ostringstream m_Out;
};

// A box in game pixels, for a failure's message.
inline std::string Show(const engine::Rect& box) {
    return engine::sdl::testing::IsEmpty(box)
               ? std::string("nowhere")
               : fmt::format("({:.0f},{:.0f})-({:.0f},{:.0f})", box.min.x, box.min.y, box.max.x,
                             box.max.y);
}

// Frames until `popup` is listed on screen, then long enough for its opening to settle.
inline bool WaitForPopup(WindowGame& game, const std::string& popup) {
    for (int i = 0; i < 100; ++i) {
        const auto popups = game.State()["popups"];
        if (std::find(popups.begin(), popups.end(), popup) != popups.end()) {
            return game.Play("wait 0.6\n");
        }
        if (!game.Play("frames 6\n")) {
            return false;
        }
    }
    ADD_FAILURE() << popup << " never came";
    return false;
}

}  // namespace mightmaze::windowtest
