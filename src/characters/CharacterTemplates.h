// The templates of the player, the enemies and bosses, the key an enemy may carry and the pets,
// from content/Characters/Characters.json and content/Pets/Pets.json, registered as
// "Characters/<name>" ("Characters/Player") and "Pets/<name>".
#pragma once

#include "characters/PetData.h"
#include "engine/Resources.h"
#include "engine/Result.h"
#include "engine/Templates.h"
#include "engine/skeleton/SkeletonData.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace mightmaze {

inline constexpr std::string_view kCharactersAssetPath = "Characters/Characters";
inline constexpr std::string_view kPetsAssetPath = "Pets/Pets";

struct CharacterTemplates {
    engine::TemplateRef player;
    engine::TemplateRef key;
    std::vector<engine::TemplateRef> enemies;
    // The game controller's death effects.
    std::vector<engine::TemplateRef> damageEffects;
    // The pets on offer, in the asset's order.
    std::vector<PetData> pets;
    // The skeleton assets the figures wear; the player's skins are found here by name.
    std::shared_ptr<engine::skel::SkeletonDataCache> skeletons;
};

// The registered names ("Enemy_Goblin" -> "Characters/Enemy_Goblin", "Pet_Owl" -> "Pets/Pet_Owl").
std::string CharacterTemplateName(std::string_view characterName);
std::string PetTemplateName(std::string_view petName);

// Registers the templates and returns them, or an error naming the file and the entry at fault
// (nothing is registered then). Effects are looked up by name, so RegisterEffectTemplates runs
// first. Without a pets asset there are no pets.
engine::Result<CharacterTemplates> RegisterCharacterTemplates(
    engine::Engine& engine, const engine::Resources& resources,
    std::string_view assetPath = kCharactersAssetPath, std::string_view petsPath = kPetsAssetPath);

}  // namespace mightmaze
