#include "engine/Engine.h"

#include "engine/Log.h"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {

void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    Transform& transform = *root.transform();
    for (size_t i = 0; i < transform.childCount(); ++i) {
        CollectSubtree(*transform.GetChild(i)->gameObject(), out);
    }
}

// Resets a flag when a frame ends, also when a hook throws.
class StepGuard {
public:
    explicit StepGuard(bool& flag) : m_Flag(flag) { m_Flag = true; }
    ~StepGuard() { m_Flag = false; }
    StepGuard(const StepGuard&) = delete;
    StepGuard& operator=(const StepGuard&) = delete;

private:
    bool& m_Flag;
};

}  // namespace

AwakeBatch::AwakeBatch(Engine& engine) : m_Engine(engine) {
    // Batches nest by count: with two open, the inner one's end takes the depth from 2 to 1 and
    // releases nothing; the outer one's takes it to 0 and wakes what has gathered.
    ++m_Engine.m_AwakeBatchDepth;
}

AwakeBatch::~AwakeBatch() {
    m_Engine.EndAwakeBatch();
}

Engine::Engine(IBackend& backend)
    : m_Backend(backend),
      m_Routines(m_Time),
      m_Tweens(m_Time),
      m_HeldSteps(m_Time),
      m_Templates(*this),
      m_Pool(m_Templates),
      m_Music(AudioChannelId::Music, backend.audioDevice()),
      m_Sound(AudioChannelId::Sound, backend.audioDevice()) {
    m_Music.SetLoop(true);
}

Engine::~Engine() {
    m_TearingDown = true;
    // Every hook runs while the whole scene still exists, so OnDestroy may still reach other
    // objects (to unsubscribe, for instance); only then is anything freed.
    for (size_t i = 0; i < m_Roots.size(); ++i) {
        RunDestroyHooks(*m_Roots[i]);
    }
    m_Routines.DestroyAll();
    // Before the tweens go: a killed delayed call cancels its step, which must run nothing now.
    m_HeldSteps.DropAll();
    m_Tweens.KillAll();
    while (!m_Roots.empty()) {
        FreeSubtree(*m_Roots.back());
    }
}

void Engine::Step() {
    if (m_InStep) {
        spdlog::error("Engine::Step called from inside a frame; ignored");
        return;
    }
    StepGuard guard(m_InStep);

    m_Input.BeginFrame();
    m_Events.clear();
    m_Backend.PollEvents(m_Input, m_Events);
    for (AppEvent event : m_Events) {
        switch (event) {
            case AppEvent::Pause:
                SetApplicationPaused(true);
                break;
            case AppEvent::Resume:
                SetApplicationPaused(false);
                break;
            case AppEvent::Quit:
                Quit();
                break;
        }
    }
    if (m_Paused) {
        return;
    }

    m_Time.BeginFrame(m_Backend.FrameDelta(m_Time.targetFrameRate()));
    RunStarts();
    RunUpdates();
    m_Routines.RunRoutineStep();
    m_Tweens.Update();
    m_HeldSteps.Update();
    RunLateUpdates();
    m_Routines.RunEndOfFrameStep();
    RunDestroys();
    BuildDrawList();
    m_Backend.Draw(m_DrawList);
}

template <class Call>
void Engine::ForEachLiveComponent(Call&& call) {
    // The hooks may create or destroy objects, so the walk only gathers Refs and the calls come
    // after it. A component added by a hook misses this round, and one that is gone or has had its
    // destroy hooks by its turn is skipped.
    std::vector<Ref<Component>> live;
    for (const auto& root : m_Roots) {
        root->VisitHierarchy(true, [&live](Component& component) {
            if (component.m_Awoken && !component.m_DestroyHooksDone) {
                live.emplace_back(&component);
            }
            return true;
        });
    }
    for (const Ref<Component>& ref : live) {
        Component* component = ref.Get();
        if (component != nullptr && !component->m_DestroyHooksDone) {
            call(*component);
        }
    }
}

