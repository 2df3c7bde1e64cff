// How the painter's caches of ready-made pictures (prescaled sprites, rendered strings) let go of
// those the last frame did not draw. A picture of a view that has left the screen, or one size
// of a label or board that grows in a tween, is not drawn again soon: such idle pictures are
// kept only up to a small total, the most recently drawn first, and none for long.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace engine::sdl {

struct IdleLimits {
    // Frames an idle picture is kept at most.
    uint64_t frames = 30;
    // Bytes of idle pictures kept in all.
    size_t bytes = 0;
};

// Frees and erases the entries of `entries` (a map whose values have `lastUsed`) that were not
// drawn in frame `drawnFrame`, beyond `limits`; `bytesOf(value)` is a picture's size and
// `release(value)` frees its textures. Returns the bytes of the idle pictures kept.
template <class Map, class BytesOf, class Release>
size_t ForgetIdlePictures(Map& entries, uint64_t drawnFrame, const IdleLimits& limits,
                          BytesOf bytesOf, Release release) {
    std::vector<typename Map::iterator> idle;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->second.lastUsed < drawnFrame) {
            idle.push_back(it);
        }
    }
    std::stable_sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) {
        return a->second.lastUsed > b->second.lastUsed;
    });
    size_t kept = 0;
    for (const auto& it : idle) {
        const size_t bytes = bytesOf(it->second);
        if (drawnFrame - it->second.lastUsed < limits.frames && kept + bytes <= limits.bytes) {
            kept += bytes;
            continue;
        }
        release(it->second);
        entries.erase(it);
    }
    return kept;
}

}  // namespace engine::sdl
