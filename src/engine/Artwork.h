// The game's pictures and sounds as a window backend receives them: a sprite's pixels and a
// clip's samples, made by the game from their names, which the backend only uploads and plays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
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

// Reads a clip's samples as they are played, so that a long music loop is never held whole.
// Reading goes on from where the last read ended; a read from anywhere else starts again from
// the clip's beginning.
class SampleReader {
public:
    virtual ~SampleReader() = default;
    // Writes frames [from, from + count) (interleaved left, right) to `out`; within the clip.
    virtual void Read(size_t from, size_t count, int16_t* out) = 0;
};

struct SoundArt {
    // Interleaved left, right; empty for a clip made as it plays.
    std::vector<int16_t> samples;
    // A clip made as it plays: its length in frames, and a new reader for each voice of it.
    size_t streamedFrames = 0;
    std::function<std::unique_ptr<SampleReader>()> openReader;
    int sampleRate = 44100;
    // A music loop: its end joins its beginning without a click.
    bool loop = false;
    // The name has no recipe: a stand-in blip.
    bool generic = false;

    size_t frames() const { return openReader ? streamedFrames : samples.size() / 2; }
    double seconds() const {
        return static_cast<double>(frames()) / static_cast<double>(sampleRate);
    }
};

// The picture of a sprite name; never fails (an unknown name gets a stand-in).
using SpriteArtSource = std::function<SpriteArt(std::string_view name)>;
// The samples of a clip name at a sample rate; never fails either.
using SoundArtSource = std::function<SoundArt(std::string_view name, int sampleRate)>;

}  // namespace engine
