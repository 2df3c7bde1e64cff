/*
 * Gives live objects numbered slots and frees them on destruction, raising the slot's generation
 * so that older handles stop matching.
 */
#include "engine/Ref.h"

namespace engine {

HandleRegistry::Id HandleRegistry::Add(Object* object) {
    uint32_t index;
    if (!m_Free.empty()) {
        index = m_Free.back();
        m_Free.pop_back();
    } else {
        index = static_cast<uint32_t>(m_Slots.size());
        m_Slots.emplace_back();
    }
    m_Slots[index].object = object;
    return {index, m_Slots[index].generation};
}

void HandleRegistry::Remove(Id id) {
    if (id.index >= m_Slots.size()) {
        return;
    }
    Slot& slot = m_Slots[id.index];
    // A stale id is ignored, so removing twice cannot free the slot's next owner or list the index
    // twice.
    if (slot.generation != id.generation) {
        return;
    }
    slot.object = nullptr;
    // On wrap-around 0 is skipped, since it marks a default handle.
    if (++slot.generation == 0) {
        slot.generation = 1;
    }
    m_Free.push_back(id.index);
}

Object::~Object() {
    UnregisterHandle();
}

void Object::RegisterHandle(HandleRegistry& registry) {
    if (m_Registry != nullptr) {
        return;
    }
    m_Registry = &registry;
    m_Id = registry.Add(this);
}

void Object::UnregisterHandle() {
    if (m_Registry != nullptr) {
        m_Registry->Remove(m_Id);
        m_Registry = nullptr;
    }
}

}  // namespace engine
