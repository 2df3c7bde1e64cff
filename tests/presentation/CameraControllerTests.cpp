#include "backend/headless/HeadlessBackend.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "presentation/CameraController.h"

#include <gtest/gtest.h>

namespace mightmaze {
namespace {

constexpr engine::Vec3 kBeginPoint{0.0f, 1.0f, -10.0f};
constexpr float kBeginSize = 12.0f;

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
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

    Steps(29);
    EXPECT_EQ(Position(), kBeginPoint);
    EXPECT_FLOAT_EQ(m_Lens->orthographicSize(), kBeginSize);
    Steps(60);
    EXPECT_EQ(arrived, 0);
    EXPECT_NE(Position(), kBeginPoint);
    EXPECT_LT(m_Lens->orthographicSize(), kBeginSize);

    Steps(2);
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(Position(), (engine::Vec3{3.0f, 6.0f, -10.0f}));
    EXPECT_FLOAT_EQ(m_Lens->orthographicSize(), 9.0f);
    Steps(60);
    EXPECT_EQ(arrived, 1);
}

TEST_F(CameraTest, FollowCallsBackBeforeReturningAndSetsTheSizeAtOnce) {
    m_Engine.Step();
    int followed = 0;
    m_Camera->PlayCamera(CameraState::Follow, m_Target, [&] { ++followed; });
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
    EXPECT_NEAR(Position().x, expected.x, 1e-4f);
    EXPECT_NEAR(Position().y, expected.y, 1e-4f);
    EXPECT_FLOAT_EQ(Position().z, -10.0f);

    Steps(300);
    EXPECT_NEAR(Position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(Position().y, 12.0f, 1e-3f);
}

TEST_F(CameraTest, AFastEnoughFollowSnapsOntoTheGoalInOneFrame) {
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
    Steps(60);
    ASSERT_NE(Position(), kBeginPoint);

    engine::GameObject* bossRoom = m_Engine.CreateGameObject("BossRoom");
    bossRoom->transform()->SetPosition({-4.0f, 8.0f, 0.0f});
    m_Camera->PlayCamera(CameraState::Fight, bossRoom, [&] { ++fought; });
    Steps(60);

    EXPECT_EQ(opened, 0);
    EXPECT_EQ(fought, 1);
    EXPECT_EQ(Position(), (engine::Vec3{-4.0f, 10.0f, -10.0f}));
    EXPECT_FLOAT_EQ(m_Lens->orthographicSize(), 6.0f);
}

TEST_F(CameraTest, NoneStopsAllMotionAndNeverCallsBack) {
    m_Engine.Step();
    m_Camera->PlayCamera(CameraState::Follow, m_Target, nullptr);
    m_Engine.Step();
    int opened = 0;
    m_Camera->PlayCamera(CameraState::Start, m_Target, [&] { ++opened; });
    Steps(40);
    const engine::Vec3 stoppedAt = Position();
    int none = 0;
    m_Camera->PlayCamera(CameraState::None, m_Target, [&] { ++none; });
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

}  // namespace
}  // namespace mightmaze
