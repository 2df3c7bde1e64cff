/*
 * Turns level JSON into checked MazeData, and builds and lists the names that level files go by.
 * LoadMazeData only fetches the JSON and passes it on; MazeDataFromJson holds the rules, so a
 * level parsed elsewhere meets the same ones. The checks run from the outside in: the top fields,
 * the maze template and its layout, the slot count, then each slot in turn. Each step relies on
 * the one before, and the first failure returns an error in place of the partly filled level.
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

#include <algorithm>
#include <optional>
#include <regex>

namespace mightmaze {

using nlohmann::json;

// The path carries no ".json", while ListLevelFiles matches names that end in it; a change to the
// naming has to be made in both.
std::string LevelAssetPath(std::int32_t level, bool isBonus) {
    return isBonus ? fmt::format("{}/Level_{}_Bonus", kLevelFolder, level)
                   : fmt::format("{}/Level_{}", kLevelFolder, level);
}

engine::Result<std::vector<LevelFileName>> ListLevelFiles(const std::filesystem::path& folder) {
    // With an error_code the iterator's constructor reports a missing folder here instead of
    // throwing, so it can be returned as an Error.
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        return engine::Error{fmt::format("the level folder \"{}\" cannot be read: {}",
                                         folder.string(), error.message())};
    }
    // At most six digits without a leading zero keep std::stoi below in range (999999 at most) and
    // give a level one spelling: "Level_05.json" and "Level_0.json" are passed over.
    const std::regex name("Level_([1-9][0-9]{0,5})(_Bonus)?\\.json");
    std::vector<LevelFileName> files;
    for (const std::filesystem::directory_entry& entry : entries) {
        std::smatch match;
        const std::string file = entry.path().filename().string();
        if (std::regex_match(file, match, name)) {
            files.push_back({std::stoi(match[1].str()), match[2].matched});
        }
    }
    // Directory iteration has no set order. The defaulted comparison takes level first, then
    // isBonus with false before true: 5, 5 bonus, 6.
    std::sort(files.begin(), files.end());
    return files;
}

engine::Result<MazeData> LoadMazeData(const engine::Resources& resources,
                                      const engine::TemplateRegistry& templates,
                                      std::string_view assetPath) {
    auto asset = resources.LoadJson(assetPath);
    if (!asset) {
        return engine::Error{fmt::format("level \"{}\": {}", assetPath, asset.error())};
    }
    return MazeDataFromJson(*asset, templates, assetPath);
}

engine::Result<MazeData> MazeDataFromJson(const json& asset,
                                          const engine::TemplateRegistry& templates,
                                          std::string_view source) {
    engine::JsonReader fields(asset, fmt::format("level \"{}\"", source));
    const auto refuse = [](engine::JsonReader& reader, std::string_view what) {
        reader.FailEntry(what);
        return engine::Error{reader.error()};
    };
    MazeData data;
    fields.Required("level");
    data.level = static_cast<std::int32_t>(fields.Int("level", data.level, 1));
    data.isBonus = fields.Bool("isBonus", data.isBonus);
    const std::string mazeTemplate = fields.Name("mazeTemplate");
    const json* slots = fields.List("slots", true);
    // One test covers all the reads above; slots is dereferenced further down only because this
    // has passed.
    if (!fields.ok()) {
        return engine::Error{fields.error()};
    }

    data.mazeTemplate = templates.Find(mazeTemplate);
    if (!data.mazeTemplate) {
        return refuse(fields, fmt::format("unknown maze template \"{}\"", mazeTemplate));
    }
    // The room count and the entry room come from the layout the template was built from.
    const MazeLayout* layout = data.mazeTemplate.definition<MazeLayout>();
    if (layout == nullptr) {
        return refuse(fields, fmt::format("template \"{}\" builds no maze", mazeTemplate));
    }
    if (layout->FirstRoomIndex() < 0) {
        return refuse(
            fields,
            fmt::format("maze \"{}\" has no isFirst room, so it cannot be entered", mazeTemplate));
    }
    // Slots pair with rooms by index, so the counts must be equal: a layout of 25 rooms takes
    // exactly 25 slots, in room order.
    if (slots->size() != layout->rooms.size()) {
        return refuse(fields, fmt::format("{} slots for the {} rooms of maze \"{}\"", slots->size(),
                                          layout->rooms.size(), mazeTemplate));
    }

    for (size_t i = 0; i < slots->size(); ++i) {
        // The slot number in messages counts from 0, as the rooms do.
        engine::JsonReader entry((*slots)[i], fmt::format("{}: slot {}", fields.where(), i));
        SlotData slot;
        const auto type = entry.Choice("type", SlotTypeFromString,
                                       "Enemy, Item, Chest, DragonBall, Trap or Boss");
        entry.Required("power");
        slot.power = ReadPower(entry, "power", slot.power);
        slot.hasItem = entry.Bool("hasItem", slot.hasItem);
        const std::string name = entry.Name("slotTemplate");
        if (!entry.ok()) {
            return engine::Error{entry.error()};
        }
        // The type may be dereferenced only past the ok() test above, which turns away an entry
        // whose type was not read.
        slot.type = *type;
        if (slot.type == SlotType::Boss && slot.power.value < kMinBossPower) {
            return refuse(
                entry, fmt::format("{} of power {} gives a fight that cannot end (the least is {})",
                                   ToString(slot.type), slot.power.value, kMinBossPower));
        }

        slot.slotTemplate = templates.Find(name);
        if (!slot.slotTemplate) {
            return refuse(entry, fmt::format("unknown template \"{}\"", name));
        }
        // An item template must build the slot's kind; an enemy or boss slot needs a character.
        const ItemDefinition* item = slot.slotTemplate.definition<ItemDefinition>();
        // Stays empty for a template without an ItemDefinition. A Chest slot naming a trap's
        // template fails the first test below; one naming a template that builds no item fails the
        // second.
        const std::optional<SlotType> builds =
            item != nullptr ? std::optional<SlotType>(item->type) : std::nullopt;
        if (builds && *builds != slot.type) {
            return refuse(entry, fmt::format("template \"{}\" builds a {}, not a {}", name,
                                             ToString(*builds), ToString(slot.type)));
        }
        if (!builds && !IsCharacterSlot(slot.type)) {
            return refuse(entry,
                          fmt::format("template \"{}\" builds no {}", name, ToString(slot.type)));
        }
        data.slots.push_back(std::move(slot));
    }
    return data;
}

}  // namespace mightmaze
