/*
 * Plays clips through SDL_mixer and passes each request of the audio interface to a recorder,
 * which works even when the mixer did not open. Clips are synthesised on first use and held in a
 * map whose samples the mixer reads in place, so they must outlive playback. Each mixer channel
 * has a stored owner and volume; ApplyVolume combines these with the mute flags, so they must be
 * stored before it is called.
 */
#include "backend/sdl/SdlAudioDevice.h"

#include "engine/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

constexpr int kRate = 44100;
// Mixer channels 0 and 1 are reserved: the music and the sound channel's own clip.
constexpr int kMusicMix = 0;
constexpr int kSoundMix = 1;

size_t Index(AudioChannelId channel) {
    return static_cast<size_t>(channel) % 2;
}

}  // namespace

SdlAudioDevice::SdlAudioDevice(SoundArtSource sounds) : m_Sounds(std::move(sounds)) {
    m_Owner.fill(AudioChannelId::Sound);
    m_Owner[kMusicMix] = AudioChannelId::Music;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        spdlog::info("No sound: the audio system cannot start ({})", SDL_GetError());
        return;
    }
    // Exactly 16-bit stereo at 44.1 kHz, so the synthesised samples need no conversion here.
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        spdlog::info("No sound: no audio device can be opened ({})", Mix_GetError());
        // Undoes the successful start above, since the destructor does nothing for a device that
        // is not open.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kMixChannels);
    Mix_ReserveChannels(2);
    m_Open = true;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (!m_Open) {
        return;
    }
    // Playback stops first, then the chunks go while the mixer is still open; the samples go last,
    // with the map.
    Mix_HaltChannel(-1);
    for (auto& [name, loaded] : m_Clips) {
        if (loaded->chunk != nullptr) {
            Mix_FreeChunk(loaded->chunk);
        }
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioDevice::ChunkFor(std::string_view clip) {
    // PlayOneShot relies on this test, having none of its own for a closed mixer.
    if (!m_Open || !m_Sounds) {
        return nullptr;
    }
    auto found = m_Clips.find(clip);
    if (found == m_Clips.end()) {
        auto loaded = std::make_unique<Loaded>();
        loaded->clip = m_Sounds(clip, kRate);
        if (loaded->clip.generic) {
            spdlog::warn("No sound is made for the clip \"{}\"; a plain blip plays", clip);
        }
        // The chunk points into the samples, which the map keeps for the device's life.
        loaded->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(loaded->clip.samples.data()),
                                          static_cast<Uint32>(loaded->clip.samples.size() * 2));
        // A failed load is kept as a null chunk, so it is not tried again on each request.
        found = m_Clips.emplace(std::string(clip), std::move(loaded)).first;
    }
    return found->second->chunk;
}

int SdlAudioDevice::OwnMixChannel(AudioChannelId channel) {
    return channel == AudioChannelId::Music ? kMusicMix : kSoundMix;
}

