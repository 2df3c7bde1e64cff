// The rating prompt: when it may show, how the stars fill, where one to four and five stars
// lead, what is saved for good, and that its hide listeners run after every way it closes.
#include "backend/headless/HeadlessBackend.h"
#include "engine/Engine.h"
#include "engine/save/MemorySaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PartBinder.h"
#include "platform/IStoreReview.h"
#include "services/PanelRating.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace mightmaze {
namespace {

// The stars start on kSilver and the panel is given both names through SetStarSprites, so the two
// have to differ.
constexpr const char* kGold = "gold";
constexpr const char* kSilver = "silver";

// Builds the panel's object tree by hand on a headless engine, then drives it as a player would:
// tests click the buttons, step frames and read back the panel, the save store and the scripted
// review service. No real clock is involved, so a test that needs time to pass must step for it.
class RatingTest : public ::testing::Test {
protected:
    void SetUp() override { Build(true); }

    // Can run a second time in one test once the earlier panel is destroyed: it refills m_Parts
    // and m_Panel, but leaves the store, the review count and m_Hides as they are.
    void Build(bool forceRateOnFiveStars) {
        // Held to the end of Build, so the deferral covers creating the objects, binding the parts
        // and handing over the services alike.
        auto batch = m_Engine.DeferAwake();
        engine::GameObject* root = m_Engine.CreateGameObject("PanelRating");
        m_Parts.step1 = m_Engine.CreateGameObject("_step1", root);
        m_Parts.step2 = m_Engine.CreateGameObject("_step2", root);
        engine::GameObject* stars = m_Engine.CreateGameObject("_btnArray", m_Parts.step1);
        m_Parts.btnArray.clear();
        // The order of creation is the order of rating: index 0 is one star and index 4 is five.
        for (int i = 0; i < 5; ++i) {
            engine::GameObject* star = m_Engine.CreateGameObject("star", stars);
            star->AddComponent<engine::Image>()->sprite = kSilver;
            m_Parts.btnArray.push_back(star->AddComponent<engine::Button>());
        }
        const auto button = [&](const char* name, engine::GameObject* parent) {
            return m_Engine.CreateGameObject(name, parent)->AddComponent<engine::Button>();
        };
        m_Parts.btnRate = button("_btnRate", m_Parts.step1);
        m_Parts.btnLater = button("_btnLater", m_Parts.step1);
        m_Parts.btnNever = button("_btnNever", m_Parts.step1);
        m_Parts.btnNoThanks = button("_btnNoThanks", m_Parts.step2);
        m_Parts.btnGiveFeedback = button("_btnGiveFeedback", m_Parts.step2);
        m_Panel = root->AddComponent<PanelRating>();
        engine::PartBinder binder(*root);
        m_Panel->BindParts(binder);
        // A renamed or misplaced object shows up here as a binding fault, before a test fails for
        // a less obvious reason.
        EXPECT_TRUE(binder.faults().empty());
        m_Panel->SetStarSprites(kGold, kSilver);
        m_Panel->SetServices(&m_Review, &m_Store);
        m_Panel->_isForceRateWhenSelect5Star = forceRateOnFiveStars;
        m_Panel->onHided.Add([this] { ++m_Hides; });
        // The panel starts closed, so a test opens it through ShowIfSatisfiedCondition(true). This
        // switch-off must not run onHided, because the tests expect m_Hides to be 1 after a single
        // closing.
        root->SetActive(false);
    }

    // The tests' timings take 60 frames to the second, so 6 frames are 0.1 s and 27 frames are
    // 0.45 s.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            m_Engine.Step();
        }
    }
    // Counts gold stars wherever they stand; it does not check that they form a run from the
    // first.
    int LitStars() const {
        int lit = 0;
        for (size_t i = 0; i < 5; ++i) {
            lit += m_Panel->IsStarGold(i) ? 1 : 0;
        }
        return lit;
    }
    bool IsOpen() const { return m_Panel->gameObject()->activeSelf(); }
    // Reads the flag from the store the panel was given. A missing key reads as false, which is
    // the state of a fresh install.
    bool Done() { return m_Store.GetBool(PanelRating::kShowRateKey, false); }
    // The index is zero-based, so TapStar(3) chooses four stars. A failed ASSERT here leaves this
    // helper but not the calling test.
    void TapStar(int index) { ASSERT_TRUE(m_Parts.btnArray[static_cast<size_t>(index)]->Click()); }

    engine::HeadlessBackend m_Backend;
    engine::Engine m_Engine{m_Backend};
    engine::MemorySaveStore m_Store;
    platform::ScriptedStoreReview m_Review;
    // The panel's objects, as the scene names them.
    struct Parts {
        engine::GameObject* step1 = nullptr;
        engine::GameObject* step2 = nullptr;
        std::vector<engine::Button*> btnArray;
        engine::Button* btnRate = nullptr;
        engine::Button* btnLater = nullptr;
        engine::Button* btnNever = nullptr;
        engine::Button* btnNoThanks = nullptr;
        engine::Button* btnGiveFeedback = nullptr;
    };
    Parts m_Parts;
    PanelRating* m_Panel = nullptr;
    int m_Hides = 0;
};

