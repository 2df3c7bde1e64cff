// The full-screen ad policy: capping on the unscaled clock, the tutorial and ads-removed rules,
// the completion action and the reward callback on every path, and the app-open rules.
#include "AdsFixture.h"

namespace mightmaze::adstest {
namespace {

// Drives the ad manager with show requests and scripted SDK events, then counts SDK calls, logged
// events and callback runs. Two clocks are in play: capping follows the engine's unscaled clock,
// which RunTo moves by stepping frames, while the app-open return rules follow the wall clock,
// which the tests advance by hand. A shown ad is used up, so a test that needs another one fires a
// new load after the close; otherwise a refusal could come from a missing ad and not from the rule
// under test. The parameterised suites keep their cases in a table below the test.
enum class CloseWith { Nothing, Interstitial, Rewarded };

// closeAt and requestAt are readings of the unscaled clock in seconds, and closeAt is ignored when
// nothing is closed. The table puts the limit at 25 s for type 0 (capped at 24.9) and 30 s for
// type 2 (capped at 29.9); type 1 passes at 20 s.
struct CappingCase {
    const char* name;
    CloseWith closeWith;
    double closeAt;
    double requestAt;
    int typeCapping;
    bool passes;
};

class CappingTest : public AdsTest, public ::testing::WithParamInterface<CappingCase> {};

TEST_P(CappingTest, TheRequestPassesOnlyOnceItsIntervalHasRunSinceTheLastClose) {
    const CappingCase& test = GetParam();
    Launch();
    m_Sdk.FireLoaded(AdFormat::Interstitial);
    // Both formats are loaded up front, so that only the interval can stop a request.
    m_Sdk.FireLoaded(AdFormat::Rewarded);
    if (test.closeWith != CloseWith::Nothing) {
        RunTo(test.closeAt);
        if (test.closeWith == CloseWith::Interstitial) {
            // This is the run's first interstitial request, which no interval holds back, so the
            // setup works at any closeAt.
            m_Ads->ShowInterstitial([] {}, "");
            ASSERT_EQ(Shows(AdFormat::Interstitial), 1);
            m_Sdk.FireHidden(AdFormat::Interstitial);
            // The close used up the ad. Without this load the request below would be refused for
            // want of an ad, even in the cases that should pass.
            m_Sdk.FireLoaded(AdFormat::Interstitial);
        } else {
            m_Ads->ShowRewarded([] {}, "");
            // Closing without a reward is enough: the interval restarts on the close itself.
            m_Sdk.FireHidden(AdFormat::Rewarded);
        }
    }
    RunTo(test.requestAt);
    // The setup may already have shown one interstitial, so the checks compare with the counts
    // taken here. At 125 s, type 0 goes from 1 show to 2; at 124.9 s it stays at 1.
    const int shownBefore = Shows(AdFormat::Interstitial);
    const long passedBefore = Logged("inters_passed_capping_time");
    int done = 0;
    m_Ads->ShowInterstitial([&] { ++done; }, "", false, test.typeCapping);

    EXPECT_EQ(Shows(AdFormat::Interstitial), shownBefore + (test.passes ? 1 : 0));
    EXPECT_EQ(Logged("inters_passed_capping_time"), passedBefore + (test.passes ? 1 : 0));
    // A shown ad runs the action when it closes; a capped request at once.
    EXPECT_EQ(done, test.passes ? 0 : 1);
    // Ends the shown ad, taking `done` from 0 to 1. After a capped request the same event is a
    // stray one and must leave `done` at 1.
    m_Sdk.FireHidden(AdFormat::Interstitial);
    EXPECT_EQ(done, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Intervals, CappingTest,
    ::testing::Values(
        CappingCase{"FirstRequestOfARunPasses", CloseWith::Nothing, 0.0, 1.0, 0, true},
        CappingCase{"Type0PassesAt125AfterACloseAt100", CloseWith::Interstitial, 100.0, 125.0, 0,
                    true},
        CappingCase{"Type0IsCappedAt124_9", CloseWith::Interstitial, 100.0, 124.9, 0, false},
        CappingCase{"Type1PassesAt120", CloseWith::Interstitial, 100.0, 120.0, 1, true},
        CappingCase{"Type2IsCappedAt129_9", CloseWith::Interstitial, 100.0, 129.9, 2, false},
        CappingCase{"Type2PassesAt130", CloseWith::Interstitial, 100.0, 130.0, 2, true},
        CappingCase{"ARewardedCloseRestartsType0", CloseWith::Rewarded, 200.0, 210.0, 0, false},
        CappingCase{"ARewardedCloseRestartsType1", CloseWith::Rewarded, 200.0, 210.0, 1, false},
        CappingCase{"ARewardedCloseRestartsType2", CloseWith::Rewarded, 200.0, 210.0, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The fixture saves the tutorial as finished, so this test turns it back on before the first
// frame. An ad is loaded to show that the tutorial rule, and not a missing ad, stops the request.
// The action has to run inside the call, as no frame is stepped before the check.
TEST_F(AdsTest, DuringTheTutorialTheActionRunsAtOnceAndNothingIsSent) {
    DataManager::SaveTutorial(true);
    Launch();
    m_Sdk.FireLoaded(AdFormat::Interstitial);
    int done = 0;
    m_Ads->ShowInterstitial([&] { ++done; }, "");
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Shows(AdFormat::Interstitial), 0);
    EXPECT_EQ(Logged("inters_call_show"), 0);
    EXPECT_TRUE(AttributionNames().empty());
    EXPECT_TRUE(m_Ads->isCanShowAOAWhenBackToGame()) << "the tutorial changed a field";
}

// Removing ads takes away interstitials but not rewarded ads. A refused interstitial must still
// run its action, or the navigation waiting on it would stop there.
TEST_F(AdsTest, RemovedAdsShowNoInterstitialButStillShowRewardedAds) {
    Launch();
    m_Ads->RemoveAds();
    m_Sdk.FireLoaded(AdFormat::Interstitial);
    m_Sdk.FireLoaded(AdFormat::Rewarded);
    int done = 0;
    m_Ads->ShowInterstitial([&] { ++done; }, "");
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Shows(AdFormat::Interstitial), 0);

    int rewards = 0;
    m_Ads->ShowRewarded([&] { ++rewards; }, "");
    EXPECT_EQ(Shows(AdFormat::Rewarded), 1);
    m_Sdk.FireReward();
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(m_Ads->IsRemoveAds()) << "the switch is kept in the save store";
}

TEST_F(AdsTest, FunnelEventsGoToAttributionFirstUnderTheirTwinNames) {
    Launch();
    m_Sdk.FireLoaded(AdFormat::Interstitial);
    m_Ads->ShowInterstitial([] {}, "");
    m_Sdk.FireDisplayed(AdFormat::Interstitial);
    const std::vector<std::string> funnel{"af_inters_call_show", "af_inters_passed_capping_time",
                                          "af_inters_available", "af_inters_displayed"};
    std::vector<std::string> sent = AttributionNames();
    // Attribution also receives events outside the funnel, so those without the prefix are
    // dropped. What remains is compared as a list, which checks the order as well as the names.
    std::erase_if(sent, [](const std::string& name) { return !name.starts_with("af_"); });
    EXPECT_EQ(sent, funnel);
    for (const std::string& twin : funnel) {
        // Cuts off the three characters "af_": "af_inters_available" must have been logged once to
        // analytics as "inters_available".
        EXPECT_EQ(Logged(twin.substr(3)), 1) << twin;
    }
}

// The ways a request can end. The first two wait for an SDK event after the call; NotReady, Capped
// and Fake run the action inside ShowInterstitial itself.
enum class Path { ShownAndClosed, DisplayFailed, NotReady, Capped, Fake };

struct PathCase {
    const char* name;
    Path path;
};

class CompletionTest : public AdsTest, public ::testing::WithParamInterface<PathCase> {
protected:
    // The fake is allowed on every path, yet NotReady does not show one, because no medium
    // rectangle has loaded there.
    static AdsSettings WithFake() {
        AdsSettings settings = TestSettings();
        settings.isShowMRECWhenIntersFailed = true;
        return settings;
    }
    CompletionTest() : AdsTest(WithFake()) {}
};

TEST_P(CompletionTest, TheActionRunsExactlyOnce) {
    const Path path = GetParam().path;
    Launch();
    if (path == Path::Fake) {
        // Waits out the half-second start-up step before the medium rectangle reports its load. No
        // interstitial is loaded on this path, which is what makes the request fall back to the
        // fake.
        Frames(31);
        m_Sdk.FireLoaded(AdFormat::Mrec);
    } else if (path != Path::NotReady) {
        m_Sdk.FireLoaded(AdFormat::Interstitial);
    }
    // The first ad closes and the next request follows in the same frame, so 0 s have run and it
    // is capped. Its replacement is loaded first, leaving the interval as the sole reason for the
    // refusal.
    if (path == Path::Capped) {
        m_Ads->ShowInterstitial([] {}, "");
        m_Sdk.FireHidden(AdFormat::Interstitial);
        m_Sdk.FireLoaded(AdFormat::Interstitial);
    }
    int done = 0;
    m_Ads->ShowInterstitial([&] { ++done; }, "");
    if (path == Path::ShownAndClosed) {
        m_Sdk.FireDisplayed(AdFormat::Interstitial);
        m_Sdk.FireHidden(AdFormat::Interstitial);
    } else if (path == Path::DisplayFailed) {
        m_Sdk.FireDisplayFailed(AdFormat::Interstitial);
    }
    EXPECT_EQ(done, 1);
    // Late or repeated events of the SDK do not run it again.
    m_Sdk.FireHidden(AdFormat::Interstitial);
    m_Sdk.FireDisplayFailed(AdFormat::Interstitial);
    // One second of frames gives a delayed second run of the action the time to show itself.
    Frames(60);
    EXPECT_EQ(done, 1);
    if (path == Path::Fake) {
        EXPECT_EQ(m_Ads->tally().fakeShown, 1);
        // The action ran when the fake went up, but game time stays stopped until its close button
        // is pressed. Closing must start time again without running the action a second time.
        EXPECT_TRUE(m_Engine.time().isStopped()) << "the game runs under the fake";
        m_Ads->CloseIntersFake_OnClick();
        EXPECT_FALSE(m_Engine.time().isStopped());
        EXPECT_FALSE(m_Ads->IsMrecShow());
        EXPECT_EQ(done, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, CompletionTest,
    ::testing::Values(PathCase{"ShownAndClosed", Path::ShownAndClosed},
                      PathCase{"DisplayFailed", Path::DisplayFailed},
                      PathCase{"NotReady", Path::NotReady}, PathCase{"Capped", Path::Capped},
                      PathCase{"Fake", Path::Fake}),
    [](const auto& info) { return std::string(info.param.name); });

// A second request finds an ad ready while the first's ad is still up (one loaded again
// meanwhile): each request's action runs exactly once, whichever way the ads end.
TEST_F(AdsTest, TwoRequestsWhileAnAdIsUpEachRunTheirActionOnce) {
    // Both endings run on one fixture, so the second round also shows that the first left no
    // waiting navigation behind.
    for (const bool secondFails : {false, true}) {
        SCOPED_TRACE(secondFails ? "the second ad fails to display" : "both ads close");
        m_Sdk.CompleteInitialization();
        Frames(1);
        m_Sdk.FireLoaded(AdFormat::Interstitial);
        int first = 0;
        int second = 0;
        // With true as the third argument the request is not capped. Otherwise the second request,
        // made in the same frame, and the whole second round would be refused.
        m_Ads->ShowInterstitial([&] { ++first; }, "", true);
        m_Sdk.FireLoaded(AdFormat::Interstitial);
        m_Ads->ShowInterstitial([&] { ++second; }, "", true);
        // Each request holds its own waiting step under the same name. A single shared slot would
        // show 1 here and lose the first action.
        EXPECT_EQ(Navigations(), 2);
        if (secondFails) {
            m_Sdk.FireDisplayFailed(AdFormat::Interstitial);
        } else {
            m_Sdk.FireHidden(AdFormat::Interstitial);
        }
        // Two ads were shown, so two events must end them: the one above and this one. The counts
        // are read only after both, since which action runs first does not matter here.
        m_Sdk.FireHidden(AdFormat::Interstitial);
        EXPECT_EQ(first, 1) << "the first request's navigation was lost";
        EXPECT_EQ(second, 1);
        EXPECT_EQ(Navigations(), 0);
    }
}

// Asks for the fake directly, with no medium rectangle to fill it. The time scale has to stay at
// 1, or the game would stand still with no ad to close.
TEST_F(AdsTest, NoFakeInterstitialWhenNoMrecHasEverLoaded) {
    Launch();
    m_Ads->ShowIntersFake();
    EXPECT_EQ(m_Ads->tally().fakeShown, 0);
    EXPECT_EQ(m_Engine.time().timeScale(), 1.0f);
}

enum class RewardPath { RewardThenClose, CloseWithoutReward, DisplayFailed, NotReady };

// `rewards` is the number of callback runs expected when the path has ended.
struct RewardCase {
    const char* name;
    RewardPath path;
    int rewards;
};

class RewardTest : public AdsTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardTest, TheCallbackRunsOnlyOnAReward) {
    const RewardCase& test = GetParam();
    Launch();
    if (test.path != RewardPath::NotReady) {
        m_Sdk.FireLoaded(AdFormat::Rewarded);
    }
    int rewards = 0;
    m_Ads->ShowRewarded([&] { ++rewards; }, "");
    switch (test.path) {
        case RewardPath::RewardThenClose:
            // The reward arrives while the ad is still open and the close follows it; the close
            // must not count as a second reward.
            m_Sdk.FireReward();
            m_Sdk.FireHidden(AdFormat::Rewarded);
            break;
        case RewardPath::CloseWithoutReward:
            m_Sdk.FireHidden(AdFormat::Rewarded);
            break;
        case RewardPath::DisplayFailed:
            m_Sdk.FireDisplayFailed(AdFormat::Rewarded);
            break;
        case RewardPath::NotReady:
            break;
    }
    EXPECT_EQ(rewards, test.rewards);
    // With none ready, nothing clears the way for an app-open ad on return.
    EXPECT_EQ(m_Ads->isCanShowAOAWhenBackToGame(), test.path != RewardPath::NotReady);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, RewardTest,
    ::testing::Values(RewardCase{"RewardThenClose", RewardPath::RewardThenClose, 1},
                      RewardCase{"CloseWithoutReward", RewardPath::CloseWithoutReward, 0},
                      RewardCase{"DisplayFailed", RewardPath::DisplayFailed, 0},
                      RewardCase{"NotReady", RewardPath::NotReady, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The argument true selects the launch path, which looks at the launch count. The refused call
// leaves the loaded ad unused, so the same ad serves the second call once the count is set to 2.
TEST_F(AdsTest, TheLaunchPathSkipsTheFirstRunOfAnInstallAndShowsFromTheSecond) {
    Launch();
    EXPECT_EQ(m_Ads->CountOpenGame(), 1);
    m_Sdk.FireLoaded(AdFormat::AppOpen);
    m_Ads->ShowAOA(true);
    EXPECT_EQ(Shows(AdFormat::AppOpen), 0);

    m_Ads->SetCountOpenGame(2);
    m_Ads->ShowAOA(true);
    EXPECT_EQ(Shows(AdFormat::AppOpen), 1);
}

// sinceLastClose runs from the last app-open close to the return and includes the time away, so it
// must not be less than `away`. The table puts the limits at 15 s away and 30 s since the last
// close, and both must be met.
struct ReturnCase {
    const char* name;
    double sinceLastClose;
    double away;
    bool shows;
};

class AppOpenReturnTest : public AdsTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(AppOpenReturnTest, AReturnShowsTheAdOnlyAfterLongEnoughAwayAndSinceTheLastOne) {
    const ReturnCase& test = GetParam();
    Launch();
    m_Sdk.FireLoaded(AdFormat::AppOpen);
    // With false the launch path's rule does not apply: the ad shows although this is the
    // install's first run.
    m_Ads->ShowAOA(false);
    ASSERT_EQ(Shows(AdFormat::AppOpen), 1);
    m_Sdk.FireHidden(AdFormat::AppOpen);
    m_Sdk.FireLoaded(AdFormat::AppOpen);
    // Moves the wall clock over the time spent in the game; PauseApp then adds the time away. For
    // 29 s since the last close with 15 s away, that is 14 s here and 15 s paused.
    m_Clock.Advance(std::chrono::duration<double>(test.sinceLastClose - test.away));
    PauseApp(test.away);
    EXPECT_EQ(Shows(AdFormat::AppOpen), test.shows ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Returns, AppOpenReturnTest,
    ::testing::Values(ReturnCase{"After14sAway", 60.0, 14.0, false},
                      ReturnCase{"After15sAway", 60.0, 15.0, true},
                      ReturnCase{"After15sAwayBut29sSinceTheLast", 29.0, 15.0, false},
                      ReturnCase{"After15sAwayAnd30sSinceTheLast", 30.0, 15.0, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mightmaze::adstest
