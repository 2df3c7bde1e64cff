// What the window tests share: a display to open windows on (SDL's dummy video driver when the
// tests run without one, so they still run outside Xvfb), silent audio unless a test asks for
// more, and reading captured pictures: colours, where two pictures differ, text contrast.
#pragma once

#include "backend/sdl/Picture.h"
#include "backend/sdl/SdlBackend.h"
#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "presentation/art/ArtBook.h"
#include "presentation/sound/Tunes.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace engine::sdl::testing {

// Sets an environment variable (unsets it, for null) while it lives and then puts back what was
// there: a case that moves its window to another video driver must not hand that driver to the
// cases that run after it in the same process.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : m_Name(name) {
        if (const char* before = std::getenv(name)) {
            m_Before = before;
        }
        Set(value);
    }
    ~ScopedEnvironment() { Set(m_Before ? m_Before->c_str() : nullptr); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void Set(const char* value) const {
        if (value != nullptr) {
            setenv(m_Name.c_str(), value, 1);
        } else {
            unsetenv(m_Name.c_str());
        }
    }

    std::string m_Name;
    std::optional<std::string> m_Before;
};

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

// Opens a window with `options` and an engine on it, as every window fixture starts; false (and
// the case failed, saying why) when the window cannot open, both left null.
inline bool OpenWindow(std::unique_ptr<SdlBackend>& backend, std::unique_ptr<Engine>& engine,
                       SdlOptions options = TestOptions()) {
    PrepareVideoAndAudio();
    auto created = SdlBackend::Create(std::move(options));
    EXPECT_TRUE(created.ok()) << (created.ok() ? "" : created.error());
    if (!created) {
        return false;
    }
    backend = std::move(created.value());
    engine = std::make_unique<Engine>(*backend);
    return true;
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

// The box (game pixels, y up) of the game-area pixels that differ clearly between two pictures
// of the same moment; empty (min above max) when none do.
// The box of the pixels that differ between the two pictures and, as picture `a` shows them,
// pass `keep` (the light fill of a text, not its dark ring).
template <class Keep>
Rect ChangedBoxWhere(const Picture& a, const Picture& b, const SdlBackend& backend, Keep keep) {
    constexpr float kFar = std::numeric_limits<float>::max();
    Rect box{{kFar, kFar}, {-kFar, -kFar}};
    const SDL_Rect area = backend.gameArea();
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size()) {
        return box;
    }
    for (int y = std::max(area.y, 0); y < std::min(area.y + area.h, a.height); ++y) {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(a.width);
        for (int x = std::max(area.x, 0); x < std::min(area.x + area.w, a.width); ++x) {
            const uint8_t* p = &a.rgba[(row + static_cast<size_t>(x)) * 4];
            const uint8_t* q = &b.rgba[(row + static_cast<size_t>(x)) * 4];
            if ((std::abs(p[0] - q[0]) > 24 || std::abs(p[1] - q[1]) > 24 ||
                 std::abs(p[2] - q[2]) > 24) &&
                keep(Picture::Pixel{p[0], p[1], p[2], p[3]})) {
                const float gx = static_cast<float>(x - area.x);
                const float gy = static_cast<float>(area.y + area.h - 1 - y);
                box.min = {std::min(box.min.x, gx), std::min(box.min.y, gy)};
                box.max = {std::max(box.max.x, gx + 1.0f), std::max(box.max.y, gy + 1.0f)};
            }
        }
    }
    return box;
}

inline Rect ChangedBox(const Picture& a, const Picture& b, const SdlBackend& backend) {
    return ChangedBoxWhere(a, b, backend, [](Picture::Pixel) { return true; });
}

inline bool IsEmpty(const Rect& box) {
    return box.min.x > box.max.x || box.min.y > box.max.y;
}
inline bool Overlap(const Rect& a, const Rect& b) {
    return !IsEmpty(a) && !IsEmpty(b) && a.min.x < b.max.x && b.min.x < a.max.x &&
           a.min.y < b.max.y && b.min.y < a.max.y;
}
inline bool Inside(const Rect& inner, const Rect& outer) {
    return !IsEmpty(inner) && inner.min.x >= outer.min.x && inner.min.y >= outer.min.y &&
           inner.max.x <= outer.max.x && inner.max.y <= outer.max.y;
}

// Relative luminance of an sRGB colour (channels 0 to 1), as contrast ratios are defined on it.
inline double Luminance(double r, double g, double b) {
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

// The contrast ratio (1 to 21) between a text's colour and what lies under it: `without` is the
// same moment drawn without the text, and the pixels the text changes say where it lies.
inline double ContrastUnder(const Picture& with, const Picture& without, Color text,
                            const SdlBackend& backend) {
    const SDL_Rect area = backend.gameArea();
    double sum = 0.0;
    int count = 0;
    for (int y = area.y; y < area.y + area.h; ++y) {
        for (int x = area.x; x < area.x + area.w; ++x) {
            const Picture::Pixel p = with.At(x, y);
            const Picture::Pixel q = without.At(x, y);
            if (std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) > 24) {
                sum += Luminance(q.r / 255.0, q.g / 255.0, q.b / 255.0);
                ++count;
            }
        }
    }
    if (count == 0) {
        return 0.0;
    }
    const double under = sum / count;
    const double ink = Luminance(text.r, text.g, text.b);
    return (std::max(under, ink) + 0.05) / (std::min(under, ink) + 0.05);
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
