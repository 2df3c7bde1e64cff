// The game's music and sounds, synthesised from their clip names: short tuned effects and
// seamless music loops, as 16-bit stereo samples ready for the mixer.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine::sdl {

struct SynthClip {
    // Interleaved left, right.
    std::vector<int16_t> samples;
    int sampleRate = 44100;
    // A music loop: its end joins its beginning without a click.
    bool loop = false;
    // The name was not one of the game's clips: a soft blip pitched from the name.
    bool generic = false;

    double seconds() const {
        return static_cast<double>(samples.size()) / 2.0 / static_cast<double>(sampleRate);
    }
};

SynthClip Synthesize(std::string_view clipName, int sampleRate = 44100);

}  // namespace engine::sdl
