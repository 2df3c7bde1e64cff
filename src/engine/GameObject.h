// Scene objects: a name, a tag, an active flag, a transform in the hierarchy and the components
// the object owns. Objects are created and destroyed through the Engine, which owns the scene.
#pragma once

#include "engine/Math.h"
#include "engine/Ref.h"

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

class Component;
class Engine;
class GameObject;

// The dynamic types of components known not to be of one type, by the address of their type
// information: a set that only grows, with open addressing.
class CastMisses {
public:
    bool Contains(const std::type_info* type) const;
    void Add(const std::type_info* type);

private:
    std::vector<const std::type_info*> m_Slots;
    size_t m_Count = 0;
};

// The dynamic type of a component (here, where Component is only declared, a call; a typeid in
// the template below would need the whole class, which includes this header).
const std::type_info* DynamicTypeOf(const Component& component);

// dynamic_cast of a component, with the misses remembered by the component's dynamic type: the
// answer for a type never changes, and a failed cast compares type names as strings at every
// level of the class tree, which the lookups by component type paid for on every object they
// passed.
template <class T>
T* ComponentCast(Component* component) {
    static thread_local CastMisses misses;
    const std::type_info* type = DynamicTypeOf(*component);
    if (misses.Contains(type)) {
        return nullptr;
    }
    T* match = dynamic_cast<T*>(component);
    if (match == nullptr) {
        misses.Add(type);
    }
    return match;
}

// Position and scale of an object relative to its parent, and its place among the parent's
// children. There is no rotation: the game never turns an object.
class Transform {
public:
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return m_GameObject; }

    Vec3 localPosition() const { return m_LocalPosition; }
    void SetLocalPosition(Vec3 position) { m_LocalPosition = position; }
    Vec3 position() const;
    void SetPosition(Vec3 position);
    Vec3 localScale() const { return m_LocalScale; }
    void SetLocalScale(Vec3 scale) { m_LocalScale = scale; }
    Vec3 lossyScale() const;
    Vec3 TransformPoint(Vec3 localPoint) const;
    Vec3 InverseTransformPoint(Vec3 worldPoint) const;

    // Null for an object at the scene's root.
    Transform* parent() const { return m_Parent; }
    // Moves the object under `parent` (null: to the root), last among its children. Refused with
    // a warning when it would make a cycle or move an object that is being destroyed.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t childCount() const { return m_Children.size(); }
    Transform* GetChild(size_t index) const;
    size_t GetSiblingIndex() const;
    void SetSiblingIndex(size_t index);
    // A descendant by a path of names ("Popup/m_CloseBtn"), active or not; null when missing.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

private:
    friend class GameObject;
    friend class Engine;
    friend class TweenManager;
    explicit Transform(GameObject& owner) : m_GameObject(&owner) {}

    // Position and scale first: they are what the per-frame work reads and writes.
    Vec3 m_LocalPosition{};
    Vec3 m_LocalScale{1.0f, 1.0f, 1.0f};
    GameObject* m_GameObject;
    Transform* m_Parent = nullptr;
    // The children are owned through the hierarchy: destroying an object takes them with it.
    std::vector<std::unique_ptr<GameObject>> m_Children;
};

namespace detail {

// Tells at compile time whether T overrides Update / LateUpdate, so that the engine calls them
// only for components that have them. A hook T makes private counts as overridden.
template <class T, class Base>
constexpr bool OverridesUpdate() {
    if constexpr (std::is_final_v<T>) {
        return true;
    } else {
        struct Probe : T {
            static constexpr bool Get() {
                if constexpr (requires { &Probe::Update; }) {
                    return !std::is_same_v<decltype(&Probe::Update), void (Base::*)()>;
                } else {
                    return true;
                }
            }
        };
        return Probe::Get();
    }
}

template <class T, class Base>
constexpr bool OverridesLateUpdate() {
    if constexpr (std::is_final_v<T>) {
        return true;
    } else {
        struct Probe : T {
            static constexpr bool Get() {
                if constexpr (requires { &Probe::LateUpdate; }) {
                    return !std::is_same_v<decltype(&Probe::LateUpdate), void (Base::*)()>;
                } else {
                    return true;
                }
            }
        };
        return Probe::Get();
    }
}

}  // namespace detail

