/*
 * Turns a skin or pet name into posed skeleton parts. The first request fills one map from name to
 * skeleton asset out of two JSON lists; each request then looks its name up, loads the asset
 * through the cache and lets a short-lived player pose it. The lists' map and the cache live in
 * one shared object held by the returned function.
 */
#include "backend/sdl/Portraits.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonPlayer.h"

#include <map>
#include <memory>
#include <string>

namespace engine::sdl {

namespace {

// The skin or pet name and the skeleton asset it wears.
struct Figures {
    explicit Figures(const std::filesystem::path& contentDir)
        : resources(contentDir), cache(Resources(contentDir)) {}

    void ReadLists() {
        if (read) {
            return;
        }
        // Set before loading, so a list that fails to load is not tried again on each request.
        read = true;
        if (auto catalogue = resources.LoadJson("Skins/SkinCatalogue")) {
            for (const auto& entry : catalogue->value("skeletonDatas", nlohmann::json::array())) {
                if (entry.is_object() && entry.contains("skin") && entry.contains("skeletonData")) {
                    skeletons[entry["skin"].get<std::string>()] =
                        entry["skeletonData"].get<std::string>();
                }
            }
        } else {
            spdlog::warn("Skin portraits: {}", catalogue.error());
        }
        if (auto pets = resources.LoadJson("Pets/Pets")) {
            for (const auto& pet : pets->value("pets", nlohmann::json::array())) {
                if (pet.is_object() && pet.contains("name") && pet.contains("skeleton")) {
                    // Pets are read after skins into the same map, so a pet takes over a skin's
                    // entry of the same name.
                    skeletons[pet["name"].get<std::string>()] = pet["skeleton"].get<std::string>();
                }
            }
        }
    }

    std::optional<std::vector<skel::PartDraw>> Find(std::string_view name) {
        ReadLists();
        const auto found = skeletons.find(std::string(name));
        if (found == skeletons.end()) {
            return std::nullopt;
        }
        auto data = cache.Load(found->second);
        if (!data) {
            spdlog::warn("Portrait of {}: {}", name, data.error());
            return std::nullopt;
        }
        skel::SkeletonPlayer player;
        player.SetSkeletonData(data.value());
        // A pet's asset has its own skin names; its first skin is its look.
        if (data.value()->FindSkin(name) != nullptr) {
            player.SetInitialSkinName(std::string(name));
        }
        player.Initialize(false, name);
        // Copied out, because the player ends with this call.
        std::vector<skel::PartDraw> parts = player.parts();
        // The parts' sprite names point into the asset, which the cache keeps alive.
        return parts;
    }

    Resources resources;
    skel::SkeletonDataCache cache;
    std::map<std::string, std::string> skeletons;
    bool read = false;
};

}  // namespace

FigureSource ContentFigures(const std::filesystem::path& contentDir) {
    // std::function needs a callable that can be copied; the shared pointer lets its copies use
    // one map and one cache, which live until the last copy is gone. The sprite names in the
    // returned parts rely on that cache.
    auto figures = std::make_shared<Figures>(contentDir);
    return [figures](std::string_view name) { return figures->Find(name); };
}

}  // namespace engine::sdl
