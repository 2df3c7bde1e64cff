/*
 * Keeps the scene tree consistent as objects are moved, renamed, switched on or off and given
 * components, and converts between local and world coordinates by walking parent links. Ownership
 * sits in the sibling lists, so moving an object means moving its unique_ptr from one list to
 * another. Changes of parent and of the active flag both end in RefreshActivity, which settles the
 * flags of the subtree before the engine hears of them. Renames and moves also mark the hierarchy
 * changed, because path lookups are remembered between calls. A small hash set of failed casts
 * serves the component lookups.
 */
#include "engine/GameObject.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {

size_t CastSlot(const std::type_info* type, size_t mask) {
    auto bits = reinterpret_cast<std::uintptr_t>(type);
    bits ^= bits >> 17;
    bits *= 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(bits >> 7) & mask;
}

}  // namespace

bool CastMisses::Contains(const std::type_info* type) const {
    // An empty table has no slots to mask, so it must be answered before the subtraction below.
    if (m_Slots.empty()) {
        return false;
    }
    const size_t mask = m_Slots.size() - 1;
    // The probe ends because Add keeps at least half the slots null.
    for (size_t at = CastSlot(type, mask);; at = (at + 1) & mask) {
        if (m_Slots[at] == type) {
            return true;
        }
        if (m_Slots[at] == nullptr) {
            return false;
        }
    }
}

void CastMisses::Add(const std::type_info* type) {
    // Grows before the table would be more than half full: with 16 slots, the ninth entry gives 18
    // > 16 and the table becomes 32. Sizes stay powers of two, which the mask needs.
    if ((m_Count + 1) * 2 > m_Slots.size()) {
        std::vector<const std::type_info*> old(std::max<size_t>(16, m_Slots.size() * 2), nullptr);
        old.swap(m_Slots);
        m_Count = 0;
        for (const std::type_info* known : old) {
            if (known != nullptr) {
                // Slots depend on the mask, so entries are placed afresh; the doubled table has
                // room, so this call cannot grow it again.
                Add(known);
            }
        }
    }
    const size_t mask = m_Slots.size() - 1;
    size_t at = CastSlot(type, mask);
    for (; m_Slots[at] != nullptr; at = (at + 1) & mask) {
        if (m_Slots[at] == type) {
            return;
        }
    }
    m_Slots[at] = type;
    ++m_Count;
}

namespace {

float SafeDivide(float value, float by) {
    // A zero scale cannot be undone; the axis becomes 0 instead of infinity or NaN.
    return by != 0.0f ? value / by : 0.0f;
}

Vec3 Divide(Vec3 value, Vec3 by) {
    return {SafeDivide(value.x, by.x), SafeDivide(value.y, by.y), SafeDivide(value.z, by.z)};
}

}  // namespace

Vec3 Transform::TransformPoint(Vec3 localPoint) const {
    Vec3 result = localPoint;
    for (const Transform* t = this; t != nullptr; t = t->m_Parent) {
        // Innermost level first, scale before offset. On one axis, point 2 with scale 3 and
        // position 1 gives 7; a parent with scale 2 and position 10 then gives 24.
        result = t->m_LocalPosition + t->m_LocalScale * result;
    }
    return result;
}

Vec3 Transform::InverseTransformPoint(Vec3 worldPoint) const {
    // Without rotation the whole chain reduces to one offset and one scale per axis. In the
    // example above these are 12 and 6, so 24 maps back to (24 - 12) / 6 = 2.
    return Divide(worldPoint - position(), lossyScale());
}

Vec3 Transform::position() const {
    return m_Parent != nullptr ? m_Parent->TransformPoint(m_LocalPosition) : m_LocalPosition;
}

void Transform::SetPosition(Vec3 position) {
    m_LocalPosition = m_Parent != nullptr ? m_Parent->InverseTransformPoint(position) : position;
}

Vec3 Transform::lossyScale() const {
    Vec3 scale = m_LocalScale;
    for (const Transform* t = m_Parent; t != nullptr; t = t->m_Parent) {
        scale = t->m_LocalScale * scale;
    }
    return scale;
}

