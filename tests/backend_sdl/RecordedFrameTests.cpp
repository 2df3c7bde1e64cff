// What the painter records of a frame for the window benchmark's bare loop: every copy onto the
// screen with the pixels it laid there, its texture's colour and alpha applied, so that laying
// those pixels again, in order, gives back the picture the window shows.
#include "WindowTestSupport.h"
#include "backend/sdl/SdlBackend.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace engine::sdl {
namespace {

// A camera over a backdrop, a board and a bar (composed into one still picture), and over them on
// a canvas a translucent tinted panel (nine-sliced, kept at its size) and a translucent plain fill.
struct RecordedWorld {
    RecordedWorld() {
        if (!testing::OpenWindow(backend, engine)) {
            return;
        }
        GameObject* eye = engine->CreateGameObject("Main Camera");
        eye->AddComponent<Camera>()->SetOrthographicSize(6.0f);
        Add("Backdrop", "bg_theme_0", {40.0f, 60.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, 0);
        Add("Bar", "", {3.0f, 0.6f}, {0.9f, 0.2f, 0.2f, 0.8f}, 2);
        Add("Board", "maze_3x3_forest", {6.0f, 6.0f}, {0.6f, 1.0f, 0.8f, 0.5f}, 3);
        GameObject* root = engine->CreateGameObject("Canvas");
        root->AddComponent<Canvas>();
        root->AddComponent<RectTransform>()->Stretch();
        AddImage(root, "ui_panel", {-150.0f, 200.0f}, {0.6f, 0.9f, 1.0f, 0.6f});
        AddImage(root, "", {150.0f, -200.0f}, {0.2f, 0.4f, 0.9f, 0.5f});
    }

    void AddImage(GameObject* canvas, const char* sprite, Vec2 at, Color color) {
        GameObject* object = engine->CreateGameObject(sprite, canvas);
        auto* rect = object->AddComponent<RectTransform>();
        rect->anchoredPosition = at;
        rect->sizeDelta = {500.0f, 400.0f};
        auto* image = object->AddComponent<Image>();
        image->sprite = sprite;
        image->color = color;
    }

    void Add(const char* name, const char* sprite, Vec2 size, Color color, int order) {
        GameObject* object = engine->CreateGameObject(name);
        auto* renderer = object->AddComponent<SpriteRenderer>();
        renderer->sprite = sprite;
        renderer->size = size;
        renderer->color = color;
        renderer->SetSortingOrder(order);
    }

    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<Engine> engine;
};

TEST(RecordedFrameTest, LayingTheRecordedPixelsAgainGivesTheWindowsPicture) {
    RecordedWorld world;
    ASSERT_TRUE(world.engine != nullptr);
    // Frames enough for the steady state: the backdrop composed, the board kept at its size.
    for (int i = 0; i < 3; ++i) {
        world.engine->Step();
    }
    SdlPainter& painter = world.backend->painter();
    painter.recordFrames = true;
    painter.recordPixels = true;
    world.engine->Step();
    const PaintedFrame frame = painter.lastFrame();
    painter.recordFrames = false;
    painter.recordPixels = false;
    auto shown = world.backend->Capture();
    ASSERT_TRUE(shown.ok()) << shown.error();

    const SDL_Rect area = world.backend->gameArea();
    ASSERT_EQ(frame.copies.size(), 3u);
    EXPECT_FALSE(frame.copies.front().blended);
    // Straight-alpha "over", each copy's pixels on the ones before, in the order laid.
    std::vector<int> laid(static_cast<size_t>(area.w) * area.h * 3, 0);
    for (const PaintedCopy& copy : frame.copies) {
        const SDL_Rect at = PixelArea(copy.area);
        ASSERT_EQ(copy.pixels.size(), static_cast<size_t>(at.w) * at.h);
        for (int y = 0; y < at.h; ++y) {
            for (int x = 0; x < at.w; ++x) {
                const int sx = at.x + x;
                const int sy = at.y + y;
                if (sx < 0 || sy < 0 || sx >= area.w || sy >= area.h) {
                    continue;
                }
                const uint32_t texel = copy.pixels[static_cast<size_t>(y) * at.w + x];
                const int alpha = copy.blended ? static_cast<int>(texel >> 24) : 255;
                int* out = &laid[(static_cast<size_t>(sy) * area.w + sx) * 3];
                for (int c = 0; c < 3; ++c) {
                    const int value = static_cast<int>(texel >> (16 - 8 * c)) & 0xff;
                    out[c] = (value * alpha + out[c] * (255 - alpha) + 127) / 255;
                }
            }
        }
    }
    // The renderer's blending rounds its own way: a few steps of difference at most.
    int worst = 0;
    for (int y = 0; y < area.h; ++y) {
        for (int x = 0; x < area.w; ++x) {
            const Picture::Pixel p = shown.value().At(area.x + x, area.y + y);
            const int* l = &laid[(static_cast<size_t>(y) * area.w + x) * 3];
            worst =
                std::max({worst, std::abs(p.r - l[0]), std::abs(p.g - l[1]), std::abs(p.b - l[2])});
        }
    }
    EXPECT_LE(worst, 3);
}

}  // namespace
}  // namespace engine::sdl
