/*
 * Mixes the playing clips into interleaved 16-bit stereo, frame by frame. Play and PlayOneShot add
 * a Voice; the other controls mostly set goals for ramps, which Render walks one step per frame.
 * Render drops finished voices, and Collect later frees looped clips and readers that no live
 * voice uses. The mutex guards the voices, buses and readers, but the clip map is also used
 * outside it, so Play, PlayOneShot, holds and Collect must be called from one thread.
 */
#include "engine/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Full scale of a 16-bit sample.
constexpr float kFullScale = 32767.0f;

// A fade's straight line shaped as a quarter sine: two tunes crossing keep their summed power,
// and a fade-in rises quickly out of silence.
float FadeShape(float linear) {
    // Halfway through a crossing each tune has a gain of about 0.707, whose squares add up as 0.5
    // + 0.5 = 1.
    return std::sin(linear * (std::numbers::pi_v<float> / 2.0f));
}

int16_t ToSample(float value) {
    return static_cast<int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * kFullScale));
}

}  // namespace

// The step comes from the present value, so a ramp turned round midway still takes the full time.
// From 0 to 1 in 0.01 s at 44100 Hz is 441 frames, a step of about 0.0023. Zero seconds counts as
// one frame, which avoids dividing by zero.
void AudioMixer::Ramp::To(float goal, double seconds, int rate) {
    target = goal;
    const double frames = std::max(1.0, seconds * rate);
    step = static_cast<float>(std::abs(goal - value) / frames);
    if (step <= 0.0f) {
        value = goal;
    }
}

void AudioMixer::Ramp::Advance() {
    // min and max land exactly on the target, which the tests for value == 0.0f elsewhere depend
    // on.
    if (value < target) {
        value = std::min(target, value + step);
    } else if (value > target) {
        value = std::max(target, value - step);
    }
}

AudioMixer::AudioMixer(SoundArtSource sounds, MixerSettings settings)
    : m_Sounds(std::move(sounds)), m_Settings(settings) {
    m_Buses[static_cast<size_t>(AudioChannelId::Music)].gain = m_Settings.musicGain;
    m_Buses[static_cast<size_t>(AudioChannelId::Sound)].gain = m_Settings.soundGain;
    // The share of the remaining gap the limiter closes per frame; after limiterRelease seconds
    // about 63% of it is gone.
    m_ReleaseStep = static_cast<float>(
        1.0 - std::exp(-1.0 / (std::max(1e-3, m_Settings.limiterRelease) * m_Settings.sampleRate)));
    m_Voices.reserve(32);
}

// Makes a clip on first use and keeps it by name. The map holds it through a unique_ptr, so the
// address in a voice survives later insertions. An empty clip is kept too, but comes back as
// nullptr.
const SoundArt* AudioMixer::ClipFor(std::string_view clip) {
    auto found = m_Clips.find(clip);
    if (found == m_Clips.end()) {
        auto made = std::make_unique<SoundArt>(m_Sounds ? m_Sounds(clip, m_Settings.sampleRate)
                                                        : SoundArt{});
        found = m_Clips.emplace(std::string(clip), std::move(made)).first;
    }
    return found->second->frames() >= 1 ? found->second.get() : nullptr;
}

AudioMixer::Voice AudioMixer::VoiceOf(const SoundArt* clip) {
    Voice voice;
    voice.clip = clip;
    // Each voice of a streamed clip has its own reader and block, as two voices may be at
    // different places. m_Readers owns the slot and the voice only points at it, so a Voice can be
    // copied.
    if (clip->openReader) {
        constexpr size_t kBlockFrames = 1024;
        auto slot = std::make_unique<ReaderSlot>();
        slot->reader = clip->openReader();
        slot->block.resize(kBlockFrames * 2);
        voice.stream = slot.get();
        m_Readers.push_back(std::move(slot));
    }
    return voice;
}

const int16_t* AudioMixer::FrameOf(const Voice& voice) {
    ReaderSlot* slot = voice.stream;
    if (slot == nullptr) {
        return &voice.clip->samples[voice.frame * 2];
    }
    // Refills when the frame lies past the block or is back at 0 after a loop. The last block is
    // cut to the clip: 2500 frames are read as 1024, 1024 and 452.
    if (voice.frame < slot->blockStart || voice.frame >= slot->blockStart + slot->blockFrames) {
        slot->blockStart = voice.frame;
        slot->blockFrames = std::min(slot->block.size() / 2, voice.clip->frames() - voice.frame);
        slot->reader->Read(slot->blockStart, slot->blockFrames, slot->block.data());
    }
    return &slot->block[(voice.frame - slot->blockStart) * 2];
}

