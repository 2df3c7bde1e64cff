// The world's still backdrop is copied from one composed picture while the camera and the
// backdrop stay put, and that copy shows exactly what drawing it directly shows; anything that
// moves or changes is drawn afresh.
#include "WindowTestSupport.h"
#include "backend/sdl/SdlBackend.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine::sdl {
namespace {

// A camera over a meadow backdrop, a maze board on it and a plain bar on top.
struct WorldFixture {
    WorldFixture() {
        if (!testing::OpenWindow(backend, engine)) {
            return;
        }
        GameObject* eye = engine->CreateGameObject("Main Camera");
        camera = eye->AddComponent<Camera>();
        camera->SetOrthographicSize(6.0f);
        camera->backgroundColor = {0.1f, 0.1f, 0.3f, 1.0f};
        backdrop = AddSprite("Backdrop", "bg_theme_0", {40.0f, 60.0f}, 0);
        board = AddSprite("Board", "maze_3x3_forest", {9.0f, 9.0f}, 1);
        bar = AddSprite("Bar", "", {2.0f, 0.3f}, 2);
        bar->color = {0.9f, 0.2f, 0.2f, 1.0f};
    }

    SpriteRenderer* AddSprite(const char* name, const char* sprite, Vec2 size, int order) {
        GameObject* object = engine->CreateGameObject(name);
        auto* renderer = object->AddComponent<SpriteRenderer>();
        renderer->sprite = sprite;
        renderer->size = size;
        renderer->SetSortingOrder(order);
        return renderer;
    }

    // Steps a frame and reads it back (which draws it again).
    Picture Frame() {
        engine->Step();
        copiedStill = backend->painter().drewStillWorld();
        auto picture = backend->Capture();
        EXPECT_TRUE(picture.ok()) << (picture.ok() ? "" : picture.error());
        return picture.ok() ? std::move(picture.value()) : Picture{};
    }

    bool ok() const { return engine != nullptr; }

    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<Engine> engine;
    Camera* camera = nullptr;
    SpriteRenderer* backdrop = nullptr;
    SpriteRenderer* board = nullptr;
    SpriteRenderer* bar = nullptr;
    // The last stepped frame copied the composed backdrop.
    bool copiedStill = false;
};

TEST(StillWorldTest, AStillBackdropIsCopiedAndLooksAsWhenDrawnDirectly) {
    WorldFixture world;
    ASSERT_TRUE(world.ok());
    const Picture direct = world.Frame();
    EXPECT_FALSE(world.copiedStill);
    const Picture composed = world.Frame();
    EXPECT_TRUE(world.copiedStill);
    const Picture copied = world.Frame();
    EXPECT_TRUE(world.copiedStill);
    ASSERT_EQ(direct.rgba.size(), copied.rgba.size());
    EXPECT_TRUE(direct.rgba == composed.rgba);
    EXPECT_TRUE(direct.rgba == copied.rgba);
}

TEST(StillWorldTest, AMovingCameraOrAChangedBackdropIsDrawnAfresh) {
    WorldFixture world;
    ASSERT_TRUE(world.ok());
    world.Frame();
    const Picture still = world.Frame();
    ASSERT_TRUE(world.copiedStill);

    world.camera->transform()->SetPosition({1.5f, 0.0f, -10.0f});
    const Picture moved = world.Frame();
    EXPECT_FALSE(world.copiedStill);
    EXPECT_FALSE(still.rgba == moved.rgba);

    world.camera->transform()->SetPosition({0.0f, 0.0f, -10.0f});
    world.Frame();
    world.backdrop->color = {0.3f, 0.3f, 1.0f, 1.0f};
    world.Frame();
    const Picture tinted = world.Frame();
    EXPECT_TRUE(world.copiedStill);
    // The backdrop's corner, away from the board, shows the new tint.
    const auto corner = testing::AtGamePoint(tinted, *world.backend, {4.0f, 4.0f});
    const auto before = testing::AtGamePoint(still, *world.backend, {4.0f, 4.0f});
    EXPECT_LT(corner.g + 40, before.g);
    EXPECT_LT(corner.r + 20, before.r);
}

}  // namespace
}  // namespace engine::sdl