void Engine::SetApplicationPaused(bool paused) {
    if (m_Paused == paused) {
        return;
    }
    m_Paused = paused;
    if (paused) {
        m_Input.ReleaseAll();
    }
    ForEachLiveComponent(
        [paused](Component& component) { component.InvokeApplicationPause(paused); });
}

void Engine::Quit() {
    if (m_QuitRequested) {
        return;
    }
    m_QuitRequested = true;
    ForEachLiveComponent([](Component& component) { component.InvokeApplicationQuit(); });
}

GameObject* Engine::CreateGameObject(std::string name, GameObject* parent) {
    if (parent != nullptr && &parent->engine() != this) {
        spdlog::error("CreateGameObject: the parent of \"{}\" belongs to another engine", name);
        parent = nullptr;
    }
    std::unique_ptr<GameObject> object(new GameObject(*this, std::move(name)));
    GameObject* raw = object.get();
    raw->RegisterHandle(m_Handles);
    if (parent != nullptr) {
        raw->m_Transform.m_Parent = &parent->m_Transform;
        parent->m_Transform.m_Children.push_back(std::move(object));
    } else {
        m_Roots.push_back(std::move(object));
    }
    MarkHierarchyChanged();
    raw->RefreshActivity();
    return raw;
}

void Engine::Destroy(GameObject* object) {
    // The first flag keeps a repeated request out of the queue; the second covers an object that
    // is already going down with its parent. The queue holds Refs, so if the parent is freed
    // first, the child's entry reads null.
    if (object == nullptr || object->m_DestroyRequested || object->m_Destroying) {
        return;
    }
    object->m_DestroyRequested = true;
    m_DestroyObjects.emplace_back(object);
}

void Engine::Destroy(Component* component) {
    if (component == nullptr || component->m_DestroyRequested || component->m_DestroyHooksDone) {
        return;
    }
    component->m_DestroyRequested = true;
    m_DestroyComponents.emplace_back(component);
}

std::optional<GameObject*> Engine::RememberedPath(std::string_view path) const {
    if (m_PathCacheBuilt != m_HierarchyVersion) {
        m_PathCache.clear();
        m_PathCacheBuilt = m_HierarchyVersion;
        return std::nullopt;
    }
    const auto it = m_PathCache.find(std::string(path));
    if (it == m_PathCache.end()) {
        return std::nullopt;
    }
    return it->second.Get();
}

void Engine::RememberPath(std::string_view path, GameObject* found) const {
    if (m_PathCacheBuilt != m_HierarchyVersion) {
        m_PathCache.clear();
        m_PathCacheBuilt = m_HierarchyVersion;
    }
    m_PathCache[std::string(path)] = Ref<GameObject>(found);
}

GameObject* Engine::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    // For "MenuUI/m_BattleBtn" the slash is at 6, so `first` is "MenuUI" and the root's Transform
    // searches for "m_BattleBtn". Without a slash, substr with npos yields the whole path. The
    // first root with a matching name settles the result, found or not.
    const std::string_view first = path.substr(0, slash);
    for (const auto& root : m_Roots) {
        if (root->name() != first) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return root.get();
        }
        Transform* found = root->transform()->Find(path.substr(slash + 1));
        return found != nullptr ? found->gameObject() : nullptr;
    }
    return nullptr;
}

Camera* Engine::mainCamera() const {
    Camera* first = nullptr;
    for (Camera* camera : m_Cameras) {
        if (camera == nullptr || !camera->isActiveAndEnabled()) {
            continue;
        }
        if (camera->gameObject()->CompareTag("MainCamera")) {
            return camera;
        }
        if (first == nullptr) {
            first = camera;
        }
    }
    return first;
}

void Engine::EndAwakeBatch() {
    if (--m_AwakeBatchDepth > 0) {
        return;
    }
    while (!m_AwakeBatch.empty()) {
        std::vector<Ref<Component>> batch;
        // The list is swapped out before any hook runs: an Awake that opens a batch of its own
        // fills and drains a fresh list without touching the one being walked. A component listed
        // twice is woken once, as its second SyncRunning finds nothing to change.
        batch.swap(m_AwakeBatch);
        for (const Ref<Component>& ref : batch) {
            if (Component* component = ref.Get()) {
                component->SyncRunning();
            }
        }
    }
}

