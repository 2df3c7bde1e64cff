// The ad manager's start-up and loading (retries, the banner's re-creation, the formats in use),
// the impression report, the looped interstitial with its countdown, the medium rectangle's
// placement and the toast.
#include "AdsFixture.h"

#include "ads/AdsWarning.h"
#include "ads/NativeAdsUI.h"
#include "engine/ui/Image.h"
#include "platform/HouseNativeAdSdk.h"
#include "services/RemoteConfigControl.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/DesktopPhoneBridge.h"

namespace mightmaze::adstest {
namespace {

// Seconds from the failure to the next load, for each failure in a row.
std::vector<double> RetryDelays(engine::Engine& engine, platform::ScriptedAdMediation& sdk,
                                int failures) {
    std::vector<double> delays;
    for (int i = 0; i < failures; ++i) {
        // The count before the failure is the mark: the loop below stops at the first frame on
        // which one more load has been asked for.
        const int loads = sdk.CallCount("Load interstitial");
        const double failedAt = engine.time().unscaledTimeAsDouble();
        sdk.FireLoadFailed(AdFormat::Interstitial);
        // Bounded, so that a retry that never comes fails the test instead of hanging it.
        for (int frame = 0; frame < 70 * 60 && sdk.CallCount("Load interstitial") == loads;
             ++frame) {
            engine.Step();
        }
        // Rounding drops the odd frame between the timer running out and the load being seen. If
        // no retry comes, the loop ends after 4200 frames and 70 is recorded, which matches no
        // expected delay.
        delays.push_back(std::round(engine.time().unscaledTimeAsDouble() - failedAt));
    }
    return delays;
}

// The wait doubles with each failure in a row: 2, 4, 8 and so on to 64 s. The seventh would be 128
// s and is held at 64, while the attempt counter itself goes on to 7.
TEST_F(AdsTest, LoadFailuresWaitLongerEachTimeUpTo64sAndALoadResetsTheWait) {
    Launch();
    ASSERT_EQ(Loads(AdFormat::Interstitial), 1) << "the start-up loads an interstitial at once";
    EXPECT_EQ(RetryDelays(m_Engine, m_Sdk, 7),
              (std::vector<double>{2, 4, 8, 16, 32, 64, 64}));
    EXPECT_EQ(m_Ads->interstitialRetryAttempt(), 7);
    m_Sdk.FireLoaded(AdFormat::Interstitial);
    EXPECT_EQ(m_Ads->interstitialRetryAttempt(), 0);
    // The loaded ad is shown and closed; the reload half a second later fails.
    m_Ads->ShowInterstitial([] {}, "");
    m_Sdk.FireHidden(AdFormat::Interstitial);
    // Lets the reload that follows the close happen first, 30 frames after it. Otherwise
    // RetryDelays could take that load for the retry and record a wait that is too short.
    Frames(31);
    EXPECT_EQ(RetryDelays(m_Engine, m_Sdk, 1), (std::vector<double>{2}));
}

// With no fill, every interstitial asked for loads again and that load fails too: each failure
// scheduled a retry of its own, so every navigation added a chain of loads that never ended (21
// retries waiting after six trips to a level and back). A format keeps one retry at a time.
TEST_F(AdsTest, LoadFailuresWhileARetryWaitsAddNoSecondRetry) {
    Launch();
    // One failure for each format starts the retry that the loop below must not multiply.
    m_Sdk.FireLoadFailed(AdFormat::Interstitial);
    m_Sdk.FireLoadFailed(AdFormat::Rewarded);
    for (int navigation = 0; navigation < 3; ++navigation) {
        // With no ad ready the request asks for a load at once, and the next line makes that load
        // fail too. One failure before the loop and three in it give the count of 4.
        m_Ads->ShowInterstitial([] {}, "");
        m_Sdk.FireLoadFailed(AdFormat::Interstitial);
        m_Sdk.FireLoadFailed(AdFormat::Rewarded);
    }
    EXPECT_EQ(m_Ads->interstitialRetryAttempt(), 4) << "every failure still counts";
    const std::vector<std::string> pending = m_Engine.heldSteps().PendingNames();
    // Waiting steps are told apart by name, so a second retry would appear as a second entry with
    // the same text.
    EXPECT_EQ(std::count(pending.begin(), pending.end(), "AdsManager: LoadInterstitial retry"), 1);
    EXPECT_EQ(std::count(pending.begin(), pending.end(), "AdsManager: LoadRewardedAd retry"), 1);
    const int loads = Loads(AdFormat::Interstitial);
    // Longer than the longest wait, so every waiting retry has had its turn. With a retry for each
    // failure, waits of 2, 4, 8 and 16 s would all have ended by now and added four loads. The
    // retried load gets no answer from the script, so it starts no further one.
    RunTo(Now() + 64.5);
    EXPECT_EQ(Loads(AdFormat::Interstitial), loads + 1) << "one retried load, not one per failure";
}

// What leaves a format to be loaded again later: a closed ad, an ad that failed to display, or a
// load that failed. The HUD's retry cancels every tween and delayed call of the game in between.
enum class Reload { InterstitialClosed, RewardedClosed, RewardedDisplayFailed, LoadFailed };

struct ReloadCase {
    const char* name;
    Reload cause;
    AdFormat format;
    // Seconds after the cause that the reload is asked for.
    double after;
};

class ReloadTest : public AdsTest, public ::testing::WithParamInterface<ReloadCase> {};

// A reload kept as a tween or a delayed call of the tween system would be lost when the game
// clears them all. The test clears them while the reload is waiting, then checks the frame before
// it is due and the frame on which it is due, which pins its time as well as its survival.
TEST_P(ReloadTest, TheReloadSurvivesARetryThatCancelsEveryDelayedCall) {
    const ReloadCase& test = GetParam();
    Launch();
    // Gets the half-second start-up step out of the way, so that it does not fall inside the
    // measured wait.
    Frames(31);
    switch (test.cause) {
        case Reload::InterstitialClosed:
            m_Sdk.FireLoaded(AdFormat::Interstitial);
            m_Ads->ShowInterstitial([] {}, "");
            m_Sdk.FireHidden(AdFormat::Interstitial);
            break;
        case Reload::RewardedClosed:
            m_Sdk.FireLoaded(AdFormat::Rewarded);
            m_Ads->ShowRewarded([] {}, "");
            m_Sdk.FireHidden(AdFormat::Rewarded);
            break;
        case Reload::RewardedDisplayFailed:
            m_Sdk.FireLoaded(AdFormat::Rewarded);
            m_Ads->ShowRewarded([] {}, "");
            m_Sdk.FireDisplayFailed(AdFormat::Rewarded);
            break;
        case Reload::LoadFailed:
            m_Sdk.FireLoadFailed(AdFormat::Interstitial);
            break;
    }
    // Taken after the cause, so that loads made during start-up or by the request are left out.
    const int loads = Loads(test.format);
    const double causedAt = Now();
    Frames(6);
    // Comes 0.1 s after the cause, well before the shortest wait of 0.5 s, so the reload is still
    // pending when everything is cancelled.
    m_Engine.tweens().KillAll();
    // One frame short of the due time: for 0.5 s this is the 29th frame after the cause, and the
    // next step is the 30th.
    RunTo(causedAt + test.after - 1.0 / 60.0);
    EXPECT_EQ(Loads(test.format), loads) << "reloaded early";
    Frames(1);
    EXPECT_EQ(Loads(test.format), loads + 1) << "the retry's clearing took the reload away";
}

INSTANTIATE_TEST_SUITE_P(
    Causes, ReloadTest,
    ::testing::Values(
        ReloadCase{"InterstitialClosed", Reload::InterstitialClosed, AdFormat::Interstitial, 0.5},
        ReloadCase{"RewardedClosed", Reload::RewardedClosed, AdFormat::Rewarded, 0.5},
        ReloadCase{"RewardedDisplayFailed", Reload::RewardedDisplayFailed, AdFormat::Rewarded,
                   0.5},
        ReloadCase{"LoadFailed", Reload::LoadFailed, AdFormat::Interstitial, 2.0}),
    [](const auto& info) { return std::string(info.param.name); });

// Each failed load leads to a new banner, and so to another pass through the code that sets up its
// handlers. If that pass subscribed again, one failure would be counted twice and the waits would
// grow too fast.
TEST_F(AdsTest, ABannerThatKeepsFailingIsRecreatedAndItsHandlersRunOncePerEvent) {
    Launch();
    // The banner is made by a start-up step half a second after the SDK reports in, so it does not
    // exist straight after Launch.
    RunTo(0.6);
    ASSERT_EQ(m_Sdk.banner().createCount, 1);
    EXPECT_EQ(m_Sdk.banner().extraParameters.at("adaptive_banner"), "false");
    EXPECT_EQ(m_Sdk.banner().width, static_cast<float>(m_Backend.screen().width));
    EXPECT_EQ(m_Sdk.banner().background.a, 1.0f);
    // A sum of zero together with full alpha means an opaque black background.
    EXPECT_EQ(m_Sdk.banner().background.r + m_Sdk.banner().background.g +
                  m_Sdk.banner().background.b,
              0.0f);
    for (int failure = 1; failure <= 3; ++failure) {
        m_Sdk.FireLoadFailed(AdFormat::Banner);
        EXPECT_EQ(m_Ads->bannerRetryAttempt(), failure) << "a handler ran twice";
        // The retry delay, then the start-up step's half second.
        Frames(static_cast<int>(std::pow(2, failure) * 60) + 30);
        // The first failure waits 2 s and the half second, 150 frames; the second 270 and the
        // third 510. Each wait ends in one new banner, so three failures leave a count of 4.
        EXPECT_EQ(m_Sdk.banner().createCount, failure + 1);
    }
    // Four banners have been created, but the failure event still has a single handler.
    EXPECT_EQ(m_Sdk.events(AdFormat::Banner).loadFailed.count(), 1u);
    m_Sdk.FireLoaded(AdFormat::Banner);
    EXPECT_EQ(m_Ads->bannerRetryAttempt(), 0);
}

// The SDK may report its start more than once. Loading again does no harm, but a second
// subscription would run each handler twice, paying a reward twice for instance, so the handler
// counts must stay at 1.
TEST_F(AdsTest, ASecondInitialisedReportRepeatsTheLoadsButSubscribesNothingAgain) {
    Launch();
    m_Sdk.CompleteInitialization();
    EXPECT_EQ(Loads(AdFormat::Interstitial), 2);
    EXPECT_EQ(m_Sdk.events(AdFormat::Interstitial).hidden.count(), 1u);
    EXPECT_EQ(m_Sdk.events(AdFormat::Rewarded).rewardReceived.count(), 1u);
}

TEST_F(AdsTest, TryInitAndRequestAdStartsTheSdkOnlyWhenOnlineAndNotRunning) {
    m_Network.SetOnline(false);
    Frames(1);
    m_Ads->TryInitAndRequestAd();
    // The one call counted is the manager's own at start-up; being offline must add none.
    EXPECT_EQ(m_Sdk.CallCount("InitializeSdk"), 1) << "started again while offline";
    m_Network.SetOnline(true);
    m_Ads->TryInitAndRequestAd();
    // The SDK has not yet reported that it started, so a call made online asks it to start again.
    EXPECT_EQ(m_Sdk.CallCount("InitializeSdk"), 2);
    m_Sdk.CompleteInitialization();
    const int loads = Loads(AdFormat::Rewarded);
    m_Ads->TryInitAndRequestAd();
    EXPECT_EQ(m_Sdk.CallCount("InitializeSdk"), 2) << "started again while running";
    // Once the SDK is running, the same call asks for ads instead of starting it.
    EXPECT_EQ(Loads(AdFormat::Rewarded), loads + 1);
}

class TwoFormatsTest : public AdsTest {
protected:
    static AdsSettings InterstitialAndRewarded() {
        AdsSettings settings = TestSettings();
        // typeAds is a set of flags joined with |. Leaving out the banner and the medium rectangle
        // is what this fixture is for.
        settings.typeAds = AdsManager::Inters | AdsManager::Rewarded;
        return settings;
    }
    TwoFormatsTest() : AdsTest(InterstitialAndRewarded()) {}
};

TEST_F(TwoFormatsTest, NoBannerOrMrecIsEverCreated) {
    Launch();
    // Two seconds, well past the half-second step that would have created the views.
    Frames(120);
    m_Ads->TryInitAndRequestAd();
    EXPECT_EQ(m_Sdk.banner().createCount, 0);
    EXPECT_EQ(m_Sdk.mrec().createCount, 0);
    // One load comes from start-up and one from TryInitAndRequestAd, so leaving out the views does
    // not hold back the formats in use.
    EXPECT_EQ(Loads(AdFormat::Interstitial), 2);
    EXPECT_EQ(Loads(AdFormat::Rewarded), 2);
}

TEST_F(AdsTest, TheLaunchCounterCountsEveryRun) {
    Launch();
    // The store starts empty and the first run brings the count to 1. The default of -1 would show
    // up if the key had not been written.
    EXPECT_EQ(m_Store.GetInt("CountOpenGame", -1), 1);
}

class RevenueTest : public AdsTest, public ::testing::WithParamInterface<AdFormat> {};

// Runs for each ad format, as each one reports its revenue through its own event. One paid
// impression must give one analytics event and one attribution event, carrying the same amount in
// different types.
TEST_P(RevenueTest, EveryPaidImpressionSendsOneReportOfEachKind) {
    Launch();
    Frames(31);
    m_Sdk.FireRevenuePaid(GetParam());
    ASSERT_EQ(Logged("ad_impression"), 1);
    // Takes the newest event, so the impression has to be the last thing logged for the payment.
    const auto& impression = m_Analytics.Events().back();
    std::vector<std::string> keys;
    for (const auto& param : impression.params) {
        keys.push_back(param.key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name",
                                              "ad_format", "placement", "value", "currency"}));
    // Positions 5 and 6 are "value" and "currency" in the key list just checked. The amount goes
    // to analytics as a number.
    EXPECT_EQ(impression.params[5].value, platform::AnalyticsValue(0.0015));
    EXPECT_EQ(impression.params[6].value, platform::AnalyticsValue(std::string("USD")));
    const std::vector<std::string> sent = AttributionNames();
    ASSERT_EQ(std::count(sent.begin(), sent.end(), "ad_revenue"), 1);
    const auto& report = m_AttributionRecorder.Events().back();
    const auto value = std::find_if(report.params.begin(), report.params.end(),
                                    [](const auto& param) { return param.key == "extra_value"; });
    ASSERT_NE(value, report.params.end());
    // Attribution gets the same amount as text, so comparing it with the number 0.0015 would not
    // match.
    EXPECT_EQ(value->value, platform::AnalyticsValue(std::string("0.0015")));
}

INSTANTIATE_TEST_SUITE_P(Formats, RevenueTest, ::testing::ValuesIn(platform::kAllAdFormats),
                         [](const auto& info) { return std::string(ToString(info.param)); });

// Follows one round of the loop with a real warning banner attached: nothing at 26.9 s, the
// warning at 27 s, a label counting down each second, the request at 30 s and a new round after
// the close. The banner starts at its outer position, so its final place shows that the event
// moved it.
TEST_F(AdsTest, TheLoopWarnsAt27sCountingDownAndAsksForTheAdAt30s) {
    engine::GameObject* banner = m_Engine.CreateGameObject("AdsWarning");
    auto* rect = banner->AddComponent<engine::RectTransform>();
    auto* label = banner->AddComponent<engine::Text>();
    banner->AddComponent<AdsWarning>()->Configure(label, {0.0f, -100.0f, 0.0f},
                                                  {0.0f, 200.0f, 0.0f}, 0.25f);
    rect->anchoredPosition = {0.0f, 200.0f};
    Launch();
    m_Sdk.FireLoaded(AdFormat::Interstitial);
    std::vector<bool> raised;
    // The event is static and outlives this test, while the handler holds a reference to the local
    // list. It therefore has to be removed before the test ends.
    const int id = AdsManager::OnPrepareShowLoopIntersAds.Add([&](bool show) { raised.push_back(show); });
    m_Ads->StartLoopIntersAds();
    const double start = Now();

    RunTo(start + 26.9);
    EXPECT_TRUE(raised.empty());
    std::vector<std::string> labels;
    for (double at : {27.0, 28.0, 29.0, 30.0}) {
        RunTo(start + at);
        // One more frame lets the label catch up with the time just reached. It shows what is left
        // of 30 s: 3 at 27 s, 0 at 30 s.
        Frames(1);
        labels.push_back(label->text);
        // An exact comparison works here because `at` is the same literal. At this point the
        // warning is up but no ad has been asked for yet.
        if (at == 27.0) {
            EXPECT_EQ(raised, std::vector<bool>{true});
            EXPECT_EQ(Shows(AdFormat::Interstitial), 0);
        }
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Ads start after : 3s", "Ads start after : 2s",
                                                "Ads start after : 1s", "Ads start after : 0s"}));
    EXPECT_EQ(Shows(AdFormat::Interstitial), 1) << "no request at 30 s";
    EXPECT_EQ(rect->anchoredPosition.y, -100.0f) << "the banner is not in";
    m_Sdk.FireHidden(AdFormat::Interstitial);
    // The warning is raised once and withdrawn once over the whole round, however many seconds
    // were counted in between.
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
    EXPECT_TRUE(m_Ads->isLoopRunning()) << "the loop did not begin again";
    AdsManager::OnPrepareShowLoopIntersAds.Remove(id);
}

