// The one check every save store makes before it keeps a value: the text must be a single JSON
// value, because every reader parses what it loads and a damaged file is told apart by it. And
// the one way records become that text.
#pragma once

#include "engine/JsonReader.h"

#include <nlohmann/json.hpp>

#include <string>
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

// A record as compact JSON text; bytes that are not valid UTF-8 become U+FFFD, so the text
// always parses back.
inline std::string RecordText(const nlohmann::json& record) {
    return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
