// The saved switches of the settings panel.
#pragma once

#include "core/RecordReader.h"

#include <nlohmann/json.hpp>

#include <string>

namespace mightmaze {

struct SettingData {
    bool soundOn = true;
    bool musicOn = true;
    bool hapticOn = true;

    bool operator==(const SettingData&) const = default;
};

void AppendJson(std::string& out, const SettingData& data);
std::string ToJsonText(const SettingData& data);
nlohmann::json ToJson(const SettingData& data);

// Reads a saved record leniently (see RecordReader).
Recovered<SettingData> ReadSettingData(const nlohmann::json& record);

}  // namespace mightmaze