// Without a loaded ad the player is not warned of one that may not come. The loop uses the last
// three seconds to load instead, and still makes its request at 30 s.
TEST_F(AdsTest, WithNoAdReadyTheLoopLoadsAt27sAndStillAsksAt30s) {
    Launch();
    std::vector<bool> raised;
    const int id = AdsManager::OnPrepareShowLoopIntersAds.Add([&](bool show) { raised.push_back(show); });
    m_Ads->StartLoopIntersAds();
    const double start = Now();
    const int loads = Loads(AdFormat::Interstitial);
    RunTo(start + 27.0);
    Frames(1);
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(Loads(AdFormat::Interstitial), loads + 1);
    // Counts the request and not a shown ad: the load at 27 s gets no answer, so there is nothing
    // to show.
    const long asked = Logged("inters_call_show");
    RunTo(start + 30.0);
    Frames(1);
    EXPECT_EQ(Logged("inters_call_show"), asked + 1);
    AdsManager::OnPrepareShowLoopIntersAds.Remove(id);
}

// The state line's views: drawn only when asked to show and holding an ad; the app-open count
// only for ads the SDK put on screen.
TEST_F(AdsTest, AViewCountsAsVisibleOnlyWithItsAdAndAnAppOpenOnlyOnceDisplayed) {
    // Stands for an earlier run, so this launch counts as the second and the launch path may show
    // its app-open ad further down.
    m_Store.SetInt("CountOpenGame", 1);
    Launch();
    Frames(31);
    // Both views are asked to show before either holds an ad, so the checks below depend on the
    // loads alone.
    m_Ads->ShowBanner();
    m_Ads->ShowMRec();
    m_Sdk.FireLoadFailed(AdFormat::Banner);
    EXPECT_FALSE(m_Ads->bannerVisible()) << "a banner with no fill counted as drawn";
    EXPECT_FALSE(m_Ads->mrecVisible()) << "an MREC that never loaded counted as drawn";
    m_Sdk.FireLoaded(AdFormat::Banner);
    m_Sdk.FireLoaded(AdFormat::Mrec);
    EXPECT_TRUE(m_Ads->bannerVisible());
    EXPECT_TRUE(m_Ads->mrecVisible());
    // The banner still holds its ad here. Hiding it must be enough to make it count as not
    // visible.
    m_Ads->HideBanner();
    EXPECT_FALSE(m_Ads->bannerVisible());

    m_Sdk.FireLoaded(AdFormat::AppOpen);
    m_Ads->ShowAOA(true);
    ASSERT_EQ(Shows(AdFormat::AppOpen), 1);
    EXPECT_EQ(m_Ads->tally().appOpenShown, 0) << "a request counted as an ad shown";
    m_Sdk.FireDisplayed(AdFormat::AppOpen);
    EXPECT_EQ(m_Ads->tally().appOpenShown, 1);
}

