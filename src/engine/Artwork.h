// The game's pictures and sounds as a window backend receives them: a sprite's pixels and a
// clip's samples, made by the game from their names, which the backend only uploads and plays.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace engine {

struct SpriteArt {
    int width = 0;
    int height = 0;
    // Straight-alpha RGBA, rows top to bottom.
    std::vector<uint8_t> rgba;
    // Pixels kept unstretched at each edge when the sprite is drawn at another aspect (rounded
    // panels and buttons keep their corners); 0 stretches the whole picture.
    int slice = 0;
    // The name has no recipe: a stand-in picture.
    bool fallback = false;
};

struct SoundArt {
    // Interleaved left, right.
    std::vector<int16_t> samples;
    int sampleRate = 44100;
    // A music loop: its end joins its beginning without a click.
    bool loop = false;
    // The name has no recipe: a stand-in blip.
    bool generic = false;

    double seconds() const {
        return static_cast<double>(samples.size()) / 2.0 / static_cast<double>(sampleRate);
    }
};

// The picture of a sprite name; never fails (an unknown name gets a stand-in).
using SpriteArtSource = std::function<SpriteArt(std::string_view name)>;
// The samples of a clip name at a sample rate; never fails either.
using SoundArtSource = std::function<SoundArt(std::string_view name, int sampleRate)>;

}  // namespace engine
