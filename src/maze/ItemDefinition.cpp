#include "maze/ItemDefinition.h"

#include <fmt/format.h>

#include <limits>

namespace mightmaze {

namespace {

using nlohmann::json;

engine::Error Fault(std::string_view source, std::string_view what) {
    return engine::Error{fmt::format("room object \"{}\": {}", source, what)};
}

bool ReadVec2(const json& asset, const char* key, engine::Vec2& out) {
    auto it = asset.find(key);
    if (it == asset.end()) {
        return true;
    }
    if (!it->is_object() || !it->contains("x") || !it->contains("y") || !(*it)["x"].is_number() ||
        !(*it)["y"].is_number()) {
        return false;
    }
    out = {(*it)["x"].get<float>(), (*it)["y"].get<float>()};
    return true;
}

bool ReadString(const json& asset, const char* key, std::string& out) {
    auto it = asset.find(key);
    if (it == asset.end()) {
        return true;
    }
    if (!it->is_string()) {
        return false;
    }
    out = it->get<std::string>();
    return true;
}

}  // namespace

engine::Result<ItemDefinition> ItemDefinition::FromJson(const json& asset,
                                                        std::string_view source) {
    if (!asset.is_object()) {
        return Fault(source, "is not a JSON object");
    }
    ItemDefinition def;
    auto type = asset.find("type");
    std::optional<SlotType> slotType;
    if (type != asset.end() && type->is_string()) {
        slotType = SlotTypeFromString(type->get<std::string>());
    }
    if (!slotType || IsCharacterSlot(*slotType)) {
        return Fault(source, "\"type\" must be Item, Chest, DragonBall or Trap");
    }
    def.type = *slotType;
    if (!ReadString(asset, "sprite", def.sprite) || !ReadString(asset, "effect", def.effect)) {
        return Fault(source, "\"sprite\" and \"effect\" must be names");
    }
    if (!ReadVec2(asset, "spriteSize", def.spriteSize) ||
        !ReadVec2(asset, "labelOffset", def.labelOffset) ||
        !ReadVec2(asset, "offsetEffect", def.offsetEffect)) {
        return Fault(source, "offsets and sizes must be {\"x\": ..., \"y\": ...}");
    }
    if (auto size = asset.find("labelSize"); size != asset.end()) {
        if (!size->is_number() || size->get<float>() <= 0.0f) {
            return Fault(source, "\"labelSize\" must be a number above 0");
        }
        def.labelSize = size->get<float>();
    }
    if (auto sprites = asset.find("sprites"); sprites != asset.end()) {
        if (!sprites->is_array()) {
            return Fault(source, "\"sprites\" must list picture names");
        }
        for (const auto& sprite : *sprites) {
            if (!sprite.is_string()) {
                return Fault(source, "\"sprites\" must list picture names");
            }
            def.sprites.push_back(sprite.get<std::string>());
        }
    }
    if (auto coins = asset.find("coinGachas"); coins != asset.end()) {
        if (!coins->is_array()) {
            return Fault(source, "\"coinGachas\" must list coin amounts");
        }
        for (const auto& coin : *coins) {
            if (!coin.is_number_integer() || coin.get<std::int64_t>() < 0 ||
                coin.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
                return Fault(source, "\"coinGachas\" must list whole coin amounts of 0 or more");
            }
            def.coinGachas.push_back(coin.get<std::int32_t>());
        }
    }
    if (def.type == SlotType::Chest) {
        if (def.sprites.size() < 2) {
            return Fault(source, "a chest needs two \"sprites\": closed and open");
        }
        if (def.coinGachas.empty()) {
            return Fault(source, "a chest needs at least one amount in \"coinGachas\"");
        }
        if (def.sprite.empty()) {
            def.sprite = def.sprites[0];
        }
    }
    if (auto vfx = asset.find("vfx"); vfx != asset.end()) {
        ItemVfx glow;
        if (!vfx->is_object() || !ReadString(*vfx, "texture", glow.texture) ||
            !ReadString(*vfx, "layer", glow.layer) || !ReadVec2(*vfx, "offset", glow.offset)) {
            return Fault(source, "\"vfx\" must hold a texture, a layer, an order and an offset");
        }
        if (auto order = vfx->find("order"); order != vfx->end()) {
            if (!order->is_number_integer()) {
                return Fault(source, "\"vfx\".\"order\" must be a whole number");
            }
            glow.order = order->get<int>();
        }
        def.vfx = glow;
    }
    return def;
}

}  // namespace mightmaze
