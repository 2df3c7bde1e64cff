/*
 * Turns pointer presses into handler calls with a matching tint, and finds and clicks buttons by
 * path. A press sets m_Pressed, and a release over the same button goes through Click, which
 * checks again that the button may act. The path functions resolve an object by name or child
 * index, and a click by path is refused with a reason when a pointer press at the button's centre
 * would not reach it.
 */
#include "engine/ui/Button.h"

#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PartBinder.h"

#include <fmt/format.h>

namespace engine {

int Button::AddListener(Action action) {
    const int id = m_NextId++;
    m_Listeners.push_back({id, std::move(action)});
    return id;
}

void Button::RemoveListener(int id) {
    std::erase_if(m_Listeners, [id](const Listener& listener) { return listener.id == id; });
}

void Button::RemoveAllListeners() {
    m_Listeners.clear();
}

void Button::SetInteractable(bool interactable) {
    m_Interactable = interactable;
    // Dropping the press means that a later release does not click, even if the button is made
    // interactable again in between.
    if (!interactable) {
        m_Pressed = false;
    }
    ApplyLook();
}

bool Button::IsInteractable() const {
    return m_Interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(*gameObject());
}

bool Button::Click() {
    if (!IsInteractable()) {
        return false;
    }
    // A copy: a handler may add or remove handlers, or switch the button off.
    const std::vector<Listener> listeners = m_Listeners;
    // A handler removed by an earlier one still runs in this click, and one added now first runs
    // in the next.
    for (const Listener& listener : listeners) {
        if (listener.action) {
            listener.action();
        }
    }
    return true;
}

// Returning true even when the button cannot act keeps the press with it, so EventSystem can still
// hand a long enough drag to a scroll view above.
bool Button::OnPointerDown(Vec2 /*canvasPoint*/) {
    m_Pressed = IsInteractable();
    ApplyLook();
    return true;
}

void Button::OnDrag(Vec2 /*canvasPoint*/) {}

void Button::OnPointerUp(Vec2 /*canvasPoint*/, bool over) {
    const bool wasPressed = m_Pressed;
    m_Pressed = false;
    ApplyLook();
    if (wasPressed && over) {
        Click();
    }
}

void Button::OnPointerCancel() {
    m_Pressed = false;
    ApplyLook();
}

void Button::OnEnable() {
    ApplyLook();
}

void Button::OnDisable() {
    m_Pressed = false;
}

void Button::ApplyLook() {
    Graphic* graphic = targetGraphic.Get();
    if (graphic == nullptr) {
        graphic = GetComponent<Graphic>();
    }
    if (graphic == nullptr) {
        return;
    }
    // Only the button's own flag picks the disabled tint; being blocked by a CanvasGroup above
    // does not change the colour.
    graphic->SetTint(!m_Interactable ? disabledColor : m_Pressed ? pressedColor : normalColor);
}

namespace {

GameObject* SearchPath(const Engine& engine, std::string_view path) {
    if (GameObject* found = engine.Find(path)) {
        return found;
    }
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (size_t i = 0; i < engine.rootCount(); ++i) {
        // The first root holding that name decides the result: if the rest of the path is not
        // found there, later roots are not searched.
        if (GameObject* view = FindNamed(*engine.GetRoot(i), first)) {
            return FindPart(*view, rest);
        }
    }
    return nullptr;
}

}  // namespace

GameObject* FindByPath(const Engine& engine, std::string_view path) {
    if (path.empty()) {
        return nullptr;
    }
    // The optional tells a path that is not remembered from one remembered as missing, which comes
    // back as a null pointer without a new search.
    if (std::optional<GameObject*> remembered = engine.RememberedPath(path)) {
        return *remembered;
    }
    GameObject* found = SearchPath(engine, path);
    engine.RememberPath(path, found);
    return found;
}

std::string PathFrom(const GameObject& from, const GameObject& object) {
    std::vector<std::string> parts;
    for (const Transform* at = object.transform(); at != nullptr && at != from.transform();
         at = at->parent()) {
        const Transform* parent = at->parent();
        size_t index = 0;
        bool shared = false;
        // The loop goes through every sibling, since one with the same name may come after this
        // one. Where the name is shared, the fourth child of m_IconSkins is written as "3".
        for (size_t i = 0; parent != nullptr && i < parent->childCount(); ++i) {
            const Transform* sibling = parent->GetChild(i);
            if (sibling == at) {
                index = i;
            } else if (sibling->gameObject()->name() == at->gameObject()->name()) {
                shared = true;
            }
        }
        parts.push_back(shared ? std::to_string(index) : at->gameObject()->name());
    }
    std::string path = from.name();
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        path += '/';
        path += *part;
    }
    return path;
}

namespace {

void CollectPressable(const Engine& engine, const Transform& at, std::vector<Button*>& buttons) {
    const GameObject* object = at.gameObject();
    if (!object->activeInHierarchy()) {
        return;
    }
    // Reachability is tested last because it raycasts through the canvases, so it runs just for
    // buttons that pass the cheaper checks.
    if (auto* button = object->GetComponent<Button>();
        button != nullptr && button->IsInteractable() &&
        EventSystem::Reachable(engine, *object).reachable) {
        buttons.push_back(button);
    }
    for (size_t i = 0; i < at.childCount(); ++i) {
        CollectPressable(engine, *at.GetChild(i), buttons);
    }
}

}  // namespace

std::vector<Button*> PressableButtons(const Engine& engine) {
    std::vector<Button*> buttons;
    for (size_t i = 0; i < engine.rootCount(); ++i) {
        CollectPressable(engine, *engine.GetRoot(i)->transform(), buttons);
    }
    return buttons;
}

Result<Button*> ClickByPath(Engine& engine, std::string_view path) {
    GameObject* object = FindByPath(engine, path);
    if (object == nullptr) {
        return Error{fmt::format("click {}: no such object", path)};
    }
    auto* button = object->GetComponent<Button>();
    if (button == nullptr) {
        return Error{fmt::format("click {}: the object is not a button", path)};
    }
    // IsInteractable also fails for an inactive or disabled button, so this check comes first to
    // give the more exact message.
    if (!object->activeInHierarchy() || !button->enabled()) {
        return Error{fmt::format("click {}: the button is not active", path)};
    }
    if (!button->IsInteractable()) {
        return Error{fmt::format("click {}: the button is not interactable", path)};
    }
    if (const EventSystem::Reach reach = EventSystem::Reachable(engine, *object); !reach.reachable) {
        return Error{reach.by != nullptr ? fmt::format("click {}: covered by {}", path, reach.by->name())
                                         : fmt::format("click {}: out of the pointer's reach", path)};
    }
    button->Click();
    return button;
}

}  // namespace engine
