/*
 * Keeps a channel's volume, mute, hold and play state and passes changes on to the device, which
 * makes the sound. Pause, UnPause and Stop do nothing unless Play came first.
 */
#include "engine/Audio.h"

#include <algorithm>

namespace engine {

void AudioChannel::SetVolume(float volume) {
    m_Volume = std::clamp(volume, 0.0f, 1.0f);
    m_Device->SetVolume(m_Id, m_Volume);
}

void AudioChannel::SetMute(bool mute) {
    m_Mute = mute;
    m_Device->SetMute(m_Id, mute);
}

void AudioChannel::SetHeld(bool held) {
    if (held == m_Held) {
        return;
    }
    m_Held = held;
    m_Device->SetHeld(m_Id, held);
}

void AudioChannel::Play() {
    if (m_Clip.name.empty()) {
        return;
    }
    m_Playing = true;
    m_Paused = false;
    m_Device->Play(m_Id, m_Clip.name, m_Volume, m_Loop);
}

void AudioChannel::PlayOneShot(const AudioClip& clip, float volumeScale) {
    if (clip.name.empty()) {
        return;
    }
    // Clamped after scaling: volume 0.5 with scale 3 gives 1.5, sent as 1.
    m_Device->PlayOneShot(m_Id, clip.name, std::clamp(m_Volume * volumeScale, 0.0f, 1.0f));
}

void AudioChannel::Pause() {
    if (!m_Playing || m_Paused) {
        return;
    }
    m_Paused = true;
    m_Device->Pause(m_Id);
}

void AudioChannel::UnPause() {
    if (!m_Playing || !m_Paused) {
        return;
    }
    m_Paused = false;
    m_Device->Resume(m_Id);
}

void AudioChannel::Stop() {
    if (!m_Playing) {
        return;
    }
    m_Playing = false;
    m_Paused = false;
    m_Device->Stop(m_Id);
}

bool AudioChannel::isPlaying() const {
    // The device is asked too, because m_Playing stays true after an unlooped clip has run out.
    return m_Playing && !m_Paused && m_Device->IsPlaying(m_Id);
}

}  // namespace engine
