// The saved progress of endless play, the generated levels beyond the last shipped one: whether
// it is open (the last level has been won), the endless level to play next and the best won.
// A record of its own, so that the progress record and the shipped cycle stay as they are.
#pragma once

#include "core/RecordReader.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace mightmaze {

struct EndlessData {
    bool unlocked = false;
    // Counted from 1.
    std::int32_t level = 1;
    // 0 before the first endless level is won.
    std::int32_t best = 0;

    bool operator==(const EndlessData&) const = default;
};

void AppendJson(std::string& out, const EndlessData& data);
nlohmann::json ToJson(const EndlessData& data);

// Reads a saved record leniently (see RecordReader).
Recovered<EndlessData> ReadEndlessData(const nlohmann::json& record);

}  // namespace mightmaze
