// The one check every save store makes before it keeps a value: the text must be a single JSON
// value, because every reader parses what it loads and a damaged file is told apart by it.
#pragma once

#include "engine/JsonReader.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace engine {

// A value nested deeper than the readers' bound (records nest three levels) is no value the game
// can keep: printing or walking it would recurse past the end of the stack.
inline bool WithinJsonDepth(std::string_view text) {
    return JsonDepth(text) <= kMaxJsonDepth;
}

inline bool IsJsonText(std::string_view text) {
    return WithinJsonDepth(text) && nlohmann::json::accept(text.begin(), text.end());
}

}  // namespace engine
