/*
 * Turns a level's JSON into a MazeData through a chain of checks, each of which returns an error
 * at the first fault. LoadMazeData fetches the asset and hands it to MazeDataFromJson, which reads
 * the level fields, resolves the maze template, then walks the slots in room order. Templates act
 * as the source of truth for structure: the layout and item definitions registered with them are
 * compared with what the level asks for. The data is built in a local value, so a caller gets
 * either a complete level or an error.
 */
#include "maze/LevelLoader.h"

#include "core/PowerJson.h"
#include "engine/Resources.h"
#include "engine/Templates.h"
#include "maze/FightRule.h"
#include "maze/ItemDefinition.h"
#include "maze/MazeLayout.h"
#include "maze/MazeTemplates.h"

#include <fmt/format.h>

#include <limits>
#include <optional>

namespace mightmaze {

namespace {

using nlohmann::json;

engine::Error Fault(std::string_view source, std::string_view what) {
    return engine::Error{fmt::format("level \"{}\": {}", source, what)};
}

}  // namespace

std::string LevelAssetPath(std::int32_t level, bool isBonus) {
    return isBonus ? fmt::format("LevelDatas/Level_{}_Bonus", level)
                   : fmt::format("LevelDatas/Level_{}", level);
}

engine::Result<MazeData> LoadMazeData(const engine::Resources& resources,
                                      const engine::TemplateRegistry& templates,
                                      std::string_view assetPath) {
    auto asset = resources.LoadJson(assetPath);
    if (!asset) {
        // The loader's own message is wrapped, so the text still says which level was being read.
        return Fault(assetPath, asset.error());
    }
    return MazeDataFromJson(*asset, templates, assetPath);
}

engine::Result<MazeData> MazeDataFromJson(const json& asset,
                                          const engine::TemplateRegistry& templates,
                                          std::string_view source) {
    if (!asset.is_object()) {
        return Fault(source, "is not a JSON object");
    }
    MazeData data;
    auto level = asset.find("level");
    // The type is tested before the value is read, because get would convert a fraction such as
    // 5.7 instead of refusing it. Reading 64 bits first lets 3000000000 be compared with the
    // 32-bit limit and refused; read straight into 32 bits it would turn into another number.
    if (level == asset.end() || !level->is_number_integer() || level->get<std::int64_t>() < 1 ||
        level->get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
        return Fault(source, "\"level\" must be a level number from 1");
    }
    data.level = level->get<std::int32_t>();
    // An absent flag keeps the default false, but a present one of the wrong type is a fault, so 1
    // or "true" is not taken for true.
    if (auto bonus = asset.find("isBonus"); bonus != asset.end()) {
        if (!bonus->is_boolean()) {
            return Fault(source, "\"isBonus\" must be true or false");
        }
        data.isBonus = bonus->get<bool>();
    }

    auto mazeName = asset.find("mazeTemplate");
    if (mazeName == asset.end() || !mazeName->is_string()) {
        return Fault(source, "\"mazeTemplate\" must name a maze template");
    }
    const std::string mazeTemplate = mazeName->get<std::string>();
    data.mazeTemplate = templates.Find(mazeTemplate);
    if (!data.mazeTemplate) {
        return Fault(source, fmt::format("unknown maze template \"{}\"", mazeTemplate));
    }
    // The room count and the entry room come from the layout the template was built from.
    const MazeLayout* layout = data.mazeTemplate.definition<MazeLayout>();
    if (layout == nullptr) {
        return Fault(source, fmt::format("template \"{}\" builds no maze", mazeTemplate));
    }
    // Play starts by moving up into the entry room, which Maze::GetTargetRoom finds through the
    // same isFirst mark; with none, no first move would lead anywhere.
    if (layout->FirstRoomIndex() < 0) {
        return Fault(source, fmt::format("maze \"{}\" has no isFirst room, so it cannot be entered",
                                         mazeTemplate));
    }

    auto slots = asset.find("slots");
    if (slots == asset.end() || !slots->is_array()) {
        return Fault(source, "\"slots\" must be an array");
    }
    // Slots are matched to rooms by position alone, so a 3 by 3 maze needs exactly nine. One too
    // few would leave a room without content.
    if (slots->size() != layout->rooms.size()) {
        return Fault(source, fmt::format("{} slots for the {} rooms of maze \"{}\"", slots->size(),
                                         layout->rooms.size(), mazeTemplate));
    }

    for (size_t i = 0; i < slots->size(); ++i) {
        const json& entry = (*slots)[i];
        // Adds the slot's index, counted from 0, to the message: the third entry is reported as
        // "slot 2". It captures by reference, so it is for use within this pass of the loop.
        auto slotFault = [&](std::string_view what) {
            return Fault(source, fmt::format("slot {}: {}", i, what));
        };
        if (!entry.is_object()) {
            return slotFault("is not a JSON object");
        }
        SlotData slot;
        auto type = entry.find("type");
        if (type == entry.end() || !type->is_string()) {
            return slotFault("\"type\" must name a slot type");
        }
        auto slotType = SlotTypeFromString(type->get<std::string>());
        if (!slotType) {
            return slotFault(fmt::format(
                "unknown slot type \"{}\" (Enemy, Item, Chest, DragonBall, Trap or Boss)",
                type->get<std::string>()));
        }
        slot.type = *slotType;

        auto power = entry.find("power");
        if (power == entry.end()) {
            return slotFault("\"power\" is missing");
        }
        auto value = PowerFromJson(*power);
        if (!value) {
            return slotFault(value.error());
        }
        slot.power = *value;
        // The least power applies to enemies and bosses alone; the other kinds take part in no
        // fight and may carry a lower value.
        if (IsCharacterSlot(slot.type) && slot.power.value < kMinFighterPower) {
            return slotFault(fmt::format(
                "{} of power {} gives a fight that cannot end (the least is {})",
                ToString(slot.type), slot.power.value, kMinFighterPower));
        }

        if (auto hasItem = entry.find("hasItem"); hasItem != entry.end()) {
            if (!hasItem->is_boolean()) {
                return slotFault("\"hasItem\" must be true or false");
            }
            slot.hasItem = hasItem->get<bool>();
        }

        auto templateName = entry.find("slotTemplate");
        if (templateName == entry.end() || !templateName->is_string()) {
            return slotFault("\"slotTemplate\" must name a template");
        }
        const std::string name = templateName->get<std::string>();
        slot.slotTemplate = templates.Find(name);
        if (!slot.slotTemplate) {
            return slotFault(fmt::format("unknown template \"{}\"", name));
        }
        // An item template must build the slot's kind; an enemy or boss slot needs a character.
        const ItemDefinition* item = slot.slotTemplate.definition<ItemDefinition>();
        // Empty when the template was not registered with an ItemDefinition, which the two tests
        // below treat as "builds no item kind".
        const std::optional<SlotType> builds =
            item != nullptr ? std::optional<SlotType>(item->type) : std::nullopt;
        // A Chest template in a Chest slot passes both tests, and in a Trap slot it fails here. A
        // template without an item kind skips this test and is accepted below for an Enemy or Boss
        // slot, but refused for a Trap slot.
        if (builds && *builds != slot.type) {
            return slotFault(fmt::format("template \"{}\" builds a {}, not a {}", name,
                                         ToString(*builds), ToString(slot.type)));
        }
        if (!builds && !IsCharacterSlot(slot.type)) {
            return slotFault(
                fmt::format("template \"{}\" builds no {}", name, ToString(slot.type)));
        }
        // Appending in file order keeps data.slots[i] the content of room i, which Maze::Init
        // relies on.
        data.slots.push_back(std::move(slot));
    }
    return data;
}

}  // namespace mightmaze