void Engine::OnComponentAttached(Component& component) {
    MarkHierarchyChanged();
    component.RegisterHandle(m_Handles);
    if (component.m_Kind == Component::kRenderer) {
        ++m_RendererCount;
    } else if (component.m_Kind == Component::kCamera) {
        m_Cameras.push_back(static_cast<Camera*>(&component));
    }
    component.SyncRunning();
}

void Engine::AddToAwakeBatch(Component& component) {
    m_AwakeBatch.emplace_back(&component);
}

void Engine::QueueStart(Component& component) {
    m_PendingStarts.emplace_back(&component);
}

void Engine::ListForFrames(Component& component) {
    if (component.m_HasUpdate && component.m_UpdateIndex == Component::kNoIndex) {
        // The slot number is kept in the component so that Unlist can reach it without a search.
        // Slots follow the order in which components start, and a disabled one keeps its slot, so
        // switching it back on does not change its turn.
        component.m_UpdateIndex = static_cast<uint32_t>(m_UpdateList.size());
        m_UpdateList.push_back(&component);
    }
    if (component.m_HasLateUpdate && component.m_LateUpdateIndex == Component::kNoIndex) {
        component.m_LateUpdateIndex = static_cast<uint32_t>(m_LateUpdateList.size());
        m_LateUpdateList.push_back(&component);
    }
}

void Engine::OnActivityChanged(const std::vector<GameObject*>& changed) {
    MarkTreeChanged();
    // The flags of the whole subtree are already set; the hooks run after, in hierarchy order,
    // each checking the state as it is at its turn (an earlier hook may have changed it).
    for (GameObject* object : changed) {
        if (object->m_Destroying) {
            continue;
        }
        const bool switchedOff = !object->m_ActiveInHierarchy;
        for (size_t i = 0; i < object->m_Components.size(); ++i) {
            Component* component = object->m_Components[i].get();
            component->SyncRunning();
            // Routines end with the object's activity, not with the enabled flag. The second test
            // spares them when the hook has just switched the object back on.
            if (switchedOff && !object->m_ActiveInHierarchy) {
                m_Routines.StopAll(*component);
            }
        }
    }
}

std::vector<std::unique_ptr<GameObject>>& Engine::SiblingsOf(GameObject& object) {
    Transform* parent = object.m_Transform.m_Parent;
    return parent != nullptr ? parent->m_Children : m_Roots;
}

void Engine::RunStarts() {
    // Components that appear during a Start get theirs in the same frame, before any Update.
    while (!m_PendingStarts.empty()) {
        m_StartScratch.clear();
        // Swapping lets a Start queue more components into m_PendingStarts while this batch is
        // walked, and both vectors keep their capacity for later frames.
        m_StartScratch.swap(m_PendingStarts);
        for (const Ref<Component>& ref : m_StartScratch) {
            Component* component = ref.Get();
            if (component == nullptr || component->m_Started || component->m_DestroyHooksDone) {
                continue;
            }
            if (!component->m_Running) {
                // Disabled before its first frame: its next OnEnable queues it again, so it is
                // not carried from frame to frame (a scene holds many switched-off popups).
                component->m_StartQueued = false;
                continue;
            }
            component->InvokeStart();
        }
    }
    m_StartScratch.clear();
}

// An update walk over thousands of components waits on memory at each one: the components a
// little ahead are fetched, and the objects (with their transforms, which updates mostly read)
// of those nearer, whose components have arrived by then.
inline void Engine::PrefetchForUpdate(const std::vector<Component*>& list, size_t at,
                                      size_t count) {
    constexpr size_t kAhead = 16;
    if (at + 2 * kAhead < count) {
        __builtin_prefetch(list[at + 2 * kAhead]);
    }
    if (at + kAhead < count) {
        if (const Component* ahead = list[at + kAhead]) {
            __builtin_prefetch(ahead->m_GameObject);
        }
    }
}

