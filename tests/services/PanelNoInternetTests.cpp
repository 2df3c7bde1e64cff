// The offline blocker: the remote switch, the frame it appears in, the medium rectangle it keeps
// off the screen, the ad reload on every return of the network, and the Wi-Fi settings action
// releasing every phone handle whichever step fails.
#include "ads/AdsManager.h"
#include "backend/headless/HeadlessBackend.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/PartBinder.h"
#include "platform/DesktopPhoneBridge.h"
#include "platform/INetworkReachability.h"
#include "platform/ScriptedAdMediation.h"
#include "platform/ScriptedPhoneBridge.h"
#include "services/PanelNoInternet.h"
#include "services/RemoteConfigControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace mightmaze {
namespace {

using Step = platform::ScriptedPhoneBridge::Step;

// Joins the real panel, ads manager and remote config to a scripted network, ad SDK and phone
// bridge. A test changes the outside world through the scripts, steps frames and looks at what the
// panel did.
class GuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        {
            // The inner block ends the batch before StartAds steps the first frames, so everything
            // is wired up by then.
            auto batch = m_Engine.DeferAwake();
            m_Ads = m_Engine.CreateGameObject("AdsManager")->AddComponent<AdsManager>();
            AdsPlatform platform;
            platform.mediation = &m_Sdk;
            platform.network = &m_Network;
            m_Ads->Configure(AdsSettings{}, platform);
            m_Remote = m_Engine.CreateGameObject("RemoteConfigControl")
                           ->AddComponent<RemoteConfigControl>();
            engine::GameObject* root = m_Engine.CreateGameObject("PanelNoInternet");
            // A child of the panel's root, so hiding the content leaves the panel itself active
            // and able to watch the network.
            m_Content = m_Engine.CreateGameObject("_content", root);
            m_Ok = m_Engine.CreateGameObject("btnOk", m_Content)->AddComponent<engine::Button>();
            m_Panel = root->AddComponent<PanelNoInternet>();
            engine::PartBinder binder(*root);
            m_Panel->BindParts(binder);
            // A part that the panel cannot find in this tree would appear here as a fault.
            EXPECT_TRUE(binder.faults().empty());
            m_Panel->SetServices(&m_Network, &m_Bridge);
            m_Content->SetActive(false);
        }
        StartAds();
        // Taken after the ads have started, so the medium rectangle created by that first start is
        // not counted as a reload.
        m_CallsAtStart = m_Sdk.calls().size();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            m_Engine.Step();
        }
    }
    // The flag and the visible content must agree; checking one alone would miss a panel that
    // changed only the other.
    bool IsUp() const { return m_Panel->isShow && m_Content->activeSelf(); }
    // The SDK has started, so that every used format (interstitial, rewarded, banner, MREC) is
    // asked to load on each restart of the ads.
    void StartAds() {
        m_Sdk.CompleteInitialization();
        Frames(3);
    }
    // How many times the ads were asked to load again since the fixture was set up, counted by
    // the medium rectangle, which is only created when the ads start or restart.
    long Reloads() const {
        const std::vector<std::string>& calls = m_Sdk.calls();
        // Skips the calls logged during SetUp and counts the rest.
        return std::count(calls.begin() + static_cast<std::ptrdiff_t>(m_CallsAtStart), calls.end(),
                          "CreateMRec");
    }

    engine::HeadlessBackend m_Backend;
    engine::Engine m_Engine{m_Backend};
    platform::ScriptedNetworkReachability m_Network{true};
    platform::ScriptedPhoneBridge m_Bridge;
    platform::ScriptedAdMediation m_Sdk{platform::ScriptedAdMediation::Options{}};
    AdsManager* m_Ads = nullptr;
    size_t m_CallsAtStart = 0;
    RemoteConfigControl* m_Remote = nullptr;
    engine::GameObject* m_Content = nullptr;
    engine::Button* m_Ok = nullptr;
    PanelNoInternet* m_Panel = nullptr;
};

TEST_F(GuardTest, WithTheSwitchOffTheBlockerNeverShows) {
    m_Remote->offline_play_on_off = false;
    m_Network.SetOnline(false);
    Frames(30);
    EXPECT_FALSE(m_Panel->isShow);
    EXPECT_FALSE(m_Content->activeSelf());
    // Compared with a count taken while offline, because the reload belongs to the blocker going
    // down and not to the network coming back as such.
    const long before = Reloads();
    m_Network.SetOnline(true);
    Frames(5);
    EXPECT_EQ(Reloads(), before) << "no blocker, no return to report";
}

TEST_F(GuardTest, LosingTheNetworkShowsTheBlockerNextFrameAndTheMrecComesBackWithIt) {
    // Loaded and shown first, so that there is a rectangle on screen for the blocker to hide.
    m_Sdk.FireLoaded(platform::AdFormat::Mrec);
    m_Ads->ShowMRec(engine::Vec2{10.0f, 20.0f});
    Frames(2);
    ASSERT_FALSE(IsUp());
    m_Network.SetOnline(false);
    Frames(1);
    EXPECT_TRUE(IsUp());
    // Two states are kept apart: what is on screen now, and whether the game wants the rectangle
    // shown. The blocker changes only the first.
    EXPECT_FALSE(m_Ads->mrecVisible());
    EXPECT_TRUE(m_Ads->IsMrecShow()) << "kept marked as shown, so that it can come back";

    m_Network.SetOnline(true);
    Frames(1);
    EXPECT_FALSE(IsUp());
    EXPECT_TRUE(m_Ads->mrecVisible());
    EXPECT_EQ(Reloads(), 1);
}

