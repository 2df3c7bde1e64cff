// The one check every save store makes before it keeps a value: the text must be a single JSON
// value, because every reader parses what it loads and a damaged file is told apart by it.
#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

namespace engine {

inline bool IsJsonText(std::string_view text) {
    return nlohmann::json::accept(text.begin(), text.end());
}

}  // namespace engine
