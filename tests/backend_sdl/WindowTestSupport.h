// What the window tests share: a display to open windows on (SDL's dummy video driver when the
// tests run without one, so they still run outside Xvfb), silent audio unless a test asks for
// more, and reading colours off captured pictures.
#pragma once

#include "backend/sdl/Picture.h"
#include "backend/sdl/SdlBackend.h"
#include "engine/ui/RectTransform.h"
#include "presentation/art/ArtBook.h"
#include "presentation/sound/Tunes.h"

#include <SDL.h>

#include <cstdlib>

namespace engine::sdl::testing {

inline void PrepareVideoAndAudio() {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

inline SdlOptions TestOptions() {
    SdlOptions options;
    options.fixedStep = true;
    options.paced = false;
    options.pauseOnFocusLoss = false;
    // The game's painted art without figures (their pictures fall back) and its tunes.
    options.art = mightmaze::art::ArtBook().Source();
    options.sounds = mightmaze::sound::TuneSource();
    return options;
}

// A game-area point (pixels, y up) on the captured window picture (y down, bars included).
inline Picture::Pixel AtGamePoint(const Picture& picture, const SdlBackend& backend, Vec2 point) {
    const SDL_Rect area = backend.gameArea();
    return picture.At(area.x + static_cast<int>(point.x),
                      area.y + area.h - 1 - static_cast<int>(point.y));
}

// The share of pixels in a game-area rectangle for which `test` holds.
template <class Test>
double ShareIn(const Picture& picture, const SdlBackend& backend, Rect rect, Test test) {
    int hits = 0;
    int total = 0;
    for (int y = static_cast<int>(rect.min.y); y < static_cast<int>(rect.max.y); y += 2) {
        for (int x = static_cast<int>(rect.min.x); x < static_cast<int>(rect.max.x); x += 2) {
            ++total;
            hits +=
                test(AtGamePoint(picture, backend, {static_cast<float>(x), static_cast<float>(y)}))
                    ? 1
                    : 0;
        }
    }
    return total > 0 ? static_cast<double>(hits) / total : 0.0;
}

inline bool Greenish(Picture::Pixel p) {
    return p.g > p.r + 40 && p.g > p.b + 40;
}
inline bool Bluish(Picture::Pixel p) {
    return p.b > p.r + 50 && p.b > p.g + 10;
}
inline bool Reddish(Picture::Pixel p) {
    return p.r > p.g + 60 && p.r > p.b + 40;
}

}  // namespace engine::sdl::testing