// A channel has at most one live own voice, because Play and Stop clear the flag on the old one.
// The pointer holds until m_Voices changes.
AudioMixer::Voice* AudioMixer::OwnVoice(AudioChannelId channel) {
    for (Voice& voice : m_Voices) {
        if (voice.own && !voice.finished && voice.channel == channel) {
            return &voice;
        }
    }
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::OwnVoice(AudioChannelId channel) const {
    for (const Voice& voice : m_Voices) {
        if (voice.own && !voice.finished && voice.channel == channel) {
            return &voice;
        }
    }
    return nullptr;
}

void AudioMixer::Play(AudioChannelId channel, std::string_view clip, float volume, bool loop) {
    // Looked up before locking, so that making a new clip does not keep Render waiting.
    const SoundArt* samples = ClipFor(clip);
    const int rate = m_Settings.sampleRate;
    std::lock_guard lock(m_Mutex);
    double fadeIn = m_Settings.ramp;
    if (Voice* old = OwnVoice(channel)) {
        old->own = false;
        // Render skips a voice paused down to silence, so a fade on it would never end; it is
        // finished here instead.
        if (old->pausing && old->fade.value == 0.0f) {
            old->finished = true;
        } else {
            old->ending = true;
            old->pausing = false;
            old->fade.To(0.0f, old->clip->loop ? m_Settings.crossFade : m_Settings.ramp, rate);
        }
    }
    // Comes after the old voice is let go: a clip without frames still ends what was playing.
    if (samples == nullptr) {
        return;
    }
    if (samples->loop) {
        fadeIn = m_Settings.crossFade;
    }
    Voice voice = VoiceOf(samples);
    voice.channel = channel;
    voice.own = true;
    voice.loop = loop;
    voice.volume.Jump(std::clamp(volume, 0.0f, 1.0f));
    voice.fade.Jump(0.0f);
    voice.fade.To(1.0f, fadeIn, rate);
    m_Voices.push_back(voice);
}

void AudioMixer::PlayOneShot(AudioChannelId channel, std::string_view clip, float volume) {
    const SoundArt* samples = ClipFor(clip);
    if (samples == nullptr) {
        return;
    }
    std::lock_guard lock(m_Mutex);
    if (BusOf(channel).held) {
        return;
    }
    Voice voice = VoiceOf(samples);
    voice.channel = channel;
    voice.volume.Jump(std::clamp(volume, 0.0f, 1.0f));
    // Starts at full gain, without a fade-in. Only Play sets own, so Pause, Stop and SetVolume do
    // not reach a one-shot.
    voice.fade.Jump(1.0f);
    m_Voices.push_back(voice);
}

void AudioMixer::Pause(AudioChannelId channel) {
    std::lock_guard lock(m_Mutex);
    if (Voice* voice = OwnVoice(channel)) {
        // The voice stays in the list, and Render stops moving it once the fade is at 0, so Resume
        // goes on from there.
        voice->pausing = true;
        voice->fade.To(0.0f, m_Settings.ramp, m_Settings.sampleRate);
    }
}

void AudioMixer::Resume(AudioChannelId channel) {
    std::lock_guard lock(m_Mutex);
    if (Voice* voice = OwnVoice(channel)) {
        voice->pausing = false;
        voice->fade.To(1.0f, m_Settings.ramp, m_Settings.sampleRate);
    }
}

void AudioMixer::Stop(AudioChannelId channel) {
    std::lock_guard lock(m_Mutex);
    if (Voice* voice = OwnVoice(channel)) {
        voice->own = false;
        voice->ending = true;
        if (voice->pausing && voice->fade.value == 0.0f) {
            voice->finished = true;
            return;
        }
        voice->pausing = false;
        voice->fade.To(0.0f, voice->clip->loop ? m_Settings.stopFade : m_Settings.ramp,
                       m_Settings.sampleRate);
    }
}

void AudioMixer::SetVolume(AudioChannelId channel, float volume) {
    std::lock_guard lock(m_Mutex);
    if (Voice* voice = OwnVoice(channel)) {
        voice->volume.To(std::clamp(volume, 0.0f, 1.0f), m_Settings.ramp, m_Settings.sampleRate);
    }
}

void AudioMixer::SetMute(AudioChannelId channel, bool mute) {
    std::lock_guard lock(m_Mutex);
    BusOf(channel).mute.To(mute ? 0.0f : 1.0f, m_Settings.ramp, m_Settings.sampleRate);
}

void AudioMixer::SetHeld(AudioChannelId channel, bool held) {
    std::lock_guard lock(m_Mutex);
    Bus& bus = BusOf(channel);
    // New one-shots are refused from this moment, but the voices freeze only when the ramp reaches
    // 0.
    bus.held = held;
    bus.hold.To(held ? 0.0f : 1.0f, m_Settings.ramp, m_Settings.sampleRate);
}

void AudioMixer::SetAppPaused(bool paused) {
    std::lock_guard lock(m_Mutex);
    m_AppPaused = paused;
    m_AppHold.To(paused ? 0.0f : 1.0f, m_Settings.ramp, m_Settings.sampleRate);
}

bool AudioMixer::IsPlaying(AudioChannelId channel) const {
    std::lock_guard lock(m_Mutex);
    return OwnVoice(channel) != nullptr;
}

size_t AudioMixer::voiceCount() const {
    std::lock_guard lock(m_Mutex);
    return static_cast<size_t>(std::count_if(m_Voices.begin(), m_Voices.end(),
                                             [](const Voice& voice) { return !voice.finished; }));
}

bool AudioMixer::holds(std::string_view clip) const {
    return m_Clips.find(clip) != m_Clips.end();
}

void AudioMixer::Collect() {
    std::lock_guard lock(m_Mutex);
    for (auto it = m_Clips.begin(); it != m_Clips.end();) {
        const SoundArt* clip = it->second.get();
        const bool used = std::any_of(m_Voices.begin(), m_Voices.end(), [clip](const Voice& voice) {
            return voice.clip == clip && !voice.finished;
        });
        // Only clips marked as loops are freed; others stay for their next use. A finished voice
        // may point at a freed clip until Render erases it, so finished must be tested before clip
        // is followed.
        it = clip->loop && !used ? m_Clips.erase(it) : std::next(it);
    }
    std::erase_if(m_Readers, [this](const std::unique_ptr<ReaderSlot>& slot) {
        return std::none_of(m_Voices.begin(), m_Voices.end(), [&slot](const Voice& voice) {
            return voice.stream == slot.get() && !voice.finished;
        });
    });
}

bool AudioMixer::Frozen(const Bus& bus) const {
    // Waiting for the ramp to reach 0 lets the fade-out be heard; clearing the flag lifts that
    // freeze at once, so the ramp can rise again.
    return (bus.held && bus.hold.value == 0.0f) || (m_AppPaused && m_AppHold.value == 0.0f);
}

void AudioMixer::MixVoice(Voice& voice, const Bus& bus, float& left, float& right) const {
    const size_t frames = voice.clip->frames();
    const float gain = voice.volume.value * FadeShape(voice.fade.value) * bus.mute.value *
                       FadeShape(bus.hold.value) * bus.gain / kFullScale;
    const int16_t* frame = FrameOf(voice);
    left += static_cast<float>(frame[0]) * gain;
    right += static_cast<float>(frame[1]) * gain;
    voice.volume.Advance();
    voice.fade.Advance();
    if (++voice.frame >= frames) {
        voice.frame = 0;
        voice.finished = !voice.loop;
    }
    // Only ending voices finish at silence; a paused one must live on for Resume.
    if (voice.fade.value == 0.0f && voice.ending) {
        voice.finished = true;
    }
}

void AudioMixer::Render(int16_t* out, size_t frames) {
    std::lock_guard lock(m_Mutex);
    const float ceiling = m_Settings.ceiling;
    for (size_t f = 0; f < frames; ++f) {
        float left = 0.0f;
        float right = 0.0f;
        for (Voice& voice : m_Voices) {
            const Bus& bus = m_Buses[static_cast<size_t>(voice.channel) % 2];
            // A skipped voice moves neither its frame nor its ramps, so it later goes on where it
            // stood.
            if (voice.finished || Frozen(bus) || (voice.pausing && voice.fade.value == 0.0f)) {
                continue;
            }
            MixVoice(voice, bus, left, right);
        }
        const float app = FadeShape(m_AppHold.value);
        left *= app;
        right *= app;
        for (Bus& bus : m_Buses) {
            bus.mute.Advance();
            // While the app pause freezes the bus its hold ramp waits too, so a channel let go
            // meanwhile fades in only after the app returns.
            if (!Frozen(bus)) {
                bus.hold.Advance();
            }
        }
        m_AppHold.Advance();
        // The limiter: the gain drops at once to hold a peak under the ceiling, and comes back
        // smoothly; its ceiling stays under full scale, so no sample clips.
        const float peak = std::max(std::abs(left), std::abs(right));
        // With a ceiling of 0.9, a peak of 1.8 brings the gain down to 0.5.
        if (peak * m_LimiterGain > ceiling) {
            m_LimiterGain = ceiling / peak;
        } else {
            m_LimiterGain += (1.0f - m_LimiterGain) * m_ReleaseStep;
            // The step back up can itself lift this frame over the ceiling, so the peak is tested
            // again.
            if (peak * m_LimiterGain > ceiling) {
                m_LimiterGain = ceiling / peak;
            }
        }
        out[f * 2] = ToSample(left * m_LimiterGain);
        out[f * 2 + 1] = ToSample(right * m_LimiterGain);
    }
    // Erasing keeps the vector's room, so the audio thread never frees memory.
    std::erase_if(m_Voices, [](const Voice& voice) { return voice.finished; });
}

}  // namespace engine
