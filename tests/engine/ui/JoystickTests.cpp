/*
 * Checks how a Joystick turns a drag, held keys or a direction set from code into a direction
 * whose axes are each -1, 0 or 1. The fixture puts the stick below the screen's centre; Drag
 * presses its middle and then moves, and AtAngle gives the points to drag to. A drag overrides
 * keys, and keys override the set direction. Disabling, a reset, a pause or a popup on top keeps a
 * press from pushing the stick.
 */
#include "UITestSupport.h"
#include "TestNames.h"
#include "engine/ui/Joystick.h"

#include <cmath>
#include <numbers>

namespace uitest {
namespace {

class JoystickTest : public UITest {
protected:
    JoystickTest() {
        // A base of radius 150 whose centre is 500 units below the screen's centre.
        engine::GameObject* base = Element("joystick", nullptr, {0.0f, -500.0f}, {300.0f, 300.0f});
        base->AddComponent<engine::Image>();
        m_Stick = base->AddComponent<engine::Joystick>();
    }

    // Angles run counterclockwise from the right, with y up. The default 120 lies inside the
    // radius of 150 and well beyond the dead zone: at 90 degrees the point is (0, -380) from the
    // screen's centre.
    engine::Vec2 AtAngle(float degrees, float distance = 120.0f) const {
        const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
        return CentreScreen({distance * std::cos(radians), -500.0f + distance * std::sin(radians)});
    }

    // Presses at the base's centre and drags to `to`.
    void Drag(engine::Vec2 to) {
        m_Backend.PushPointerDown(CentreScreen({0.0f, -500.0f}));
        m_Engine.Step();
        m_Backend.PushPointerMove(to);
        m_Engine.Step();
    }