// Platform units are pixels times 160 divided by the screen's dpi, so at 480 dpi one unit is 3
// pixels. The 300 by 250 rectangle therefore covers 900 by 750 pixels.
TEST_F(AdsTest, TheMrecIsPlacedInDensityIndependentUnits) {
    m_Backend.SetScreen({1080, 1920, 480.0f});
    Launch();
    const engine::Vec2 size = m_Ads->GetMRecScreenSize();
    EXPECT_FLOAT_EQ(size.x, 900.0f);
    EXPECT_FLOAT_EQ(size.y, 750.0f);
    // The position is given in pixels and reaches the SDK divided by 3: 90 becomes 30 and 300
    // becomes 100.
    m_Ads->ShowMRec(engine::Vec2{90.0f, 300.0f});
    ASSERT_TRUE(m_Sdk.mrec().point.has_value());
    EXPECT_FLOAT_EQ(m_Sdk.mrec().point->x, 30.0f);
    EXPECT_FLOAT_EQ(m_Sdk.mrec().point->y, 100.0f);
    EXPECT_TRUE(m_Sdk.mrec().visible);
    EXPECT_TRUE(m_Ads->IsMrecShow());
}

// Two states are kept apart: whether the game wants the rectangle, which IsMrecShow reports, and
// whether the SDK is drawing it. ForceHideMrec changes just the drawing, so RestoreMRec can bring
// it back. HideMRec withdraws the wish as well, and a restore after it does nothing.
TEST_F(AdsTest, ACoveringViewHidesTheMrecForAWhileButNeverBringsBackAHiddenOne) {
    Launch();
    m_Ads->ForceHideMrec();
    EXPECT_EQ(m_Sdk.CallCount("HideMRec"), 0) << "the SDK was called for an MREC not shown";
    m_Ads->ShowMRec(engine::Vec2{0.0f, 0.0f});
    m_Ads->ForceHideMrec();
    EXPECT_FALSE(m_Sdk.mrec().visible);
    EXPECT_TRUE(m_Ads->IsMrecShow());
    m_Ads->RestoreMRec();
    EXPECT_TRUE(m_Sdk.mrec().visible);
    m_Ads->HideMRec();
    m_Ads->RestoreMRec();
    EXPECT_FALSE(m_Sdk.mrec().visible);
    EXPECT_FALSE(m_Ads->IsMrecShow());
}

