/*
 * Works out what a graphic draws with and where, and whether its groups let it be pressed. The
 * group queries walk from the object up through its parents on each call and store nothing, so a
 * change to a group counts from the next query. A group that is switched off has no say in them.
 */
#include "engine/ui/Graphic.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

Color Graphic::DrawColor() const {
    return {color.r * m_Tint.r, color.g * m_Tint.g, color.b * m_Tint.b,
            color.a * m_Tint.a * CanvasGroup::AlphaOf(*gameObject())};
}

const Canvas* Graphic::canvas() const {
    return Canvas::Of(*gameObject());
}

Rect Graphic::canvasRect() const {
    return ComputeUIFrame(*gameObject()).ToCanvas();
}

Rect Graphic::screenRect() const {
    const UIFrame frame = ComputeUIFrame(*gameObject());
    const Rect rect = frame.ToCanvas();
    // With no canvas above, the scale is 1 and canvas units pass through as pixels.
    const float scale = frame.canvas != nullptr ? frame.canvas->scaleFactor() : 1.0f;
    return {rect.min * scale, rect.max * scale};
}

float CanvasGroup::AlphaOf(const GameObject& object) {
    float alpha = 1.0f;
    for (const Transform* at = object.transform(); at != nullptr; at = at->parent()) {
        for (const auto* group : at->gameObject()->GetComponents<CanvasGroup>()) {
            if (group->enabled()) {
                // Nested groups multiply: 0.5 inside 0.5 draws at 0.25. The clamp keeps one
                // group's alpha above 1 from undoing another's fade.
                alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
            }
        }
    }
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    for (const Transform* at = object.transform(); at != nullptr; at = at->parent()) {
        for (const auto* group : at->gameObject()->GetComponents<CanvasGroup>()) {
            if (group->enabled() && !group->interactable) {
                return false;
            }
        }
    }
    return true;
}

void CanvasGroup::RefusePressesFor(double seconds) {
    // A later call replaces the earlier deadline, even with a nearer one.
    m_PressesFrom = engine().time().unscaledTimeAsDouble() + seconds;
    m_RefusedInFrame = engine().time().frameCount();
}

bool CanvasGroup::TakesPresses(const GameObject& object) {
    for (const Transform* at = object.transform(); at != nullptr; at = at->parent()) {
        for (const auto* group : at->gameObject()->GetComponents<CanvasGroup>()) {
            if (!group->enabled()) {
                continue;
            }
            const Time& time = group->engine().time();
            // Asked in frame 10, frames 10 and 11 refuse whatever the clock says; frame 12 is the
            // first to go by time alone. The initial -2 puts the bound at -1, so a group that was
            // not asked refuses nothing from frame 0 on.
            if (time.frameCount() <= group->m_RefusedInFrame + 1 ||
                time.unscaledTimeAsDouble() + kTimeEpsilon < group->m_PressesFrom) {
                return false;
            }
        }
    }
    return true;
}

void Image::SetFillAmount(float amount) {
    // A NaN would come through the clamp unchanged, so it is tested first.
    m_FillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

Rect Image::FilledCanvasRect() const {
    Rect rect = canvasRect();
    if (fillMethod == FillMethod::Horizontal) {
        // The left edge stays put: x from 100 to 300 at 0.25 ends at 150.
        rect.max.x = rect.min.x + rect.size().x * m_FillAmount;
    } else if (fillMethod == FillMethod::Vertical) {
        rect.max.y = rect.min.y + rect.size().y * m_FillAmount;
    }
    return rect;
}

}  // namespace engine
