// The synthesised sound: every clip the game plays is made as a sound of its own (not the blip
// for unknown names), audible and short, the music loops without a click, different clips
// sound different, and at the mixer's bus gains every effect is heard over every tune.
#include "SoundMeasure.h"
#include "engine/AudioMixer.h"
#include "engine/Resources.h"
#include "presentation/sound/Tunes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace mightmaze::sound {
namespace {

using SynthClip = engine::SoundArt;
using engine::Resources;

struct ClipCase {
    std::string name;
    bool music;
};

std::vector<ClipCase> GameClips() {
    std::vector<ClipCase> clips;
    auto list = Resources(MM_CONTENT_DIR).LoadJson("Audio/AudioClips");
    EXPECT_TRUE(list.ok());
    if (!list) {
        return clips;
    }
    for (const auto& name : (*list)["music"]) {
        clips.push_back({name.get<std::string>(), true});
    }
    for (const auto& name : (*list)["sounds"]) {
        clips.push_back({name.get<std::string>(), false});
    }
    return clips;
}

double Rms(const SynthClip& clip) {
    double sum = 0.0;
    for (const int16_t sample : clip.samples) {
        sum += static_cast<double>(sample) * sample;
    }
    return clip.samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(clip.samples.size()));
}

class EveryClip : public testing::TestWithParam<ClipCase> {};

TEST_P(EveryClip, IsItsOwnAudibleSound) {
    const ClipCase& clip = GetParam();
    const SynthClip sound = Synthesize(clip.name);
    EXPECT_FALSE(sound.generic);
    EXPECT_EQ(sound.loop, clip.music);
    EXPECT_EQ(sound.samples.size() % 2, 0u);
    EXPECT_GT(Rms(sound), 500.0) << "too quiet";
    if (clip.music) {
        EXPECT_GT(sound.seconds(), 4.0);
        EXPECT_LT(sound.seconds(), 30.0);
        // The loop's end meets its beginning: no jump bigger than the music moves in a sample.
        const int16_t last = sound.samples[sound.samples.size() - 2];
        const int16_t first = sound.samples[0];
        EXPECT_LT(std::abs(last - first), 6000);
    } else {
        EXPECT_LT(sound.seconds(), 2.0);
        // A one-shot fades to silence, so it never ends on a click.
        EXPECT_LT(std::abs(sound.samples[sound.samples.size() - 2]), 200);
    }
}

INSTANTIATE_TEST_SUITE_P(GameClips, EveryClip, testing::ValuesIn(GameClips()),
                         [](const testing::TestParamInfo<ClipCase>& info) {
                             return info.param.name;
                         });

TEST(SoundSynthTest, DifferentClipsSoundDifferentAndTheSameClipTheSame) {
    const SynthClip coin = Synthesize("sfx_collect_coin");
    EXPECT_EQ(coin.samples, Synthesize("sfx_collect_coin").samples);
    EXPECT_NE(coin.samples, Synthesize("sfx_get_key").samples);
    EXPECT_NE(Synthesize("bgm_lobby").samples.size(), Synthesize("bgm_ingame_boss").samples.size());
    EXPECT_NE(Synthesize("sfx_step_1").samples, Synthesize("sfx_step_2").samples);
}

// Loudness of the loudest tenth of a second of a clip (of all of a shorter one).
double LoudestTenth(const SynthClip& clip) {
    const size_t tenth =
        std::min(static_cast<size_t>(clip.sampleRate / 10), clip.samples.size() / 2);
    double loudest = 0.0;
    for (size_t at = 0; at + tenth <= clip.samples.size() / 2; at += tenth / 2) {
        loudest = std::max(loudest, mmtest::RmsOf(clip.samples, {at, at + tenth}));
    }
    return loudest;
}

// At the mixer's bus gains every effect stands clearly over every tune: its loudest moment at
// least 4 dB over the loudest tune (the footsteps, the softest, stand 5 dB over it; the rest
// far more), so that an effect is heard over the music.
TEST(SoundSynthTest, EveryEffectIsClearlyHeardOverEveryTune) {
    const engine::MixerSettings mix;
    double loudestTune = 0.0;
    for (const ClipCase& clip : GameClips()) {
        if (clip.music) {
            loudestTune =
                std::max(loudestTune, mmtest::RmsOf(Synthesize(clip.name).samples) * mix.musicGain);
        }
    }
    ASSERT_GT(loudestTune, 0.0);
    for (const ClipCase& clip : GameClips()) {
        if (!clip.music) {
            EXPECT_GT(LoudestTenth(Synthesize(clip.name)) * mix.soundGain, 1.6 * loudestTune)
                << clip.name;
        }
    }
}

TEST(SoundSynthTest, AnUnknownClipStillSoundsAsABlip) {
    const SynthClip blip = Synthesize("sfx_not_made_yet");
    EXPECT_TRUE(blip.generic);
    EXPECT_GT(Rms(blip), 100.0);
}

// A music loop as the mixer takes it is made as it plays: read in blocks of any size, round its
// end and into its second time through, or from its beginning again, it gives the very samples
// that Synthesize makes whole, and holds none of them itself.
TEST(SoundSynthTest, AMusicLoopMadeAsItPlaysHasTheSamplesOfTheWholeOne) {
    const engine::SoundArtSource source = TuneSource();
    for (const ClipCase& clip : GameClips()) {
        if (!clip.music) {
            continue;
        }
        const SynthClip whole = Synthesize(clip.name);
        const SynthClip streamed = source(clip.name, whole.sampleRate);
        ASSERT_TRUE(streamed.openReader) << clip.name;
        EXPECT_TRUE(streamed.samples.empty());
        EXPECT_TRUE(streamed.loop);
        ASSERT_EQ(streamed.frames(), whole.frames());
        const size_t frames = whole.frames();
        std::unique_ptr<engine::SampleReader> reader = streamed.openReader();
        std::vector<int16_t> read;
        std::vector<int16_t> block;
        // Twice through, in blocks of uneven sizes, each pass from the beginning.
        for (int pass = 0; pass < 2; ++pass) {
            read.clear();
            for (size_t at = 0, step = 1; at < frames; at += step, step = step * 3 % 4099 + 1) {
                step = std::min(step, frames - at);
                block.assign(step * 2, 0);
                reader->Read(at, step, block.data());
                read.insert(read.end(), block.begin(), block.end());
            }
            EXPECT_TRUE(read == whole.samples) << clip.name << " pass " << pass;
        }
        // A read from elsewhere starts again and finds its place.
        const size_t middle = frames / 2;
        block.assign(64, 0);
        reader->Read(middle, 32, block.data());
        EXPECT_TRUE(std::equal(block.begin(), block.end(),
                               whole.samples.begin() + static_cast<std::ptrdiff_t>(middle * 2)))
            << clip.name;
    }
}

}  // namespace
}  // namespace mightmaze::sound