// The position is passed on even with ads removed, while the views stay undrawn and the rectangle
// does not count as wanted.
TEST_F(AdsTest, RemovedAdsKeepTheViewsHiddenButStillMoveThem) {
    Launch();
    m_Ads->RemoveAds();
    m_Ads->ShowMRec(platform::AdViewPosition::TopCenter);
    m_Ads->ShowBanner(platform::AdViewPosition::TopCenter);
    EXPECT_EQ(m_Sdk.mrec().position, platform::AdViewPosition::TopCenter);
    EXPECT_EQ(m_Sdk.banner().position, platform::AdViewPosition::TopCenter);
    EXPECT_FALSE(m_Sdk.mrec().visible);
    EXPECT_FALSE(m_Sdk.banner().visible);
    EXPECT_FALSE(m_Ads->IsMrecShow());
}

// Builds its own engine, because the shared fixture gives the manager no phone bridge. The bridge
// hands each message to a function that collects it, and its count of live handles shows whether
// one was left unreleased.
TEST(AdsToast, TheMessageGoesThroughThePhoneBridgeAndEveryHandleIsReleased) {
    engine::HeadlessBackend backend;
    engine::Engine engine(backend);
    std::vector<std::string> toasts;
    platform::DesktopPhoneBridge bridge(
        [&toasts](const std::string& text) { toasts.push_back(text); });
    AdsManager* ads = nullptr;
    {
        // The block ends the batch before the message is sent, so the manager is configured and
        // complete by then.
        auto batch = engine.DeferAwake();
        ads = engine.CreateGameObject("AdsManager")->AddComponent<AdsManager>();
        AdsPlatform services;
        services.bridge = &bridge;
        ads->Configure(TestSettings(), services);
    }
    ads->ShowMessage("Saved!");
    EXPECT_EQ(toasts, std::vector<std::string>{"Saved!"});
    EXPECT_EQ(bridge.liveHandles(), 0u);
}

}  // namespace
}  // namespace mightmaze::adstest

