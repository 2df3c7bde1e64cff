/*
 * Turns the JSON of one room object into an ItemDefinition, or into an Error that names the
 * source. Fields are read in turn through a JsonReader that remembers failure, and the rules that
 * go beyond a single field are tested only while it is still ok. The definition is returned only
 * if the reader is ok at the end.
 */
#include "maze/ItemDefinition.h"

#include "engine/JsonReader.h"

#include <fmt/format.h>

#include <limits>

namespace mightmaze {

engine::Result<ItemDefinition> ItemDefinition::FromJson(const nlohmann::json& asset,
                                                        std::string_view source) {
    engine::JsonReader fields(asset, fmt::format("room object \"{}\"", source));
    ItemDefinition def;
    std::optional<SlotType> slotType;
    if (const nlohmann::json* type = fields.Find("type"); type != nullptr && type->is_string()) {
        slotType = SlotTypeFromString(type->get<std::string>());
    }
    // A missing, non-text or unknown type leaves slotType empty and fails here, as do the
    // character kinds, which are not items.
    if (fields.ok() && (!slotType || IsCharacterSlot(*slotType))) {
        fields.Fail("type", "must be Item, Chest, DragonBall or Trap");
    }
    // The fallback only lets reading go on after a failure; such a definition is never returned.
    def.type = slotType.value_or(SlotType::Item);
    def.sprite = fields.Text("sprite");
    def.effect = fields.Text("effect");
    def.spriteSize = fields.Vector("spriteSize", def.spriteSize);
    def.labelOffset = fields.Vector("labelOffset", def.labelOffset);
    def.offsetEffect = fields.Vector("offsetEffect", def.offsetEffect);
    def.labelSize = fields.Float("labelSize", def.labelSize);
    // Written as a negated comparison so that NaN fails too.
    if (fields.ok() && !(def.labelSize > 0.0f)) {
        fields.Fail("labelSize", "must be a number above 0");
    }
    def.sprites = fields.Names("sprites");
    // The bounds passed are those of a non-negative int32, the type each amount is narrowed to
    // below.
    for (const std::int64_t coin :
         fields.Ints("coinGachas", 0, std::numeric_limits<std::int32_t>::max())) {
        def.coinGachas.push_back(static_cast<std::int32_t>(coin));
    }
    if (fields.ok() && def.type == SlotType::Chest) {
        if (def.sprites.size() < 2) {
            fields.FailEntry("a chest needs two \"sprites\": closed and open");
        } else if (def.coinGachas.empty()) {
            fields.FailEntry("a chest needs at least one amount in \"coinGachas\"");
        } else if (def.sprite.empty()) {
            // A chest without its own "sprite" starts with the closed picture, the first of
            // "sprites".
            def.sprite = def.sprites[0];
        }
    }
    if (const nlohmann::json* vfx = fields.Find("vfx"); vfx != nullptr && fields.ok()) {
        // The nested object gets its own reader, whose error must be returned here because the
        // outer reader's final check does not look at it.
        engine::JsonReader glowFields(*vfx, fields.where() + ": \"vfx\"");
        ItemVfx glow;
        glow.texture = glowFields.Text("texture");
        glow.layer = glowFields.Find("layer") != nullptr ? glowFields.Text("layer") : glow.layer;
        glow.offset = glowFields.Vector("offset", glow.offset);
        glow.order = static_cast<int>(glowFields.Int("order", glow.order));
        if (!glowFields.ok()) {
            return engine::Error{glowFields.error()};
        }
        def.vfx = glow;
    }
    if (!fields.ok()) {
        return engine::Error{fields.error()};
    }
    return def;
}

}  // namespace mightmaze
