#include "engine/ui/EventSystem.h"

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/ScrollView.h"

namespace engine {

namespace {

// The control that handles presses on `object`: the first button, stick or scroll view on it
// or above it, up to its canvas.
Component* HandlerAbove(GameObject& object, const Canvas& canvas) {
    for (Transform* at = object.transform(); at != nullptr; at = at->parent()) {
        GameObject* current = at->gameObject();
        for (size_t i = 0; i < current->componentCount(); ++i) {
            Component* component = current->GetComponentAt(i);
            // A disabled control is passed over, so the press can go to one further up. The
            // canvas's own object is still examined before the climb stops.
            if (component->isActiveAndEnabled() &&
                dynamic_cast<IPointerHandler*>(component) != nullptr) {
                return component;
            }
        }
        if (current == canvas.gameObject()) {
            break;
        }
    }
    return nullptr;
}

// A graphic counts through its raycastTarget flag, other components by handling presses, so a
// control without any graphic can still be hit. One graphic that ignores hits does not settle it;
// the remaining components are still asked.
bool TakesHits(const GameObject& object) {
    for (size_t i = 0; i < object.componentCount(); ++i) {
        const Component* component = object.GetComponentAt(i);
        if (!component->isActiveAndEnabled()) {
            continue;
        }
        if (const auto* graphic = dynamic_cast<const Graphic*>(component)) {
            if (graphic->raycastTarget) {
                return true;
            }
        } else if (dynamic_cast<const IPointerHandler*>(component) != nullptr) {
            return true;
        }
    }
    return false;
}

// Walks the canvas in drawing order; the last element hit is the topmost. A scroll view's
// viewport clips the hits of its content.
void Walk(GameObject& object, Vec2 point, const Rect* clip, GameObject*& topmost) {
    if (!object.activeInHierarchy()) {
        return;
    }
    // Missing this object doesn't end the walk, since children may lie outside their parent's
    // rectangle.
    if (TakesHits(object)) {
        const Rect rect = ComputeUIFrame(object).ToCanvas();
        if (rect.Contains(point) && (clip == nullptr || clip->Contains(point))) {
            topmost = &object;
        }
    }
    // The rectangle lives in this call's frame and outlasts the recursion below, which is the only
    // user of the pointer to it. The scroll view itself was tested above against the outer clip,
    // not its own.
    Rect viewport;
    if (const auto* scroll = object.GetComponent<ScrollView>();
        scroll != nullptr && scroll->isActiveAndEnabled()) {
        viewport = scroll->viewportCanvasRect();
        clip = &viewport;
    }
    Transform* transform = object.transform();
    for (size_t i = 0; i < transform->childCount(); ++i) {
        Walk(*transform->GetChild(i)->gameObject(), point, clip, topmost);
    }
}

// Every canvas that is not inside another, in hierarchy order.
void RootCanvases(GameObject& object, std::vector<Canvas*>& out) {
    if (!object.activeInHierarchy()) {
        return;
    }
    // Stops at the first enabled canvas, because Walk covers whatever is nested in it. A disabled
    // canvas is looked through, so enabled ones below it still count as roots.
    if (auto* canvas = object.GetComponent<Canvas>(); canvas != nullptr && canvas->enabled()) {
        out.push_back(canvas);
        return;
    }
    Transform* transform = object.transform();
    for (size_t i = 0; i < transform->childCount(); ++i) {
        RootCanvases(*transform->GetChild(i)->gameObject(), out);
    }
}

Vec2 ToCanvasOf(const Component& component, Vec2 screenPoint) {
    const Canvas* canvas = Canvas::Of(*component.gameObject());
    return canvas != nullptr ? canvas->ScreenToCanvas(screenPoint) : screenPoint;
}

}  // namespace

UIHit EventSystem::Raycast(const Engine& engine, Vec2 screenPoint) {
    std::vector<Canvas*> canvases;
    for (size_t i = 0; i < engine.rootCount(); ++i) {
        RootCanvases(*engine.GetRoot(i), canvases);
    }
    UIHit hit;
    // Later canvases draw over earlier ones, so the last canvas with a hit wins.
    for (Canvas* canvas : canvases) {
        GameObject* topmost = nullptr;
        // Canvases may differ in scale, so the point is converted for each one.
        Walk(*canvas->gameObject(), canvas->ScreenToCanvas(screenPoint), nullptr, topmost);
        if (topmost != nullptr) {
            // All fields are replaced together: a backdrop without a control on a later canvas
            // leaves the handler null and so swallows the press, even over a button on an earlier
            // canvas.
            hit.object = topmost;
            hit.canvas = canvas;
            hit.handlerComponent = HandlerAbove(*topmost, *canvas);
            hit.handler = dynamic_cast<IPointerHandler*>(hit.handlerComponent);
        }
    }
    return hit;
}

EventSystem::Reach EventSystem::Reachable(const Engine& engine, const GameObject& control) {
    const Canvas* canvas = Canvas::Of(control);
    if (canvas == nullptr) {
        // Drawn on no canvas, nothing can lie over it.
        return {true, nullptr};
    }
    // Only the centre is tested: a control whose centre is off the screen is unreachable even if
    // part of it shows.
    const Vec2 point = canvas->CanvasToScreen(ComputeUIFrame(control).ToCanvas().center());
    const ScreenInfo screen = engine.screen();
    if (point.x < 0.0f || point.y < 0.0f || point.x > static_cast<float>(screen.width) ||
        point.y > static_cast<float>(screen.height)) {
        return {};
    }
    const UIHit hit = Raycast(engine, point);
    // The hit element may be a child, such as a label on a button; what counts is that the control
    // handling it sits on this very object.
    if (hit.handlerComponent != nullptr && hit.handlerComponent->gameObject() == &control) {
        return {true, nullptr};
    }
    if (hit.object == nullptr || hit.canvas == nullptr) {
        return {};
    }
    // The view in the way: the hit's branch where it parts from the control's (a popup over a
    // screen, a hint inside the HUD over the HUD's own buttons).
    const auto holdsControl = [&control](const Transform* at) {
        for (const Transform* up = control.transform(); up != nullptr; up = up->parent()) {
            if (up == at) {
                return true;
            }
        }
        return false;
    };
    // For a control at Canvas/Menu/Play and a hit on Canvas/Popup/Backdrop, the climb goes from
    // Backdrop to Popup and stops there, because Popup's parent also holds the control. Without a
    // common ancestor it ends at the hit's root.
    const Transform* view = hit.object->transform();
    while (view->parent() != nullptr && !holdsControl(view->parent())) {
        view = view->parent();
    }
    return {false, view->gameObject()};
}

void EventSystem::Update() {
    const Input& input = engine().input();
    const Vec2 point = input.pointerPosition();
    // The order lets a press and release in one frame still click. A final move is delivered
    // before the release; Drag updates m_LastPoint, so the same point isn't sent twice.
    if (input.GetPointerDown()) {
        Press(point);
    }
    if (input.GetPointer() && point != m_LastPoint) {
        Drag(point);
    }
    if (input.GetPointerUp()) {
        if (point != m_LastPoint) {
            Drag(point);
        }
        Release(point);
    }
    if (input.wheelDelta() != Vec2{}) {
        Wheel(point, input.wheelDelta());
    }
}

void EventSystem::Wheel(Vec2 screenPoint, Vec2 notches) {
    // The scroll view the pointer is over, if the topmost element there is inside one.
    const UIHit hit = Raycast(engine(), screenPoint);
    // Starts from the element, not its control, so the wheel also works over a button inside the
    // list. The innermost active scroll view takes it alone.
    for (Transform* at = hit.object != nullptr ? hit.object->transform() : nullptr; at != nullptr;
         at = at->parent()) {
        if (auto* scroll = at->gameObject()->GetComponent<ScrollView>();
            scroll != nullptr && scroll->isActiveAndEnabled()) {
            scroll->Scroll(notches);
            return;
        }
    }
}

void EventSystem::CancelPress() {
    if (IPointerHandler* handler = pressed()) {
        handler->OnPointerCancel();
    }
    m_Pressed.Reset();
    m_DragContainer.Reset();
}

IPointerHandler* EventSystem::pressed() const {
    return dynamic_cast<IPointerHandler*>(m_Pressed.Get());
}

void EventSystem::Press(Vec2 screenPoint) {
    m_Pressed.Reset();
    m_DragContainer.Reset();
    m_PressPoint = screenPoint;
    m_LastPoint = screenPoint;
    const UIHit hit = Raycast(engine(), screenPoint);
    // A view still coming in swallows the press, as if its controls were not there yet.
    if (hit.handler == nullptr || !CanvasGroup::TakesPresses(*hit.handlerComponent->gameObject())) {
        return;
    }
    if (!hit.handler->OnPointerDown(ToCanvasOf(*hit.handlerComponent, screenPoint))) {
        return;
    }
    m_Pressed = hit.handlerComponent;
    if (hit.handler->isDragContainer()) {
        return;
    }
    for (Transform* at = hit.handlerComponent->transform()->parent(); at != nullptr;
         at = at->parent()) {
        if (auto* scroll = at->gameObject()->GetComponent<ScrollView>();
            scroll != nullptr && scroll->isActiveAndEnabled()) {
            m_DragContainer = scroll;
            break;
        }
    }
}

void EventSystem::Drag(Vec2 screenPoint) {
    m_LastPoint = screenPoint;
    IPointerHandler* handler = pressed();
    if (handler == nullptr) {
        return;
    }
    auto* container = dynamic_cast<ScrollView*>(m_DragContainer.Get());
    // Measured from the press point in a straight line. At the default threshold of 10, a move of
    // (6, 8) is exactly 10 and stays a press; (6, 9) is about 10.8 and becomes a scroll.
    if (container != nullptr && (screenPoint - m_PressPoint).Magnitude() > dragThreshold) {
        // The press turns into a scroll: the control inside lets go without a click.
        handler->OnPointerCancel();
        m_DragContainer.Reset();
        m_Pressed = container;
        // The container is pressed at the original point and then dragged to the current one, so
        // the distance already moved is not lost.
        container->OnPointerDown(ToCanvasOf(*container, m_PressPoint));
        handler = container;
    }
    handler->OnDrag(ToCanvasOf(*m_Pressed.Get(), screenPoint));
}

void EventSystem::Release(Vec2 screenPoint) {
    Component* component = m_Pressed.Get();
    IPointerHandler* handler = pressed();
    // Forgotten before the callback: if a click handler switches this component off, OnDisable
    // finds no press left to cancel.
    m_Pressed.Reset();
    m_DragContainer.Reset();
    if (handler == nullptr) {
        return;
    }
    const UIHit hit = Raycast(engine(), screenPoint);
    handler->OnPointerUp(ToCanvasOf(*component, screenPoint), hit.handlerComponent == component);
}

}  // namespace engine
