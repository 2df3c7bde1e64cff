/*
 * Takes a component through its lifecycle, with flags that keep a hook from running twice or out
 * of turn. SyncRunning works out whether the component should run (object active, component
 * enabled, Awake done) and, where m_Running differs, calls OnEnable or OnDisable; SetEnabled and
 * the engine's activity changes both go through it. The first OnEnable queues Start, and
 * InvokeStart puts the component on the engine's per-frame lists.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

Component::~Component() = default;

const std::type_info* DynamicTypeOf(const Component& component) { return &typeid(component); }

void Component::SetEnabled(bool enabled) {
    if (m_Enabled == enabled) {
        return;
    }
    m_Enabled = enabled;
    SyncRunning();
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (m_GameObject == nullptr || !m_GameObject->activeInHierarchy() || m_DestroyHooksDone ||
        m_GameObject->m_Destroying) {
        spdlog::warn("StartCoroutine: \"{}\" is inactive or destroyed; the routine is not started",
                     m_GameObject != nullptr ? m_GameObject->name() : std::string("?"));
        return {};
    }
    return engine().routines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& routine) {
    RoutineScheduler& routines = engine().routines();
    if (routines.OwnerOf(routine) == this) {
        routines.Stop(routine);
    }
}

void Component::StopAllCoroutines() {
    engine().routines().StopAll(*this);
}

void Component::InvokeAwake() {
    if (m_Awoken) {
        return;
    }
    // Set before the hook, so that an Awake that calls SetEnabled, and through it SyncRunning,
    // does not enter Awake again.
    m_Awoken = true;
    Awake();
}

void Component::InvokeOnEnable() {
    if (m_Running) {
        return;
    }
    m_Running = true;
    // The engine's draw sources hold running renderers only, so they must be collected again.
    if (m_Kind == kRenderer) {
        engine().MarkTreeChanged();
    }
    // Switched off and on again before its Start, a component still stands in the queue once.
    if (!m_Started && !m_StartQueued) {
        m_StartQueued = true;
        engine().QueueStart(*this);
    }
    OnEnable();
}

void Component::InvokeStart() {
    if (m_Started) {
        return;
    }
    m_Started = true;
    m_StartQueued = false;
    engine().ListForFrames(*this);
    Start();
}

void Component::InvokeOnDisable() {
    if (!m_Running) {
        return;
    }
    m_Running = false;
    if (m_Kind == kRenderer) {
        engine().MarkTreeChanged();
    }
    OnDisable();
}

void Component::InvokeOnDestroy() {
    if (m_DestroyHooksDone) {
        return;
    }
    m_DestroyHooksDone = true;
    // A component on an object that was never active had no Awake, so it gets no OnDestroy either.
    if (m_Awoken) {
        OnDestroy();
    }
}

void Component::SyncRunning() {
    if (m_DestroyHooksDone || m_GameObject == nullptr) {
        return;
    }
    bool active = m_GameObject->m_ActiveInHierarchy && !m_GameObject->m_Destroying;
    if (active && !m_Awoken) {
        // EndAwakeBatch calls SyncRunning again, and Awake and OnEnable run then.
        if (engine().awakeSuspended()) {
            engine().AddToAwakeBatch(*this);
            return;
        }
        InvokeAwake();
        // Awake may have switched the object off or destroyed the component.
        if (m_DestroyHooksDone) {
            return;
        }
        active = m_GameObject->m_ActiveInHierarchy && !m_GameObject->m_Destroying;
    }
    // Read after Awake: a component that disables itself there gets no OnEnable, and so no Start
    // yet.
    const bool wanted = active && m_Enabled && m_Awoken;
    if (wanted == m_Running) {
        return;
    }
    if (wanted) {
        InvokeOnEnable();
    } else {
        InvokeOnDisable();
    }
}

}  // namespace engine
