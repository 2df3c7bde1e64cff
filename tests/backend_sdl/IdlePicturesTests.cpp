// The painter's ready-made pictures that a frame did not draw: the rule that keeps a few of them
// for a while, and the window holding no more of them than that while a board and a label grow
// in a tween and while a large view leaves the screen.
#include "WindowTestSupport.h"
#include "backend/sdl/IdlePictures.h"
#include "backend/sdl/SdlBackend.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine::sdl {
namespace {

struct Kept {
    uint64_t lastUsed = 0;
    size_t bytes = 0;
};

struct IdleCase {
    std::string name;
    std::map<std::string, Kept> entries;
    uint64_t drawnFrame = 0;
    IdleLimits limits;
    std::vector<std::string> left;
};

class IdlePicturesRule : public ::testing::TestWithParam<IdleCase> {};

TEST_P(IdlePicturesRule, KeepsWhatWasDrawnAndTheLatestIdleOnesWithinTheLimits) {
    IdleCase c = GetParam();
    std::vector<std::string> released;
    ForgetIdlePictures(
        c.entries, c.drawnFrame, c.limits, [](const Kept& kept) { return kept.bytes; },
        [&](const Kept& kept) { released.push_back(std::to_string(kept.lastUsed)); });
    std::vector<std::string> left;
    for (const auto& [name, kept] : c.entries) {
        left.push_back(name);
    }
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(released.size() + left.size(), GetParam().entries.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IdlePicturesRule,
    ::testing::Values(
        // Drawn in the frame: kept however large.
        IdleCase{"drawn", {{"a", {10, 5000}}, {"b", {10, 9000}}}, 10, {30, 100}, {"a", "b"}},
        // Idle ones within the bytes, the most recently drawn first.
        IdleCase{"latestFirst",
                 {{"old", {7, 60}}, {"newer", {9, 60}}, {"now", {10, 500}}},
                 10,
                 {30, 100},
                 {"newer", "now"}},
        // An idle picture larger than the whole allowance goes, a smaller older one stays.
        IdleCase{"tooLarge", {{"big", {9, 200}}, {"small", {5, 40}}}, 10, {30, 100}, {"small"}},
        // Kept for `frames` at most, however small.
        IdleCase{"tooOld", {{"a", {70, 0}}, {"b", {71, 1}}}, 100, {30, 100}, {"b"}},
        // Nothing idle kept when nothing is allowed.
        IdleCase{"none", {{"a", {3, 1}}, {"b", {4, 0}}}, 4, {30, 0}, {"b"}}),
    [](const auto& info) { return info.param.name; });

// A canvas made for 1080 x 1920 with a framed board and a label in the middle, both of which can
// grow, and a large panel that can leave.
struct GrowingCanvas {
    GrowingCanvas() {
        if (!testing::OpenWindow(backend, engine)) {
            return;
        }
        GameObject* root = engine->CreateGameObject("Canvas");
        root->AddComponent<Canvas>()->matchWidthOrHeight = 0.5f;
        root->AddComponent<RectTransform>()->Stretch();
        panel = engine->CreateGameObject("Panel", root);
        panel->AddComponent<RectTransform>()->sizeDelta = {1000.0f, 1400.0f};
        panel->AddComponent<Image>()->sprite = "ui_panel";
        GameObject* board = engine->CreateGameObject("Board", root);
        boardRect = board->AddComponent<RectTransform>();
        board->AddComponent<Image>()->sprite = "ui_panel_dark";
        GameObject* label = engine->CreateGameObject("Label", root);
        label->AddComponent<RectTransform>()->sizeDelta = {900.0f, 300.0f};
        text = label->AddComponent<Text>();
        text->text = "BOSS FIGHT!";
    }

    bool ok() const { return engine != nullptr; }
    // The idle pictures the window may keep: a quarter of its game area's pixels, in bytes.
    size_t allowance() const {
        return static_cast<size_t>(backend->gameArea().w) * backend->gameArea().h;
    }

    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<Engine> engine;
    GameObject* panel = nullptr;
    RectTransform* boardRect = nullptr;
    Text* text = nullptr;
};

TEST(IdlePicturesTest, ABoardAndALabelGrowingInATweenLeaveNoPileOfSizesBehind) {
    GrowingCanvas canvas;
    ASSERT_TRUE(canvas.ok());
    size_t most = 0;
    // Each size is drawn for two frames, long enough to be kept ready-made.
    for (int step = 0; step < 40; ++step) {
        canvas.boardRect->sizeDelta = {400.0f + 12.0f * step, 400.0f + 12.0f * step};
        canvas.text->fontSize = 40.0f + 3.0f * step;
        canvas.engine->Step();
        canvas.engine->Step();
        most = std::max(most, canvas.backend->painter().idlePictureBytes());
    }
    EXPECT_LE(most, canvas.allowance());
    EXPECT_GT(canvas.backend->painter().text().size(), 0u);
}

TEST(IdlePicturesTest, ALargeViewThatLeavesTheScreenIsLetGoOnceAFrameIsDrawnWithoutIt) {
    GrowingCanvas canvas;
    ASSERT_TRUE(canvas.ok());
    for (int i = 0; i < 5; ++i) {
        canvas.engine->Step();
    }
    const auto before = canvas.backend->Capture();
    ASSERT_TRUE(before.ok());
    canvas.panel->SetActive(false);
    // The frame it is switched off in was listed for drawing with it; the next one is not.
    canvas.engine->Step();
    canvas.engine->Step();
    EXPECT_LE(canvas.backend->painter().idlePictureBytes(), canvas.allowance());
    // Back on screen, it is drawn as it was.
    canvas.panel->SetActive(true);
    for (int i = 0; i < 3; ++i) {
        canvas.engine->Step();
    }
    const auto after = canvas.backend->Capture();
    ASSERT_TRUE(after.ok());
    EXPECT_TRUE(before->rgba == after->rgba);
}

TEST(IdlePicturesTest, ASpriteNotDrawnForSecondsIsLetGoAndPaintedAgainTheSame) {
    GrowingCanvas canvas;
    ASSERT_TRUE(canvas.ok());
    for (int i = 0; i < 5; ++i) {
        canvas.engine->Step();
    }
    const auto before = canvas.backend->Capture();
    ASSERT_TRUE(before.ok());
    const size_t sprites = canvas.backend->painter().spriteCount();
    canvas.panel->SetActive(false);
    // A moment away keeps it.
    for (int i = 0; i < 60; ++i) {
        canvas.engine->Step();
    }
    EXPECT_EQ(canvas.backend->painter().spriteCount(), sprites);
    for (int i = 0; i < 300; ++i) {
        canvas.engine->Step();
    }
    EXPECT_EQ(canvas.backend->painter().spriteCount(), sprites - 1);
    canvas.panel->SetActive(true);
    for (int i = 0; i < 3; ++i) {
        canvas.engine->Step();
    }
    EXPECT_EQ(canvas.backend->painter().spriteCount(), sprites);
    const auto after = canvas.backend->Capture();
    ASSERT_TRUE(after.ok());
    EXPECT_TRUE(before->rgba == after->rgba);
}

}  // namespace
}  // namespace engine::sdl
