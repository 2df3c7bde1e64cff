// Sound through SDL's audio device: the game's mixer (engine/AudioMixer: a bus per channel, a
// limiter on the sum, fades and cross-fades) renders every buffer the device asks for; clips are
// synthesised on first use and a tune is let go once it no longer sounds. Every request is also
// recorded, so the state line can list what was played. Without an audio device the game runs
// silently and only the record is kept.
#pragma once

#include "backend/headless/RecordingAudioDevice.h"
#include "engine/Artwork.h"
#include "engine/Audio.h"
#include "engine/AudioMixer.h"

#include <SDL_audio.h>

#include <string_view>

namespace engine::sdl {

class SdlAudioDevice final : public IAudioDevice {
public:
    // Opens the audio device; when that fails (no device, SDL_AUDIODRIVER naming none that
    // works) the reason is logged once and the device stays silent.
    // Clips are made by `sounds` on first use; without it nothing is heard, only recorded.
    explicit SdlAudioDevice(SoundArtSource sounds);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Sound is really heard (the device opened).
    bool isOpen() const { return m_Device != 0; }
    RecordingAudioDevice& recorder() { return m_Recorder; }
    // Whether a clip's samples are held (made and not yet let go).
    bool holds(std::string_view clip) const { return m_Mixer.holds(clip); }
    // Real time passes: for the recorder's clips, and tunes that have faded out are let go.
    void Advance(double seconds);

    void Play(AudioChannelId channel, std::string_view clip, float volume, bool loop) override;
    void PlayOneShot(AudioChannelId channel, std::string_view clip, float volume) override;
    void Pause(AudioChannelId channel) override;
    void Resume(AudioChannelId channel) override;
    void Stop(AudioChannelId channel) override;
    void SetVolume(AudioChannelId channel, float volume) override;
    void SetMute(AudioChannelId channel, bool mute) override;
    void SetHeld(AudioChannelId channel, bool held) override;
    bool IsPlaying(AudioChannelId channel) const override;

    // Everything the app's pause silences: all sound fades out where it is, and goes on after.
    void PauseAll(bool paused) { m_Mixer.SetAppPaused(paused); }

private:
    static void Fill(void* self, Uint8* stream, int length);

    AudioMixer m_Mixer;
    RecordingAudioDevice m_Recorder;
    SDL_AudioDeviceID m_Device = 0;
};

}  // namespace engine::sdl