void Engine::RunUpdates() {
    // Indexed, and bounded by the size at the start: the list only grows in RunStarts, and a
    // destroyed component leaves a null until the destroys are done.
    const size_t count = m_UpdateList.size();
    for (size_t i = 0; i < count; ++i) {
        PrefetchForUpdate(m_UpdateList, i, count);
        Component* component = m_UpdateList[i];
        if (component != nullptr && component->m_Running) {
            component->InvokeUpdate();
        }
    }
}

void Engine::RunLateUpdates() {
    const size_t count = m_LateUpdateList.size();
    for (size_t i = 0; i < count; ++i) {
        PrefetchForUpdate(m_LateUpdateList, i, count);
        Component* component = m_LateUpdateList[i];
        if (component != nullptr && component->m_Running) {
            component->InvokeLateUpdate();
        }
    }
}

void Engine::RunDestroys() {
    // OnDisable and OnDestroy may ask for more destroys; those land in the emptied queues and are
    // handled in this frame by another round. Objects go first, so a component queued on a freed
    // object reads null from its Ref.
    while (!m_DestroyObjects.empty() || !m_DestroyComponents.empty()) {
        std::vector<Ref<GameObject>> objects;
        objects.swap(m_DestroyObjects);
        for (const Ref<GameObject>& ref : objects) {
            if (GameObject* object = ref.Get()) {
                DestroyNow(*object);
            }
        }
        std::vector<Ref<Component>> components;
        components.swap(m_DestroyComponents);
        for (const Ref<Component>& ref : components) {
            if (Component* component = ref.Get()) {
                DestroyComponentNow(*component);
            }
        }
    }
    CompactLists();
}

void Engine::DestroyNow(GameObject& object) {
    RunDestroyHooks(object);
    FreeSubtree(object);
}

void Engine::RunDestroyHooks(GameObject& root) {
    // Hooks may add children or components to the dying subtree; they are caught by the next
    // round. Objects cannot be moved out of it (SetParent refuses), so nothing escapes.
    for (;;) {
        std::vector<GameObject*> objects;
        CollectSubtree(root, objects);
        for (GameObject* object : objects) {
            // Marked before any hook of this round runs: SyncRunning then treats the objects as
            // inactive and StartCoroutine refuses, so a hook cannot bring the dying components
            // back.
            object->m_Destroying = true;
        }
        bool anyNew = false;
        for (GameObject* object : objects) {
            for (size_t i = 0; i < object->m_Components.size(); ++i) {
                Component* component = object->m_Components[i].get();
                if (!component->m_DestroyHooksDone) {
                    anyNew = true;
                    // Three passes over the whole subtree, so OnDestroy finds its relatives
                    // disabled, their routines stopped, and still in memory. If an OnDestroy adds
                    // a component, the second round runs the hooks due to it and the third finds
                    // nothing new and returns.
                    component->InvokeOnDisable();
                }
            }
        }
        if (!anyNew) {
            return;
        }
        for (GameObject* object : objects) {
            for (size_t i = 0; i < object->m_Components.size(); ++i) {
                m_Routines.StopAll(*object->m_Components[i]);
            }
        }
        for (GameObject* object : objects) {
            for (size_t i = 0; i < object->m_Components.size(); ++i) {
                object->m_Components[i]->InvokeOnDestroy();
            }
        }
    }
}

void Engine::FreeSubtree(GameObject& root) {
    MarkHierarchyChanged();
    std::vector<GameObject*> objects;
    CollectSubtree(root, objects);
    for (GameObject* object : objects) {
        for (const auto& component : object->m_Components) {
            Unlist(*component);
            component->UnregisterHandle();
        }
        object->UnregisterHandle();
    }
    // Looked for from the back: the scene is freed last root first, which keeps that linear.
    auto& siblings = SiblingsOf(root);
    auto it = std::find_if(siblings.rbegin(), siblings.rend(),
                           [&root](const auto& sibling) { return sibling.get() == &root; });
    if (it != siblings.rend()) {
        // Taken out of the tree before it is deleted, so destructors never see a half tree.
        std::unique_ptr<GameObject> owned = std::move(*it);
        siblings.erase(std::next(it).base());
        owned.reset();
    }
}

