// What the window draws of figures and particles: a figure that keeps its pose and tint is
// rasterised once and copied after (and looks the same), a new tint or pose paints it again; a
// canvas object's particles are drawn over its picture; and particles are scattered from the
// game's seed, so the same seed draws the same burst in every run and another seed another.
#include "WindowTestSupport.h"
#include "engine/Engine.h"
#include "engine/ParticleRenderer.h"
#include "engine/Resources.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace engine::sdl {
namespace {

// A canvas with a panel (carrying a burst that waits for Play) and a figure standing beside it.
struct Stage {
    explicit Stage(uint64_t seed = 1) {
        if (!testing::OpenWindow(backend, engine)) {
            return;
        }
        engine->random().Seed(seed);
        // The values are set before Awake runs, as the game's scene sets them.
        auto batch = engine->DeferAwake();
        GameObject* root = engine->CreateGameObject("Canvas");
        root->AddComponent<Canvas>()->matchWidthOrHeight = 0.5f;
        root->AddComponent<RectTransform>()->Stretch();
        GameObject* cell = engine->CreateGameObject("Cell", root);
        auto* cellRect = cell->AddComponent<RectTransform>();
        cellRect->anchoredPosition = {-250.0f, 0.0f};
        cellRect->sizeDelta = {300.0f, 300.0f};
        panel = cell->AddComponent<Image>();
        panel->sprite = "ui_panel";
        burst = cell->AddComponent<ParticleRenderer>();
        burst->emitter.startColor = {1.0f, 0.8f, 0.2f, 1.0f};
        burst->emitter.playOnAwake = false;
        burst->emitter.duration = 0.4f;
        GameObject* figureObject = engine->CreateGameObject("Figure", root);
        auto* figureRect = figureObject->AddComponent<RectTransform>();
        figureRect->anchoredPosition = {250.0f, 0.0f};
        figureRect->sizeDelta = {300.0f, 500.0f};
        figure = figureObject->AddComponent<skel::SkeletonGraphic>();
        skel::SkeletonDataCache skeletons(Resources(MM_CONTENT_DIR));
        auto data = skeletons.Load("Skeletons/NoobElf");
        EXPECT_TRUE(data.ok());
        if (data) {
            figure->SetSkeletonData(data.value());
            figure->Initialize(true);
        }
        backend->painter().recordFrames = true;
    }

    bool ok() const { return engine != nullptr; }
    uint64_t rasterised() const { return backend->painter().figuresRasterised(); }

    // The drawn rectangles of the last frame that lie around the panel's centre and are smaller
    // than a tenth of it: the burst's particles.
    std::vector<SDL_FRect> Particles() const {
        const Rect cell = panel->screenRect();
        const float height = static_cast<float>(backend->screen().height);
        const float cx = cell.center().x;
        const float cy = height - cell.center().y;
        const float reach = (cell.max.x - cell.min.x) * 0.5f;
        std::vector<SDL_FRect> found;
        for (const SDL_FRect& r : backend->painter().lastFrame().rectangles) {
            const bool small = r.w < (cell.max.x - cell.min.x) * 0.3f;
            const bool near =
                std::abs(r.x + r.w / 2 - cx) < reach && std::abs(r.y + r.h / 2 - cy) < reach;
            if (small && near) {
                found.push_back(r);
            }
        }
        return found;
    }

    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<Engine> engine;
    Image* panel = nullptr;
    ParticleRenderer* burst = nullptr;
    skel::SkeletonGraphic* figure = nullptr;
};

TEST(FigureDrawingTest, AStillFigureIsRasterisedOnceAndAgainWhenItsTintOrPoseChanges) {
    Stage stage;
    ASSERT_TRUE(stage.ok());
    stage.engine->Step();
    ASSERT_EQ(stage.rasterised(), 1u);
    auto first = stage.backend->Capture();
    ASSERT_TRUE(first.ok()) << first.error();
    for (int i = 0; i < 5; ++i) {
        stage.engine->Step();
    }
    EXPECT_EQ(stage.rasterised(), 1u);
    auto later = stage.backend->Capture();
    ASSERT_TRUE(later.ok()) << later.error();
    // The copied figure looks as the painted one.
    const Rect area = stage.figure->screenRect();
    int differ = 0;
    for (float y = area.min.y; y < area.max.y; y += 1.0f) {
        for (float x = area.min.x; x < area.max.x; x += 1.0f) {
            const auto a = testing::AtGamePoint(*first, *stage.backend, {x, y});
            const auto b = testing::AtGamePoint(*later, *stage.backend, {x, y});
            differ += a.r != b.r || a.g != b.g || a.b != b.b ? 1 : 0;
        }
    }
    EXPECT_EQ(differ, 0);

    stage.figure->color = {1.0f, 0.5f, 0.5f, 1.0f};
    stage.engine->Step();
    EXPECT_EQ(stage.rasterised(), 2u);
    stage.engine->Step();
    EXPECT_EQ(stage.rasterised(), 2u);

    ASSERT_NE(stage.figure->skeletonData()->FindAnimation("run"), nullptr);
    stage.figure->state().SetAnimation(0, "run", true);
    for (int i = 0; i < 4; ++i) {
        stage.engine->Step();
    }
    EXPECT_GE(stage.rasterised(), 5u) << "a running figure changes its pose every frame";
}

TEST(CanvasParticleTest, ACanvasObjectsBurstIsDrawnAboutItsPicture) {
    Stage stage;
    ASSERT_TRUE(stage.ok());
    // Not played yet: nothing, though the game has only just begun.
    stage.engine->Step();
    EXPECT_TRUE(stage.Particles().empty());
    stage.burst->Play();
    for (int i = 0; i < 12; ++i) {
        stage.engine->Step();
    }
    EXPECT_GE(stage.Particles().size(), 3u);
    // Over once the burst's time is up.
    for (int i = 0; i < 60; ++i) {
        stage.engine->Step();
    }
    EXPECT_TRUE(stage.Particles().empty());
}

// The burst's particles a few frames into a play, in a game of `seed`.
std::vector<SDL_FRect> BurstOf(uint64_t seed) {
    Stage stage(seed);
    EXPECT_TRUE(stage.ok());
    if (!stage.ok()) {
        return {};
    }
    stage.engine->Step();
    stage.burst->Play();
    for (int i = 0; i < 12; ++i) {
        stage.engine->Step();
    }
    return stage.Particles();
}

bool Same(const std::vector<SDL_FRect>& a, const std::vector<SDL_FRect>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].w != b[i].w) {
            return false;
        }
    }
    return true;
}

TEST(CanvasParticleTest, TheSameSeedScattersTheSameBurstAndAnotherSeedAnother) {
    // Another stage first, so that the second run's objects lie elsewhere in memory.
    const std::vector<SDL_FRect> first = BurstOf(7);
    auto keep = std::make_unique<Stage>(3);
    const std::vector<SDL_FRect> again = BurstOf(7);
    const std::vector<SDL_FRect> other = BurstOf(8);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(Same(first, again));
    EXPECT_FALSE(Same(first, other));
}

}  // namespace
}  // namespace engine::sdl
