// The sound player: one music channel and one sound-effect channel, clips asked for by name from
// the two configured lists, muting from the saved settings, and silence while something covers
// the game (a full-screen ad).
#pragma once

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Resources.h"
#include "engine/Result.h"

#include <string_view>
#include <vector>

namespace mightmaze {

// The clip lists as content/Audio/AudioClips.json holds them.
struct AudioClipLists {
    static constexpr std::string_view kAssetPath = "Audio/AudioClips";

    std::vector<engine::AudioClip> musicClips;
    std::vector<engine::AudioClip> soundClips;

    // The lists, or an error naming the asset and the entry that is wrong.
    static engine::Result<AudioClipLists> Load(const engine::Resources& resources,
                                               std::string_view assetPath = kAssetPath);
};

class AudioController : public engine::Component {
public:
    // The scene's one sound player; null before its Awake and after its OnDestroy.
    static AudioController* Instance;

    // Configured by the scene. The channels belong to the engine and outlive the component.
    void Configure(engine::AudioChannel& musicSource, engine::AudioChannel& soundSource,
                   AudioClipLists clips);

    // The named music clip from its beginning, also when it is the one playing; an unknown name
    // leaves the music as it is.
    void PlayMusic(std::string_view clipName, float volume);
    // The named sound once, over whatever sounds; an unknown name plays nothing.
    void PlaySound(std::string_view clipName);
    // `audioClip` once on the sound channel after `delay` seconds (a later tween update even
    // for 0).
    void PlaySound(const engine::AudioClip& audioClip, float delay);
    // The argument says whether the channel is on: false mutes it.
    void MuteMusic(bool turnOn);
    void MuteSound(bool turnOn);
    void StopMusic();
    void PauseMusic();
    void ResumeMusic();
    // Silent, the whole game stands still where it is (the music and the effects sounding; new
    // effects are dropped); false brings it back as it was. The player's switches (mute) and the
    // game's own pause of the music are kept apart and untouched.
    void SilenceAll(bool silent);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static const engine::AudioClip* Find(const std::vector<engine::AudioClip>& clips,
                                         std::string_view name);

    engine::AudioChannel* m_MusicSource = nullptr;
    engine::AudioChannel* m_SoundSource = nullptr;
    std::vector<engine::AudioClip> m_MusicClips;
    std::vector<engine::AudioClip> m_SoundClips;
};

}  // namespace mightmaze
