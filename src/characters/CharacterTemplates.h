// The templates of the player, the enemies and bosses, and the key an enemy may carry, from
// content/Characters/Characters.json, registered as "Characters/<name>" ("Characters/Player").
#pragma once

#include "engine/Resources.h"
#include "engine/Result.h"
#include "engine/Templates.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace mightmaze {

inline constexpr std::string_view kCharactersAssetPath = "Characters/Characters";

struct CharacterTemplates {
    engine::TemplateRef player;
    engine::TemplateRef key;
    std::vector<engine::TemplateRef> enemies;
    // The game controller's death effects.
    std::vector<engine::TemplateRef> damageEffects;
};

// The registered name of a character ("Enemy_Goblin" -> "Characters/Enemy_Goblin").
std::string CharacterTemplateName(std::string_view characterName);

// Registers the templates and returns them, or an error naming the file and the entry at fault
// (nothing is registered then). Effects are looked up by name, so RegisterEffectTemplates runs
// first.
engine::Result<CharacterTemplates> RegisterCharacterTemplates(
    engine::Engine& engine, const engine::Resources& resources,
    std::string_view assetPath = kCharactersAssetPath);

}  // namespace mightmaze
