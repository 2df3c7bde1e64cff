/*
 * Looks clips up by name in two lists and plays them on two channels held as plain pointers. Awake
 * registers the player and fills in channels that Configure has not set; Start then applies the
 * saved switches. A null channel turns the calls meant for it into no-ops.
 */
#include "presentation/AudioController.h"

#include "core/DataManager.h"
#include "engine/Engine.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "presentation/ContentFields.h"

#include <algorithm>
#include <string>
#include <utility>

namespace mightmaze {

engine::Result<AudioClipLists> AudioClipLists::Load(const engine::Resources& resources,
                                                    std::string_view assetPath) {
    auto asset = resources.LoadJson(assetPath);
    if (!asset) {
        return engine::Error{asset.error()};
    }
    engine::JsonReader fields(*asset, std::string(assetPath));
    const auto clips = [&fields](std::string_view key) {
        fields.Required(key);
        return ReadClips(fields, key);
    };
    // Braces evaluate in order, so "music" is read before "sounds". The reader is asked for errors
    // once, after both.
    AudioClipLists lists{clips("music"), clips("sounds")};
    if (!fields.ok()) {
        return engine::Error{fields.error()};
    }
    return lists;
}

AudioController* AudioController::Instance = nullptr;

void AudioController::Awake() {
    // The warning does not stop the takeover: the latest player to wake becomes the registered
    // one.
    if (Instance != nullptr && Instance != this) {
        spdlog::warn("AudioController: a second sound player replaces the registered one");
    }
    Instance = this;
    // Channels configured before Awake are kept; the engine's own are only the fallback.
    if (m_MusicSource == nullptr) {
        m_MusicSource = &engine().music();
    }
    if (m_SoundSource == nullptr) {
        m_SoundSource = &engine().sound();
    }
}

void AudioController::Start() {
    const SettingData& settings = DataManager::SettingData();
    MuteMusic(settings.musicOn);
    MuteSound(settings.soundOn);
}

void AudioController::OnDestroy() {
    // A replaced player must not clear the pointer, which by then belongs to its successor.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void AudioController::Configure(engine::AudioChannel& musicSource,
                                engine::AudioChannel& soundSource, AudioClipLists clips) {
    m_MusicSource = &musicSource;
    m_SoundSource = &soundSource;
    m_MusicClips = std::move(clips.musicClips);
    m_SoundClips = std::move(clips.soundClips);
}

const engine::AudioClip* AudioController::Find(const std::vector<engine::AudioClip>& clips,
                                               std::string_view name) {
    auto it = std::find_if(clips.begin(), clips.end(),
                           [name](const engine::AudioClip& clip) { return clip.name == name; });
    // The pointer leads into the list itself, so it is good only until Configure replaces that
    // list. Of clips with the same name, the first is found.
    return it != clips.end() ? &*it : nullptr;
}

void AudioController::PlayMusic(std::string_view clipName, float volume) {
    const engine::AudioClip* clip = Find(m_MusicClips, clipName);
    if (clip == nullptr || m_MusicSource == nullptr) {
        return;
    }
    m_MusicSource->SetClip(*clip);
    m_MusicSource->SetVolume(volume);
    m_MusicSource->Play();
}

void AudioController::PlaySound(std::string_view clipName) {
    const engine::AudioClip* clip = Find(m_SoundClips, clipName);
    if (clip == nullptr || m_SoundSource == nullptr) {
        return;
    }
    m_SoundSource->PlayOneShot(*clip);
}

void AudioController::PlaySound(const engine::AudioClip& audioClip, float delay) {
    engine::AudioChannel* source = m_SoundSource;
    // A clip without a name counts as no clip.
    if (source == nullptr || audioClip.name.empty()) {
        return;
    }
    // The call holds its own copy of the clip and the channel pointer, so the caller's clip may be
    // gone when the delay ends, but the channel must still exist.
    engine().tweens().DelayedCall(
        delay, [source, audioClip]() { source->PlayOneShot(audioClip); }, gameObject());
}

void AudioController::MuteMusic(bool turnOn) {
    if (m_MusicSource != nullptr) {
        // The saved switch says "on" and the channel takes "muted", hence the inversion: musicOn
        // false becomes SetMute(true).
        m_MusicSource->SetMute(!turnOn);
    }
}

void AudioController::MuteSound(bool turnOn) {
    if (m_SoundSource != nullptr) {
        m_SoundSource->SetMute(!turnOn);
    }
}

void AudioController::SilenceAll(bool silent) {
    for (engine::AudioChannel* channel : {m_MusicSource, m_SoundSource}) {
        if (channel != nullptr) {
            // Holding is separate from muting and pausing, so music switched off by
            // MuteMusic(false) stays off after SilenceAll(false).
            channel->SetHeld(silent);
        }
    }
}

void AudioController::StopMusic() {
    if (m_MusicSource != nullptr) {
        m_MusicSource->Stop();
    }
}

void AudioController::PauseMusic() {
    if (m_MusicSource != nullptr) {
        m_MusicSource->Pause();
    }
}

void AudioController::ResumeMusic() {
    if (m_MusicSource != nullptr) {
        m_MusicSource->UnPause();
    }
}

}  // namespace mightmaze
