// A particle effect described by a simple emitter; the backend draws the particles from it and
// from the time it has played.
#pragma once

#include "engine/Rendering.h"

#include <cstdint>
#include <string>

namespace engine {

struct ParticleEmitter {
    std::string texture;
    Color startColor;
    float rate = 20.0f;  // particles per second
    float lifetime = 0.5f;
    float startSize = 0.2f;
    float startSpeed = 2.0f;
    float duration = 1.0f;  // seconds of emission per play
    bool looping = false;
    // Plays whenever the object is switched on (spawned pooled effects replay this way).
    bool playOnAwake = true;
};

class ParticleRenderer : public Renderer {
public:
    ParticleRenderer() : Renderer(RendererKind::Particle) {}

    ParticleEmitter emitter;

    void Play();
    void Stop();
    // Playing and, unless looping, still within its duration.
    bool isPlaying() const;
    // Seconds of game time since the last Play.
    float playTime() const;
    // Play was called at least once: before that there are no particles to draw.
    bool hasPlayed() const { return m_HasPlayed; }
    // The numbers the backend scatters this play's particles by: from the game's seed, this
    // renderer's place among the scene's objects and the play's start, never from an address,
    // so that a seeded run draws the same particles every time.
    uint64_t seed() const { return m_Seed; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool m_Playing = false;
    bool m_HasPlayed = false;
    double m_StartedAt = 0.0;
    uint64_t m_Seed = 0;
};

}  // namespace engine
