// How an item-like room object looks and what it is configured with, as content describes it
// (content/Slots/*.json): its kind, picture, label, effect and, for chests, pictures and coins.
#pragma once

#include "engine/Math.h"
#include "engine/Result.h"
#include "maze/SlotType.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mightmaze {

// A glow or sparkle drawn with the object; tagged "Vfx", so it keeps its own layer and order.
struct ItemVfx {
    std::string texture;
    std::string layer = "Default";
    int order = 0;
    engine::Vec2 offset;
};

struct ItemDefinition {
    // Item, Chest, DragonBall or Trap.
    SlotType type = SlotType::Item;
    // The picture; a chest shows sprites[0] until it is opened.
    std::string sprite;
    engine::Vec2 spriteSize{1.0f, 1.0f};
    engine::Vec2 labelOffset{0.0f, 1.0f};
    float labelSize = 0.6f;
    // Chest: [0] closed, [1] open.
    std::vector<std::string> sprites;
    // Chest: the coin amounts one is drawn from.
    std::vector<std::int32_t> coinGachas;
    // Template name of the effect spawned when the object is taken (empty: none).
    std::string effect;
    engine::Vec2 offsetEffect;
    std::optional<ItemVfx> vfx;

    // `source` names the asset in error messages. A chest needs two pictures and a coin amount.
    static engine::Result<ItemDefinition> FromJson(const nlohmann::json& asset,
                                                   std::string_view source);
};

}  // namespace mightmaze
