/*
 * Runs SkeletonRenderer as a component inside an Engine with a headless backend, so Awake, game
 * time and drawing take part as they do in a game. MakeRenderer sets the data and skin before
 * Awake builds the skeleton; tests then play animations through state(), turn the figure through
 * skeleton(), step the engine and read the posed parts(). Initialize(true) replaces the state, so
 * handlers have to be subscribed and animations set again after it.
 */
#include "SkeletonTestSupport.h"

#include "backend/headless/HeadlessBackend.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/skeleton/SkeletonRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::skel::Event;
using engine::skel::SkeletonRenderer;
using engine::skel::TrackEntry;

class SkeletonRendererTest : public ::testing::Test {
protected:
    SkeletonRenderer* MakeRenderer(std::string skin = "blue") {
        engine::GameObject* object = m_Engine.CreateGameObject("Figure");
        // Holds Awake back until this function returns and the batch is destroyed. Without it,
        // Awake would run before the data and the skin name are set.
        auto batch = m_Engine.DeferAwake();
        auto* renderer = object->AddComponent<SkeletonRenderer>();
        renderer->SetSkeletonData(m_Data);
        renderer->SetInitialSkinName(std::move(skin));
        return renderer;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            m_Engine.Step();
        }
    }
    // Handlers call this from inside Step and get the number of the frame in progress, counted
    // from 1.
    int frame() const { return m_Engine.time().frameCount(); }

    std::shared_ptr<const engine::skel::SkeletonData> m_Data = skeltest::SmallData();
    // The engine is constructed with the backend, so the backend must be declared first; it is
    // then also destroyed last.
    engine::HeadlessBackend m_Backend;
    engine::Engine m_Engine{m_Backend};
};

TEST_F(SkeletonRendererTest, EngineFramesAdvanceTheStateAndFireEventsOnTime) {
    SkeletonRenderer* renderer = MakeRenderer();
    ASSERT_TRUE(renderer->isInitialized()) << "Awake builds the skeleton";
    std::vector<std::pair<int, std::string>> fired;
    renderer->state().Subscribe(
        [&](TrackEntry&, const Event& e) { fired.emplace_back(frame(), e.name()); });
    renderer->state().SetAnimation(0, "attack", false);
    Frames(40);
    EXPECT_EQ(fired, (std::vector<std::pair<int, std::string>>{{18, "damage"}, {30, "end_atk"}}));
    EXPECT_EQ(m_Backend.lastDrawCount(), 1u) << "the renderer is one item of the draw list";
}

TEST_F(SkeletonRendererTest, AnimationsFollowGameTimeSoAPausedGameFiresNothing) {
    SkeletonRenderer* renderer = MakeRenderer();
    std::vector<int> damageFrames;
    renderer->state().Subscribe([&](TrackEntry&, const Event& e) {
        if (e.name() == "damage") {
            damageFrames.push_back(frame());
        }
    });
    renderer->state().SetAnimation(0, "attack", true);
    m_Engine.time().SetTimeScale(0.0f);
    Frames(60);
    EXPECT_TRUE(damageFrames.empty());
    m_Engine.time().SetTimeScale(0.5f);
    // The 60 paused frames still count. At half speed a frame is 1/120 s, so 0.3 s takes 36 more:
    // 60 + 36 = 96. The next strike would need another 60 frames and lies beyond these 40.
    Frames(40);
    EXPECT_EQ(damageFrames, std::vector<int>{96}) << "0.3 s of game time at half speed";
}

TEST_F(SkeletonRendererTest, StartingAnimationPlaysFromInitialize) {
    engine::GameObject* object = m_Engine.CreateGameObject("Figure");
    // Held by pointer so the batch can be ended in the middle of the test: reset() lets Awake run,
    // with the starting animation already set.
    auto batch = std::make_unique<engine::AwakeBatch>(m_Engine);
    auto* renderer = object->AddComponent<SkeletonRenderer>();
    renderer->SetSkeletonData(m_Data);
    renderer->SetStartingAnimation("idle", true);
    batch.reset();
    ASSERT_NE(renderer->state().GetCurrent(0), nullptr);
    EXPECT_EQ(renderer->state().GetCurrent(0)->animation()->name(), "idle");
    EXPECT_TRUE(renderer->state().GetCurrent(0)->loop());
}

