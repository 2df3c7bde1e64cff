// The game's music and sounds, synthesised from their clip names through a table of recipes:
// short tuned effects and seamless music loops, as 16-bit stereo samples ready for a mixer.
#pragma once

#include "engine/Artwork.h"

#include <string_view>

namespace mightmaze::sound {

// The clip's samples; a name with no recipe still sounds, as a soft blip pitched from the name
// (marked generic).
engine::SoundArt Synthesize(std::string_view clipName, int sampleRate = 44100);

// The tunes as the window backend takes them.
engine::SoundArtSource TuneSource();

}  // namespace mightmaze::sound
