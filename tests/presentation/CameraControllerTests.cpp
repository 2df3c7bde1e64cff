/*
 * Steps a headless engine frame by frame and checks where CameraController puts the camera, how
 * large its view is and when it calls back. Without a play area, a move aims at the target's
 * position plus the offset and keeps the camera's own depth. CameraTest covers the states and how
 * one replaces another; PlayAreaTest adds a band of the screen in which a whole area has to stay
 * visible. Timed expectations count frames of 1/60 s, so changing a duration in SetUp means
 * recounting the steps in the tests.
 */
#include "backend/headless/HeadlessBackend.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "presentation/CameraController.h"

#include <gtest/gtest.h>

namespace mightmaze {
namespace {

// Differs from every goal used below in x or y, so equality with it means the camera has not moved
// or has been put back.
constexpr engine::Vec3 kBeginPoint{0.0f, 1.0f, -10.0f};
constexpr float kBeginSize = 12.0f;

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        // In frames of 1/60 s the opening waits 30 and then moves for 60, arriving near frame 90.
        // The fight move takes 30.
        m_Settings.startDelay = 0.5f;
        m_Settings.startDuration = 1.0f;
        m_Settings.startOrthoSize = 9.0f;
        m_Settings.fightingDuration = 0.5f;
        m_Settings.fightingOrthoSize = 6.0f;
        m_Settings.smoothSpeed = 6.0f;
        m_Settings.offset = {0.0f, 2.0f};
        auto batch = m_Engine.DeferAwake();
        engine::GameObject* rig = m_Engine.CreateGameObject("Main Camera");
        rig->transform()->SetPosition(kBeginPoint);
        m_Lens = rig->AddComponent<engine::Camera>();
        m_Lens->SetOrthographicSize(kBeginSize);
        m_Camera = rig->AddComponent<CameraController>();
        m_Camera->Configure(m_Lens, m_Settings);
        m_Target = m_Engine.CreateGameObject("Target");
        // With the offset of (0, 2) the goal becomes (3, 6), at the camera's depth of -10.
        m_Target->transform()->SetPosition({3.0f, 4.0f, 0.0f});
    }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) {
            m_Engine.Step();
        }
    }
    engine::Vec3 Position() const { return m_Camera->transform()->position(); }

    CameraController::Settings m_Settings;
    engine::HeadlessBackend m_Backend;
    engine::Engine m_Engine{m_Backend};
    engine::Camera* m_Lens = nullptr;
    CameraController* m_Camera = nullptr;
    engine::GameObject* m_Target = nullptr;
};

TEST_F(CameraTest, TheOpeningWaitsItsDelayTweensAndCallsBackOnceOnArrival) {
    m_Engine.Step();
    int arrived = 0;
    m_Camera->PlayCamera(CameraState::Start, m_Target, [&] { ++arrived; });
    // The target is read once: moving it later does not change the goal.
    m_Target->transform()->SetPosition({-8.0f, 0.0f, 0.0f});

    // One frame short of the 30-frame delay, so nothing may have moved yet.
    Steps(29);
    EXPECT_EQ(Position(), kBeginPoint);
    EXPECT_FLOAT_EQ(m_Lens->orthographicSize(), kBeginSize);
    // Now 89 frames in, just before arrival: the view is on its way but the callback must still be
    // waiting.
    Steps(60);
    EXPECT_EQ(arrived, 0);
    EXPECT_NE(Position(), kBeginPoint);
    EXPECT_LT(m_Lens->orthographicSize(), kBeginSize);

    // Frame 91 leaves a frame of tolerance for rounding in the summed frame times.
    Steps(2);
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(Position(), (engine::Vec3{3.0f, 6.0f, -10.0f}));
    EXPECT_FLOAT_EQ(m_Lens->orthographicSize(), 9.0f);
    // Another second shows that the callback does not repeat.
    Steps(60);
    EXPECT_EQ(arrived, 1);
}

TEST_F(CameraTest, FollowCallsBackBeforeReturningAndSetsTheSizeAtOnce) {
    m_Engine.Step();
    int followed = 0;
    m_Camera->PlayCamera(CameraState::Follow, m_Target, [&] { ++followed; });
    // No frame has been stepped since PlayCamera, so both the callback and the new size must have
    // come from within the call.
    EXPECT_EQ(followed, 1);
    EXPECT_FLOAT_EQ(m_Lens->orthographicSize(), 9.0f);
    EXPECT_EQ(m_Camera->CurrentState(), CameraState::Follow);
}

