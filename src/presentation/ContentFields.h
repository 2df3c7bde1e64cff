// Values that several content files hold, read with the content reader: the particle emitter
// of an entry (an effect, the player's power aura) and lists of sound clips.
#pragma once

#include "engine/Audio.h"
#include "engine/JsonReader.h"
#include "engine/ParticleRenderer.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mightmaze {

inline engine::ParticleEmitter ReadEmitter(engine::JsonReader& fields) {
    engine::ParticleEmitter emitter;
    emitter.texture = fields.Text("texture");
    emitter.startColor = fields.Colour("color", emitter.startColor);
    emitter.rate = fields.Float("rate", emitter.rate);
    emitter.lifetime = fields.Float("lifetime", emitter.lifetime);
    emitter.startSize = fields.Float("size", emitter.startSize);
    emitter.startSpeed = fields.Float("speed", emitter.startSpeed);
    emitter.duration = fields.Float("duration", emitter.duration);
    return emitter;
}

// A list of clip names (the music, the sounds, the player's footsteps); empty when missing.
inline std::vector<engine::AudioClip> ReadClips(engine::JsonReader& fields, std::string_view key) {
    std::vector<engine::AudioClip> clips;
    for (std::string& name : fields.Names(key)) {
        clips.push_back(engine::AudioClip{std::move(name)});
    }
    return clips;
}

}  // namespace mightmaze