void Engine::DestroyComponentNow(Component& component) {
    MarkHierarchyChanged();
    if (!component.m_DestroyHooksDone) {
        component.InvokeOnDisable();
        m_Routines.StopAll(component);
        component.InvokeOnDestroy();
    }
    Unlist(component);
    component.UnregisterHandle();
    auto& components = component.m_GameObject->m_Components;
    auto it = std::find_if(components.begin(), components.end(),
                           [&component](const auto& owned) { return owned.get() == &component; });
    if (it != components.end()) {
        std::unique_ptr<Component> owned = std::move(*it);
        components.erase(it);
        owned.reset();
    }
}

void Engine::Unlist(Component& component) {
    m_Routines.StopAll(component);
    if (component.m_UpdateIndex != Component::kNoIndex) {
        // The slot is nulled, not erased, because erasing would shift the entries behind it and
        // make their stored indices wrong. CompactLists closes the gaps.
        m_UpdateList[component.m_UpdateIndex] = nullptr;
        component.m_UpdateIndex = Component::kNoIndex;
        m_ListsDirty = true;
    }
    if (component.m_LateUpdateIndex != Component::kNoIndex) {
        m_LateUpdateList[component.m_LateUpdateIndex] = nullptr;
        component.m_LateUpdateIndex = Component::kNoIndex;
        m_ListsDirty = true;
    }
    if (component.m_Kind == Component::kRenderer) {
        --m_RendererCount;
        // Back to kPlain so that a second call cannot lower the count again.
        component.m_Kind = Component::kPlain;
    } else if (component.m_Kind == Component::kCamera) {
        std::erase(m_Cameras, static_cast<Camera*>(&component));
        component.m_Kind = Component::kPlain;
    }
}

void Engine::CompactLists() {
    if (!m_ListsDirty) {
        return;
    }
    m_ListsDirty = false;
    // Keeps the order. [A, null, C] becomes [A, C], and C's index goes from 2 to 1.
    std::erase(m_UpdateList, nullptr);
    for (size_t i = 0; i < m_UpdateList.size(); ++i) {
        m_UpdateList[i]->m_UpdateIndex = static_cast<uint32_t>(i);
    }
    std::erase(m_LateUpdateList, nullptr);
    for (size_t i = 0; i < m_LateUpdateList.size(); ++i) {
        m_LateUpdateList[i]->m_LateUpdateIndex = static_cast<uint32_t>(i);
    }
}