TEST_F(RatingTest, AFreshInstallShowsThePromptOnTheStarStepWithNothingChosen) {
    // Asked with false first, while the panel is closed, since after the call with true an
    // unwanted opening could no longer be seen.
    EXPECT_TRUE(m_Panel->ShowIfSatisfiedCondition(false));
    EXPECT_FALSE(IsOpen()) << "false only asks";
    EXPECT_TRUE(m_Panel->ShowIfSatisfiedCondition(true));
    EXPECT_TRUE(IsOpen());
    EXPECT_TRUE(m_Parts.step1->activeSelf());
    EXPECT_FALSE(m_Parts.step2->activeSelf());
    EXPECT_EQ(LitStars(), 0);
    EXPECT_FALSE(m_Parts.btnRate->interactable());
}

TEST_F(RatingTest, LaterClosesAndTheNextCallShowsThePromptAgain) {
    ASSERT_TRUE(m_Panel->ShowIfSatisfiedCondition(true));
    ASSERT_TRUE(m_Parts.btnLater->Click());
    EXPECT_FALSE(IsOpen());
    // Later must leave the saved flag alone; that is what lets the next call open the prompt
    // again.
    EXPECT_FALSE(Done());
    EXPECT_TRUE(m_Panel->ShowIfSatisfiedCondition(true));
    EXPECT_TRUE(IsOpen());
}

TEST_F(RatingTest, NeverIsFinal) {
    ASSERT_TRUE(m_Panel->ShowIfSatisfiedCondition(true));
    ASSERT_TRUE(m_Parts.btnNever->Click());
    EXPECT_FALSE(IsOpen());
    EXPECT_TRUE(Done());
    EXPECT_FALSE(m_Panel->ShowIfSatisfiedCondition(true));
    EXPECT_FALSE(m_Panel->ShowIfSatisfiedCondition(false));
    EXPECT_FALSE(IsOpen());
}

TEST_F(RatingTest, FourStarsLightOneByOneAndRateLeadsToTheFeedbackStep) {
    ASSERT_TRUE(m_Panel->ShowIfSatisfiedCondition(true));
    TapStar(3);
    // Checked half-way between the 0.1 s steps.
    Frames(3);
    // The four checks fall at 3, 9, 15 and 21 frames, that is 0.05, 0.15, 0.25 and 0.35 s, so a
    // frame of rounding either way does not change the count.
    EXPECT_EQ(LitStars(), 1);
    Frames(6);
    EXPECT_EQ(LitStars(), 2);
    Frames(6);
    EXPECT_EQ(LitStars(), 3);
    Frames(6);
    EXPECT_EQ(LitStars(), 4);
    EXPECT_FALSE(m_Parts.btnRate->interactable()) << "enabled once the last star has waited";
    // Brings the total to 27 frames, 0.45 s: past the last star's own 0.1 s wait, which ends at
    // about 0.4 s.
    Frames(6);
    EXPECT_EQ(LitStars(), 4);
    ASSERT_TRUE(m_Parts.btnRate->interactable());
    EXPECT_FALSE(Done());

    ASSERT_TRUE(m_Parts.btnRate->Click());
    EXPECT_FALSE(m_Parts.step1->activeSelf());
    EXPECT_TRUE(m_Parts.step2->activeSelf());
    EXPECT_TRUE(IsOpen()) << "the panel stays on the feedback step";
    EXPECT_TRUE(Done());
    // Four stars settle the prompt for good without asking for a store review.
    EXPECT_EQ(m_Review.requests(), 0);
    // Two seconds, longer than the delay that closes the panel after five stars, to show that the
    // feedback step has no such timer.
    Frames(120);
    EXPECT_TRUE(IsOpen());
}