TEST_F(SkeletonRendererTest, ReinitialisingDropsEveryOldSubscription) {
    SkeletonRenderer* renderer = MakeRenderer();
    int before = 0;
    int after = 0;
    renderer->state().Subscribe([&before](TrackEntry&, const Event&) { ++before; });
    renderer->state().SetAnimation(0, "run", true);
    // Far enough for the run's first step on frame 8 but not for the second on 23, hence exactly
    // one call.
    Frames(10);
    ASSERT_EQ(before, 1);

    renderer->Initialize(true);
    EXPECT_EQ(renderer->state().GetCurrent(0), nullptr) << "what played stops";
    // state() is asked for again because the rebuild put a new state in place of the one
    // subscribed to above.
    renderer->state().Subscribe([&after](TrackEntry&, const Event&) { ++after; });
    renderer->state().SetAnimation(0, "run", true);
    Frames(60);
    EXPECT_EQ(before, 1) << "the handler subscribed before gets nothing after";
    // Sixty frames are two 0.5 s cycles with two steps each.
    EXPECT_EQ(after, 4);
}

TEST_F(SkeletonRendererTest, ReinitialisingInsideAnEventHandlerIsSafeAndSilencesTheOldState) {
    SkeletonRenderer* renderer = MakeRenderer();
    int damage = 0;
    int endAtk = 0;
    renderer->state().Subscribe([&](TrackEntry&, const Event& e) {
        if (e.name() == "damage") {
            ++damage;
            // The old state is still delivering this event, and the lambda reads its captured
            // renderer again for the second call. The first rebuild must therefore not destroy the
            // handler that is running.
            renderer->Initialize(true);
            renderer->Initialize(true);
        }
    });
    // A second handler on the old state: it must not hear the event after the rebuild either.
    renderer->state().Subscribe(
        [&](TrackEntry&, const Event& e) { endAtk += e.name() == "end_atk" ? 1 : 0; });
    renderer->state().SetAnimation(0, "attack", true);
    // Two seconds hold four attack cycles, so an old state that was still being advanced would
    // raise damage above 1.
    Frames(120);
    EXPECT_EQ(damage, 1);
    EXPECT_EQ(endAtk, 0);
    EXPECT_EQ(renderer->state().subscriptionCount(), 0u);
}

TEST_F(SkeletonRendererTest, MirroringTurnsThePosedPartsAround) {
    SkeletonRenderer* renderer = MakeRenderer();
    renderer->RefreshPose();
    ASSERT_EQ(renderer->parts().size(), 2u);
    const engine::skel::PartDraw hand = renderer->parts()[1];
    // The arm sits at (0.5, 1.0) and the hand hangs 0.5 below it.
    EXPECT_NEAR(hand.position.x, 0.5f, 1e-5f);
    EXPECT_NEAR(hand.position.y, 0.5f, 1e-5f);
    EXPECT_FALSE(hand.flipX);

    renderer->skeleton().SetScaleX(-1.0f);
    EXPECT_FLOAT_EQ(renderer->skeleton().scaleX(), -1.0f);
    // Parts hold the result of the last pose, so the new scale shows only after a frame or a
    // RefreshPose.
    Frames(1);
    const engine::skel::PartDraw mirrored = renderer->parts()[1];
    EXPECT_NEAR(mirrored.position.x, -0.5f, 1e-5f);
    EXPECT_NEAR(mirrored.position.y, 0.5f, 1e-5f);
    EXPECT_TRUE(mirrored.flipX);
    EXPECT_NEAR(mirrored.size.x, 0.2f, 1e-5f) << "sizes stay positive";
}

