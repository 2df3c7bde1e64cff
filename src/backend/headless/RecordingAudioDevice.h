// An audio device that records what each channel was asked to play, so tests and the
// command-line driver can list the clips played since they last asked. By itself it plays
// nothing; given a device to play through (the mixer), it hands every request on to it.
#pragma once

#include "engine/Audio.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace engine {

struct PlayedClip {
    AudioChannelId channel = AudioChannelId::Sound;
    std::string clip;
    float volume = 1.0f;
    bool oneShot = false;
    bool loop = false;
    // The channel was muted or held when it was asked: nothing would have been heard.
    bool muted = false;
};

class RecordingAudioDevice final : public IAudioDevice {
public:
    struct ChannelState {
        std::string clip;
        float volume = 1.0f;
        bool loop = false;
        bool playing = false;
        bool paused = false;
        bool muted = false;
        bool held = false;
        double playedFor = 0.0;
    };

    // Every request also goes to `device` (null: none), which then says what is playing.
    void PlayThrough(IAudioDevice* device) { m_Through = device; }

    void Play(AudioChannelId channel, std::string_view clip, float volume, bool loop) override;
    void PlayOneShot(AudioChannelId channel, std::string_view clip, float volume) override;
    void Pause(AudioChannelId channel) override;
    void Resume(AudioChannelId channel) override;
    void Stop(AudioChannelId channel) override;
    void SetVolume(AudioChannelId channel, float volume) override;
    void SetMute(AudioChannelId channel, bool mute) override;
    void SetHeld(AudioChannelId channel, bool held) override;
    bool IsPlaying(AudioChannelId channel) const override;

    // Every play request since the last call, in order; the record starts empty again.
    std::vector<PlayedClip> TakePlayed();
    const std::vector<PlayedClip>& played() const { return m_Played; }
    const ChannelState& state(AudioChannelId channel) const;

    // A clip without loop stops by itself after this long; clips without a length play until
    // they are stopped.
    void SetClipLength(const std::string& clip, double seconds) { m_Lengths[clip] = seconds; }
    // Real time passes for the playing clips (the headless backend calls it every frame).
    void Advance(double seconds);

private:
    ChannelState& At(AudioChannelId channel);

    std::array<ChannelState, 2> m_Channels{};
    std::vector<PlayedClip> m_Played;
    std::map<std::string, double> m_Lengths;
    IAudioDevice* m_Through = nullptr;
};

}  // namespace engine
