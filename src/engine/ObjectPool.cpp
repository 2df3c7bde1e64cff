/*
 * Hands out template copies and takes them back switched off. Each copy has a record in
 * m_Instances under its handle key, and a despawned one also waits on its template's shelf, from
 * which Spawn takes the latest first, making a new copy only when no usable one is left. The
 * handles are weak, so copies destroyed elsewhere are skipped when met and pruned from the records
 * later.
 */
#include "engine/ObjectPool.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

GameObject* ObjectPool::Spawn(const TemplateRef& source, Vec3 position, GameObject* parent) {
    if (!source) {
        spdlog::error("ObjectPool::Spawn: the template is not set");
        return nullptr;
    }
    auto shelf = m_Shelves.find(source.get());
    if (shelf != m_Shelves.end()) {
        auto& waiting = shelf->second.waiting;
        while (!waiting.empty()) {
            GameObject* object = waiting.back().Get();
            waiting.pop_back();
            // A destroyed copy, or one about to be, is dropped from the shelf for good.
            if (object == nullptr || object->isDestroyRequested()) {
                continue;
            }
            m_Instances[Ref<GameObject>(object).key()].despawned = false;
            Transform* wantedParent = parent != nullptr ? parent->transform() : nullptr;
            if (object->transform()->parent() != wantedParent) {
                object->transform()->SetParent(wantedParent, false);
            }
            // Placed while still off, so that whatever runs on switching on finds the new
            // position.
            object->transform()->SetPosition(position);
            object->SetActive(true);
            return object;
        }
    }
    GameObject* object = m_Templates.Instantiate(source, position, parent);
    if (object == nullptr) {
        return nullptr;
    }
    object->SetActive(true);
    m_Instances[Ref<GameObject>(object).key()] = Instance{object, source.get(), false};
    if (shelf == m_Shelves.end()) {
        m_Shelves.emplace(source.get(), Shelf{source, {}});
    }
    // Pruning stays rare: 100 records left after a pass put the next one at 200, and the mark
    // never falls below 64.
    if (m_Instances.size() >= m_PruneAt) {
        PruneDead();
    }
    return object;
}

void ObjectPool::Despawn(GameObject* object) {
    if (object == nullptr) {
        return;
    }
    auto found = m_Instances.find(Ref<GameObject>(object).key());
    if (found == m_Instances.end() || found->second.object.Get() != object) {
        spdlog::warn(
            "ObjectPool::Despawn: \"{}\" was not spawned by the pool; it is only "
            "switched off",
            object->name());
        object->SetActive(false);
        return;
    }
    Instance& instance = found->second;
    if (instance.despawned) {
        return;
    }
    // Marked before switching off, so a Despawn of the same object from inside SetActive returns
    // early instead of shelving it twice.
    instance.despawned = true;
    object->SetActive(false);
    m_Shelves[instance.source].waiting.emplace_back(object);
}

bool ObjectPool::IsDespawned(const GameObject* object) const {
    if (object == nullptr) {
        return false;
    }
    auto found = m_Instances.find(Ref<GameObject>(const_cast<GameObject*>(object)).key());
    return found != m_Instances.end() && found->second.object.Get() == object &&
           found->second.despawned;
}

size_t ObjectPool::despawnedCount(const TemplateRef& source) const {
    auto shelf = m_Shelves.find(source.get());
    if (shelf == m_Shelves.end()) {
        return 0;
    }
    size_t count = 0;
    for (const Ref<GameObject>& ref : shelf->second.waiting) {
        // Dead handles stay on the shelf until Spawn pops them, so they are not counted.
        if (ref) {
            ++count;
        }
    }
    return count;
}

void ObjectPool::PruneDead() {
    std::erase_if(m_Instances, [](const auto& entry) { return !entry.second.object; });
    m_PruneAt = std::max<size_t>(64, m_Instances.size() * 2);
}

}  // namespace engine
