// Reuses copies of templates: Spawn hands back a switched-on copy (a despawned one when there is
// one), Despawn switches a copy off and keeps it for the next Spawn.
#pragma once

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Templates.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;

class ObjectPool {
public:
    explicit ObjectPool(TemplateRegistry& templates) : m_Templates(templates) {}

    // A copy of the template at `position`, switched on; null (and an error log) for an empty
    // template.
    GameObject* Spawn(const TemplateRef& source, Vec3 position, GameObject* parent = nullptr);
    // Switches a spawned copy off and keeps it. Despawning a copy twice keeps it once; an object
    // the pool did not spawn is only switched off, with a warning.
    void Despawn(GameObject* object);

    bool IsDespawned(const GameObject* object) const;
    // Copies of this template waiting to be reused.
    size_t despawnedCount(const TemplateRef& source) const;

private:
    struct Instance {
        Ref<GameObject> object;
        const Template* source = nullptr;
        bool despawned = false;
    };
    struct Shelf {
        TemplateRef source;
        std::vector<Ref<GameObject>> waiting;
    };

    void PruneDead();

    TemplateRegistry& m_Templates;
    std::unordered_map<uint64_t, Instance> m_Instances;
    std::unordered_map<const Template*, Shelf> m_Shelves;
    size_t m_PruneAt = 64;
};

}  // namespace engine
