/*
 * Checks where a LinearLayout puts its children along a row or column, and that it arranges them
 * again when children or boxes change. A table of cases runs through one parameterised test, while
 * the change tests use the same fixture under another name and edit a line already built. Line
 * makes the box, configures it and adds children; centre and size read them back as canvas
 * rectangles. Places are read right after a change with no frame stepped, except after a destroy.
 */
#include "UITestSupport.h"
#include "engine/ui/LinearLayout.h"

#include <string>
#include <vector>

namespace uitest {
namespace {

using engine::LinearLayout;
using engine::Vec2;
using Align = LinearLayout::Align;
using Axis = LinearLayout::Axis;

struct LayoutCase {
    const char* name;
    LinearLayout::Settings settings;
    // The line's box and its children's sizes.
    Vec2 box;
    // One entry for each child, in step with centres and arranged: the test reads all of them by
    // the same index, so the lists must be equally long.
    std::vector<Vec2> sizes;
    // Each child's centre from the box's centre, and its size once arranged.
    std::vector<Vec2> centres;
    std::vector<Vec2> arranged;
};

// Settings are axis, spacing, padding (left, right, top, bottom), then alignment along and across
// the line. In the first case the children take 3 * 140 + 2 * 40 = 500, so the row starts at -250
// and the first centre is -250 + 70 = -180. In the shared row, 300 less 20 of padding and 40 of
// spacing leaves 240, or 80 each; padding of 5 above and 15 below lifts the centres to y = 5.
const LayoutCase kCases[] = {
    {"RowCentredWithSpacing",
     {Axis::Row, 40.0f, {}, Align::Center, Align::Center},
     {900.0f, 150.0f},
     {{140.0f, 140.0f}, {140.0f, 140.0f}, {140.0f, 140.0f}},
     {{-180.0f, 0.0f}, {0.0f, 0.0f}, {180.0f, 0.0f}},
     {{140.0f, 140.0f}, {140.0f, 140.0f}, {140.0f, 140.0f}}},
    {"RowFromItsStartInsidePadding",
     {Axis::Row, 10.0f, {20.0f, 0.0f, 0.0f, 0.0f}, Align::Start, Align::Center},
     {400.0f, 100.0f},
     {{100.0f, 50.0f}, {60.0f, 80.0f}},
     {{-130.0f, 0.0f}, {-40.0f, 0.0f}},
     {{100.0f, 50.0f}, {60.0f, 80.0f}}},
    {"RowAtItsEndAlignedToTheTop",
     {Axis::Row, 0.0f, {0.0f, 30.0f, 10.0f, 0.0f}, Align::End, Align::Start},
     {400.0f, 100.0f},
     {{100.0f, 50.0f}, {50.0f, 20.0f}},
     {{70.0f, 15.0f}, {145.0f, 30.0f}},
     {{100.0f, 50.0f}, {50.0f, 20.0f}}},
    {"RowSharingItsLengthAndFillingItsHeight",
     {Axis::Row, 20.0f, {10.0f, 10.0f, 5.0f, 15.0f}, Align::Stretch, Align::Stretch},
     {300.0f, 100.0f},
     {{10.0f, 10.0f}, {500.0f, 10.0f}, {70.0f, 10.0f}},
     {{-100.0f, 5.0f}, {0.0f, 5.0f}, {100.0f, 5.0f}},
     {{80.0f, 80.0f}, {80.0f, 80.0f}, {80.0f, 80.0f}}},
    {"ColumnTopDownAlignedRight",
     {Axis::Column, 20.0f, {0.0f, 10.0f, 0.0f, 0.0f}, Align::Start, Align::End},
     {300.0f, 600.0f},
     {{100.0f, 100.0f}, {200.0f, 50.0f}},
     {{90.0f, 250.0f}, {40.0f, 155.0f}},
     {{100.0f, 100.0f}, {200.0f, 50.0f}}},
    {"ColumnCentredWithPaddingBelow",
     {Axis::Column, 10.0f, {0.0f, 0.0f, 0.0f, 100.0f}, Align::Center, Align::Center},
     {200.0f, 500.0f},
     {{50.0f, 100.0f}, {50.0f, 100.0f}},
     {{0.0f, 105.0f}, {0.0f, -5.0f}},
     {{50.0f, 100.0f}, {50.0f, 100.0f}}},
};

// The change tests run this class through TEST_F, where there is no parameter, so GetParam must
// stay out of them and of the helpers here.
class LinearLayoutTest : public UITest, public ::testing::WithParamInterface<LayoutCase> {
protected:
    // A line of children in a box centred on the canvas, arranged once built.
    LinearLayout* Line(const LinearLayout::Settings& settings, Vec2 box,
                       const std::vector<Vec2>& sizes) {
        engine::GameObject* line = Element("Line", nullptr, {}, box);
        auto* layout = line->AddComponent<LinearLayout>();
        layout->Configure(settings);
        for (size_t i = 0; i < sizes.size(); ++i) {
            m_Items.push_back(Child("Item" + std::to_string(i), line, sizes[i]));
        }
        return layout;
    }

