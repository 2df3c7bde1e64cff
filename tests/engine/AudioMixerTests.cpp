// The mixer: each channel on its bus at its gain, a limiter that keeps any pile of effects under
// full scale while a lone effect passes untouched, tunes that cross-fade with no silence between
// them, a stop that fades out, and a hold that silences everything where it stands and goes on
// from there, apart from the player's mute.
#include "engine/AudioMixer.h"

#include "SoundMeasure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

using mmtest::ClippedSamples;
using mmtest::LongestSilence;
using mmtest::PeakOf;
using mmtest::RmsOf;
using mmtest::Stretch;

constexpr int kRate = 44100;
// The clips of these tests are made at 80% of full scale, as the game's are.
constexpr float kClipPeak = 0.8f;

// Two tunes (loops of a sine), a loud effect (a square wave) and a loop whose left sample
// counts its frames, so that the position it plays from can be read back from the output.
SoundArt TestClip(std::string_view name, int rate) {
    SoundArt art;
    art.sampleRate = rate;
    const auto frames = static_cast<size_t>(name == "bang" ? 0.3 * rate : 2.0 * rate);
    art.loop = name != "bang";
    art.samples.resize(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        float value = 0.0f;
        if (name == "bang") {
            value = (i / 50) % 2 == 0 ? kClipPeak : -kClipPeak;
        } else if (name == "count") {
            value = static_cast<float>(i) / static_cast<float>(frames) * kClipPeak;
        } else {
            const float hz = name == "tune_low" ? 220.0f : 330.0f;
            value = kClipPeak * std::sin(2.0f * std::numbers::pi_v<float> * hz *
                                             static_cast<float>(i) / static_cast<float>(rate) +
                                         0.5f);
        }
        art.samples[i * 2] = static_cast<int16_t>(std::lround(value * 32767.0f));
        art.samples[i * 2 + 1] =
            name == "count" ? int16_t{0} : static_cast<int16_t>(std::lround(value * 32767.0f));
    }
    return art;
}

class AudioMixerTest : public ::testing::Test {
protected:
    // Renders `seconds` more sound onto the recording.
    void Render(double seconds) {
        const auto frames = static_cast<size_t>(seconds * kRate);
        const size_t at = m_Out.size();
        m_Out.resize(at + frames * 2);
        m_Mixer.Render(m_Out.data() + at, frames);
        m_Mixer.Collect();
    }
    size_t Now() const { return m_Out.size() / 2; }
    static size_t Frames(double seconds) { return static_cast<size_t>(seconds * kRate); }

    AudioMixer m_Mixer{&TestClip};
    std::vector<int16_t> m_Out;
};

TEST_F(AudioMixerTest, EachBusHasItsGainAndTheLimiterKeepsAnyPileUnderFullScale) {
    const MixerSettings& settings = m_Mixer.settings();
    m_Mixer.Play(AudioChannelId::Music, "tune_low", 1.0f, true);
    Render(0.5);
    const size_t musicAlone = Now();
    EXPECT_NEAR(PeakOf(m_Out, {Frames(0.4), musicAlone}), kClipPeak * settings.musicGain * 32767.0f,
                40.0);

    // A lone effect passes the limiter untouched, at its bus's gain over the music.
    m_Mixer.SetVolume(AudioChannelId::Music, 0.0f);
    Render(0.1);
    m_Mixer.PlayOneShot(AudioChannelId::Sound, "bang", 1.0f);
    const size_t bang = Now();
    Render(0.2);
    EXPECT_NEAR(PeakOf(m_Out, {bang, Now()}), kClipPeak * settings.soundGain * 32767.0f, 40.0);

    // Eight at once over the music at full volume: held under the ceiling, nothing clipped,
    // and the effects stand well over the music.
    m_Mixer.SetVolume(AudioChannelId::Music, 1.0f);
    Render(0.3);
    for (int i = 0; i < 8; ++i) {
        m_Mixer.PlayOneShot(AudioChannelId::Sound, "bang", 1.0f);
    }
    const size_t pile = Now();
    Render(0.25);
    EXPECT_EQ(ClippedSamples(m_Out), 0u);
    EXPECT_LE(PeakOf(m_Out), settings.ceiling * 32767.0f + 1.0f);
    EXPECT_GT(RmsOf(m_Out, {pile, pile + Frames(0.2)}),
              2.0 * RmsOf(m_Out, {Frames(0.1), musicAlone}));
}