TEST_F(RatingTest, FiveStarsRequestTheReviewByThemselvesAndHideAfterNineTenths) {
    ASSERT_TRUE(m_Panel->ShowIfSatisfiedCondition(true));
    TapStar(4);
    Frames(27);  // 0.45 s: the fifth star is lit, still waiting
    EXPECT_EQ(LitStars(), 5);
    EXPECT_EQ(m_Review.requests(), 0);
    Frames(6);  // 0.55 s
    EXPECT_EQ(m_Review.requests(), 1);
    EXPECT_TRUE(Done());
    // The fifth star lights at about 0.4 s and waits 0.1 s, so the request comes at about 0.5 s
    // and the hide 0.9 s later, at about 1.4 s. The panel is therefore still open at 81 frames
    // (1.35 s) and closed at 93 (1.55 s).
    Frames(48);  // 0.8 s after the request
    EXPECT_TRUE(IsOpen());
    Frames(12);  // 1.0 s after it
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(m_Hides, 1);
    EXPECT_EQ(m_Review.requests(), 1);
}

TEST_F(RatingTest, WithoutTheForceFlagFiveStarsOnlyEnableRate) {
    // SetUp has already built a panel with the flag on. It goes first, and the step gives its
    // removal a frame before the second tree is made.
    m_Engine.Destroy(m_Panel->gameObject());
    m_Engine.Step();
    Build(false);
    ASSERT_TRUE(m_Panel->ShowIfSatisfiedCondition(true));
    TapStar(4);
    // One second, twice the time after which the forced request would have come.
    Frames(60);
    EXPECT_EQ(m_Review.requests(), 0);
    EXPECT_TRUE(IsOpen());
    EXPECT_FALSE(Done());
    ASSERT_TRUE(m_Parts.btnRate->interactable());
    ASSERT_TRUE(m_Parts.btnRate->Click());
    EXPECT_EQ(m_Review.requests(), 1);
    EXPECT_TRUE(Done());
    Frames(60);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(m_Hides, 1);
}

TEST_F(RatingTest, ALaterStarTappedWhileTheStarsFillStopsWhereTheLastTapSays) {
    ASSERT_TRUE(m_Panel->ShowIfSatisfiedCondition(true));
    TapStar(4);
    // At 0.15 s two of the five stars are lit and the first fill is still running. Had the second
    // tap not replaced it, the third star would light and the five-star request would follow.
    Frames(9);
    TapStar(1);
    Frames(60);
    EXPECT_EQ(LitStars(), 2);
    EXPECT_EQ(m_Review.requests(), 0);
    EXPECT_TRUE(IsOpen());
}

enum class Closing { Later, Never, NoThanks, GiveFeedback, FiveStars };

// One way to close the panel, with the value the saved flag must have afterwards.
struct HideCase {
    const char* name;
    Closing closing;
    bool done;

    // GoogleTest finds this by argument-dependent lookup and prints the case's name in place of
    // its raw bytes.
    friend void PrintTo(const HideCase& c, std::ostream* os) { *os << c.name; }
};

class RatingHideTest : public RatingTest, public ::testing::WithParamInterface<HideCase> {
protected:
    void Close(Closing closing) {
        // One star is the shortest way to the feedback step: 12 frames (0.2 s) let it light and
        // wait, which enables Rate.
        const auto feedbackStep = [this] {
            TapStar(0);
            Frames(12);
            ASSERT_TRUE(m_Parts.btnRate->Click());
        };
        switch (closing) {
            case Closing::Later:
                ASSERT_TRUE(m_Parts.btnLater->Click());
                break;
            case Closing::Never:
                ASSERT_TRUE(m_Parts.btnNever->Click());
                break;
            case Closing::NoThanks:
                feedbackStep();
                ASSERT_TRUE(m_Parts.btnNoThanks->Click());
                break;
            case Closing::GiveFeedback:
                feedbackStep();
                ASSERT_TRUE(m_Parts.btnGiveFeedback->Click());
                break;
            // The tap is all there is to do: the request and the hide follow while the caller
            // steps its frames.
            case Closing::FiveStars:
                TapStar(4);
                break;
        }
    }
};

TEST_P(RatingHideTest, EveryWayOfClosingRunsTheHideListenersOnce) {
    ASSERT_TRUE(m_Panel->ShowIfSatisfiedCondition(true));
    Close(GetParam().closing);
    // 1.5 s, enough for the five-star path to close at about 1.4 s. For the other paths it leaves
    // time for a second, unwanted hide to show up in the count.
    Frames(90);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(m_Hides, 1);
    EXPECT_EQ(Done(), GetParam().done);
}

// Later is the one row that expects the flag to stay unset. The names become part of the test
// names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Closings, RatingHideTest,
                         ::testing::Values(HideCase{"Later", Closing::Later, false},
                                           HideCase{"Never", Closing::Never, true},
                                           HideCase{"NoThanks", Closing::NoThanks, true},
                                           HideCase{"GiveFeedback", Closing::GiveFeedback, true},
                                           HideCase{"FiveStars", Closing::FiveStars, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mightmaze