void SdlAudioDevice::ApplyVolume(int mixChannel) {
    const size_t owner = Index(m_Owner[static_cast<size_t>(mixChannel)]);
    // Muting leaves the stored volume untouched, so unmuting brings back the last one asked for. A
    // volume of 0.5 becomes 64 of 128, and 1.5 is cut to 128.
    const float volume = m_Muted[owner] ? 0.0f : m_PlayVolume[static_cast<size_t>(mixChannel)];
    Mix_Volume(mixChannel,
               static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlAudioDevice::Play(AudioChannelId channel, std::string_view clip, float volume, bool loop) {
    // Recorded before the check, so the record is complete without a device.
    m_Recorder.Play(channel, clip, volume, loop);
    if (!m_Open) {
        return;
    }
    const int mix = OwnMixChannel(channel);
    if (channel == AudioChannelId::Music) {
        // A music loop is seconds of samples: the one it replaces is stopped and let go before
        // the new one is made, so that two are never held at once, and made again should it
        // come back.
        if (!m_Music.empty() && m_Music != clip) {
            // Halted first, or Release would find the clip still playing here and keep it.
            Mix_HaltChannel(mix);
            Release(m_Music);
        }
        m_Music = std::string(clip);
    }
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk == nullptr) {
        return;
    }
    // Stored and applied before the start, so the clip does not begin at the level of the one
    // before it.
    m_Owner[static_cast<size_t>(mix)] = channel;
    m_PlayVolume[static_cast<size_t>(mix)] = volume;
    ApplyVolume(mix);
    Mix_PlayChannel(mix, chunk, loop ? -1 : 0);
}

void SdlAudioDevice::Release(std::string_view clip) {
    const auto found = m_Clips.find(clip);
    if (found == m_Clips.end()) {
        return;
    }
    for (int mix = 0; mix < kMixChannels; ++mix) {
        // The clip may also be sounding as a one-shot, which freeing its chunk would cut off. A
        // paused channel counts as playing too.
        if (Mix_Playing(mix) != 0 && Mix_GetChunk(mix) == found->second->chunk) {
            return;
        }
    }
    // The chunk only borrows the samples, so it is freed before the entry that owns them.
    Mix_FreeChunk(found->second->chunk);
    m_Clips.erase(found);
}

void SdlAudioDevice::PlayOneShot(AudioChannelId channel, std::string_view clip, float volume) {
    m_Recorder.PlayOneShot(channel, clip, volume);
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk == nullptr) {
        return;
    }
    // Started silent, then given its volume, so that a muted channel's one-shot is never heard.
    int mix = Mix_GroupAvailable(-1);
    if (mix < 0) {
        mix = Mix_GroupOldest(-1);
    }
    if (mix < 0) {
        return;
    }
    Mix_Volume(mix, 0);
    mix = Mix_PlayChannel(mix, chunk, 0);
    if (mix < 0) {
        return;
    }
    // Remembering the owner lets a later SetMute reach a one-shot that is already sounding.
    m_Owner[static_cast<size_t>(mix)] = channel;
    m_PlayVolume[static_cast<size_t>(mix)] = volume;
    ApplyVolume(mix);
}

void SdlAudioDevice::Pause(AudioChannelId channel) {
    m_Recorder.Pause(channel);
    if (m_Open) {
        Mix_Pause(OwnMixChannel(channel));
    }
}

void SdlAudioDevice::Resume(AudioChannelId channel) {
    m_Recorder.Resume(channel);
    if (m_Open) {
        Mix_Resume(OwnMixChannel(channel));
    }
}

void SdlAudioDevice::Stop(AudioChannelId channel) {
    m_Recorder.Stop(channel);
    if (m_Open) {
        Mix_HaltChannel(OwnMixChannel(channel));
    }
}

void SdlAudioDevice::SetVolume(AudioChannelId channel, float volume) {
    m_Recorder.SetVolume(channel, volume);
    if (m_Open) {
        const int mix = OwnMixChannel(channel);
        // Other mixer channels sounding for the same engine channel keep their volume. While
        // muted, the new volume is stored and heard only after unmuting.
        m_PlayVolume[static_cast<size_t>(mix)] = volume;
        ApplyVolume(mix);
    }
}

void SdlAudioDevice::SetMute(AudioChannelId channel, bool mute) {
    m_Recorder.SetMute(channel, mute);
    m_Muted[Index(channel)] = mute;
    if (!m_Open) {
        return;
    }
    for (int mix = 0; mix < kMixChannels; ++mix) {
        if (m_Owner[static_cast<size_t>(mix)] == channel || mix == OwnMixChannel(channel)) {
            ApplyVolume(mix);
        }
    }
}

bool SdlAudioDevice::IsPlaying(AudioChannelId channel) const {
    if (!m_Open) {
        return m_Recorder.IsPlaying(channel);
    }
    // A paused clip still counts as playing, as it does in the recorder.
    return Mix_Playing(OwnMixChannel(channel)) != 0;
}

void SdlAudioDevice::PauseAll(bool paused) {
    if (!m_Open) {
        return;
    }
    for (int mix = 0; mix < kMixChannels; ++mix) {
        bool& byApp = m_PausedByApp[static_cast<size_t>(mix)];
        // Channels already paused by Pause are passed over, so the end of the app's pause does not
        // start them. A repeated PauseAll(true) leaves the flags from the first call standing.
        if (paused && Mix_Playing(mix) != 0 && Mix_Paused(mix) == 0) {
            Mix_Pause(mix);
            byApp = true;
        } else if (!paused && byApp) {
            Mix_Resume(mix);
            byApp = false;
        }
    }
}

}  // namespace engine::sdl