TEST_F(CameraTest, FollowingCoversItsShareOfTheWayAtTheEndOfEachFrame) {
    m_Engine.Step();
    m_Camera->PlayCamera(CameraState::Follow, m_Target, nullptr);
    // A move made during the frame is seen by the step at its end.
    m_Engine.tweens().Move(*m_Target->transform(), {3.0f, 10.0f, 0.0f}, 0.0001f);
    m_Engine.Step();

    // 6 per second over 1/60 s: a tenth of the way to (3, 12, -10).
    const engine::Vec3 expected =
        kBeginPoint + (engine::Vec3{3.0f, 12.0f, -10.0f} - kBeginPoint) * 0.1f;
    // From (0, 1) the step reaches x 0.3 and y 1 + 11 * 0.1 = 2.1. Had the camera read the target
    // before its move, the goal would be y 6 and the step would end at 1.5.
    EXPECT_NEAR(Position().x, expected.x, 1e-4f);
    EXPECT_NEAR(Position().y, expected.y, 1e-4f);
    EXPECT_FLOAT_EQ(Position().z, -10.0f);

    // Each frame leaves nine tenths of the distance, so after 300 frames the rest is far below the
    // tolerance.
    Steps(300);
    EXPECT_NEAR(Position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(Position().y, 12.0f, 1e-3f);
}

TEST_F(CameraTest, AFastEnoughFollowSnapsOntoTheGoalInOneFrame) {
    // 60 per second over 1/60 s is the whole way, so the goal is reached in a single step.
    m_Settings.smoothSpeed = 60.0f;
    m_Camera->Configure(m_Lens, m_Settings);
    m_Engine.Step();
    m_Camera->PlayCamera(CameraState::Follow, m_Target, nullptr);
    m_Engine.Step();
    EXPECT_EQ(Position(), (engine::Vec3{3.0f, 6.0f, -10.0f}));
}

TEST_F(CameraTest, ANewMoveStopsTheOpeningWhereItIsWithoutItsCompletion) {
    m_Engine.Step();
    int opened = 0;
    int fought = 0;
    m_Camera->PlayCamera(CameraState::Start, m_Target, [&] { ++opened; });
    // Half-way through the opening: 30 frames of delay and 30 of its 60 frames of movement.
    Steps(60);
    ASSERT_NE(Position(), kBeginPoint);

    engine::GameObject* bossRoom = m_Engine.CreateGameObject("BossRoom");
    bossRoom->transform()->SetPosition({-4.0f, 8.0f, 0.0f});
    m_Camera->PlayCamera(CameraState::Fight, bossRoom, [&] { ++fought; });
    // Long enough for the 30-frame fight move, and also for the opening to have arrived at frame
    // 90 had it been left running. A count of zero for it therefore proves that it was stopped.
    Steps(60);

    EXPECT_EQ(opened, 0);
    EXPECT_EQ(fought, 1);
    EXPECT_EQ(Position(), (engine::Vec3{-4.0f, 10.0f, -10.0f}));
    EXPECT_FLOAT_EQ(m_Lens->orthographicSize(), 6.0f);
}

TEST_F(CameraTest, NoneStopsAllMotionAndNeverCallsBack) {
    m_Engine.Step();
    // Following runs first, so that None is also checked against a follow that might resume after
    // the tween is stopped.
    m_Camera->PlayCamera(CameraState::Follow, m_Target, nullptr);
    m_Engine.Step();
    int opened = 0;
    m_Camera->PlayCamera(CameraState::Start, m_Target, [&] { ++opened; });
    // Ten frames past the delay, so the opening is moving when None arrives.
    Steps(40);
    const engine::Vec3 stoppedAt = Position();
    int none = 0;
    m_Camera->PlayCamera(CameraState::None, m_Target, [&] { ++none; });
    // More than the 50 frames the opening had left, so a surviving tween would show up as movement
    // or a callback.
    Steps(120);

    EXPECT_EQ(none, 0);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(Position(), stoppedAt);
}

TEST_F(CameraTest, ResetRestoresTheFirstFramesViewAndStaysThere) {
    m_Engine.Step();
    m_Camera->PlayCamera(CameraState::Start, m_Target, nullptr);
    Steps(70);
    m_Camera->PlayCamera(CameraState::Follow, m_Target, nullptr);
    Steps(5);

    // Checked before the next step, so Reset has to restore position and size itself; the 60
    // frames after it show that following has ended too.
    m_Camera->Reset();
    EXPECT_EQ(m_Camera->CurrentState(), CameraState::None);
    EXPECT_EQ(Position(), kBeginPoint);
    EXPECT_FLOAT_EQ(m_Lens->orthographicSize(), kBeginSize);
    Steps(60);
    EXPECT_EQ(Position(), kBeginPoint);

    // Reset in the middle of a tween stops it too.
    m_Camera->PlayCamera(CameraState::Fight, m_Target, nullptr);
    Steps(10);
    m_Camera->Reset();
    Steps(60);
    EXPECT_EQ(Position(), kBeginPoint);
    EXPECT_FLOAT_EQ(m_Lens->orthographicSize(), kBeginSize);
}

// A play band over the middle half of a 9:16 screen, with a margin all round.
class PlayAreaTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        m_Settings.playBandBottom = 0.25f;
        m_Settings.playBandTop = 0.75f;
        m_Settings.playMargins = {.left = 0.5f, .right = 0.5f, .bottom = 0.5f, .top = 1.0f};
        // Far above the 60 that covers the whole way in one frame. The tests rely on the share
        // stopping at the full distance, so that the camera lands on its goal and does not
        // overshoot.
        m_Settings.smoothSpeed = 1000.0f;
        m_Camera->Configure(m_Lens, m_Settings);
        m_Engine.Step();
    }
    // Whether the area with its margins lies in the band as the camera shows it now.
    bool InView(const engine::Rect& area) const {
        const engine::Rect band = m_Camera->PlayBandView(Position(), m_Lens->orthographicSize());
        const float slack = 1e-3f;
        // The literals repeat playMargins from SetUp and must change together with them. The slack
        // absorbs float rounding, since a tight fit puts the edges exactly on the band.
        return area.min.x - 0.5f >= band.min.x - slack && area.max.x + 0.5f <= band.max.x + slack &&
               area.min.y - 0.5f >= band.min.y - slack && area.max.y + 1.0f <= band.max.y + slack;
    }
};

