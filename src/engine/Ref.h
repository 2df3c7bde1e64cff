// Generational handles to scene objects and components. A Ref reads as null once its target is
// destroyed, so a reference that may outlive its target never dangles.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <vector>

#include "engine/SlabAllocator.h"

namespace engine {

class Object;

// Slots of the live objects of one engine. A slot's generation changes when its object dies, so
// handles taken before no longer match it, even after the slot is reused.
class HandleRegistry {
public:
    struct Id {
        uint32_t index = 0;
        uint32_t generation = 0;
    };

    Id Add(Object* object);
    void Remove(Id id);

    Object* Get(uint32_t index, uint32_t generation) const {
        if (index >= m_Slots.size()) {
            return nullptr;
        }
        const Slot& slot = m_Slots[index];
        return slot.generation == generation ? slot.object : nullptr;
    }

    size_t liveCount() const { return m_Slots.size() - m_Free.size(); }

private:
    struct Slot {
        Object* object = nullptr;
        // Starts at 1 so that a default handle (generation 0) never matches.
        uint32_t generation = 1;
    };
    std::vector<Slot> m_Slots;
    std::vector<uint32_t> m_Free;
};

// Base of everything a Ref can name: game objects and components.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Game objects and components are cut from the engine's slabs (see SlabAllocator.h); the
    // destructor is virtual, so a delete through any base gives back the block of the real size.
    static void* operator new(std::size_t size) { return slab::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { slab::Free(block, size); }
    // A type aligned past 16 bytes (up to a cache line) is cut from the slabs on its alignment.
    static void* operator new(std::size_t size, std::align_val_t align) {
        return slab::Allocate(size, align);
    }
    static void operator delete(void* block, std::size_t size, std::align_val_t align) noexcept {
        slab::Free(block, size, align);
    }

    HandleRegistry* handleRegistry() const { return m_Registry; }
    HandleRegistry::Id handleId() const { return m_Id; }

protected:
    Object() = default;

private:
    friend class Engine;
    friend class GameObject;
    void RegisterHandle(HandleRegistry& registry);
    void UnregisterHandle();

    HandleRegistry* m_Registry = nullptr;
    HandleRegistry::Id m_Id;
};

// A weak, generational reference to an Object (or to an interface a component implements).
// It must not be read after the engine that owns its target is gone.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target == nullptr) {
            return;
        }
        const Object* object = AsObject(target);
        if (object != nullptr && object->handleRegistry() != nullptr) {
            m_Registry = object->handleRegistry();
            m_Index = object->handleId().index;
            m_Generation = object->handleId().generation;
        }
    }
    template <class U>
    requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>) Ref(const Ref<U>& other)
        : Ref(other.Get()) {}

    T* Get() const {
        if (m_Registry == nullptr) {
            return nullptr;
        }
        Object* object = m_Registry->Get(m_Index, m_Generation);
        if (object == nullptr) {
            return nullptr;
        }
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(object);
        } else {
            return dynamic_cast<T*>(object);
        }
    }

    T* operator->() const {
        T* target = Get();
        assert(target != nullptr && "Ref read after its target was destroyed");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }

    void Reset() { *this = Ref(); }

    // Two refs are equal when they name the same target; every dead ref equals null.
    bool operator==(const Ref& other) const {
        return m_Registry == other.m_Registry && m_Index == other.m_Index &&
               m_Generation == other.m_Generation;
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    // A key that is unique per target for the life of the engine (for maps and sets).
    uint64_t key() const { return (uint64_t{m_Generation} << 32) | m_Index; }

private:
    static const Object* AsObject(T* target) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<const Object*>(target);
        } else {
            return dynamic_cast<const Object*>(target);
        }
    }

    const HandleRegistry* m_Registry = nullptr;
    uint32_t m_Index = 0;
    uint32_t m_Generation = 0;
};

}  // namespace engine
