// The skin catalogue: one entry per skin with its price, pictures, hit effect, skeleton and the
// animation and sound of each character state. The catalogue order is the shop's order.
#pragma once

#include "core/CharacterState.h"
#include "core/SkinData.h"
#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/Result.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mightmaze {

// Pictures, templates, skeletons, animations and clips are held by asset name (empty when
// missing); the renderer, the effect templates and the skeletal runtime resolve them.
struct AnimationData {
    CharacterState state = CharacterState::None;
    std::string animationReference;
    std::string soundEffect;

    bool operator==(const AnimationData&) const = default;
};

struct SkeletonData {
    // With `type`, the entry's identity; the name of the skin inside its character model.
    std::string skin;
    SkinType type = SkinType::NoobElf;
    std::int32_t price = 0;
    // Shop cell picture when owned / not owned.
    std::string colorIcon;
    std::string grayIcon;
    // Fill and background of the skin-progress bar.
    std::string colorUnlock;
    std::string grayUnlock;
    // Effect template spawned on the target when a character wearing this skin strikes.
    std::string hitEffectObj;
    engine::Vec2 hitOffset;
    std::string skeletonData;
    std::vector<AnimationData> animationDatas;

    // The first entry for `state`; nullptr (and an error logged) when the skin has none.
    const AnimationData* GetAnimationData(CharacterState state) const;

    bool operator==(const SkeletonData&) const = default;
};

struct SkeletonContainer {
    static constexpr std::string_view kAssetPath = "Skins/SkinCatalogue";

    std::vector<SkeletonData> skeletonDatas;

    // The catalogue asset, or an error naming the entry and the field that is wrong.
    static engine::Result<SkeletonContainer> Load(const engine::Resources& resources,
                                                  std::string_view assetPath = kAssetPath);
    // `source` names the asset in error messages.
    static engine::Result<SkeletonContainer> FromJson(const nlohmann::json& asset,
                                                      std::string_view source = kAssetPath);

    // A check run by hand while the catalogue is edited: logs a line for each missing asset
    // reference ("null hitEffect", "null soundEffect", ...), then "OK".
    void CheckNullRef() const;
};

}  // namespace mightmaze