TEST_F(AudioMixerTest, TunesCrossFadeWithoutSilenceAndAStopFadesOut) {
    const MixerSettings& settings = m_Mixer.settings();
    m_Mixer.Play(AudioChannelId::Music, "tune_low", 1.0f, true);
    Render(0.5);
    m_Mixer.Play(AudioChannelId::Music, "tune_high", 1.0f, true);
    // The old tune fades out while the new one fades in, so both are held for a while.
    EXPECT_TRUE(m_Mixer.holds("tune_low"));
    Render(settings.crossFade + 0.1);
    EXPECT_FALSE(m_Mixer.holds("tune_low")) << "a tune that faded out is let go";
    m_Mixer.Play(AudioChannelId::Music, "tune_high", 1.0f, true);
    Render(0.5);
    EXPECT_LT(LongestSilence(m_Out, kRate, {Frames(0.05), Now()}), 0.001);
    // Through the change the level holds: no dip to a fraction of the tunes' own level.
    const double level = RmsOf(m_Out, {Frames(0.35), Frames(0.45)});
    for (double at = 0.5; at < 0.5 + settings.crossFade; at += 0.05) {
        EXPECT_GT(RmsOf(m_Out, {Frames(at), Frames(at + 0.05)}), 0.6 * level) << "at " << at;
    }

    m_Mixer.Stop(AudioChannelId::Music);
    EXPECT_FALSE(m_Mixer.IsPlaying(AudioChannelId::Music)) << "a stopped tune is over at once";
    const size_t stop = Now();
    Render(settings.stopFade + 0.2);
    EXPECT_GT(RmsOf(m_Out, {stop, stop + Frames(0.1)}), 0.5 * level) << "the stop cut the tune";
    EXPECT_LT(
        RmsOf(m_Out, {stop + Frames(settings.stopFade * 0.8), stop + Frames(settings.stopFade)}),
        0.2 * level);
    EXPECT_EQ(PeakOf(m_Out, {stop + Frames(settings.stopFade + 0.01), Now()}), 0);
    EXPECT_EQ(m_Mixer.voiceCount(), 0u);
    EXPECT_FALSE(m_Mixer.holds("tune_high"));
    m_Mixer.Play(AudioChannelId::Music, "tune_low", 1.0f, true);
    EXPECT_TRUE(m_Mixer.holds("tune_low")) << "a tune that comes back is made again";
}

// The left sample of "count" says where in its loop it plays: its frame over the loop's length.
double CountPosition(const std::vector<int16_t>& out, size_t frame, float gain) {
    return out[frame * 2] / (kClipPeak * gain * 32767.0f) * 2.0;
}