    // A child made as the views make theirs: a stray place, then its size.
    engine::GameObject* Child(const std::string& name, engine::GameObject* parent, Vec2 size) {
        engine::GameObject* object = m_Engine.CreateGameObject(name, parent);
        auto* rect = object->AddComponent<engine::RectTransform>();
        // The layout has to overwrite this place; a child it missed would show up far off.
        rect->anchoredPosition = {999.0f, 999.0f};
        rect->SetSize(size);
        return object;
    }

    // Taking off (540, 960), the middle of the canvas, counts places from the centre of the line's
    // box.
    Vec2 centre(size_t i) const {
        return m_Items[i]->GetComponent<engine::RectTransform>()->canvasRect().center() -
               engine::Vec2{540.0f, 960.0f};
    }
    Vec2 size(size_t i) const {
        return m_Items[i]->GetComponent<engine::RectTransform>()->canvasRect().size();
    }

    // Plain pointers to objects the engine destroys, so a test that destroys one has to erase its
    // entry, which also shifts the indices.
    std::vector<engine::GameObject*> m_Items;
};

TEST_P(LinearLayoutTest, PlacesEachChildAsItsSettingsSay) {
    const LayoutCase& c = GetParam();
    Line(c.settings, c.box, c.sizes);
    for (size_t i = 0; i < c.centres.size(); ++i) {
        EXPECT_EQ(centre(i), c.centres[i]) << "child " << i;
        EXPECT_EQ(size(i), c.arranged[i]) << "child " << i;
    }
}

// These become part of the test names, so each must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LinearLayoutTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Rows arrange on the changes they are told of: neither they nor the rectangles they place are
// on the engine's lists of work for every frame.
static_assert(!engine::detail::OverridesUpdate<LinearLayout, engine::Component>() &&
              !engine::detail::OverridesLateUpdate<LinearLayout, engine::Component>());
static_assert(!engine::detail::OverridesUpdate<engine::RectTransform, engine::Component>() &&
              !engine::detail::OverridesLateUpdate<engine::RectTransform, engine::Component>());

using LinearLayoutChangeTest = LinearLayoutTest;

// The menu's case: a row whose second button is hidden and shown again. Centred, the first
// button moves to the middle and back; from the start, it stays where it was.
TEST_F(LinearLayoutChangeTest, AChildSwitchedOffLeavesNoGapAndComesBackInItsPlace) {
    LinearLayout* row = Line({Axis::Row, 20.0f, {}, Align::Center, Align::Center}, {600.0f, 100.0f},
                             {{100.0f, 50.0f}, {100.0f, 50.0f}, {100.0f, 50.0f}});
    // Three children and two gaps take 340, giving centres -120, 0 and 120; with the middle one
    // off, two children and one gap take 220 and sit at -60 and 60.
    m_Items[1]->SetActive(false);
    EXPECT_EQ(centre(0), (Vec2{-60.0f, 0.0f}));
    EXPECT_EQ(centre(2), (Vec2{60.0f, 0.0f}));
    m_Items[1]->SetActive(true);
    EXPECT_EQ(centre(0), (Vec2{-120.0f, 0.0f}));
    EXPECT_EQ(centre(1), (Vec2{0.0f, 0.0f}));

    // Packed from the start, the first centre is -300 + 50 = -250 however many children follow it.
    row->Configure({Axis::Row, 20.0f, {}, Align::Start, Align::Center});
    const Vec2 first = centre(0);
    m_Items[2]->SetActive(false);
    EXPECT_EQ(centre(0), first);
}

TEST_F(LinearLayoutChangeTest, FollowsChildrenMadeResizedOrDestroyedAndAChangeWhileHidden) {
    LinearLayout* row = Line({Axis::Row, 0.0f, {}, Align::Start, Align::Center}, {600.0f, 100.0f},
                             {{100.0f, 50.0f}});
    m_Items.push_back(Child("Late", row->gameObject(), {100.0f, 50.0f}));
    EXPECT_EQ(centre(1), (Vec2{-150.0f, 0.0f})) << "a child made later takes the next place";

    // The first child now spans -300 to 0, so the second, 100 wide, is centred at 50.
    m_Items[0]->GetComponent<engine::RectTransform>()->SetSize({300.0f, 50.0f});
    EXPECT_EQ(centre(1), (Vec2{50.0f, 0.0f})) << "its neighbour grew";

    m_Engine.Destroy(m_Items[0]);
    Frames(1);
    m_Items.erase(m_Items.begin());
    EXPECT_EQ(centre(0), (Vec2{-250.0f, 0.0f})) << "a destroyed child leaves no gap";

    // Changed while the row is hidden, the row is right again when it is shown.
    row->gameObject()->SetActive(false);
    // Two changes pile up while the row is hidden. Once it is shown, the new child, 50 wide, comes
    // first and spans -300 to -250, so its centre is -275.
    m_Items.push_back(Child("WhileHidden", row->gameObject(), {50.0f, 50.0f}));
    m_Items[0]->SetActive(false);
    row->gameObject()->SetActive(true);
    EXPECT_EQ(centre(1), (Vec2{-275.0f, 0.0f}));
}

TEST_F(LinearLayoutChangeTest, NestedLinesArrangeAgainWhenTheOuterGivesThemANewSize) {
    LinearLayout* column =
        Line({Axis::Column, 0.0f, {}, Align::Stretch, Align::Stretch}, {400.0f, 200.0f}, {});
    engine::GameObject* top = Child("Top", column->gameObject(), {10.0f, 10.0f});
    top->AddComponent<LinearLayout>()->Configure(
        {Axis::Row, 0.0f, {}, Align::Stretch, Align::Stretch});
    engine::GameObject* left = Child("Left", top, {10.0f, 10.0f});
    engine::GameObject* right = Child("Right", top, {10.0f, 10.0f});
    // Line was given no sizes and left the list empty; it now holds the inner row's two children,
    // whose places depend on both lines.
    m_Items = {left, right};
    EXPECT_EQ(centre(0), (Vec2{-100.0f, 0.0f}));
    EXPECT_EQ(size(1), (Vec2{200.0f, 200.0f}));

    // Two rows share the column's 200, so the top one keeps the upper 100, centred at y = 50, and
    // its children must follow although nobody touched them.
    Child("Bottom", column->gameObject(), {10.0f, 10.0f});
    EXPECT_EQ(size(0), (Vec2{200.0f, 100.0f})) << "the top row now has half the column";
    EXPECT_EQ(centre(1), (Vec2{100.0f, 50.0f}));

    // The inner row gets 800 and each of its children 400, which puts the right one's centre at
    // 200.
    column->gameObject()->GetComponent<engine::RectTransform>()->SetSize({800.0f, 200.0f});
    EXPECT_EQ(centre(1), (Vec2{200.0f, 50.0f})) << "the column widened, and its rows with it";
}

}  // namespace
}  // namespace uitest
