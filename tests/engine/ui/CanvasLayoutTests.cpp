/*
 * Checks the arithmetic of the canvas: its scale for a given screen, the rectangles of nested
 * elements, the draw order of UI against world sprites, and the clamping of an image's fill.
 * Tables of cases drive the scaling and fill tests, each case getting a fresh scene from the
 * UITest fixture. Expected rectangles are in canvas units with the origin at the bottom left, on
 * the fixture's 1080 x 1920 canvas.
 */
#include "UITestSupport.h"
#include "TestNames.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Text.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

namespace uitest {
namespace {

// One screen, the match setting (0 follows the width, 1 the height), and the scale and canvas size
// they should give. Where there is a screen, size times scale equals the screen in pixels.
struct ScalingCase {
    int screenWidth;
    int screenHeight;
    float match;
    float scale;
    engine::Vec2 size;
};

class CanvasScaling : public UITest, public ::testing::WithParamInterface<ScalingCase> {};

TEST_P(CanvasScaling, ScalesTheReferenceResolutionToTheScreen) {
    const ScalingCase& c = GetParam();
    m_Backend.SetScreen({c.screenWidth, c.screenHeight, 440.0f});
    m_Canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(m_Canvas->scaleFactor(), c.scale, 1e-4f);
    EXPECT_NEAR(m_Canvas->size().x, c.size.x, 1e-2f);
    EXPECT_NEAR(m_Canvas->size().y, c.size.y, 1e-2f);
}

// For 1440 x 1920 matched to the width the scale is 1440 / 1080 = 4/3, so the height becomes 1920
// / (4/3) = 1440 units. For 2160 x 960 the two ratios are 2 and 0.5; a geometric blend gives 1,
// where a plain average would give 1.25.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScaling,
    ::testing::Values(ScalingCase{1080, 1920, 0.0f, 1.0f, {1080.0f, 1920.0f}},
                      ScalingCase{540, 960, 0.0f, 0.5f, {1080.0f, 1920.0f}},
                      // A wider phone: matching the width keeps 1080 units across.
                      ScalingCase{1440, 1920, 0.0f, 4.0f / 3.0f, {1080.0f, 1440.0f}},
                      ScalingCase{1440, 1920, 1.0f, 1.0f, {1440.0f, 1920.0f}},
                      // Twice as wide, half as tall: the half-way blend keeps the scale at 1.
                      ScalingCase{2160, 960, 0.5f, 1.0f, {2160.0f, 960.0f}},
                      // No screen yet: nothing divides by zero.
                      ScalingCase{0, 0, 0.0f, 1.0f, {0.0f, 0.0f}}),
    mmtest::ParamName());

// The panel's centre is the canvas centre (540, 960) plus (100, -200), which is (640, 760). Half
// its size, (200, 150), on either side gives the two corners.
TEST_F(UITest, ElementRectFollowsAnchorsPivotAndParentScale) {
    engine::GameObject* panel = Element("Panel", nullptr, {100.0f, -200.0f}, {400.0f, 300.0f});
    const engine::Rect rect = panel->GetComponent<engine::RectTransform>()->canvasRect();
    EXPECT_EQ(rect.min, (engine::Vec2{440.0f, 610.0f}));
    EXPECT_EQ(rect.max, (engine::Vec2{840.0f, 910.0f}));

    // A child anchored at the panel's top-right corner, pivot at its own top-right.
    engine::GameObject* close = Element("Close", panel, {0.0f, 0.0f}, {50.0f, 50.0f});
    auto* closeRect = close->GetComponent<engine::RectTransform>();
    closeRect->anchorMin = closeRect->anchorMax = closeRect->pivot = {1.0f, 1.0f};
    EXPECT_EQ(closeRect->canvasRect().min, (engine::Vec2{790.0f, 860.0f}));

    // Scaling the panel shrinks it and its children about the panel's pivot.
    panel->transform()->SetLocalScale({0.5f, 0.5f, 1.0f});
    // At half scale the panel reaches 100 and 75 units from its centre (640, 760), which puts its
    // top-right corner, the child's anchor, at (740, 835).
    EXPECT_EQ(closeRect->canvasRect().max, (engine::Vec2{740.0f, 835.0f}));
    EXPECT_EQ(closeRect->position(), (engine::Vec2{740.0f, 835.0f}));

    closeRect->SetPosition({640.0f, 760.0f});
    // The target lies (-100, -75) canvas units from the anchor. The offset is kept in the parent's
    // units, so the scale of 0.5 doubles it. The same division turns the (10, 10) step below into
    // (20, 20).
    EXPECT_EQ(closeRect->anchoredPosition, (engine::Vec2{-200.0f, -150.0f}));
    EXPECT_EQ(closeRect->InverseTransformPoint({650.0f, 770.0f}), (engine::Vec2{20.0f, 20.0f}));
}

TEST_F(UITest, UIItemsDrawAfterTheWorldInHierarchyOrder) {
    // The sprite gets the last layer and a high order, the strongest claim to the front that
    // sorting offers, yet it must still come before every UI item.
    m_Engine.sortingLayers().Set({"Background", "Default", "Character"});
    auto* sprite = m_Engine.CreateGameObject("Hero")->AddComponent<engine::SpriteRenderer>();
    sprite->SetSortingLayerName("Character");
    sprite->SetSortingOrder(1000);
    auto* view = Element("View", nullptr, {}, {100.0f, 100.0f})->AddComponent<engine::Image>();
    auto* label =
        Element("Label", view->gameObject(), {}, {100.0f, 100.0f})->AddComponent<engine::Text>();
    auto* popup = MakePopup("Popup")->GetComponent<engine::Image>();
    // The draw list is read only after a step, once the whole tree is in place.
    m_Engine.Step();

    std::vector<const engine::Renderer*> drawn;
    for (const engine::DrawItem& item : m_Engine.drawList().items) {
        drawn.push_back(item.renderer);
    }
    // Matches the whole list, so an extra or missing item fails too. A parent comes before its
    // child, and the popup, a later sibling of the view, comes after both.
    EXPECT_THAT(drawn, ::testing::ElementsAre(sprite, view, label, popup));
    EXPECT_EQ(m_Engine.drawList().items.back().kind, engine::RendererKind::UI);
}

struct FillCase {
    float amount;
    float expected;
};

class FillAmount : public UITest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillAmount, IsClampedToZeroToOne) {
    auto* image = Element("Bar", nullptr, {}, {200.0f, 20.0f})->AddComponent<engine::Image>();
    image->fillMethod = engine::FillMethod::Horizontal;
    image->SetFillAmount(GetParam().amount);
    EXPECT_EQ(image->fillAmount(), GetParam().expected);
    const engine::Rect filled = image->FilledCanvasRect();
    // Only the width follows the amount: 0.25 gives 50 of 200 units, and 1.7 is cut to 1 and gives
    // 200. The height stays at 20.
    EXPECT_FLOAT_EQ(filled.size().x, 200.0f * GetParam().expected);
    EXPECT_FLOAT_EQ(filled.size().y, 20.0f);
}

// NaN has a case of its own because each ordered comparison with it is false, so a plain min/max
// clamp can let it through. It has to count as empty.
INSTANTIATE_TEST_SUITE_P(
    Amounts, FillAmount,
    ::testing::Values(FillCase{-0.5f, 0.0f}, FillCase{0.0f, 0.0f}, FillCase{0.25f, 0.25f},
                      FillCase{1.0f, 1.0f}, FillCase{1.7f, 1.0f},
                      FillCase{std::numeric_limits<float>::quiet_NaN(), 0.0f},
                      FillCase{std::numeric_limits<float>::infinity(), 1.0f},
                      FillCase{-std::numeric_limits<float>::infinity(), 0.0f}),
    mmtest::ParamName());

}  // namespace
}  // namespace uitest