    engine::Joystick* m_Stick = nullptr;
};

struct SectorCase {
    float degrees;
    engine::Vec2 expected;
};

// googletest finds this by argument-dependent lookup to print a failing case, so it has to stay in
// SectorCase's namespace.
void PrintTo(const SectorCase& c, std::ostream* os) {
    *os << c.degrees << " degrees";
}

class JoystickSectors : public JoystickTest, public ::testing::WithParamInterface<SectorCase> {};

// An axis counts once its share of the push passes sin 22.5 degrees, about 0.383: at 22 degrees y
// is 0.375 and reads 0, at 23 it is 0.391 and reads 1. Diagonals are (1, 1), not unit vectors.
TEST_P(JoystickSectors, EachAxisSnapsWith22AndAHalfDegreeSectors) {
    Drag(AtAngle(GetParam().degrees));
    EXPECT_TRUE(m_Stick->isDragging());
    EXPECT_EQ(m_Stick->Direction(), GetParam().expected) << GetParam().degrees << " degrees";
    EXPECT_EQ(
        engine::Joystick::Snap(AtAngle(GetParam().degrees, 1.0f) - CentreScreen({0.0f, -500.0f})),
        GetParam().expected);
}

// Each border between sectors, from 22.5 to 337.5 degrees in steps of 45, has a case within half a
// degree of it.
INSTANTIATE_TEST_SUITE_P(
    Angles, JoystickSectors,
    ::testing::Values(SectorCase{0.0f, {1.0f, 0.0f}}, SectorCase{22.0f, {1.0f, 0.0f}},
                      SectorCase{23.0f, {1.0f, 1.0f}}, SectorCase{45.0f, {1.0f, 1.0f}},
                      SectorCase{67.0f, {1.0f, 1.0f}}, SectorCase{68.0f, {0.0f, 1.0f}},
                      SectorCase{90.0f, {0.0f, 1.0f}}, SectorCase{112.0f, {0.0f, 1.0f}},
                      SectorCase{113.0f, {-1.0f, 1.0f}}, SectorCase{158.0f, {-1.0f, 0.0f}},
                      SectorCase{180.0f, {-1.0f, 0.0f}}, SectorCase{203.0f, {-1.0f, -1.0f}},
                      SectorCase{248.0f, {0.0f, -1.0f}}, SectorCase{270.0f, {0.0f, -1.0f}},
                      SectorCase{293.0f, {1.0f, -1.0f}}, SectorCase{338.0f, {1.0f, 0.0f}}),
    mmtest::ParamName());

TEST_F(JoystickTest, DeadZoneAndReleaseReadNothing) {
    // With a radius of 150, 10 units fall short of the 15 where a direction begins; being held and
    // giving a direction are separate states.
    Drag(AtAngle(90.0f, 10.0f));
    EXPECT_TRUE(m_Stick->isDragging());
    EXPECT_EQ(m_Stick->Direction(), (engine::Vec2{})) << "within a tenth of the range";

    m_Backend.PushPointerMove(AtAngle(90.0f, 400.0f));
    m_Engine.Step();
    EXPECT_EQ(m_Stick->Direction(), (engine::Vec2{0.0f, 1.0f}));
    EXPECT_FLOAT_EQ(m_Stick->handleOffset().Magnitude(), 150.0f) << "the knob stays on the rim";

    m_Backend.PushPointerUp(AtAngle(90.0f, 400.0f));
    m_Engine.Step();
    EXPECT_FALSE(m_Stick->isDragging());
    EXPECT_EQ(m_Stick->Direction(), (engine::Vec2{}));
}

TEST_F(JoystickTest, DisabledReadsNothingAndTakesNoNewPress) {
    Drag(AtAngle(0.0f));
    m_Stick->Disable();
    EXPECT_EQ(m_Stick->Direction(), (engine::Vec2{}));
    m_Stick->Enable();
    EXPECT_EQ(m_Stick->Direction(), (engine::Vec2{1.0f, 0.0f})) << "still held after a fight";
    // The old press is let go first, so the next Drag is a new press, made while disabled;
    // enabling afterwards must not pick it up.
    m_Backend.PushPointerUp(AtAngle(0.0f));
    m_Engine.Step();

    m_Stick->Disable();
    Drag(AtAngle(0.0f));
    EXPECT_FALSE(m_Stick->isDragging());
    m_Stick->Enable();
    EXPECT_EQ(m_Stick->Direction(), (engine::Vec2{}));
}

TEST_F(JoystickTest, KeysAndTheDriverPushTheStickAndAPressOverridesThem) {
    // A set direction of length 0.3 still reads as a full push along its axis.
    m_Stick->SetDirection({0.0f, 0.3f});
    EXPECT_EQ(m_Stick->Direction(), (engine::Vec2{0.0f, 1.0f}));
    m_Backend.PushKeyDown(engine::Key::A);
    m_Engine.Step();
    EXPECT_EQ(m_Stick->Direction(), (engine::Vec2{-1.0f, 0.0f}));
    Drag(AtAngle(270.0f));
    EXPECT_EQ(m_Stick->Direction(), (engine::Vec2{0.0f, -1.0f}));

    m_Stick->Reset();
    // Reset drops the drag although the pointer is still down. A is released as well, which leaves
    // the set direction as the thing under test.
    m_Backend.PushKeyUp(engine::Key::A);
    m_Engine.Step();
    EXPECT_FALSE(m_Stick->isDragging());
    EXPECT_EQ(m_Stick->Direction(), (engine::Vec2{})) << "reset forgets the set direction";
}

// The window loses focus while the stick is dragged and an arrow key held, and both are let go
// elsewhere: when the game comes back nothing is still pushed.
TEST_F(JoystickTest, APauseLetsGoOfTheDraggedStickAndTheHeldKeys) {
    Drag(AtAngle(90.0f));
    m_Backend.PushKeyDown(engine::Key::Right);
    m_Engine.Step();
    // Had the stick never been held, the checks after the pause would pass for nothing, so the
    // test stops here.
    ASSERT_TRUE(m_Stick->isDragging());
    m_Backend.PushAppEvent(engine::AppEvent::Pause);
    m_Engine.Step();
    m_Backend.PushAppEvent(engine::AppEvent::Resume);
    m_Engine.Step();
    m_Engine.Step();
    EXPECT_FALSE(m_Stick->isDragging());
    EXPECT_EQ(m_Stick->Direction(), (engine::Vec2{}));
    EXPECT_FALSE(m_Engine.input().GetKey(engine::Key::Right));
}

TEST_F(JoystickTest, APopupOverTheStickTakesThePress) {
    MakePopup("LuckyBoxPopup");
    Drag(AtAngle(0.0f));
    EXPECT_FALSE(m_Stick->isDragging());
    EXPECT_EQ(m_Stick->Direction(), (engine::Vec2{}));
}

// The knob on a window half the reference size, as the desktop window opens: it sits where the
// pointer is, and never leaves the ring however far the pointer goes.
TEST_F(JoystickTest, TheKnobFollowsThePointerAndStaysInsideItsRing) {
    m_Backend.SetScreen({540, 960, 96.0f});
    engine::GameObject* knob = Element("Handle", m_Stick->gameObject(), {}, {100.0f, 100.0f});
    m_Stick->handle = knob->GetComponent<engine::RectTransform>();
    const auto knobOffset = [&] {
        return knob->GetComponent<engine::RectTransform>()->canvasRect().center() -
               m_Stick->gameObject()->GetComponent<engine::RectTransform>()->canvasRect().center();
    };
    // Screen points: the base's centre is 250 screen pixels below the screen's (scale 0.5).
    const engine::Vec2 centre{270.0f, 480.0f - 250.0f};
    m_Backend.PushPointerDown(centre);
    m_Engine.Step();
    m_Backend.PushPointerMove(centre + engine::Vec2{20.0f, 0.0f});
    m_Engine.Step();
    EXPECT_FLOAT_EQ(knobOffset().x, 40.0f) << "20 screen pixels are 40 canvas units";
    EXPECT_FLOAT_EQ(knobOffset().y, 0.0f);

    // 300 pixels are 600 canvas units, far past the ring. The knob has a radius of 50, so its
    // centre stops at 150 - 50 = 100.
    m_Backend.PushPointerMove(centre + engine::Vec2{0.0f, 300.0f});
    m_Engine.Step();
    EXPECT_EQ(m_Stick->Direction(), (engine::Vec2{0.0f, 1.0f}));
    EXPECT_FLOAT_EQ(knobOffset().x, 0.0f);
    EXPECT_FLOAT_EQ(knobOffset().y, 100.0f) << "the knob's edge rests on the ring's";

    m_Backend.PushPointerUp(centre + engine::Vec2{0.0f, 300.0f});
    m_Engine.Step();
    EXPECT_EQ(knobOffset(), (engine::Vec2{})) << "released, the knob goes home";
}

}  // namespace
}  // namespace uitest
