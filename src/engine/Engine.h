// The engine: it owns the scene and every service (time, random, input, tweens, routines, pool,
// templates, audio, drawing) and runs one frame per Step in a fixed order.
#pragma once

#include "engine/Audio.h"
#include "engine/Backend.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/HeldStep.h"
#include "engine/Input.h"
#include "engine/ObjectPool.h"
#include "engine/Random.h"
#include "engine/Rendering.h"
#include "engine/Routine.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/Tween.h"

#include <memory>
#include <string>
#include <string_view>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {

class Engine;

// While one lives, components added or objects instantiated wait with Awake and OnEnable until
// the outermost batch ends, so that whoever builds them can set their values first.
class AwakeBatch {
public:
    explicit AwakeBatch(Engine& engine);
    ~AwakeBatch();
    AwakeBatch(const AwakeBatch&) = delete;
    AwakeBatch& operator=(const AwakeBatch&) = delete;

private:
    Engine& m_Engine;
};

class Engine {
public:
    // The backend must outlive the engine.
    explicit Engine(IBackend& backend);
    // Runs OnDisable and OnDestroy on every component still alive, then frees the scene.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // One frame: app events and input, then pending Starts, Update, routines, tweens, delayed
    // calls and held steps, LateUpdate, end-of-frame routines, deferred destroys, and drawing.
    // While the app is paused a Step only reads events.
    void Step();

    // OnApplicationPause(paused) on every live component, when the state changes.
    void SetApplicationPaused(bool paused);
    bool isApplicationPaused() const { return m_Paused; }
    // OnApplicationQuit on every live component; the main loop ends when it sees the request.
    void Quit();
    bool isQuitRequested() const { return m_QuitRequested; }

    // A new, active object under `parent` (null: at the root), last among its siblings.
    GameObject* CreateGameObject(std::string name, GameObject* parent = nullptr);
    // Deferred to the end of the frame; takes the children with it. Handles read null after.
    void Destroy(GameObject* object);
    void Destroy(Component* component);

