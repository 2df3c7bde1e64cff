// Base of every scene component. The engine calls the public entry points in its own order; a
// component reacts by overriding the protected hooks (Awake, OnEnable, Start, Update, ...).
// Clean-up that reaches other objects belongs in OnDestroy: a destructor may run when the rest
// of the scene is already gone.
#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Engine;
class Transform;

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return m_GameObject; }
    Transform* transform() const { return m_GameObject->transform(); }
    Engine& engine() const { return m_GameObject->engine(); }
    const std::string& name() const { return m_GameObject->name(); }

    // A disabled component keeps its routines but gets no OnEnable/Update/LateUpdate.
    bool enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    // True between OnEnable and OnDisable: enabled, on an object active in the hierarchy.
    bool isActiveAndEnabled() const { return m_Running; }
    // Destroy was asked for; the component goes at the end of the frame.
    bool isDestroyRequested() const { return m_DestroyRequested; }

    template <class T>
    T* GetComponent() const {
        return m_GameObject->GetComponent<T>();
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return m_GameObject->GetComponentInChildren<T>(includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        return m_GameObject->GetComponentsInChildren<T>(includeInactive);
    }

    // Runs the routine at once up to its first wait. Refused (empty handle, a warning) while the
    // object is inactive, as the routine would be stopped at once.
    RoutineHandle StartCoroutine(Routine routine);
    // Stops one of this component's routines; others are left alone.
    void StopCoroutine(const RoutineHandle& routine);
    void StopAllCoroutines();

    // Entry points called by the engine. Each runs its hook at most as often as the lifecycle
    // allows (Awake and Start once, OnEnable and OnDisable in pairs, OnDestroy once).
    void InvokeAwake();
    void InvokeOnEnable();
    void InvokeStart();
    void InvokeUpdate() { Update(); }
    void InvokeLateUpdate() { LateUpdate(); }
    void InvokeOnDisable();
    void InvokeOnDestroy();
    void InvokeApplicationPause(bool paused) { OnApplicationPause(paused); }
    void InvokeApplicationQuit() { OnApplicationQuit(); }

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Engine;
    friend class RoutineScheduler;
    friend class Renderer;
    friend class Camera;

    enum Kind : uint8_t { kPlain, kRenderer, kCamera };
    static constexpr uint32_t kNoIndex = UINT32_MAX;

    // Brings OnEnable/OnDisable in line with the enabled flag and the object's activity.
    void SyncRunning();

    GameObject* m_GameObject = nullptr;
    Kind m_Kind = kPlain;
    // Set from the concrete type when added: only components that override Update or
    // LateUpdate are put on the per-frame lists.
    bool m_HasUpdate = true;
    bool m_HasLateUpdate = true;
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Running = false;
    bool m_StartQueued = false;
    bool m_Started = false;
    bool m_DestroyRequested = false;
    bool m_DestroyHooksDone = false;
    uint32_t m_UpdateIndex = kNoIndex;
    uint32_t m_LateUpdateIndex = kNoIndex;
    // Head of this component's routines, linked through the scheduler's slots.
    uint32_t m_FirstRoutine = kNoIndex;
};

}  // namespace engine
