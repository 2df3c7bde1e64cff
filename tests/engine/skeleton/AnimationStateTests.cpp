/*
 * Drives an AnimationState over the small test skeleton in fixed 60 fps steps and checks which
 * events come out, on which frame and in what order. The fixture subscribes a recorder before a
 * test body runs. A test then sets animations, steps time through Frames, and compares the
 * recorded list or the track's current entry. Update called directly leaves the frame counter
 * alone, so its events are recorded with the counter's old value.
 */
#include "SkeletonTestSupport.h"

#include "engine/skeleton/AnimationState.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using engine::skel::AnimationState;
using engine::skel::Event;
using engine::skel::TrackEntry;

// An event is expected on the first frame whose summed time reaches it: the attack's "damage" at
// 0.3 s is frame 18, its end at 0.5 s is frame 30.
constexpr float kFrame = 1.0f / 60.0f;

// Steps a state at 60 fps and writes down each event with the frame (from 1) it fired on.
class AnimationStateTest : public ::testing::Test {
protected:
    using Fired = std::vector<std::pair<int, std::string>>;

    void SetUp() override {
        // The returned handle is dropped on purpose: a subscription outlives its handle and ends
        // only through Unsubscribe.
        m_State.Subscribe(
            [this](TrackEntry&, const Event& e) { m_Fired.emplace_back(m_Frame, e.name()); });
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            // Counted before Update because the recorder runs inside it. Counted afterwards,
            // "damage" would be noted on 17 instead of 18.
            ++m_Frame;
            m_State.Update(kFrame);
        }
    }
    const engine::skel::Animation* Find(const char* name) const {
        return m_Data->FindAnimation(name);
    }

    // Members are built in declaration order, so m_Data has to stay above m_State, whose
    // initialiser reads it.
    std::shared_ptr<const engine::skel::SkeletonData> m_Data = skeltest::SmallData();
    AnimationState m_State{m_Data};
    Fired m_Fired;
    int m_Frame = 0;
};

TEST_F(AnimationStateTest, AttackFiresDamageAtTheStrikeAndEndAtkAtTheEndOnce) {
    m_State.SetAnimation(0, Find("attack"), false);
    // A full second is twice the 0.5 s attack, so a second pass or a repeated end event would show
    // up as extra entries.
    Frames(60);
    EXPECT_EQ(m_Fired, (Fired{{18, "damage"}, {30, "end_atk"}}));
    EXPECT_TRUE(m_State.GetCurrent(0)->isComplete());
}

TEST_F(AnimationStateTest, DieFiresWhenTheAnimationReachesItsEnd) {
    m_State.SetAnimation(0, "die", false);
    // The end lies at 0.8 s, frame 48. Stopping at 47 first pins the event from both sides: not a
    // frame early, not a frame late.
    Frames(47);
    EXPECT_TRUE(m_Fired.empty());
    Frames(1);
    EXPECT_EQ(m_Fired, (Fired{{48, "die"}}));
    Frames(120);
    EXPECT_EQ(m_Fired.size(), 1u) << "a finished one-shot stays silent";
}

TEST_F(AnimationStateTest, LoopingMoveFiresBothStepsEveryCycle) {
    m_State.SetAnimation(0, Find("run"), true);
    Frames(90);
    // Steps at 0.125 s and 0.375 s of each 0.5 s cycle: frames 7.5 and 22.5 round up.
    EXPECT_EQ(m_Fired, (Fired{{8, "step_r1"},
                              {23, "step_r2"},
                              {38, "step_r1"},
                              {53, "step_r2"},
                              {68, "step_r1"},
                              {83, "step_r2"}}));
}

TEST_F(AnimationStateTest, LoopingEndEventFiresOncePerCycle) {
    m_State.SetAnimation(0, Find("attack"), true);
    Frames(90);
    // The event at 0.5 s sits where one cycle ends and the next begins. It has to count for one of
    // them only: on 30, 60 and 90, with no repeat on 31 or 61.
    EXPECT_EQ(m_Fired, (Fired{{18, "damage"},
                              {30, "end_atk"},
                              {48, "damage"},
                              {60, "end_atk"},
                              {78, "damage"},
                              {90, "end_atk"}}));
}

TEST_F(AnimationStateTest, ALongFrameFiresEveryEventItCoversInOrder) {
    m_State.SetAnimation(0, Find("run"), true);
    // 1.1 s covers two whole 0.5 s cycles plus 0.1 s. The third cycle's first step is due at 1.125
    // s, so four events fire, and they carry frame 0 because Frames never ran.
    m_State.Update(1.1f);
    EXPECT_EQ(m_Fired, (Fired{{0, "step_r1"}, {0, "step_r2"}, {0, "step_r1"}, {0, "step_r2"}}));
}

TEST_F(AnimationStateTest, SetAnimationReplacesTheTrackAtOnce) {
    TrackEntry* attack = m_State.SetAnimation(0, Find("attack"), false);
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(m_State.GetCurrent(0), attack);
    Frames(10);
    // Ten frames are about 0.17 s, still before the strike at 0.3 s, so an attack event recorded
    // later could only come from the replaced entry.
    TrackEntry* idle = m_State.SetAnimation(0, Find("idle"), true);
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(m_State.GetCurrent(0)->animation(), Find("idle"));
    EXPECT_TRUE(idle->loop());
    EXPECT_FLOAT_EQ(idle->trackTime(), 0.0f) << "the new entry starts from its beginning";
    Frames(60);
    EXPECT_TRUE(m_Fired.empty()) << "the replaced attack fires nothing more";
}