TEST_F(GuardTest, AHiddenMrecStaysHiddenWhenTheNetworkReturns) {
    m_Network.SetOnline(false);
    Frames(1);
    m_Network.SetOnline(true);
    Frames(1);
    // The game never asked for the rectangle here, so the return has nothing to bring back even
    // though the ads reload.
    EXPECT_FALSE(m_Ads->mrecVisible());
    EXPECT_FALSE(m_Ads->IsMrecShow());
}

TEST_F(GuardTest, EveryReturnOfTheNetworkReloadsTheAdsExactlyOnce) {
    for (int cycle = 1; cycle <= 3; ++cycle) {
        m_Network.SetOnline(false);
        Frames(10);
        const long before = Reloads();
        m_Network.SetOnline(true);
        // Ten frames online, so a reload repeated on each frame would be counted as more than one.
        Frames(10);
        EXPECT_EQ(Reloads() - before, 1) << "return " << cycle;
    }
}

TEST_F(GuardTest, TurningTheSwitchOffDoesNotTakeABlockerDown) {
    m_Network.SetOnline(false);
    Frames(1);
    ASSERT_TRUE(IsUp());
    // The switch decides whether a blocker may appear. One that is already up waits for the
    // network, whatever the switch says.
    m_Remote->offline_play_on_off = false;
    Frames(10);
    EXPECT_TRUE(IsUp());
    m_Network.SetOnline(true);
    Frames(1);
    EXPECT_FALSE(IsUp());
}

TEST_F(GuardTest, OkOpensTheWifiSettingsReleasesEveryHandleAndLeavesTheBlockerUp) {
    m_Network.SetOnline(false);
    Frames(1);
    ASSERT_TRUE(m_Ok->Click());
    EXPECT_EQ(m_Bridge.startedActivities(),
              (std::vector<std::string>{"android.settings.WIFI_SETTINGS"}));
    // No live handles means that nothing leaked, and no bad releases means that no handle was
    // given back wrongly. Both are needed, since releasing too much could hide behind a count of
    // zero.
    EXPECT_EQ(m_Bridge.liveHandles(), 0u);
    EXPECT_EQ(m_Bridge.badReleases(), 0);
    Frames(5);
    EXPECT_TRUE(IsUp()) << "only the network takes the blocker down";
}

struct FailureCase {
    const char* name;
    Step step;

    // GoogleTest finds this by argument-dependent lookup and prints the case's name in place of
    // its raw bytes.
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class GuardBridgeFailureTest : public GuardTest,
                               public ::testing::WithParamInterface<FailureCase> {};

TEST_P(GuardBridgeFailureTest, AFailingStepLeavesTheBlockerUpWithEveryHandleReleased) {
    m_Network.SetOnline(false);
    Frames(1);
    // Set before the tap, so the chosen step fails while the settings are being opened.
    m_Bridge.FailAt(GetParam().step);
    ASSERT_TRUE(m_Ok->Click());
    EXPECT_TRUE(m_Bridge.startedActivities().empty());
    EXPECT_EQ(m_Bridge.liveHandles(), 0u);
    EXPECT_EQ(m_Bridge.badReleases(), 0);
    Frames(5);
    EXPECT_TRUE(IsUp());
    // Clears the failure, so the second tap runs through all the steps and shows that the first
    // left nothing behind to block it.
    m_Bridge.FailAt(std::nullopt);
    ASSERT_TRUE(m_Ok->Click());
    EXPECT_EQ(m_Bridge.startedActivities().size(), 1u) << "a later tap still works";
}

// The failures run from looking up the class to the call that opens the screen, so the clean-up is
// tested from different depths of the sequence.
INSTANTIATE_TEST_SUITE_P(Steps, GuardBridgeFailureTest,
                         ::testing::Values(FailureCase{"NoPlayerClass", Step::FindClass},
                                           FailureCase{"NoActivity", Step::GetStaticObjectField},
                                           FailureCase{"NoIntent", Step::NewObject},
                                           FailureCase{"NoSettingsScreen", Step::CallVoidMethod}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuardTest, OnAComputerTheSettingsAreNotAvailableAndNothingIsHeld) {
    platform::DesktopPhoneBridge desktop;
    // Replaces the scripted bridge but keeps the same network, so the blocker still appears as
    // usual.
    m_Panel->SetServices(&m_Network, &desktop);
    m_Network.SetOnline(false);
    Frames(1);
    // The tap is still accepted; it opens nothing, and the blocker stays up.
    ASSERT_TRUE(m_Ok->Click());
    EXPECT_EQ(desktop.liveHandles(), 0u);
    EXPECT_TRUE(IsUp());
}

}  // namespace
}  // namespace mightmaze
