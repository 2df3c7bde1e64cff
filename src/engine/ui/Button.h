// A UI button: click handlers, an interactable flag, and a normal / pressed / disabled tint of
// its graphic. Clicks come from the event system, or from Click() (the script driver).
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Result.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

class Button : public Component, public IPointerHandler {
public:
    using Action = std::function<void()>;

    // Tinted by the button's state; when not set, the first graphic on the button's object.
    Ref<Graphic> targetGraphic;
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Returns an id for RemoveListener. Handlers run in the order they were added.
    int AddListener(Action action);
    void RemoveListener(int id);
    void RemoveAllListeners();
    size_t listenerCount() const { return m_Listeners.size(); }

    bool interactable() const { return m_Interactable; }
    void SetInteractable(bool interactable);
    // Active, enabled, interactable, and no group above forbids it.
    bool IsInteractable() const;
    bool isPressed() const { return m_Pressed; }

    // Runs every handler once; false (and nothing runs) when the button is not interactable.
    bool Click();

    bool OnPointerDown(Vec2 canvasPoint) override;
    void OnDrag(Vec2 canvasPoint) override;
    void OnPointerUp(Vec2 canvasPoint, bool over) override;
    void OnPointerCancel() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Listener {
        int id;
        Action action;
    };

    void ApplyLook();

    std::vector<Listener> m_Listeners;
    int m_NextId = 1;
    bool m_Interactable = true;
    bool m_Pressed = false;
};

// The button at `path` (from the scene's root, or from the first object named as the path's
// first part: "MenuUI/m_BattleBtn"; each later part names a child, or else the first descendant
// of that name; a number picks a child by index: "m_IconSkins/3") is clicked.
// An error says why not: missing, not a button, inactive, not interactable, or covered (a
// pointer press at its centre would land on another view: "covered by <view>").
Result<Button*> ClickByPath(Engine& engine, std::string_view path);

// The object at such a path, active or not; null when missing.
GameObject* FindByPath(const Engine& engine, std::string_view path);

// The buttons a player can press now, in hierarchy order: active, interactable, and reachable by
// the pointer (no view lies over them).
std::vector<Button*> PressableButtons(const Engine& engine);

// A path FindByPath takes back to `object`: from `from` (one of its ancestors) down, naming each
// child, or giving its index where siblings share the name.
std::string PathFrom(const GameObject& from, const GameObject& object);

}  // namespace engine