Transform* Transform::GetChild(size_t index) const {
    return index < m_Children.size() ? &m_Children[index]->m_Transform : nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->m_Parent) {
        // The object counts as its own child, which lets SetParent refuse a move under itself with
        // the same test.
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject& self = *m_GameObject;
    // Naming the current parent again changes nothing, not even the place among the siblings.
    if (parent == m_Parent) {
        return;
    }
    if (self.m_Destroying) {
        spdlog::warn("SetParent: \"{}\" is being destroyed and stays where it is", self.name());
        return;
    }
    if (parent != nullptr && parent->IsChildOf(*this)) {
        spdlog::warn("SetParent: \"{}\" cannot go under itself or its own descendant \"{}\"",
                     self.name(), parent->m_GameObject->name());
        return;
    }
    // Read while m_Parent is still the old parent; afterwards these would be computed through the
    // new one.
    const Vec3 worldPosition = position();
    const Vec3 worldScale = lossyScale();

    auto& from = self.m_Engine->SiblingsOf(self);
    auto it = std::find_if(from.begin(), from.end(),
                           [&self](const auto& sibling) { return sibling.get() == &self; });
    // Holds the object between the two lists, so that the erase destroys only an emptied pointer.
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);

    self.m_Engine->MarkHierarchyChanged();
    m_Parent = parent;
    auto& to = parent != nullptr ? parent->m_Children : self.m_Engine->m_Roots;
    to.push_back(std::move(owned));

    if (worldPositionStays) {
        // Needs the new m_Parent, since it converts into that parent's space.
        SetPosition(worldPosition);
        m_LocalScale = parent != nullptr ? Divide(worldScale, parent->lossyScale()) : worldScale;
    }
    // Comes last, so the engine sees the object in its new place if the new parent's activity
    // changes its own.
    self.RefreshActivity();
}

size_t Transform::GetSiblingIndex() const {
    const auto& siblings = m_GameObject->m_Engine->SiblingsOf(*m_GameObject);
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == m_GameObject) {
            return i;
        }
    }
    return 0;
}

void Transform::SetSiblingIndex(size_t index) {
    auto& siblings = m_GameObject->m_Engine->SiblingsOf(*m_GameObject);
    const size_t current = GetSiblingIndex();
    // The list holds at least this object, so the subtraction cannot wrap; too large an index
    // means last.
    index = std::min(index, siblings.size() - 1);
    if (index == current) {
        return;
    }
    m_GameObject->m_Engine->MarkHierarchyChanged();
    std::unique_ptr<GameObject> owned = std::move(siblings[current]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(current));
    // The index is the final place, counted after the removal: moving A to 2 in A B C D gives B C
    // A D.
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
}

Transform* Transform::Find(std::string_view path) const {
    if (path.empty()) {
        return nullptr;
    }
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (const auto& child : current->m_Children) {
            if (child->name() == part) {
                next = &child->m_Transform;
                // The first sibling of that name wins and there is no backtracking: if it lacks
                // the rest of the path, the result is null even when a later namesake has it.
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
    }
    return const_cast<Transform*>(current);
}

GameObject::GameObject(Engine& engine, std::string name)
    : m_Engine(&engine), m_Transform(*this), m_Name(std::move(name)) {}

GameObject::~GameObject() {
    // UINT32_MAX means no tween is bound, which spares the call. The components are still alive
    // here, as members are freed after this body.
    if (m_FirstTween != UINT32_MAX) {
        m_Engine->tweens().ForgetTarget(*this);
    }
}

void GameObject::SetName(std::string name) {
    m_Name = std::move(name);
    m_Engine->MarkHierarchyChanged();
}

void GameObject::SetActive(bool active) {
    if (m_ActiveSelf == active) {
        return;
    }
    m_ActiveSelf = active;
    RefreshActivity();
}

void GameObject::RefreshActivity() {
    const Transform* parent = m_Transform.m_Parent;
    const bool parentActive = parent == nullptr || parent->m_GameObject->m_ActiveInHierarchy;
    std::vector<GameObject*> changed;
    // Collected first and reported once, so the walk over the children is finished before the
    // engine reacts.
    CollectActivityChanges(parentActive, changed);
    if (!changed.empty()) {
        m_Engine->OnActivityChanged(changed);
    }
}

void GameObject::CollectActivityChanges(bool parentActive, std::vector<GameObject*>& changed) {
    const bool active = parentActive && m_ActiveSelf;
    // A child's state depends only on its own flag and its parent's state, so an unchanged object
    // ends the walk for its whole subtree.
    if (active == m_ActiveInHierarchy) {
        return;
    }
    m_ActiveInHierarchy = active;
    changed.push_back(this);
    for (const auto& child : m_Transform.m_Children) {
        child->CollectActivityChanges(active, changed);
    }
}

void GameObject::Attach(std::unique_ptr<Component> component, bool hasUpdate, bool hasLateUpdate) {
    Component& attached = *component;
    attached.m_GameObject = this;
    attached.m_HasUpdate = hasUpdate;
    attached.m_HasLateUpdate = hasLateUpdate;
    m_Components.push_back(std::move(component));
    // Must follow the lines above: Awake may run inside this call, and needs the owner set and the
    // component findable on it.
    m_Engine->OnComponentAttached(attached);
}

}  // namespace engine
