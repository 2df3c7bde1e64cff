/*
 * Decides what one press of Escape does. Update looks for the topmost open view by comparing
 * drawing positions; if there is one, the key goes to it and no further. Only with no view open
 * does it bring up the question about leaving the level.
 */
#include "ui/BackKey.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "ui/LeaveLevelPopup.h"

#include <algorithm>

namespace mightmaze {

namespace {

// Where an object comes in drawing order: its root's index, then its sibling index at every
// level. A later one is drawn over an earlier one (children over their parents).
std::vector<size_t> DrawOrder(const engine::Engine& engine, const engine::GameObject& object) {
    // Collected from the object up to its root, then reversed so the root's index comes first. The
    // third child of the second root gives {1, 2}, and its own first child gives {1, 2, 0}.
    std::vector<size_t> order;
    const engine::Transform* at = object.transform();
    for (; at->parent() != nullptr; at = at->parent()) {
        order.push_back(at->GetSiblingIndex());
    }
    for (size_t i = 0; i < engine.rootCount(); ++i) {
        if (engine.GetRoot(i) == at->gameObject()) {
            order.push_back(i);
            break;
        }
    }
    std::reverse(order.begin(), order.end());
    return order;
}

}  // namespace

void BackKey::Configure(std::vector<View> views, std::string leaveButton,
                        LeaveLevelPopup* confirm) {
    m_Views = std::move(views);
    m_LeaveButton = std::move(leaveButton);
    m_Confirm = confirm;
}

// The result points into m_Views, so it is valid only until Configure replaces the list.
const BackKey::View* BackKey::TopmostOpenView() const {
    const View* topmost = nullptr;
    std::vector<size_t> topmostOrder;
    for (const View& view : m_Views) {
        const engine::GameObject* object = engine::FindByPath(engine(), view.path);
        if (object == nullptr || !object->activeInHierarchy()) {
            continue;
        }
        std::vector<size_t> order = DrawOrder(engine(), *object);
        // Vectors compare lexicographically: {1, 2, 0} beats its parent {1, 2}, and {1, 3} beats
        // both.
        if (topmost == nullptr || order > topmostOrder) {
            topmost = &view;
            topmostOrder = std::move(order);
        }
    }
    return topmost;
}

void BackKey::Press(const std::string& path) {
    if (auto pressed = engine::ClickByPath(engine(), path); !pressed) {
        spdlog::debug("The back key: {}", pressed.error());
    }
}

void BackKey::Update() {
    if (!engine().input().GetKeyDown(engine::Key::Escape)) {
        return;
    }
    if (const View* view = TopmostOpenView()) {
        if (!view->closeButton.empty()) {
            Press(view->closeButton);
        }
        // Returns even without a close button, so the key never reaches what lies beneath.
        return;
    }
    const engine::GameObject* leave = engine::FindByPath(engine(), m_LeaveButton);
    const engine::Button* button =
        leave != nullptr ? leave->GetComponent<engine::Button>() : nullptr;
    LeaveLevelPopup* confirm = m_Confirm.Get();
    // The leave button is not pressed here; its state only tells whether leaving is possible now.
    if (button == nullptr || !button->IsInteractable() || confirm == nullptr) {
        return;
    }
    confirm->Show(0.0f);
}

}  // namespace mightmaze
