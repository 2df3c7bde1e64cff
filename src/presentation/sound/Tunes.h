// The game's music and sounds, synthesised from their clip names through a table of recipes:
// short tuned effects and seamless music loops, as 16-bit stereo samples ready for a mixer.
#pragma once

#include "engine/Artwork.h"

#include <string_view>

namespace mightmaze::sound {

// The clip's samples; a name with no recipe still sounds, as a soft blip pitched from the name
// (marked generic).
engine::SoundArt Synthesize(std::string_view clipName, int sampleRate = 44100);

// The clips as a mixer takes them: the music loops are made as they play (a loop is seconds of
// samples), with the same samples Synthesize makes whole.
engine::SoundArtSource TuneSource();

}  // namespace mightmaze::sound