TEST_F(PlayAreaTest, TheBandIsTheConfiguredShareOfTheScreen) {
    // The size is half the view's height, so 8 shows y from -8 to 8. A quarter and three quarters
    // of those 16 units give -4 and 4.
    const engine::Rect band = m_Camera->PlayBandView({0.0f, 0.0f, -10.0f}, 8.0f);
    EXPECT_FLOAT_EQ(band.min.y, -4.0f);
    EXPECT_FLOAT_EQ(band.max.y, 4.0f);
    EXPECT_FLOAT_EQ(band.max.x, 8.0f * m_Lens->aspect());
    EXPECT_FLOAT_EQ(band.min.x, -band.max.x);
}

struct AreaCase {
    // Becomes part of the test's name, so it may hold only letters and digits.
    const char* name;
    engine::Rect area;
    // The play size: the configured 9, or what the area needs across or up.
    float size;
};

class PlayAreaSizeTest : public PlayAreaTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(PlayAreaSizeTest, FollowingKeepsTheWholeAreaInTheBandWhereverTheTargetStands) {
    const AreaCase& tested = GetParam();
    m_Camera->SetPlayArea(tested.area);
    // The size is known as soon as the area is set, before any move is played.
    EXPECT_NEAR(m_Camera->PlayOrthoSize(), tested.size, 1e-3f);
    m_Camera->PlayCamera(CameraState::Follow, m_Target, nullptr);
    EXPECT_NEAR(m_Lens->orthographicSize(), tested.size, 1e-3f);
    // The corners and the centre pull the camera to every side, which is where the held view could
    // lose an edge.
    const engine::Vec2 corners[] = {tested.area.min,
                                    tested.area.max,
                                    {tested.area.min.x, tested.area.max.y},
                                    {tested.area.max.x, tested.area.min.y},
                                    tested.area.center()};
    for (const engine::Vec2 at : corners) {
        SCOPED_TRACE(testing::Message() << "target at " << at.x << ", " << at.y);
        m_Target->transform()->SetPosition({at.x, at.y, 0.0f});
        Steps(2);
        EXPECT_TRUE(InView(tested.area));
    }
}

