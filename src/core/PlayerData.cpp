/*
 * Turns the progress record into JSON and back. Writing goes through ToJson, with ToJsonText and
 * AppendJson layered on it. Reading starts from a default PlayerData and overwrites it field by
 * field, each read handing the current value over as the fallback. Order matters: maxLevel bounds
 * level, and the owned skins must be settled before the selected one is looked up among them.
 */
#include "core/PlayerData.h"

#include "engine/save/JsonText.h"

#include <set>
#include <string>
#include <utility>

namespace mightmaze {

namespace {

// nlohmann reads a braced list of pairs that start with a string as an object, so this gives
// {"skinName": ..., "type": ...}.
nlohmann::json SkinJson(const SkinData& skin) {
    return {{"skinName", skin.skinName}, {"type", std::string(ToString(skin.type))}};
}

void ReadSkins(RecordReader& reader, PlayerData& data) {
    const nlohmann::json* list = reader.List("skins", "using the default skin");
    // With no usable list, data.skins keeps the default skin it was constructed with.
    if (list == nullptr) {
        return;
    }
    std::vector<SkinData> owned;
    // Seen names and types, so that a long list is checked in one pass.
    std::set<std::pair<std::string, SkinType>> seen;
    for (std::size_t i = 0; i < list->size(); ++i) {
        auto skin =
            reader.Skin((*list)[i], "skins[" + std::to_string(i) + "]", "the entry is dropped");
        if (!skin) {
            continue;
        }
        // The set stores its own copy of the name, so the move into `owned` below leaves it
        // intact. The first occurrence stays in place: A, B, A becomes A, B.
        if (!seen.emplace(skin->skinName, skin->type).second) {
            reader.Note("owned skin " + Describe(*skin) + " is listed twice; the copy is dropped");
            continue;
        }
        owned.push_back(std::move(*skin));
    }
    if (owned.empty()) {
        reader.Note("no owned skin is left; the default skin " + Describe(SkinData()) +
                    " is owned again");
        owned.emplace_back();
    }
    data.skins = std::move(owned);
}

}  // namespace

void AppendJson(std::string& out, const PlayerData& data) {
    out += ToJsonText(data);
}

std::string ToJsonText(const PlayerData& data) {
    return engine::RecordText(ToJson(data));
}

nlohmann::json ToJson(const PlayerData& data) {
    // Explicitly an array, since a default-constructed json would be written as null if nothing
    // were pushed.
    nlohmann::json skins = nlohmann::json::array();
    for (const SkinData& skin : data.skins) {
        skins.push_back(SkinJson(skin));
    }
    return {{"level", data.level},
            {"coin", data.coin},
            {"key", data.key},
            {"progressUnlocking", data.progressUnlocking},
            {"maxLevel", data.maxLevel},
            {"isBonus", data.isBonus},
            {"isTutorial", data.isTutorial},
            {"skins", std::move(skins)},
            {"currentSkin", SkinJson(data.currentSkin)},
            {"unlockingSkin", SkinJson(data.unlockingSkin)}};
}

Recovered<PlayerData> ReadPlayerData(const nlohmann::json& record) {
    RecordReader reader("player_data", record);
    reader.RejectUnknownFields({"level", "coin", "key", "progressUnlocking", "maxLevel", "isBonus",
                                "isTutorial", "skins", "currentSkin", "unlockingSkin"});
    PlayerData data;
    // Nothing changes it, and a number beyond the levels the game ships would send the player to
    // levels that do not exist.
    const std::int32_t shippedLevels = data.maxLevel;
    // With 12 saved here, a level of 14 is out of range below.
    reader.Int32("maxLevel", data.maxLevel, 1, shippedLevels);
    // A level outside 1..maxLevel has no level data; the game wraps such a number to 1 anyway.
    reader.Int32("level", data.level, 1, data.maxLevel);
    // Kept as saved, whatever its sign: the count is only ever set through the game's own saves.
    reader.Int64("coin", data.coin);
    reader.Int32("key", data.key);
    reader.Int32("progressUnlocking", data.progressUnlocking);
    reader.Bool("isBonus", data.isBonus);
    reader.Bool("isTutorial", data.isTutorial);
    ReadSkins(reader, data);

    // Searches data.skins itself, so an iterator it returns stays valid only while that list is
    // unchanged.
    auto owned = [&](const SkinData& skin) {
        return std::find_if(data.skins.begin(), data.skins.end(),
                            [&](const SkinData& s) { return s.Same(skin); });
    };
    // front() is valid because ReadSkins never leaves the list empty. Set before the read, so a
    // missing or damaged field keeps this choice.
    data.currentSkin = data.skins.front();
    if (auto current = reader.Skin("currentSkin", "the first owned skin is selected")) {
        if (auto it = owned(*current); it != data.skins.end()) {
            // Copies the owned entry, not the parsed one, so the selection matches its list entry
            // exactly.
            data.currentSkin = *it;
        } else {
            reader.Note("the selected skin " + Describe(*current) + " is not owned; " +
                        Describe(data.skins.front()) + " is selected instead");
        }
    }
    if (auto unlocking = reader.Skin("unlockingSkin", "using " + Describe(data.unlockingSkin))) {
        data.unlockingSkin = std::move(*unlocking);
    }
    return {std::move(data), reader.Lossy()};
}

}  // namespace mightmaze
