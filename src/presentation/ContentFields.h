// The particle emitter of a content entry (an effect, the player's power aura), read with the
// content reader: texture, colour, rate, lifetime, size, speed and duration.
#pragma once

#include "engine/JsonReader.h"
#include "engine/ParticleRenderer.h"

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

}  // namespace mightmaze