    // An object by a path of names from the root ("MenuUI/m_BattleBtn"), active or not.
    GameObject* Find(std::string_view path) const;
    size_t rootCount() const { return m_Roots.size(); }
    GameObject* GetRoot(size_t index) const { return m_Roots.at(index).get(); }
    // Every T in the scene, in hierarchy order.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const auto& root : m_Roots) {
            auto part = root->GetComponentsInChildren<T>(includeInactive);
            found.insert(found.end(), part.begin(), part.end());
        }
        return found;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& root : m_Roots) {
            if (T* found = root->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }

    // See AwakeBatch.
    [[nodiscard]] AwakeBatch DeferAwake() { return AwakeBatch(*this); }

    GameObject* Instantiate(const TemplateRef& source, GameObject* parent = nullptr) {
        return m_Templates.Instantiate(source, parent);
    }
    GameObject* Instantiate(const TemplateRef& source, Vec3 position,
                            GameObject* parent = nullptr) {
        return m_Templates.Instantiate(source, position, parent);
    }

    Time& time() { return m_Time; }
    const Time& time() const { return m_Time; }
    Random& random() { return m_Random; }
    Input& input() { return m_Input; }
    const Input& input() const { return m_Input; }
    TweenManager& tweens() { return m_Tweens; }
    HeldSteps& heldSteps() { return m_HeldSteps; }
    const HeldSteps& heldSteps() const { return m_HeldSteps; }
    RoutineScheduler& routines() { return m_Routines; }
    TemplateRegistry& templates() { return m_Templates; }
    ObjectPool& pool() { return m_Pool; }
    AudioChannel& music() { return m_Music; }
    AudioChannel& sound() { return m_Sound; }
    SortingLayers& sortingLayers() { return m_SortingLayers; }
    // The first enabled camera, preferring one tagged "MainCamera"; null when there is none.
    Camera* mainCamera() const;
    ScreenInfo screen() const { return m_Backend.screen(); }
    IBackend& backend() { return m_Backend; }
    // The list handed to the backend by the last Step.
    const DrawList& drawList() const { return m_DrawList; }
    HandleRegistry& handles() { return m_Handles; }
    // The object found for `path` by an earlier lookup while the tree has not changed since;
    // nullopt when there is none to reuse. `Remember` keeps a lookup's result (null included).
    std::optional<GameObject*> RememberedPath(std::string_view path) const;
    void RememberPath(std::string_view path, GameObject* found) const;
    // Grows whenever what is drawn or found by name may have changed (see MarkTreeChanged), so
    // that callers can keep what they read off the scene while it stays the same.
    uint64_t treeVersion() const { return m_TreeVersion; }
    // Grows whenever objects or components are made or freed, or objects are renamed or moved in
    // the tree (see MarkHierarchyChanged), but not when they are switched on or off: what is
    // found by path or by component type, active or not, stays valid while it stays the same.
    uint64_t hierarchyVersion() const { return m_HierarchyVersion; }

private:
    friend class AwakeBatch;
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class Renderer;

    // Lifecycle bookkeeping called by objects and components.
    bool awakeSuspended() const { return m_AwakeBatchDepth > 0; }
    void EndAwakeBatch();
    void OnComponentAttached(Component& component);
    void AddToAwakeBatch(Component& component);
    void QueueStart(Component& component);
    // Puts a started component on the Update / LateUpdate lists it has hooks for.
    void ListForFrames(Component& component);
    void OnActivityChanged(const std::vector<GameObject*>& changed);
    std::vector<std::unique_ptr<GameObject>>& SiblingsOf(GameObject& object);

    void RunStarts();
    // Always inlined: as a call, the compiler takes it for a function without effects (it only
    // reads and fetches) and drops the call.
    [[gnu::always_inline]] static void PrefetchForUpdate(const std::vector<Component*>& list,
                                                         size_t at, size_t count);
    void RunUpdates();
    void RunLateUpdates();
    void RunDestroys();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    // OnDisable, routine stop and OnDestroy for a subtree, repeated until nothing new appears.
    void RunDestroyHooks(GameObject& root);
    void FreeSubtree(GameObject& root);
    void Unlist(Component& component);
    void CompactLists();
    void BuildDrawList();
    void CollectDrawSources(const GameObject& object, int32_t parentNode);
    // Called wherever what is drawn or found by name may change: objects made, destroyed,
    // renamed, moved in the tree or switched on or off, renderers added, removed, enabled or
    // disabled.
    void MarkTreeChanged() { ++m_TreeVersion; }
    void MarkDrawOrderChanged() { ++m_DrawOrderVersion; }
    // Called wherever objects or components are made or freed and objects renamed or moved in
    // the tree; what is drawn may change with these too.
    void MarkHierarchyChanged() {
        ++m_HierarchyVersion;
        MarkTreeChanged();
    }
    template <class Call>
    void ForEachLiveComponent(Call&& call);

    IBackend& m_Backend;
    HandleRegistry m_Handles;
    Time m_Time;
    Random m_Random;
    Input m_Input;
    RoutineScheduler m_Routines;
    TweenManager m_Tweens;
    HeldSteps m_HeldSteps;
    TemplateRegistry m_Templates;
    ObjectPool m_Pool;
    AudioChannel m_Music;
    AudioChannel m_Sound;
    SortingLayers m_SortingLayers;

    std::vector<std::unique_ptr<GameObject>> m_Roots;
    // Per-frame lists; a destroyed component leaves a null that is compacted after the destroys.
    std::vector<Component*> m_UpdateList;
    std::vector<Component*> m_LateUpdateList;
    std::vector<Ref<Component>> m_PendingStarts;
    std::vector<Ref<Component>> m_StartScratch;
    std::vector<Ref<Component>> m_AwakeBatch;
    std::vector<Ref<GameObject>> m_DestroyObjects;
    std::vector<Ref<Component>> m_DestroyComponents;
    std::vector<Camera*> m_Cameras;
    std::vector<AppEvent> m_Events;
    DrawList m_DrawList;
    // The scene's active objects in a walk of the scene and their renderers, kept between
    // frames while nothing in the tree changes, so a frame reads only transforms and renderers
    // instead of walking every object's components.
    struct DrawNode {
        const GameObject* object;
        int32_t parent;
        bool hasChildren;
    };
    struct DrawSource {
        const Renderer* renderer;
        uint32_t node;
        RendererKind kind;
    };
    struct NodeWorld {
        Vec3 position{};
        Vec3 scale{1.0f, 1.0f, 1.0f};
    };
    std::vector<DrawNode> m_DrawNodes;
    std::vector<DrawSource> m_DrawSources;
    std::vector<NodeWorld> m_DrawNodeWorld;
    uint64_t m_TreeVersion = 1;
    uint64_t m_HierarchyVersion = 1;
    uint64_t m_DrawTreeBuilt = 0;
    // Changes when an attached renderer's layer or order changes.
    uint64_t m_DrawOrderVersion = 1;
    // Objects found by path (null when there was none), kept while the hierarchy stays the same:
    // drivers and bots look the same buttons up every frame.
    mutable std::unordered_map<std::string, Ref<GameObject>> m_PathCache;
    mutable uint64_t m_PathCacheBuilt = 0;
    // What the draw keys were made from: the tree, the renderers' layers and orders, the layers.
    struct DrawKeysMade {
        uint64_t tree = 0;
        uint64_t order = 0;
        uint32_t layers = 0;
        bool operator==(const DrawKeysMade&) const = default;
    };
    DrawKeysMade m_DrawKeysMade;
    std::vector<uint64_t> m_DrawKeys;
    // The keys as last made, in walk order (a sort is needed only when they differ), and each
    // item's place in the sorted list.
    std::vector<uint64_t> m_DrawKeysBefore;
    std::vector<uint32_t> m_DrawRank;
    size_t m_RendererCount = 0;
    int m_AwakeBatchDepth = 0;
    bool m_ListsDirty = false;
    bool m_InStep = false;
    bool m_Paused = false;
    bool m_QuitRequested = false;
    bool m_TearingDown = false;
};

}  // namespace engine
