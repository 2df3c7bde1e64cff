/*
 * Keeps a state for each channel and a log of play requests, and hands every request on to a
 * second device when one is set. Play and PlayOneShot add to the log until TakePlayed empties it;
 * the other requests change only channel state. Without a second device, IsPlaying answers from
 * that state, so a clip ends by itself only if Advance is called as time passes. With one, that
 * device answers instead, while the state here is still kept up.
 */
#include "backend/headless/RecordingAudioDevice.h"

#include "engine/Time.h"

namespace engine {

// The modulo wraps an id beyond the array back onto a channel: with two channels, id 2 lands on 0.
RecordingAudioDevice::ChannelState& RecordingAudioDevice::At(AudioChannelId channel) {
    return m_Channels[static_cast<size_t>(channel) % m_Channels.size()];
}

const RecordingAudioDevice::ChannelState& RecordingAudioDevice::state(
    AudioChannelId channel) const {
    return m_Channels[static_cast<size_t>(channel) % m_Channels.size()];
}

// Restarts the channel from zero and lifts a pause, but leaves muted and held alone, so both
// outlast a change of clip.
void RecordingAudioDevice::Play(AudioChannelId channel, std::string_view clip, float volume,
                                bool loop) {
    ChannelState& state = At(channel);
    state.clip = std::string(clip);
    state.volume = volume;
    state.loop = loop;
    state.playing = true;
    state.paused = false;
    state.playedFor = 0.0;
    // The muted flag is fixed at the moment of asking; a later unmute does not change the entry.
    m_Played.push_back({channel, state.clip, volume, false, loop, state.muted || state.held});
    if (m_Through != nullptr) {
        m_Through->Play(channel, clip, volume, loop);
    }
}

void RecordingAudioDevice::PlayOneShot(AudioChannelId channel, std::string_view clip,
                                       float volume) {
    // A one-shot is only logged: the channel's clip, volume and playing state stay as they were,
    // so a loop running there goes on.
    const ChannelState& state = At(channel);
    m_Played.push_back(
        {channel, std::string(clip), volume, true, false, state.muted || state.held});
    if (m_Through != nullptr) {
        m_Through->PlayOneShot(channel, clip, volume);
    }
}

void RecordingAudioDevice::Pause(AudioChannelId channel) {
    At(channel).paused = true;
    if (m_Through != nullptr) {
        m_Through->Pause(channel);
    }
}

void RecordingAudioDevice::Resume(AudioChannelId channel) {
    At(channel).paused = false;
    if (m_Through != nullptr) {
        m_Through->Resume(channel);
    }
}

void RecordingAudioDevice::Stop(AudioChannelId channel) {
    At(channel).playing = false;
    At(channel).paused = false;
    if (m_Through != nullptr) {
        m_Through->Stop(channel);
    }
}

void RecordingAudioDevice::SetVolume(AudioChannelId channel, float volume) {
    At(channel).volume = volume;
    if (m_Through != nullptr) {
        m_Through->SetVolume(channel, volume);
    }
}

void RecordingAudioDevice::SetMute(AudioChannelId channel, bool mute) {
    At(channel).muted = mute;
    if (m_Through != nullptr) {
        m_Through->SetMute(channel, mute);
    }
}

void RecordingAudioDevice::SetHeld(AudioChannelId channel, bool held) {
    At(channel).held = held;
    if (m_Through != nullptr) {
        m_Through->SetHeld(channel, held);
    }
}

bool RecordingAudioDevice::IsPlaying(AudioChannelId channel) const {
    return m_Through != nullptr ? m_Through->IsPlaying(channel) : state(channel).playing;
}

std::vector<PlayedClip> RecordingAudioDevice::TakePlayed() {
    std::vector<PlayedClip> taken;
    taken.swap(m_Played);
    return taken;
}

void RecordingAudioDevice::Advance(double seconds) {
    for (ChannelState& state : m_Channels) {
        if (!state.playing || state.paused) {
            continue;
        }
        state.playedFor += seconds;
        auto length = m_Lengths.find(state.clip);
        // Loops and clips without a known length run until Stop. The epsilon absorbs rounding in
        // the summed steps: a clip of 0.05 s stepped by 1/60 s ends on the third step, even if the
        // sum falls a hair short.
        if (!state.loop && length != m_Lengths.end() &&
            state.playedFor + kTimeEpsilon >= length->second) {
            state.playing = false;
        }
    }
}

}  // namespace engine
