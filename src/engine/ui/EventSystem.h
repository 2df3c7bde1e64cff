// Routes the primary pointer to the UI: a press goes to the topmost control under it in drawing
// order (later in the hierarchy is on top), so a popup takes the presses over the views beneath;
// the mouse wheel goes to the scroll view under the pointer.
// One per scene; it reads the engine's input in its Update.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class Canvas;
class GameObject;
class IPointerHandler;

struct UIHit {
    // The topmost element under the point that takes hits; null when none.
    GameObject* object = nullptr;
    // The control on that element or above it that handles the press; null: swallowed.
    IPointerHandler* handler = nullptr;
    Component* handlerComponent = nullptr;
    const Canvas* canvas = nullptr;
};

class EventSystem : public Component {
public:
    // Screen pixels the pointer may move before a press inside a scroll view becomes its drag.
    float dragThreshold = 10.0f;

    // The hit at a screen point, across every canvas of the scene.
    static UIHit Raycast(const Engine& engine, Vec2 screenPoint);

    // Whether a pointer can reach a control: a press at its centre lands on it. `by` names what
    // takes that press instead: the view lying over the control (the hit's branch where it parts
    // from the control's: a popup over a screen, a hint over the HUD), or null when nothing
    // there takes presses (off screen, clipped). A control on no canvas has nothing over it.
    // Every way of pressing a control by name (the driver's clicks, the bot, keys) asks this,
    // so none can press what a player's finger could not.
    struct Reach {
        bool reachable = false;
        const GameObject* by = nullptr;
    };
    static Reach Reachable(const Engine& engine, const GameObject& control);

protected:
    void Update() override;
    void OnDisable() override { CancelPress(); }
    // A pause (focus lost, the window minimised) lets go of what the pointer held: the pointer's
    // release, made while away, never reaches the frames.
    void OnApplicationPause(bool paused) override {
        if (paused) {
            CancelPress();
        }
    }

private:
    void CancelPress();
    void Press(Vec2 screenPoint);
    void Drag(Vec2 screenPoint);
    void Release(Vec2 screenPoint);
    void Wheel(Vec2 screenPoint, Vec2 notches);
    IPointerHandler* pressed() const;

    Ref<Component> m_Pressed;
    Ref<Component> m_DragContainer;
    Vec2 m_PressPoint{};
    Vec2 m_LastPoint{};
};

}  // namespace engine
