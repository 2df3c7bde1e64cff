// Finds the parts of a view under its object by the names they were built with, once, when the
// view is assembled: each widget is named where it is made and held in its view's member, and
// the view's table of bindings joins the two. A part that is not there, or not of the member's
// kind, is a fault the assembly reports; no member is left silently null.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

// The object at `path` below `from`, active or not; null when missing. Each part of the path
// names a child, or else the first descendant of that name, so that a part is found however
// rows and columns nest it ("m_BattleBtn" inside its holder); a number picks a child by index.
GameObject* FindPart(const GameObject& from, std::string_view path);
// The first object named `name`, `at` itself or below it, depth first in hierarchy order.
GameObject* FindNamed(const GameObject& at, std::string_view name);

class PartBinder {
public:
    explicit PartBinder(const GameObject& view) : m_View(view) {}

    // The member takes the T on the object at `path` (the object itself for a GameObject).
    template <class T>
    void Bind(Ref<T>& part, std::string_view path) {
        part = Find<T>(path);
    }
    // One T for each child of the object at `path`, in order; with `below`, the T on the object
    // that path names under each child ("m_ProgressObj", "Text": the text of every slot).
    template <class T>
    void BindEach(std::vector<Ref<T>>& parts, std::string_view path, std::string_view below = {}) {
        parts.clear();
        GameObject* holder = Locate(path);
        if (holder == nullptr) {
            return;
        }
        if (holder->transform()->childCount() == 0) {
            Fault(path, "has no children");
            return;
        }
        for (size_t i = 0; i < holder->transform()->childCount(); ++i) {
            parts.push_back(Find<T>(EachPath(path, i, below)));
        }
    }

    // What could not be bound, one line each ("MenuUI: the part m_BattleBtn is missing").
    const std::vector<std::string>& faults() const { return m_Faults; }

private:
    template <class T>
    T* Find(std::string_view path) {
        GameObject* object = Locate(path);
        if (object == nullptr) {
            return nullptr;
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            return object;
        } else {
            T* found = object->GetComponent<T>();
            if (found == nullptr) {
                Fault(path, "has no " + KindName(typeid(T)));
            }
            return found;
        }
    }

    // The object at `path`; a fault and null when it is missing, or when a bare name found
    // below the view's children is worn by more than one object there (it would bind whichever
    // comes first).
    GameObject* Locate(std::string_view path);
    void Fault(std::string_view path, const std::string& what);
    // How a fault names the view: its name, with its holder's when the name is only a number.
    std::string ViewName() const;
    // "m_ProgressObj/3/Text": `below` under child `index` of the object at `path`.
    static std::string EachPath(std::string_view path, size_t index, std::string_view below);
    static std::string KindName(const std::type_info& type);

    const GameObject& m_View;
    std::vector<std::string> m_Faults;
};

}  // namespace engine
