// Sound through SDL_mixer: the music channel and the sound channel's own clip each on a mixer
// channel of their own, one-shots on the rest; every clip is synthesised on first use, and a
// music loop is let go once another replaces it. Every request is also recorded, so the state
// line can list what was played. Without an audio device the game runs silently and only the
// record is kept.
#pragma once

#include "backend/headless/RecordingAudioDevice.h"
#include "engine/Artwork.h"
#include "engine/Audio.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace engine::sdl {

class SdlAudioDevice final : public IAudioDevice {
public:
    // Opens the mixer; when that fails (no device, SDL_AUDIODRIVER naming none that works) the
    // reason is logged once and the device stays silent.
    // Clips are made by `sounds` on first use; without it nothing is heard, only recorded.
    explicit SdlAudioDevice(SoundArtSource sounds);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Sound is really heard (the mixer opened).
    bool isOpen() const { return m_Open; }
    RecordingAudioDevice& recorder() { return m_Recorder; }
    // Whether a clip's samples are held (made and not yet let go).
    bool holds(std::string_view clip) const { return m_Clips.find(clip) != m_Clips.end(); }
    // Real time passes for the recorder's clips.
    void Advance(double seconds) { m_Recorder.Advance(seconds); }

    void Play(AudioChannelId channel, std::string_view clip, float volume, bool loop) override;
    void PlayOneShot(AudioChannelId channel, std::string_view clip, float volume) override;
    void Pause(AudioChannelId channel) override;
    void Resume(AudioChannelId channel) override;
    void Stop(AudioChannelId channel) override;
    void SetVolume(AudioChannelId channel, float volume) override;
    void SetMute(AudioChannelId channel, bool mute) override;
    bool IsPlaying(AudioChannelId channel) const override;

    // Everything the app's pause silences: all mixer channels pause, and resume after.
    void PauseAll(bool paused);

private:
    struct Loaded {
        SoundArt clip;
        Mix_Chunk* chunk = nullptr;
    };
    static constexpr int kMixChannels = 16;

    // The mixer's chunk for a clip, synthesised the first time; null while silent.
    Mix_Chunk* ChunkFor(std::string_view clip);
    // Frees a clip's samples unless a mixer channel still plays it.
    void Release(std::string_view clip);
    static int OwnMixChannel(AudioChannelId channel);
    void ApplyVolume(int mixChannel);

    SoundArtSource m_Sounds;
    bool m_Open = false;
    RecordingAudioDevice m_Recorder;
    std::map<std::string, std::unique_ptr<Loaded>, std::less<>> m_Clips;
    // The clip last started on the music channel.
    std::string m_Music;
    std::array<bool, 2> m_Muted{};
    // Per mixer channel: the engine channel it sounds for and the volume it was asked for.
    std::array<AudioChannelId, kMixChannels> m_Owner{};
    std::array<float, kMixChannels> m_PlayVolume{};
    // The mixer channels the app's pause silenced, to be resumed with it.
    std::array<bool, kMixChannels> m_PausedByApp{};
};

}  // namespace engine::sdl