void Engine::BuildDrawList() {
    const ScreenInfo screenInfo = screen();
    m_DrawList.pixelWidth = screenInfo.width;
    m_DrawList.pixelHeight = screenInfo.height;
    m_DrawList.camera = CameraView{};
    if (const Camera* camera = mainCamera()) {
        m_DrawList.camera.valid = true;
        m_DrawList.camera.position = camera->transform()->position();
        m_DrawList.camera.orthographicSize = camera->orthographicSize();
        m_DrawList.camera.background = camera->backgroundColor;
    }
    if (m_RendererCount == 0) {
        m_DrawList.items.clear();
        return;
    }
    if (m_DrawTreeBuilt != m_TreeVersion) {
        m_DrawNodes.clear();
        m_DrawSources.clear();
        for (const auto& root : m_Roots) {
            CollectDrawSources(*root, -1);
        }
        m_DrawTreeBuilt = m_TreeVersion;
    }
    constexpr size_t kAhead = 8;
    // The list is sorted by one packed key per item (layer, order, then the item's place in the
    // walk). The keys change only with the tree, a renderer's layer or order, or the layers; while
    // none of them does (the usual case: things move, but nothing is added, removed or re-layered)
    // the renderers are not read again and each item is written straight to the place it had.
    const size_t count = m_DrawSources.size();
    const DrawKeysMade made{m_DrawTreeBuilt, m_DrawOrderVersion, m_SortingLayers.version()};
    const bool keysRemade = made != m_DrawKeysMade;
    if (keysRemade) {
        m_DrawKeysMade = made;
        assert(count < (1u << 24) && "the draw key holds 24 bits of item index");
        m_DrawKeys.resize(count);
        for (size_t i = 0; i < count; ++i) {
            if (i + kAhead < count) {
                __builtin_prefetch(m_DrawSources[i + kAhead].renderer);
            }
            const Renderer& renderer = *m_DrawSources[i].renderer;
            const auto layer =
                static_cast<uint64_t>(std::clamp(renderer.LayerIndex(m_SortingLayers), 0, 0xff));
            const uint64_t order = static_cast<uint32_t>(renderer.sortingOrder()) ^ 0x80000000u;
            m_DrawKeys[i] = layer << 56 | order << 24 | i;
        }
        if (m_DrawKeys != m_DrawKeysBefore) {
            m_DrawKeysBefore = m_DrawKeys;
            std::sort(m_DrawKeys.begin(), m_DrawKeys.end());
            m_DrawRank.resize(count);
            for (size_t place = 0; place < count; ++place) {
                m_DrawRank[m_DrawKeys[place] & 0xffffff] = static_cast<uint32_t>(place);
            }
        }
    }
    // An item keeps its place and renderer from the frame before unless the keys were made
    // again: then it is written whole, otherwise only where its object now is.
    auto& items = m_DrawList.items;
    const bool writeWhole = keysRemade || items.size() != count;
    items.resize(count);
    // World positions and scales of the active objects, parents first (the nodes are in a walk
    // of the scene, so a parent's entry is always filled before its children's), and the items
    // of each node's renderers as soon as its place is known (the sources are in the same walk).
    m_DrawNodeWorld.resize(m_DrawNodes.size());
    size_t next = 0;
    for (size_t i = 0; i < m_DrawNodes.size(); ++i) {
        if (i + kAhead < m_DrawNodes.size()) {
            __builtin_prefetch(&m_DrawNodes[i + kAhead].object->m_Transform);
        }
        const DrawNode& node = m_DrawNodes[i];
        const Transform& transform = node.object->m_Transform;
        const NodeWorld parent = node.parent < 0 ? NodeWorld{} : m_DrawNodeWorld[node.parent];
        const NodeWorld world{parent.position + parent.scale * transform.m_LocalPosition,
                              parent.scale * transform.m_LocalScale};
        // Only a parent's entry is read again.
        if (node.hasChildren) {
            m_DrawNodeWorld[i] = world;
        }
        for (; next < count && m_DrawSources[next].node == i; ++next) {
            // Items are written in their sorted places, which jump about: the write a few
            // sources ahead is fetched now.
            if (next + kAhead < count) {
                __builtin_prefetch(&items[m_DrawRank[next + kAhead]], 1);
            }
            DrawItem& item = items[m_DrawRank[next]];
            item.position = world.position;
            item.scale = world.scale;
            if (writeWhole) {
                item.renderer = m_DrawSources[next].renderer;
                item.kind = m_DrawSources[next].kind;
            }
        }
    }
}

void Engine::CollectDrawSources(const GameObject& object, int32_t parentNode) {
    if (!object.m_ActiveInHierarchy) {
        return;
    }
    const auto node = static_cast<int32_t>(m_DrawNodes.size());
    m_DrawNodes.push_back({&object, parentNode, false});
    if (parentNode >= 0) {
        m_DrawNodes[static_cast<size_t>(parentNode)].hasChildren = true;
    }
    for (const auto& component : object.m_Components) {
        if (component->m_Kind == Component::kRenderer && component->m_Running) {
            const auto* renderer = static_cast<const Renderer*>(component.get());
            m_DrawSources.push_back({renderer, static_cast<uint32_t>(node), renderer->kind()});
        }
    }
    for (const auto& child : object.m_Transform.m_Children) {
        CollectDrawSources(*child, node);
    }
}

}  // namespace engine