// On whole cache lines, so that the fields a frame reads (the engine and the transform, at the
// front) never straddle two: at 176 bytes an object, a quarter of them did, and a frame of
// 200,000 objects took half as long again.
class alignas(64) GameObject : public Object {
public:
    ~GameObject() override;

    Engine& engine() const { return *m_Engine; }
    const std::string& name() const { return m_Name; }
    void SetName(std::string name);
    const std::string& tag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_Tag == tag; }

    // Switching an object off runs OnDisable on its components and those below it and stops
    // their routines; switching it on runs Awake (the first time) and OnEnable.
    void SetActive(bool active);
    bool activeSelf() const { return m_ActiveSelf; }
    bool activeInHierarchy() const { return m_ActiveInHierarchy; }
    // Destroy was asked for; the object goes at the end of the frame.
    bool isDestroyRequested() const { return m_DestroyRequested; }

    Transform* transform() { return &m_Transform; }
    const Transform* transform() const { return &m_Transform; }

    // Adds a component built from `args`. On an active object (outside an awake batch) its
    // Awake and OnEnable run before this returns; its Start comes before its first Update.
    template <class T, class... Args>
    requires std::derived_from<T, Component> T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component), detail::OverridesUpdate<T, Component>(),
               detail::OverridesLateUpdate<T, Component>());
        return raw;
    }

    // The first component of this object that is a T (a class or an interface), or null.
    template <class T>
    T* GetComponent() const {
        for (const auto& component : m_Components) {
            if (auto* match = ComponentCast<T>(component.get())) {
                return match;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : m_Components) {
            if (auto* match = ComponentCast<T>(component.get())) {
                found.push_back(match);
            }
        }
        return found;
    }
    // Searches this object, then its children depth first, in hierarchy order. Objects that are
    // not active in the hierarchy are skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitHierarchy(includeInactive, [&found](Component& component) {
            found = ComponentCast<T>(&component);
            return found == nullptr;
        });
        return found;
    }
    // Every T on this object and below it, parent before children, children in order.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        VisitHierarchy(includeInactive, [&found](Component& component) {
            if (auto* match = ComponentCast<T>(&component)) {
                found.push_back(match);
            }
            return true;
        });
        return found;
    }

    size_t componentCount() const { return m_Components.size(); }
    Component* GetComponentAt(size_t index) const { return m_Components.at(index).get(); }

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    friend class TweenManager;

    GameObject(Engine& engine, std::string name);

    void Attach(std::unique_ptr<Component> component, bool hasUpdate, bool hasLateUpdate);
    // Calls visit on every component in hierarchy order until it returns false.
    template <class Visit>
    bool VisitHierarchy(bool includeInactive, Visit&& visit) const {
        if (!includeInactive && !m_ActiveInHierarchy) {
            return true;
        }
        for (const auto& component : m_Components) {
            if (!visit(*component)) {
                return false;
            }
        }
        for (const auto& child : m_Transform.m_Children) {
            if (!child->VisitHierarchy(includeInactive, visit)) {
                return false;
            }
        }
        return true;
    }
    // Recomputes activeInHierarchy below this object after a change of activity or parent.
    void RefreshActivity();
    void CollectActivityChanges(bool parentActive, std::vector<GameObject*>& changed);

    // The engine and the transform lead, so that per-frame reads share a cache line.
    Engine* m_Engine;
    Transform m_Transform;
    std::string m_Name;
    std::string m_Tag = "Untagged";
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = false;
    bool m_DestroyRequested = false;
    // Set for the whole subtree once its destruction has begun; the tree is then frozen.
    bool m_Destroying = false;
    // Head of the list of tweens bound to this object (kept by the tween manager), which this
    // object's end clears.
    uint32_t m_FirstTween = UINT32_MAX;
    // Last, so that the components go first when the object is freed.
    std::vector<std::unique_ptr<Component>> m_Components;
};

// Shows or hides an object held by reference; a reference to an object never made or already
// destroyed is left alone, so a view may switch parts it did not build.
inline void SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* target = object.Get()) {
        target->SetActive(active);
    }
}

}  // namespace engine
