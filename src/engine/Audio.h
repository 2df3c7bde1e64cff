// Sound: named clips played on the engine's two channels, music and sound effects, over the
// audio device the backend gives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

enum class AudioChannelId : uint8_t { Music, Sound };

// A clip is known by its asset name.
struct AudioClip {
    std::string name;
    bool operator==(const AudioClip&) const = default;
};

// What a backend plays sound with.
class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;
    virtual void Play(AudioChannelId channel, std::string_view clip, float volume, bool loop) = 0;
    virtual void PlayOneShot(AudioChannelId channel, std::string_view clip, float volume) = 0;
    virtual void Pause(AudioChannelId channel) = 0;
    virtual void Resume(AudioChannelId channel) = 0;
    virtual void Stop(AudioChannelId channel) = 0;
    virtual void SetVolume(AudioChannelId channel, float volume) = 0;
    virtual void SetMute(AudioChannelId channel, bool mute) = 0;
    // Held, the channel falls silent and stands still where it is (its clip and its one-shots;
    // one-shots asked for meanwhile are dropped); let go, it goes on as it was. Apart from mute
    // and pause, so that neither the player's switch nor the game's pause is touched.
    virtual void SetHeld(AudioChannelId channel, bool held) = 0;
    // Whether the channel's own clip is still sounding (a clip without loop ends by itself).
    virtual bool IsPlaying(AudioChannelId channel) const = 0;
};

// One channel: a current clip with volume and loop, one-shots over it, pause, stop, mute and
// hold.
class AudioChannel {
public:
    AudioChannel(AudioChannelId id, IAudioDevice& device) : m_Id(id), m_Device(&device) {}

    AudioChannelId id() const { return m_Id; }
    const AudioClip& clip() const { return m_Clip; }
    // Takes effect at the next Play.
    void SetClip(AudioClip clip) { m_Clip = std::move(clip); }
    float volume() const { return m_Volume; }
    void SetVolume(float volume);
    bool loop() const { return m_Loop; }
    void SetLoop(bool loop) { m_Loop = loop; }
    bool mute() const { return m_Mute; }
    void SetMute(bool mute);
    bool held() const { return m_Held; }
    void SetHeld(bool held);

    // Plays the clip from its beginning (also when it is already playing); nothing without one.
    void Play();
    // Plays a clip once over whatever sounds on the channel; the channel's clip is not changed.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);
    void Pause();
    void UnPause();
    void Stop();
    // Playing and not paused.
    bool isPlaying() const;
    bool isPaused() const { return m_Paused; }

private:
    AudioChannelId m_Id;
    IAudioDevice* m_Device;
    AudioClip m_Clip;
    float m_Volume = 1.0f;
    bool m_Loop = false;
    bool m_Mute = false;
    bool m_Held = false;
    bool m_Playing = false;
    bool m_Paused = false;
};

}  // namespace engine
