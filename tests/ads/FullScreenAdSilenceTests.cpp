// The game falls silent under every full-screen ad (interstitial, rewarded, app-open and the
// fake interstitial) and comes back as it was when the ad closes, the player's switches
// untouched: judged from the mixed sound itself, as a player hears it.
#include "AdsFixture.h"
#include "SoundMeasure.h"
#include "app/FullScreenAdSilence.h"
#include "presentation/AudioController.h"

#include <cmath>
#include <numbers>

namespace mightmaze::adstest {
namespace {

// Plays a steady looping tone as music, covers the game with one of four kinds of full-screen ad,
// and measures the recorded mix before, during and after. Tone makes the clips, the scripted SDK's
// events open and close the ad, and FullScreenAdSilence listens to the same scripted SDK as the ad
// manager. Each stage notes its place in the recording with Now() and measures from there with
// PeakSince, so a few frames must run after each change before the place is noted, or sound mixed
// earlier would be counted.
enum class Cover { Interstitial, Rewarded, AppOpen, Fake };

struct CoverCase {
    const char* name;
    Cover cover;
};

// Every clip is a steady tone: what matters here is whether anything sounds.
engine::SoundArt Tone(std::string_view name, int rate) {
    engine::SoundArt art;
    art.sampleRate = rate;
    // The name decides the shape: "bgm_ingame" loops over 2 s, "sfx_button_click" plays once for
    // 0.5 s. Two seconds hold 880 whole periods of 440 Hz, so the loop joins without a jump.
    art.loop = name.starts_with("bgm");
    const auto frames = static_cast<size_t>(rate * (art.loop ? 2.0 : 0.5));
    for (size_t i = 0; i < frames; ++i) {
        const auto value = static_cast<int16_t>(
            20000.0 * std::sin(2.0 * std::numbers::pi * 440.0 * static_cast<double>(i) / rate));
        // One stereo frame, left and right alike. Now() halves the sample count for the same
        // reason.
        art.samples.insert(art.samples.end(), {value, value});
    }
    return art;
}

class AdSilenceTest : public AdsTest, public ::testing::WithParamInterface<CoverCase> {
protected:
    // Static because it runs in the constructor's initialiser list, before the fixture's members
    // exist.
    static AdsSettings WithFake() {
        AdsSettings settings = TestSettings();
        settings.isShowMRECWhenIntersFailed = true;
        return settings;
    }
    // The clip source and the saved switches are set before the audio controller is created, so it
    // starts from them. `batch` lives to the end of the constructor, so both components are
    // configured within it.
    AdSilenceTest() : AdsTest(WithFake()) {
        m_Backend.RecordSound(&Tone);
        // The player turned effects off and left the music on.
        DataManager::SaveSettingData(false, true, true);
        auto batch = m_Engine.DeferAwake();
        m_Audio = m_Engine.CreateGameObject("AudioController")->AddComponent<AudioController>();
        m_Audio->Configure(m_Engine.music(), m_Engine.sound(),
                           {{{"bgm_ingame"}}, {{"sfx_button_click"}}});
        m_Engine.music().SetLoop(true);
        m_Silence = m_Ads->gameObject()->AddComponent<FullScreenAdSilence>();
        m_Silence->Configure(&m_Sdk);
    }
    // Hides AdsTest::Now(), which gives seconds: here it is the recording's length in stereo
    // frames.
    size_t Now() const { return m_Backend.recordedSound().size() / 2; }
    int PeakSince(size_t frame) const {
        return mmtest::PeakOf(m_Backend.recordedSound(), {frame, Now()});
    }

    AudioController* m_Audio = nullptr;
    FullScreenAdSilence* m_Silence = nullptr;
};

TEST_P(AdSilenceTest, TheGameIsSilentUnderTheAdAndComesBackAsItWas) {
    const Cover cover = GetParam().cover;
    Launch();
    // With Launch's frame this makes 32 frames, 0.53 s, past the half-second start-up step. The
    // fake needs the medium rectangle.
    Frames(31);
    m_Audio->PlayMusic("bgm_ingame", 1.0f);
    Frames(30);
    // Looks back 400 stereo frames. At 48 kHz, for example, that is over three periods of the
    // tone, so a zero crossing cannot pass for silence.
    ASSERT_GT(PeakSince(Now() - 400), 0) << "the music does not sound before the ad";

    switch (cover) {
        case Cover::Interstitial:
            m_Sdk.FireLoaded(AdFormat::Interstitial);
            m_Ads->ShowInterstitial([] {}, "");
            m_Sdk.FireDisplayed(AdFormat::Interstitial);
            break;
        case Cover::Rewarded:
            m_Sdk.FireLoaded(AdFormat::Rewarded);
            // The reward plays its effect while the ad is still up. It lasts 30 frames and only 3
            // are skipped below, so it would be caught if it sounded.
            m_Ads->ShowRewarded([this] { m_Audio->PlaySound("sfx_button_click"); }, "");
            m_Sdk.FireDisplayed(AdFormat::Rewarded);
            m_Sdk.FireReward();
            break;
        case Cover::AppOpen:
            // No request comes first: the SDK's displayed event alone has to bring the silence.
            m_Sdk.FireDisplayed(AdFormat::AppOpen);
            break;
        case Cover::Fake:
            // No interstitial is loaded, so the request falls through to the fake, which needs a
            // loaded medium rectangle.
            m_Sdk.FireLoaded(AdFormat::Mrec);
            m_Ads->ShowInterstitial([] {}, "");
            ASSERT_TRUE(m_Ads->isFakeOnScreen());
            break;
    }
    Frames(3);
    const size_t covered = Now();
    m_Audio->PlaySound("sfx_button_click");
    Frames(60);
    EXPECT_TRUE(m_Silence->silencing());
    EXPECT_EQ(PeakSince(covered), 0) << "the game sounds under the ad";

    switch (cover) {
        case Cover::Interstitial:
        case Cover::Rewarded:
        case Cover::AppOpen:
            m_Sdk.FireHidden(cover == Cover::Interstitial ? AdFormat::Interstitial
                             : cover == Cover::Rewarded   ? AdFormat::Rewarded
                                                          : AdFormat::AppOpen);
            break;
        case Cover::Fake:
            // The fake is the game's own view, so its close button ends it and not an SDK event.
            m_Ads->CloseIntersFake_OnClick();
            break;
    }
    Frames(2);
    const size_t back = Now();
    Frames(20);
    EXPECT_FALSE(m_Silence->silencing());
    EXPECT_GT(PeakSince(back), 0) << "the music did not come back";
    EXPECT_EQ(m_Engine.music().clip().name, "bgm_ingame");
    EXPECT_TRUE(m_Engine.music().isPlaying());
    // The player's choices stand: music on, effects off, and nothing saved changed.
    EXPECT_FALSE(m_Engine.music().mute());
    EXPECT_TRUE(m_Engine.sound().mute());
    EXPECT_FALSE(DataManager::SettingData().soundOn);
    EXPECT_TRUE(DataManager::SettingData().musicOn);
}

INSTANTIATE_TEST_SUITE_P(Covers, AdSilenceTest,
                         ::testing::Values(CoverCase{"Interstitial", Cover::Interstitial},
                                           CoverCase{"Rewarded", Cover::Rewarded},
                                           CoverCase{"AppOpen", Cover::AppOpen},
                                           CoverCase{"Fake", Cover::Fake}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mightmaze::adstest