TEST_F(SkeletonRendererTest, MirroredRotationTurnsTheOtherWay) {
    SkeletonRenderer* renderer = MakeRenderer();
    renderer->state().SetAnimation(0, "attack", false);
    Frames(30);  // the arm has turned 90 degrees counter-clockwise: the hand points right
    const engine::skel::PartDraw hand = renderer->parts()[1];
    // The hand's offset from the arm is (0, -0.5). Turned by 90 degrees it becomes (0.5, 0), and
    // added to the arm's (0.5, 1.0) it gives (1.0, 1.0).
    EXPECT_NEAR(hand.position.x, 1.0f, 1e-4f);
    EXPECT_NEAR(hand.position.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hand.rotation, 90.0f, 1e-3f);

    renderer->skeleton().SetScaleX(-1.0f);
    // Poses again without moving time on, so the mirrored figure is compared at the same moment of
    // the attack.
    renderer->RefreshPose();
    const engine::skel::PartDraw mirrored = renderer->parts()[1];
    EXPECT_NEAR(mirrored.position.x, -1.0f, 1e-4f);
    EXPECT_NEAR(mirrored.position.y, 1.0f, 1e-4f);
    // Mirroring left to right reverses the sense of a turn, so the angle changes sign along with
    // x.
    EXPECT_NEAR(mirrored.rotation, -90.0f, 1e-3f);
}

TEST_F(SkeletonRendererTest, SkinsChooseShapesAndColoursAndAnUnknownSkinFallsBack) {
    // Must exist before the renderers, because the warning is logged while MakeRenderer builds the
    // skeleton.
    engine::LogCapture log;
    SkeletonRenderer* green = MakeRenderer("green");
    // The draw list skips parts without an attachment, so a position in parts() is not always the
    // part's index in the data.
    ASSERT_EQ(green->parts().size(), 1u) << "green draws no hand";
    EXPECT_EQ(green->parts()[0].shape, engine::skel::Shape::Triangle);

    SkeletonRenderer* unknown = MakeRenderer("purple");
    EXPECT_EQ(unknown->skeleton().skin()->name, "blue");
    EXPECT_TRUE(log.HasFragment(spdlog::level::warn, "no skin \"purple\""));
}

TEST_F(SkeletonRendererTest, PartsArePlacedAtTheObject) {
    engine::skel::PartDraw part;
    part.position = {1.0f, 2.0f};
    part.size = {0.5f, 0.5f};
    part.rotation = 30.0f;
    // Scale comes before the offset: 10 + 1 * 2 = 12 and 20 + 2 * 2 = 24. The size is scaled too,
    // from 0.5 to 1, while the rotation stays.
    const auto placed = engine::skel::PartToWorld(part, {10.0f, 20.0f, 0.0f}, {2.0f, 2.0f, 1.0f});
    EXPECT_EQ(placed.position, (engine::Vec2{12.0f, 24.0f}));
    EXPECT_EQ(placed.size, (engine::Vec2{1.0f, 1.0f}));
    EXPECT_FLOAT_EQ(placed.rotation, 30.0f);
    EXPECT_FALSE(placed.flipX);
}

TEST_F(SkeletonRendererTest, WithoutDataItDrawsNothingAndStaysUsable) {
    engine::GameObject* object = m_Engine.CreateGameObject("Empty");
    auto* renderer = object->AddComponent<SkeletonRenderer>();
    EXPECT_FALSE(renderer->isInitialized());
    // state() and skeleton() must return usable objects even with no data, so callers need no
    // check of their own; a play request is simply refused with null.
    EXPECT_EQ(renderer->state().SetAnimation(0, "idle", true), nullptr);
    renderer->skeleton().SetScaleX(-1.0f);
    Frames(3);
    EXPECT_TRUE(renderer->parts().empty());
}

}  // namespace