// The largest of three sizes wins. The band is half the screen high, so its height equals the
// size: Wide needs 15.1 across against 11.5 up, Tall 4.4 across against 21.5 up, and Small needs
// at most 3.5, which leaves the configured 9.
INSTANTIATE_TEST_SUITE_P(
    Areas, PlayAreaSizeTest,
    ::testing::Values(
        // 16 + 1 across on a 9:16 screen needs 17 / (2 * 0.5625); 10 + 1.5 up needs 11.5.
        AreaCase{"Wide", {{-8.0f, 0.0f}, {8.0f, 10.0f}}, 17.0f / 1.125f},
        // 4 + 1.5 up in half the screen's height needs 5.5; 20 + 1.5 up needs 21.5.
        AreaCase{"Tall", {{-2.0f, -3.0f}, {2.0f, 17.0f}}, 21.5f},
        AreaCase{"Small", {{-1.0f, 0.0f}, {1.0f, 2.0f}}, 9.0f}),
    [](const ::testing::TestParamInfo<AreaCase>& info) { return info.param.name; });

TEST_F(PlayAreaTest, WithRoomToSpareTheCameraStillFollowsTheTarget) {
    m_Camera->SetPlayArea(engine::Rect{{-1.0f, 0.0f}, {1.0f, 2.0f}});
    m_Target->transform()->SetPosition({0.5f, 1.0f, 0.0f});
    m_Camera->PlayCamera(CameraState::Follow, m_Target, nullptr);
    Steps(2);
    // Seen from (0.5, 3) the band is y -1.5 to 7.5: the area and its margins fit, nothing holds.
    EXPECT_NEAR(Position().x, 0.5f, 1e-4f);
    EXPECT_NEAR(Position().y, 3.0f, 1e-4f);
}

TEST_F(PlayAreaTest, TheOpeningEndsWhereFollowingHoldsAndTheCloseUpIgnoresTheArea) {
    const engine::Rect area{{-8.0f, 0.0f}, {8.0f, 10.0f}};
    m_Camera->SetPlayArea(area);
    // Without the area the goal would be (-8, 0). The band is exactly as wide as the area with its
    // margins, so x has to be 0, and y has to lie between about 3.44 and 7.06.
    m_Target->transform()->SetPosition({-8.0f, -2.0f, 0.0f});
    int opened = 0;
    m_Camera->PlayCamera(CameraState::Start, m_Target, [&] { ++opened; });
    Steps(100);
    ASSERT_EQ(opened, 1);
    EXPECT_NEAR(m_Lens->orthographicSize(), 17.0f / 1.125f, 1e-3f);
    EXPECT_TRUE(InView(area));
    const engine::Vec3 opening = Position();
    // Following from the same target must not shift the view, otherwise the picture would jump
    // when the opening hands over.
    m_Camera->PlayCamera(CameraState::Follow, m_Target, nullptr);
    Steps(2);
    EXPECT_NEAR(Position().x, opening.x, 1e-4f);
    EXPECT_NEAR(Position().y, opening.y, 1e-4f);

    // The boss close-up goes to the room itself at the fight's size, and following afterwards
    // frames the area again.
    m_Camera->PlayCamera(CameraState::Fight, m_Target, nullptr);
    Steps(40);
    EXPECT_EQ(Position(), (engine::Vec3{-8.0f, 0.0f, -10.0f}));
    EXPECT_FLOAT_EQ(m_Lens->orthographicSize(), 6.0f);
    m_Camera->PlayCamera(CameraState::Follow, m_Target, nullptr);
    Steps(2);
    EXPECT_TRUE(InView(area));
}

TEST_F(PlayAreaTest, WithoutAnAreaTheCameraFollowsWithTheOffsetAlone) {
    // An area is set first so that clearing it is tested, not just the state of a camera that
    // never had one.
    m_Camera->SetPlayArea(engine::Rect{{-1.0f, 0.0f}, {1.0f, 2.0f}});
    m_Camera->SetPlayArea(std::nullopt);
    m_Target->transform()->SetPosition({30.0f, -40.0f, 0.0f});
    m_Camera->PlayCamera(CameraState::Follow, m_Target, nullptr);
    Steps(2);
    EXPECT_EQ(Position(), (engine::Vec3{30.0f, -38.0f, -10.0f}));
    EXPECT_FLOAT_EQ(m_Lens->orthographicSize(), 9.0f);
}

}  // namespace
}  // namespace mightmaze
