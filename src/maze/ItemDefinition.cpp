/*
 * Turns a room object's JSON into an ItemDefinition. One JsonReader gathers the faults while the
 * fields are read, and the definition is returned only if it is still ok at the end. Rules that
 * span several fields, such as those for chests, run after the fields they need. Unknown field
 * names are looked for last and only logged.
 */
#include "maze/ItemDefinition.h"

#include "engine/JsonReader.h"
#include "engine/Log.h"

#include <fmt/format.h>

#include <limits>

namespace mightmaze {

engine::Result<ItemDefinition> ItemDefinition::FromJson(const nlohmann::json& asset,
                                                        std::string_view source) {
    engine::JsonReader fields(asset, fmt::format("room object \"{}\"", source));
    ItemDefinition def;
    // Enemy and Boss rooms hold a character, which no room object file describes.
    const auto itemType = [](std::string_view name) {
        const std::optional<SlotType> type = SlotTypeFromString(name);
        // Character kinds are turned into "no match", so they are refused just like an unknown
        // name.
        return type && !IsCharacterSlot(*type) ? type : std::nullopt;
    };
    def.type = fields.Choice("type", itemType, "Item, Chest, DragonBall or Trap")
                   .value_or(SlotType::Item);
    def.sprite = fields.Text("sprite");
    def.effect = fields.Text("effect");
    def.spriteSize = fields.Vector("spriteSize", def.spriteSize);
    def.labelOffset = fields.Vector("labelOffset", def.labelOffset);
    def.offsetEffect = fields.Vector("offsetEffect", def.offsetEffect);
    def.labelSize = fields.Float("labelSize", def.labelSize);
    // Written as a negated comparison so that NaN is refused too.
    if (fields.ok() && !(def.labelSize > 0.0f)) {
        fields.Fail("labelSize", "must be a number above 0");
    }
    def.sprites = fields.Names("sprites");
    for (const std::int64_t coin :
         fields.Ints("coinGachas", 0, std::numeric_limits<std::int32_t>::max())) {
        // The bounds given to Ints fit int32, so the cast loses nothing.
        def.coinGachas.push_back(static_cast<std::int32_t>(coin));
    }
    if (fields.ok() && def.type == SlotType::Chest) {
        if (def.sprites.size() < 2) {
            fields.FailEntry("a chest needs two \"sprites\": closed and open");
        } else if (def.coinGachas.empty()) {
            fields.FailEntry("a chest needs at least one amount in \"coinGachas\"");
        } else if (def.sprite.empty()) {
            // A chest without its own "sprite" starts with the closed picture; the size check
            // above makes index 0 valid.
            def.sprite = def.sprites[0];
        }
    }
    if (const nlohmann::json* vfx = fields.Find("vfx"); vfx != nullptr) {
        engine::JsonReader glowFields(fields, "vfx", *vfx);
        // Starts from ItemVfx's defaults, which are passed as fallbacks for layer, offset and
        // order.
        ItemVfx glow;
        glow.texture = glowFields.Text("texture");
        glow.layer = glowFields.Text("layer", glow.layer);
        glow.offset = glowFields.Vector("offset", glow.offset);
        glow.order = static_cast<int>(glowFields.Int("order", glow.order));
        def.vfx = glow;
    }
    if (!fields.ok()) {
        return engine::Error{fields.error()};
    }
    // A misspelt field would silently read as missing: it is named in a warning, and the object
    // is built without it as before.
    fields.OnlyFields({"type", "sprite", "spriteSize", "labelOffset", "labelSize", "sprites",
                       "coinGachas", "effect", "offsetEffect", "vfx"});
    if (const nlohmann::json* vfx = fields.Find("vfx"); vfx != nullptr) {
        // The nested object has its own set of names, so it is checked apart from the outer
        // fields.
        engine::JsonReader(fields, "vfx", *vfx).OnlyFields({"texture", "layer", "order", "offset"});
    }
    for (const engine::JsonFault& fault : fields.TakeFaults()) {
        spdlog::warn("{}; it is not read", fault.message);
    }
    return def;
}

}  // namespace mightmaze
