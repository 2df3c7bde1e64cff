// The names the scene's renderers are sorted by: the figures' layer, and the effects' own layer
// and tag (an effect keeps its layer and order when the figure it belongs to is re-sorted).
#pragma once

#include <string_view>

namespace mightmaze {

inline constexpr std::string_view kCharacterLayer = "Character";
inline constexpr std::string_view kVfxLayer = "Vfx";
inline constexpr std::string_view kVfxTag = "Vfx";

}  // namespace mightmaze
