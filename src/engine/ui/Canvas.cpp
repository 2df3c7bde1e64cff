/*
 * Derives the pixels per canvas unit from the current screen on each call, takes the canvas size
 * from that, and finds an object's canvas by climbing its parents.
 */
#include "engine/ui/Canvas.h"

#include "engine/Engine.h"

#include <cmath>

namespace engine {

float Canvas::scaleFactor() const {
    const ScreenInfo screen = engine().screen();
    // Keeps zero and negative sizes out of the logarithms and divisions below.
    if (screen.width <= 0 || screen.height <= 0 || referenceResolution.x <= 0.0f ||
        referenceResolution.y <= 0.0f) {
        return 1.0f;
    }
    // Blended in log space, so that a screen twice as wide and half as tall keeps scale 1 at 0.5.
    const float byWidth = std::log2(static_cast<float>(screen.width) / referenceResolution.x);
    const float byHeight = std::log2(static_cast<float>(screen.height) / referenceResolution.y);
    const float match = std::isnan(matchWidthOrHeight)
                            ? 0.0f
                            : std::fmin(std::fmax(matchWidthOrHeight, 0.0f), 1.0f);
    // With a 1080x1920 reference on a 2160x1920 screen the logs are 1 and 0: match 0 gives scale
    // 2, match 1 gives 1, and 0.5 gives about 1.41.
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

Vec2 Canvas::size() const {
    const ScreenInfo screen = engine().screen();
    const float scale = scaleFactor();
    return {static_cast<float>(screen.width) / scale, static_cast<float>(screen.height) / scale};
}

Canvas* Canvas::Of(const GameObject& object) {
    for (const Transform* at = object.transform(); at != nullptr; at = at->parent()) {
        if (auto* canvas = at->gameObject()->GetComponent<Canvas>()) {
            return canvas;
        }
    }
    return nullptr;
}

}  // namespace engine
