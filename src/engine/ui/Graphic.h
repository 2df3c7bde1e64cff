// Base of the UI items that draw (image, text): a colour, whether it takes pointer hits, and its
// rectangle on the canvas. The backend draws them after the world, in hierarchy order.
#pragma once

#include "engine/Rendering.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;

class Graphic : public Renderer {
public:
    Color color;
    // A pointer hit on this graphic goes to the button, stick or scroll view holding it; a hit
    // on a graphic with none of them is swallowed (a popup's backdrop).
    bool raycastTarget = true;

    // The colour to draw: colour, tint (a button's pressed look) and the groups' alpha above.
    Color DrawColor() const;
    void SetTint(Color tint) { m_Tint = tint; }
    Color tint() const { return m_Tint; }

    const Canvas* canvas() const;
    Rect canvasRect() const;
    // The rectangle in screen pixels, origin at the bottom left.
    Rect screenRect() const;

protected:
    Graphic() : Renderer(RendererKind::UI) {}

private:
    Color m_Tint;
};

// Alpha and interactivity for a subtree: closing popups fade through it.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    // When false, no button below takes clicks.
    bool interactable = true;

    // The product of every group's alpha on `object` and above it.
    static float AlphaOf(const GameObject& object);
    // False when any group on `object` or above it is not interactable.
    static bool AllowsInteraction(const GameObject& object);

    // The pointer presses nothing below for `seconds` of real time from now, and never in the
    // frame that follows: a view that has just come in is not pressed by the rest of a double
    // click meant for the one before it, even when building it took longer than `seconds` and
    // the click waited in the queue meanwhile.
    void RefusePressesFor(double seconds);
    // False while a group on `object` or above it refuses pointer presses.
    static bool TakesPresses(const GameObject& object);

private:
    // The unscaled time from which presses are taken again, and the frame it was asked in.
    double m_PressesFrom = 0.0;
    int m_RefusedInFrame = -2;
};

}  // namespace engine
