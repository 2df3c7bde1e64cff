/*
 * Turns the name of a skin or pet into the posed parts of its figure. One table, filled once from
 * the skins and the pets, maps a name to a skeleton and a skin. The returned function looks the
 * name up, loads the skeleton through the shared cache and poses a fresh player on each call. The
 * book built from it holds the table and the cache through that function.
 */
#include "presentation/art/GameFigures.h"

#include "engine/Log.h"
#include "engine/skeleton/SkeletonPlayer.h"

#include <map>
#include <string>
#include <utility>

namespace mightmaze::art {

namespace {

struct Look {
    std::string skeleton;
    std::string skin;
};

}  // namespace

FigureSource GameFigures(const std::vector<SkeletonData>& skins, const std::vector<PetData>& pets,
                         std::shared_ptr<engine::skel::SkeletonDataCache> skeletons) {
    // Held by shared_ptr, so that copies of the returned function share one table. The transparent
    // std::less<> lets find take a string_view without building a string.
    auto looks = std::make_shared<std::map<std::string, Look, std::less<>>>();
    for (const SkeletonData& entry : skins) {
        looks->emplace(entry.skin, Look{entry.skeletonData, entry.skin});
    }
    for (const PetData& pet : pets) {
        if (pet.petTemplate && !pet.skeleton.empty()) {
            // emplace keeps the first entry for a name, so a pet never replaces a skin of the same
            // name.
            looks->emplace(std::string(pet.petTemplate.name()), Look{pet.skeleton, pet.skin});
        }
    }
    return [looks, skeletons = std::move(skeletons)](
               std::string_view name) -> std::optional<std::vector<engine::skel::PartDraw>> {
        const auto found = looks->find(name);
        if (found == looks->end() || skeletons == nullptr) {
            return std::nullopt;
        }
        auto data = skeletons->Load(found->second.skeleton);
        if (!data) {
            spdlog::warn("The picture of {}: {}", name, data.error());
            return std::nullopt;
        }
        engine::skel::SkeletonPlayer player;
        player.SetSkeletonData(data.value());
        // A skin the asset lacks is not set: the figure is still posed, with the player's own
        // default.
        if (!found->second.skin.empty() && data.value()->FindSkin(found->second.skin) != nullptr) {
            player.SetInitialSkinName(found->second.skin);
        }
        player.Initialize(false, name);
        // The parts' sprite names point into the asset, which the cache keeps alive.
        return player.parts();
    };
}

ArtBook GameArtBook(const engine::Resources& resources, const std::vector<PetData>& pets) {
    std::vector<SkeletonData> skins;
    if (auto catalogue = SkeletonContainer::Load(resources)) {
        skins = std::move(catalogue->skeletonDatas);
    } else {
        spdlog::warn("The skins' pictures: {}", catalogue.error());
    }
    return ArtBook(
        GameFigures(skins, pets, std::make_shared<engine::skel::SkeletonDataCache>(resources)));
}

}  // namespace mightmaze::art