TEST_F(AudioMixerTest, AHoldSilencesEverythingWhereItStandsAndKeepsTheMute) {
    const MixerSettings& settings = m_Mixer.settings();
    m_Mixer.Play(AudioChannelId::Music, "count", 1.0f, true);
    Render(0.5);
    const double before = CountPosition(m_Out, Now() - 1, settings.musicGain);
    m_Mixer.SetHeld(AudioChannelId::Music, true);
    m_Mixer.SetHeld(AudioChannelId::Sound, true);
    Render(settings.ramp);
    const size_t silent = Now();
    m_Mixer.PlayOneShot(AudioChannelId::Sound, "bang", 1.0f);
    Render(1.0);
    EXPECT_EQ(PeakOf(m_Out, {silent, Now()}), 0) << "sound under the hold";

    m_Mixer.SetHeld(AudioChannelId::Music, false);
    m_Mixer.SetHeld(AudioChannelId::Sound, false);
    Render(settings.ramp + 0.01);
    // It goes on from where it stood: the hold's fades took a ramp each, the second of silence
    // nothing; the one-shot asked for under it is gone.
    const double after = CountPosition(m_Out, Now() - 1, settings.musicGain);
    EXPECT_NEAR(after - before, 2.0 * settings.ramp + 0.01, 0.01);
    EXPECT_EQ(m_Mixer.voiceCount(), 1u);

    // The player's mute outlasts a hold; the app's pause holds on its own.
    m_Mixer.SetMute(AudioChannelId::Music, true);
    m_Mixer.SetHeld(AudioChannelId::Music, true);
    m_Mixer.SetAppPaused(true);
    Render(0.1);
    m_Mixer.SetHeld(AudioChannelId::Music, false);
    Render(0.1);
    m_Mixer.SetAppPaused(false);
    Render(0.1);
    const size_t muted = Now();
    Render(0.2);
    EXPECT_EQ(PeakOf(m_Out, {muted, Now()}), 0) << "the hold undid the player's mute";
    m_Mixer.SetMute(AudioChannelId::Music, false);
    Render(0.1);
    EXPECT_GT(PeakOf(m_Out, {Now() - Frames(0.05), Now()}), 0);
}

// A clip made as it plays: a reader that hands out the frames of a whole clip, counting the
// readers alive.
class CopyReader final : public SampleReader {
public:
    CopyReader(std::vector<int16_t> samples, int& alive)
        : m_Samples(std::move(samples)), m_Alive(alive) {
        ++m_Alive;
    }
    ~CopyReader() override { --m_Alive; }
    CopyReader(const CopyReader&) = delete;
    CopyReader& operator=(const CopyReader&) = delete;

    void Read(size_t from, size_t count, int16_t* out) override {
        std::copy_n(m_Samples.begin() + static_cast<std::ptrdiff_t>(from * 2), count * 2, out);
    }

private:
    std::vector<int16_t> m_Samples;
    int& m_Alive;
};

// Through the mixer a clip made as it plays sounds exactly as the same clip held whole, looped
// round its end and paused on the way, and its reader is let go once its voice has ended.
TEST(AudioMixerStreamTest, AClipMadeAsItPlaysSoundsAsTheWholeClipAndItsReaderIsLetGo) {
    int alive = 0;
    const auto streamed = [&alive](std::string_view name, int rate) {
        SoundArt whole = TestClip(name, rate);
        SoundArt art;
        art.sampleRate = whole.sampleRate;
        art.loop = whole.loop;
        art.streamedFrames = whole.frames();
        art.openReader = [&alive, samples = whole.samples] {
            return std::make_unique<CopyReader>(samples, alive);
        };
        return art;
    };
    AudioMixer held(&TestClip);
    AudioMixer made(streamed);
    std::vector<int16_t> heldOut;
    std::vector<int16_t> madeOut;
    const auto render = [&](double seconds) {
        const auto frames = static_cast<size_t>(seconds * kRate);
        for (auto [mixer, out] : {std::pair{&held, &heldOut}, std::pair{&made, &madeOut}}) {
            const size_t at = out->size();
            out->resize(at + frames * 2);
            mixer->Render(out->data() + at, frames);
            mixer->Collect();
        }
    };
    for (AudioMixer* mixer : {&held, &made}) {
        mixer->Play(AudioChannelId::Music, "tune_high", 1.0f, true);
        mixer->PlayOneShot(AudioChannelId::Sound, "bang", 1.0f);
    }
    EXPECT_EQ(alive, 2);
    render(1.3);
    EXPECT_EQ(alive, 1) << "the one-shot's reader outlived it";
    for (AudioMixer* mixer : {&held, &made}) {
        mixer->Pause(AudioChannelId::Music);
    }
    render(0.4);
    for (AudioMixer* mixer : {&held, &made}) {
        mixer->Resume(AudioChannelId::Music);
    }
    render(3.0);
    EXPECT_TRUE(heldOut == madeOut);
    for (AudioMixer* mixer : {&held, &made}) {
        mixer->Stop(AudioChannelId::Music);
    }
    render(1.0);
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(heldOut == madeOut);
}

}  // namespace
}  // namespace engine
