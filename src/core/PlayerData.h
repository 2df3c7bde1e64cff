// The saved progress record: level, coins, keys, owned and selected skins, the way to the next
// skin, and the tutorial flag. DataManager owns the one cached copy.
#pragma once

#include "core/RecordReader.h"
#include "core/SkinData.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace mightmaze {

struct PlayerData {
    // The level number to play next, counted from 1.
    std::int32_t level = 1;
    std::int64_t coin = 0;
    std::int32_t key = 0;
    // Percent of the way to `unlockingSkin`.
    std::int32_t progressUnlocking = 0;
    // A level number above it wraps to 1; nothing changes it.
    std::int32_t maxLevel = 16;
    // The next level to play is the bonus level that follows `level`.
    bool isBonus = false;
    // No interstitial ads while set; cleared when level 3 or later is loaded.
    bool isTutorial = true;
    // Owned skins in the order they were obtained; never empty, no entry twice.
    std::vector<SkinData> skins{SkinData()};
    // Always one of `skins`.
    SkinData currentSkin = skins.front();
    // The skin that the progress bar leads to.
    SkinData unlockingSkin{"skin_joker", SkinType::Hero};

    bool operator==(const PlayerData&) const = default;
};

// The record as saved: {"level": 1, ..., "skins": [{"skinName": ..., "type": "NoobElf"}], ...}.
void AppendJson(std::string& out, const PlayerData& data);
std::string ToJsonText(const PlayerData& data);
nlohmann::json ToJson(const PlayerData& data);

// Reads a saved record leniently (see RecordReader), then restores its invariants: duplicate
// owned skins are dropped, an empty owned list gets the default skin back, and a selected skin
// that is not owned gives way to the first owned one. Each repair is logged.
Recovered<PlayerData> ReadPlayerData(const nlohmann::json& record);

}  // namespace mightmaze
