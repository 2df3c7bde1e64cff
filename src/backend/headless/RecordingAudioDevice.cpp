/*
 * Keeps, for two channels, what a real device would be doing, and a list of the requests made
 * through Play and PlayOneShot. Play changes the channel's state and adds to the list; a one-shot
 * only adds to the list, so IsPlaying does not see it. Time moves only through Advance, which ends
 * clips whose length is known.
 */
#include "backend/headless/RecordingAudioDevice.h"

#include "engine/Time.h"

namespace engine {

RecordingAudioDevice::ChannelState& RecordingAudioDevice::At(AudioChannelId channel) {
    // The remainder keeps the index inside the array: with two channels, an id of 2 lands on 0.
    return m_Channels[static_cast<size_t>(channel) % m_Channels.size()];
}

const RecordingAudioDevice::ChannelState& RecordingAudioDevice::state(
    AudioChannelId channel) const {
    return m_Channels[static_cast<size_t>(channel) % m_Channels.size()];
}

void RecordingAudioDevice::Play(AudioChannelId channel, std::string_view clip, float volume,
                                bool loop) {
    ChannelState& state = At(channel);
    state.clip = std::string(clip);
    state.volume = volume;
    state.loop = loop;
    state.playing = true;
    state.paused = false;
    // Counting starts afresh even when the same clip is played again, while a mute set earlier
    // stays and is copied into the record.
    state.playedFor = 0.0;
    m_Played.push_back({channel, state.clip, volume, false, loop, state.muted});
}

void RecordingAudioDevice::PlayOneShot(AudioChannelId channel, std::string_view clip,
                                       float volume) {
    m_Played.push_back({channel, std::string(clip), volume, true, false, At(channel).muted});
}

void RecordingAudioDevice::Pause(AudioChannelId channel) {
    At(channel).paused = true;
}

void RecordingAudioDevice::Resume(AudioChannelId channel) {
    At(channel).paused = false;
}

void RecordingAudioDevice::Stop(AudioChannelId channel) {
    At(channel).playing = false;
    At(channel).paused = false;
}

void RecordingAudioDevice::SetVolume(AudioChannelId channel, float volume) {
    At(channel).volume = volume;
}

void RecordingAudioDevice::SetMute(AudioChannelId channel, bool mute) {
    At(channel).muted = mute;
}

bool RecordingAudioDevice::IsPlaying(AudioChannelId channel) const {
    return state(channel).playing;
}

std::vector<PlayedClip> RecordingAudioDevice::TakePlayed() {
    std::vector<PlayedClip> taken;
    // Swapping with an empty vector empties the record without copying the clips.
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
        // The tolerance ends a clip whose summed frame times round to just under its length; a
        // loop never ends here.
        if (!state.loop && length != m_Lengths.end() &&
            state.playedFor + kTimeEpsilon >= length->second) {
            state.playing = false;
        }
    }
}

}  // namespace engine
