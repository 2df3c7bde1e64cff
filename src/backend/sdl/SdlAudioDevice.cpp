/*
 * Plays the mixer's output through SDL's default audio device, with SDL asking for samples through
 * Fill. Requests go to m_Recorder, which passes them on to the mixer once a device is open. If
 * none can be opened the object still works, silently: requests are recorded and Advance times the
 * clips.
 */
#include "backend/sdl/SdlAudioDevice.h"

#include "engine/Log.h"

#include <SDL.h>

namespace engine::sdl {

namespace {

// An unknown clip's stand-in is worth a warning once, when it is made.
SoundArtSource Warned(SoundArtSource sounds) {
    // An empty source is returned as it is; wrapped, it would look usable and throw when called.
    if (!sounds) {
        return sounds;
    }
    return [sounds = std::move(sounds)](std::string_view clip, int rate) {
        SoundArt art = sounds(clip, rate);
        if (art.generic) {
            spdlog::warn("No sound is made for the clip \"{}\"; a plain blip plays", clip);
        }
        return art;
    };
}

}  // namespace

SdlAudioDevice::SdlAudioDevice(SoundArtSource sounds) : m_Mixer(Warned(std::move(sounds))) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        spdlog::info("No sound: the audio system cannot start ({})", SDL_GetError());
        return;
    }
    // 16-bit stereo at the mixer's rate; SDL converts should the device want another format.
    // 512 frames (12 ms) a buffer keeps a tap's click close to the tap.
    SDL_AudioSpec wanted{};
    wanted.freq = m_Mixer.settings().sampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 512;
    wanted.callback = &SdlAudioDevice::Fill;
    wanted.userdata = this;
    // The last 0 allows no change of format, so Fill can count on the 16-bit stereo asked for.
    m_Device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (m_Device == 0) {
        spdlog::info("No sound: no audio device can be opened ({})", SDL_GetError());
        // Undone here because the destructor returns early when no device was opened.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // Connected only now, so that without a device IsPlaying never relies on a mixer that nothing
    // renders. SDL opens devices paused, so Fill first runs after the call below.
    m_Recorder.PlayThrough(&m_Mixer);
    SDL_PauseAudioDevice(m_Device, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    if (m_Device == 0) {
        return;
    }
    // Closing first ends the callbacks, which use m_Mixer; the members are destroyed only after
    // this body.
    SDL_CloseAudioDevice(m_Device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Runs on SDL's audio thread, so it touches the mixer alone and not the recorder. The length is in
// bytes and a stereo frame takes 4: 2048 bytes are 512 frames.
void SdlAudioDevice::Fill(void* self, Uint8* stream, int length) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    device->m_Mixer.Render(reinterpret_cast<int16_t*>(stream),
                           static_cast<size_t>(length) / (2 * sizeof(int16_t)));
}

void SdlAudioDevice::Advance(double seconds) {
    m_Recorder.Advance(seconds);
    m_Mixer.Collect();
}

// Like the requests below, this goes through the recorder; calling the mixer directly would leave
// it out of the record.
void SdlAudioDevice::Play(AudioChannelId channel, std::string_view clip, float volume, bool loop) {
    m_Recorder.Play(channel, clip, volume, loop);
}

void SdlAudioDevice::PlayOneShot(AudioChannelId channel, std::string_view clip, float volume) {
    m_Recorder.PlayOneShot(channel, clip, volume);
}

void SdlAudioDevice::Pause(AudioChannelId channel) {
    m_Recorder.Pause(channel);
}

void SdlAudioDevice::Resume(AudioChannelId channel) {
    m_Recorder.Resume(channel);
}

void SdlAudioDevice::Stop(AudioChannelId channel) {
    m_Recorder.Stop(channel);
}

void SdlAudioDevice::SetVolume(AudioChannelId channel, float volume) {
    m_Recorder.SetVolume(channel, volume);
}

void SdlAudioDevice::SetMute(AudioChannelId channel, bool mute) {
    m_Recorder.SetMute(channel, mute);
}

void SdlAudioDevice::SetHeld(AudioChannelId channel, bool held) {
    m_Recorder.SetHeld(channel, held);
}

// The mixer answers when a device is open, otherwise the recorder's own timed state does.
bool SdlAudioDevice::IsPlaying(AudioChannelId channel) const {
    return m_Recorder.IsPlaying(channel);
}

}  // namespace engine::sdl