namespace mightmaze::adstest {
namespace {

class NativeAdTest : public AdsTest {
protected:
    // Builds the object tree by hand under the names that BindParts looks for, then binds and
    // configures the view. The parts must exist before the binding, and the empty fault list shows
    // that each one was found.
    NativeAdsUI* MakeView() {
        engine::GameObject* parent = m_Engine.CreateGameObject("Menu");
        // An earlier sibling puts the view second in its parent, so that a move to the front can
        // be seen.
        m_Engine.CreateGameObject("Other", parent);
        engine::GameObject* root = m_Engine.CreateGameObject("NativeAd", parent);
        m_Content = m_Engine.CreateGameObject("_content", root);
        const auto part = [this](const char* name) {
            return m_Engine.CreateGameObject(name, m_Content);
        };
        m_Icon = part("_icon")->AddComponent<engine::Image>();
        part("_adChoices")->AddComponent<engine::Image>();
        m_Headline = part("_adHeadline")->AddComponent<engine::Text>();
        part("_adCallToAction")->AddComponent<engine::Text>();
        part("_adAdvertiser")->AddComponent<engine::Text>();
        auto* view = root->AddComponent<NativeAdsUI>();
        engine::PartBinder parts(*root);
        view->BindParts(parts);
        EXPECT_TRUE(parts.faults().empty());
        view->Configure(0, &m_NativeAds);
        return view;
    }

