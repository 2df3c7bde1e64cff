// The one check every save store makes before it keeps a value: the text must be a single JSON
// value, because every reader parses what it loads and a damaged file is told apart by it.
#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

namespace engine {

// Far deeper than anything the game saves (a record nests three levels). Printing or walking a
// value nested tens of thousands of levels deep recurses past the end of the stack, so such a
// text is no value the game can keep.
inline constexpr int kMaxJsonDepth = 128;

// True when no array or object in the text nests deeper than kMaxJsonDepth (brackets inside
// strings do not count).
inline bool WithinJsonDepth(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) {
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

inline bool IsJsonText(std::string_view text) {
    return WithinJsonDepth(text) && nlohmann::json::accept(text.begin(), text.end());
}

}  // namespace engine
