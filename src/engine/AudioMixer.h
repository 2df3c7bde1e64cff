// The game's sound as samples: the music channel and the sound channel each on a bus with a gain
// of its own, a limiter on their sum so that the output never clips, and fades wherever sound
// starts, stops or changes, so that nothing clicks and one tune cross-fades into the next. The
// game's thread asks and the audio thread renders; a mutex keeps them apart, and clips are made
// on the asking thread outside it, so that the sound goes on while a new tune is synthesised.
// A clip made as it plays (a music loop) is read by the audio thread, a block at a time.
#pragma once

#include "engine/Artwork.h"
#include "engine/Audio.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct MixerSettings {
    int sampleRate = 44100;
    // Bus gains. Clips are made to peak at 80% of full scale: the music sits well under the
    // effects, which are short and must be heard over it.
    float musicGain = 0.42f;
    float soundGain = 0.95f;
    // The limiter holds the sum under this peak (about -1 dBFS), and lets go over `release`.
    float ceiling = 0.89f;
    double limiterRelease = 0.15;
    // A tune replaced by another fades out while the new one fades in, over this.
    double crossFade = 0.3;
    // A tune that is stopped fades out over this.
    double stopFade = 0.7;
    // Pause, continue, mute, volume and hold ramp over this, so that none clicks.
    double ramp = 0.02;
};

class AudioMixer final : public IAudioDevice {
public:
    // `sounds` makes each clip's samples on first use (at the mixer's rate).
    explicit AudioMixer(SoundArtSource sounds, MixerSettings settings = {});
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const MixerSettings& settings() const { return m_Settings; }

    void Play(AudioChannelId channel, std::string_view clip, float volume, bool loop) override;
    // On a held channel a one-shot is dropped: it belongs to the moment it was asked for.
    void PlayOneShot(AudioChannelId channel, std::string_view clip, float volume) override;
    void Pause(AudioChannelId channel) override;
    void Resume(AudioChannelId channel) override;
    // The channel's clip fades out (a tune over `stopFade`); it no longer counts as playing.
    void Stop(AudioChannelId channel) override;
    void SetVolume(AudioChannelId channel, float volume) override;
    void SetMute(AudioChannelId channel, bool mute) override;
    void SetHeld(AudioChannelId channel, bool held) override;
    bool IsPlaying(AudioChannelId channel) const override;

    // Everything fades out and stands still where it is while the app is away, then goes on.
    void SetAppPaused(bool paused);

    // Mixes the next `frames` stereo frames (interleaved left, right) into `out`.
    void Render(int16_t* out, size_t frames);

    // Lets go of the tunes that no longer sound, and of the readers of voices that have ended;
    // a tune that comes back is made again. The game's thread calls it once a frame.
    void Collect();
    // Whether a clip's samples are held (made and not yet let go).
    bool holds(std::string_view clip) const;
    // Voices sounding or fading now (the channels' clips and one-shots).
    size_t voiceCount() const;

private:
    // A gain that moves in a straight line to its target, one step a frame.
    struct Ramp {
        float value = 1.0f;
        float target = 1.0f;
        float step = 0.0f;
        void To(float goal, double seconds, int rate);
        void Jump(float goal) { value = target = goal; }
        bool moving() const { return value != target; }
        void Advance();
    };
    // A voice's reader of a clip made as it plays, and the block of frames it last read.
    struct ReaderSlot {
        std::unique_ptr<SampleReader> reader;
        std::vector<int16_t> block;
        size_t blockStart = 0;
        size_t blockFrames = 0;
    };
    struct Voice {
        const SoundArt* clip = nullptr;
        // Set for a clip made as it plays.
        ReaderSlot* stream = nullptr;
        AudioChannelId channel = AudioChannelId::Sound;
        // The channel's own clip (not a one-shot, and not a tune on its way out).
        bool own = false;
        bool loop = false;
        size_t frame = 0;
        Ramp volume;
        // Fades in at start, out at stop or pause; shaped to keep the power of a cross-fade.
        Ramp fade;
        // Removed once its fade reaches silence.
        bool ending = false;
        // Stands still once its fade reaches silence, until it is continued.
        bool pausing = false;
        bool finished = false;
    };
    struct Bus {
        Ramp mute;
        Ramp hold;
        bool held = false;
        float gain = 1.0f;
    };

    // The clip's samples, made the first time (on the calling thread, outside the lock).
    const SoundArt* ClipFor(std::string_view clip);
    // A new voice of the clip (with its reader when the clip is made as it plays); under the
    // lock.
    Voice VoiceOf(const SoundArt* clip);
    // The voice's left and right samples at its frame.
    static const int16_t* FrameOf(const Voice& voice);
    // The channel's own clip while it sounds (a clip without loop ends by itself).
    Voice* OwnVoice(AudioChannelId channel);
    const Voice* OwnVoice(AudioChannelId channel) const;
    Bus& BusOf(AudioChannelId channel) { return m_Buses[static_cast<size_t>(channel) % 2]; }
    // A bus whose hold has reached silence, or the app's: its voices stand still.
    bool Frozen(const Bus& bus) const;
    void MixVoice(Voice& voice, const Bus& bus, float& left, float& right) const;

    SoundArtSource m_Sounds;
    MixerSettings m_Settings;
    // Touched on the game's thread only; voices point into it, so a clip is let go only when
    // no voice plays it.
    std::map<std::string, std::unique_ptr<SoundArt>, std::less<>> m_Clips;

    mutable std::mutex m_Mutex;
    std::vector<Voice> m_Voices;
    // The readers of the voices of clips made as they play. Made and freed on the game's thread
    // (one whose voice has finished goes in Collect), so that the audio thread never allocates
    // or frees memory.
    std::vector<std::unique_ptr<ReaderSlot>> m_Readers;
    std::array<Bus, 2> m_Buses{};
    Ramp m_AppHold;
    bool m_AppPaused = false;
    float m_LimiterGain = 1.0f;
    float m_ReleaseStep = 0.0f;
};

}  // namespace engine
