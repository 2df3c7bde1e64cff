// Steps the room objects share: their sounds, their effects from the pool, and the skin offer of
// chests and dragon balls.
#pragma once

#include "engine/Math.h"
#include "engine/Templates.h"

#include <string_view>

namespace engine {
class Engine;
}

namespace mightmaze {

inline constexpr std::string_view kClaimItemSound = "sfx_claim_item";
inline constexpr std::string_view kCollectCoinSound = "sfx_collect_coin";

// Through the scene's sound player, when there is one.
void PlaySound(std::string_view clipName);

// A copy of the effect from the pool at (at.x + offset.x, at.y + offset.y, 0); nothing for an
// unset template.
void SpawnEffect(engine::Engine& engine, const engine::TemplateRef& effect, engine::Vec3 at,
                 engine::Vec2 offset);

// Offers the first catalogue skin that is neither owned nor the progress skin through the
// new-skin popup. False when every skin is owned or is the progress skin.
bool OfferSkin();

}  // namespace mightmaze