    // These point into the view made last: a second call of MakeView overwrites them. The engine's
    // objects own the components.
    engine::GameObject* m_Content = nullptr;
    engine::Image* m_Icon = nullptr;
    engine::Text* m_Headline = nullptr;
};

TEST_F(NativeAdTest, TheAdIsLaidOutOnTheFrameAfterItArrivesAndItsPartsAreRegistered) {
    NativeAdsUI* view = MakeView();
    Launch();
    // One view asks through one loader, and until the ad arrives its content stays hidden.
    ASSERT_EQ(m_NativeAds.liveLoaders().size(), 1u);
    const auto* loader = m_NativeAds.liveLoaders().front();
    EXPECT_EQ(loader->adUnitId(), RemoteConfigValues{}.NATIVE_AD_UNIT_ID);
    EXPECT_EQ(loader->loadRequests(), 1);
    EXPECT_FALSE(m_Content->activeSelf());
    // It arrives while the view is off: shown when the view next runs.
    view->gameObject()->SetActive(false);
    m_NativeAds.DeliverWith(true);
    EXPECT_FALSE(m_Content->activeSelf()) << "laid out inside the SDK's handler";
    // The view is off, so these frames must not fill in the texts: the ad waits until the view
    // runs again.
    Frames(2);
    EXPECT_EQ(m_Headline->text, "");
    view->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_TRUE(m_Content->activeSelf());
    EXPECT_EQ(m_Headline->text, platform::HouseNativeAdSdk::HouseAd().headline);
    EXPECT_EQ(m_Icon->sprite, platform::HouseNativeAdSdk::HouseAd().iconTexture);
    // Showing the ad moved the view ahead of the sibling created before it, from index 1 to 0.
    EXPECT_EQ(view->transform()->GetSiblingIndex(), 0u);
    using platform::NativeAdAsset;
    const std::vector<std::pair<NativeAdAsset, std::string>> registered{
        {NativeAdAsset::Icon, "_icon"},
        {NativeAdAsset::AdChoicesLogo, "_adChoices"},
        {NativeAdAsset::Headline, "_adHeadline"},
        {NativeAdAsset::CallToAction, "_adCallToAction"},
        {NativeAdAsset::Advertiser, "_adAdvertiser"}};
    // Compares the whole list, so each part must be registered once, under the right kind and in
    // this order.
    EXPECT_EQ(loader->registered(), registered);
}

// A view's loader goes with the scene's objects, which may be after the SDK has gone; the SDK's
// list forgets each loader that goes first.
TEST(HouseNativeAdSdkTest, ALoaderMayOutliveItsSdkAndTheSdkForgetsLoadersThatGo) {
    // Declared outside the block so that it is destroyed after the SDK.
    std::unique_ptr<platform::INativeAdLoader> outliving;
    {
        platform::HouseNativeAdSdk sdk(true, true);
        outliving = sdk.CreateLoader("unit");
        auto early = sdk.CreateLoader("unit");
        ASSERT_EQ(sdk.liveLoaders().size(), 2u);
        // Drops one loader while the SDK still lives. If the SDK kept it listed, the Deliver below
        // would reach a destroyed object.
        early.reset();
        EXPECT_EQ(sdk.liveLoaders().size(), 1u);
        // The surviving loader asks and is answered before the SDK goes, so it is past its request
        // when the block ends.
        outliving->LoadAd();
        sdk.Deliver();
    }
    // Uses the loader and then destroys it with the SDK gone. There is nothing to compare: the
    // test holds if neither step touches the destroyed SDK.
    outliving->RegisterObject(platform::NativeAdAsset::Icon, "Icon");
    outliving.reset();
}

TEST_F(NativeAdTest, RemovedAdsMakeNoRequestAndAFailedOneIsNotRepeated) {
    // Set before the view's first frame, which is when it would otherwise make its request.
    m_Ads->RemoveAds();
    MakeView();
    Launch();
    EXPECT_TRUE(m_NativeAds.liveLoaders().empty());

    m_Ads->ResetRemoveAds();
    MakeView();
    Frames(1);
    // One loader for two views: the first, which started while ads were removed, does not ask
    // later when they come back.
    ASSERT_EQ(m_NativeAds.liveLoaders().size(), 1u);
    m_NativeAds.DeliverWith(false);
    Frames(10);
    // Ten frames after the failure the count is still 1, so a failed native ad leaves its view
    // hidden and is not asked for again, unlike the other formats with their timed retries.
    EXPECT_EQ(m_NativeAds.liveLoaders().front()->loadRequests(), 1);
    EXPECT_FALSE(m_Content->activeSelf());
}

}  // namespace
}  // namespace mightmaze::adstest
