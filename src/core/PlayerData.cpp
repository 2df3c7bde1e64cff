#include "core/PlayerData.h"

#include "core/JsonWriter.h"

#include <set>
#include <string>
#include <utility>

namespace mightmaze {

namespace {

void WriteSkin(JsonWriter& json, const SkinData& skin) {
    json.BeginObject();
    json.Key("skinName");
    json.String(skin.skinName);
    json.Key("type");
    json.String(ToString(skin.type));
    json.EndObject();
}

std::string Describe(const SkinData& skin) {
    return "\"" + skin.skinName + "\"/" + std::string(ToString(skin.type));
}

void ReadSkins(RecordReader& reader, PlayerData& data) {
    const nlohmann::json* list = reader.Find("skins");
    if (list == nullptr) {
        return;
    }
    if (!list->is_array()) {
        reader.Reject("skins", *list, "a list of skins", "using the default skin");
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
    JsonWriter json(out);
    json.BeginObject();
    json.Key("level");
    json.Int(data.level);
    json.Key("coin");
    json.Int(data.coin);
    json.Key("key");
    json.Int(data.key);
    json.Key("progressUnlocking");
    json.Int(data.progressUnlocking);
    json.Key("maxLevel");
    json.Int(data.maxLevel);
    json.Key("isBonus");
    json.Bool(data.isBonus);
    json.Key("isTutorial");
    json.Bool(data.isTutorial);
    json.Key("skins");
    json.BeginArray();
    for (const SkinData& skin : data.skins) {
        WriteSkin(json, skin);
    }
    json.EndArray();
    json.Key("currentSkin");
    WriteSkin(json, data.currentSkin);
    json.Key("unlockingSkin");
    WriteSkin(json, data.unlockingSkin);
    json.EndObject();
}

std::string ToJsonText(const PlayerData& data) {
    std::string text;
    AppendJson(text, data);
    return text;
}

nlohmann::json ToJson(const PlayerData& data) {
    return nlohmann::json::parse(ToJsonText(data));
}

Recovered<PlayerData> ReadPlayerData(const nlohmann::json& record) {
    RecordReader reader("player_data", record);
    reader.RejectUnknownFields({"level", "coin", "key", "progressUnlocking", "maxLevel", "isBonus",
                                "isTutorial", "skins", "currentSkin", "unlockingSkin"});
    PlayerData data;
    // Nothing changes it, and a number beyond the levels the game ships would send the player to
    // levels that do not exist.
    const std::int32_t shippedLevels = data.maxLevel;
    reader.Int32("maxLevel", data.maxLevel, 1, shippedLevels);
    // A level outside 1..maxLevel has no level data; the game wraps such a number to 1 anyway.
    reader.Int32("level", data.level, 1, data.maxLevel);
    reader.Int64("coin", data.coin);
    if (data.coin < 0) {
        reader.Reject("coin", *reader.Find("coin"), "a coin count of 0 or more", "using 0");
        data.coin = 0;
    }
    reader.Int32("key", data.key);
    reader.Int32("progressUnlocking", data.progressUnlocking);
    reader.Bool("isBonus", data.isBonus);
    reader.Bool("isTutorial", data.isTutorial);
    ReadSkins(reader, data);

    auto owned = [&](const SkinData& skin) {
        return std::find_if(data.skins.begin(), data.skins.end(),
                            [&](const SkinData& s) { return s.Same(skin); });
    };
    data.currentSkin = data.skins.front();
    if (auto current = reader.Skin("currentSkin", "the first owned skin is selected")) {
        if (auto it = owned(*current); it != data.skins.end()) {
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