TEST_F(AnimationStateTest, AHandlerThatReplacesTheTrackStopsTheOldEntrysEvents) {
    // The character's rule: "damage" ends in a state change that plays another animation.
    m_State.Subscribe([this](TrackEntry& entry, const Event& e) {
        if (e.name() == "damage") {
            // This runs inside Update, while the attack's event is still being delivered, so
            // replacing a track must work in the middle of a dispatch.
            m_State.SetAnimation(entry.trackIndex(), Find("run"), true);
        }
    });
    m_State.SetAnimation(0, Find("attack"), true);
    Frames(30);
    // end_atk of the replaced attack never comes; the run starts with the next frame.
    EXPECT_EQ(m_Fired, (Fired{{18, "damage"}, {26, "step_r1"}}));
}

TEST_F(AnimationStateTest, GetCurrentIsNullForEmptyAndUnknownTracks) {
    EXPECT_EQ(m_State.GetCurrent(0), nullptr);
    // Using track 2 first leaves track 1 as a gap below it, which must read as empty just like an
    // index past the end.
    m_State.SetAnimation(2, Find("idle"), true);
    EXPECT_EQ(m_State.GetCurrent(1), nullptr);
    EXPECT_NE(m_State.GetCurrent(2), nullptr);
    EXPECT_EQ(m_State.GetCurrent(-1), nullptr);
    EXPECT_EQ(m_State.GetCurrent(99), nullptr);
}

TEST_F(AnimationStateTest, RefusedCallsChangeNothing) {
    m_State.SetAnimation(0, Find("attack"), false);
    EXPECT_EQ(m_State.SetAnimation(-1, Find("idle"), true), nullptr);
    EXPECT_EQ(m_State.SetAnimation(AnimationState::kMaxTracks, Find("idle"), true), nullptr);
    EXPECT_EQ(m_State.SetAnimation(0, "no_such_animation", true), nullptr);
    EXPECT_EQ(m_State.GetCurrent(0)->animation(), Find("attack"));
    // The cast selects the overload taking an animation pointer. Null there is a valid request to
    // empty the track, unlike the unknown name above, which leaves the track as it was.
    EXPECT_EQ(m_State.SetAnimation(0, static_cast<const engine::skel::Animation*>(nullptr), true),
              nullptr);
    EXPECT_EQ(m_State.GetCurrent(0), nullptr) << "a null animation empties the track";
}

TEST_F(AnimationStateTest, ClearTracksSilencesEveryTrack) {
    m_State.SetAnimation(0, Find("run"), true);
    m_State.SetAnimation(1, Find("attack"), false);
    m_State.ClearTracks();
    EXPECT_EQ(m_State.GetCurrent(0), nullptr);
    EXPECT_EQ(m_State.GetCurrent(1), nullptr);
    Frames(60);
    EXPECT_TRUE(m_Fired.empty());
}

TEST_F(AnimationStateTest, UnsubscribedHandlerGetsNothingMore) {
    int calls = 0;
    auto subscription = m_State.Subscribe([&calls](TrackEntry&, const Event&) { ++calls; });
    m_State.SetAnimation(0, Find("run"), true);
    Frames(10);
    EXPECT_EQ(calls, 1);
    subscription.Unsubscribe();
    EXPECT_FALSE(subscription.active());
    subscription.Unsubscribe();
    Frames(60);
    EXPECT_EQ(calls, 1);
    // Seventy frames in total give steps on 8, 23, 38, 53 and 68.
    EXPECT_EQ(m_Fired.size(), 5u) << "the other handler still hears every event";
}

TEST_F(AnimationStateTest, AHandlerUnsubscribedDuringAnEventMissesTheNextOne) {
    int second = 0;
    // Declared empty first so the earlier handler can capture it by reference; it is filled once
    // the second subscription exists. Handlers run in subscription order, so the second is removed
    // before its turn at the very first event and its count stays 0.
    engine::skel::EventSubscription later;
    m_State.Subscribe([&later](TrackEntry&, const Event&) { later.Unsubscribe(); });
    later = m_State.Subscribe([&second](TrackEntry&, const Event&) { ++second; });
    m_State.SetAnimation(0, Find("run"), true);
    Frames(60);
    EXPECT_EQ(second, 0);
}

TEST_F(AnimationStateTest, ApplyPosesTheBoneAlongItsKeys) {
    engine::skel::Skeleton skeleton(m_Data);
    m_State.SetAnimation(0, Find("attack"), false);
    // 15 frames are 0.25 s, half of the attack, so the arm is halfway through its 90 degree turn.
    Frames(15);
    m_State.Apply(skeleton);
    EXPECT_NEAR(skeleton.bones()[1].rotation, 45.0f, 0.01f);
    Frames(60);
    m_State.Apply(skeleton);
    EXPECT_NEAR(skeleton.bones()[1].rotation, 90.0f, 0.01f) << "a finished one-shot holds its end";
    m_State.ClearTracks();
    // Apply has to write the setup pose back when no track plays; leaving the bone alone would
    // keep the 90 degrees from the call before.
    m_State.Apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.bones()[1].rotation, 0.0f) << "no animation: the setup pose";
}

}  // namespace
