// The pooled effects (hits, deaths, item pick-ups) from content/Effects/Effects.json, registered
// as "Effects/<name>"; each gives itself back to the pool after its duration.
#pragma once

#include "engine/Resources.h"
#include "engine/Result.h"
#include "presentation/SortingLayers.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace mightmaze {

inline constexpr std::string_view kEffectsAssetPath = "Effects/Effects";

// The registered name of an effect ("vfx_hit_slash" -> "Effects/vfx_hit_slash").
std::string EffectTemplateName(std::string_view effectName);

// Registers every effect of the asset and returns the registered names, or an error naming the
// file and the entry at fault (nothing is registered then).
engine::Result<std::vector<std::string>> RegisterEffectTemplates(
    engine::Engine& engine, const engine::Resources& resources,
    std::string_view assetPath = kEffectsAssetPath);

}  // namespace mightmaze
