/*
 * Advances an engine frame by frame and checks which hooks its components run, in what order, and
 * what handles and lookups report afterwards. A typical test builds a small hierarchy, puts
 * lambdas on a Recorder, plays frames, and compares the shared journal with the expected entries.
 * The journal fills from the moment a component is added, so tests that care only about later
 * frames play one and clear it first. Destruction is deferred to the end of a frame, so its
 * effects are checked after a further frame.
 */
#include "EngineTestSupport.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"

#include <gmock/gmock.h>

namespace enginetest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Suspends before it writes, so the frame that starts it gets no entry: started from Start in
// frame 1, it first writes in frame 2, after Update. The loop has no exit and holds a reference to
// the recorder, so it must not be resumed once the recorder is gone.
engine::Routine WriteAfterNextFrame(Recorder& recorder) {
    for (;;) {
        co_await engine::NextFrame{};
        recorder.Write("routine");
    }
}

// Started in Start, this one still writes in the same frame, because the end of that frame lies
// ahead. Its entry comes after LateUpdate but before objects marked for destruction are taken
// down.
engine::Routine WriteAtEndOfFrame(Recorder& recorder) {
    for (;;) {
        co_await engine::EndOfFrame{};
        recorder.Write("endOfFrame");
    }
}

TEST_F(EngineTest, HooksOfTwoFramesRunInTheEngineOrder) {
    engine::GameObject* object = m_Engine.CreateGameObject("A");
    auto* recorder = object->AddComponent<Recorder>(m_Journal, "a");
    recorder->onStart = [](Recorder& self) {
        self.StartCoroutine(WriteAfterNextFrame(self));
        self.StartCoroutine(WriteAtEndOfFrame(self));
    };
    // A call with zero delay made in Update runs in the tween step of the same frame, which comes
    // after the routines and before LateUpdate.
    recorder->onUpdate = [this](Recorder& self) {
        m_Engine.tweens().DelayedCall(0.0f, [&self] { self.Write("delayed"); });
    };
    // Destroying in LateUpdate of frame 2 leaves the end-of-frame routine one last turn before
    // OnDisable and OnDestroy.
    recorder->onLateUpdate = [this, object](Recorder&) {
        if (frame() == 2) {
            m_Engine.Destroy(object);
        }
    };

    // The third frame must add nothing to the journal; an entry there would mean that a hook,
    // routine or delayed call outlived its object.
    Frames(3);

    EXPECT_THAT(m_Journal, ElementsAre("a.Awake", "a.OnEnable",                               //
                                       "a.Start", "a.Update", "a.delayed", "a.LateUpdate",    //
                                       "a.endOfFrame",                                        //
                                       "a.Update", "a.routine", "a.delayed", "a.LateUpdate",  //
                                       "a.endOfFrame", "a.OnDisable", "a.OnDestroy"));
}

TEST_F(EngineTest, ComponentAddedDuringUpdateStartsBeforeItsFirstUpdateNextFrame) {
    engine::GameObject* spawner = m_Engine.CreateGameObject("Spawner");
    auto* recorder = spawner->AddComponent<Recorder>(m_Journal, "spawner");
    recorder->onUpdate = [this](Recorder& self) {
        // Update runs again in frame 2, so without this guard a second object would be spawned.
        if (frame() == 1) {
            engine::GameObject* late = m_Engine.CreateGameObject("Late");
            // Awake and OnEnable run inside AddComponent, which is why both late entries stand
            // before "spawner.spawned".
            late->AddComponent<Recorder>(m_Journal, "late");
            self.Write("spawned");
        }
    };

    Frames(2);

    // The late component gets no LateUpdate in frame 1, since it has not started yet. In frame 2
    // its Start comes before the Update of any component, even that of the older spawner.
    EXPECT_THAT(m_Journal,
                ElementsAre("spawner.Awake", "spawner.OnEnable", "spawner.Start", "spawner.Update",
                            "late.Awake", "late.OnEnable", "spawner.spawned", "spawner.LateUpdate",
                            "late.Start", "spawner.Update", "late.Update", "spawner.LateUpdate",
                            "late.LateUpdate"));
}

TEST_F(EngineTest, DestroyWaitsForTheEndOfTheFrameAndTakesTheChildren) {
    engine::GameObject* parent = m_Engine.CreateGameObject("Parent");
    engine::GameObject* child = m_Engine.CreateGameObject("Child", parent);
    engine::GameObject* grandchild = m_Engine.CreateGameObject("Grandchild", child);
    auto* killer = parent->AddComponent<Recorder>(m_Journal, "parent");
    auto* childRecorder = grandchild->AddComponent<Recorder>(m_Journal, "grandchild");
    // One frame gets Awake, OnEnable and Start out of the way, so that the cleared journal holds
    // just the frame of the destruction.
    Frames(1);
    m_Journal.clear();

    killer->onUpdate = [this, parent](Recorder&) { m_Engine.Destroy(parent); };
    engine::Ref<engine::GameObject> parentRef(parent);
    engine::Ref<engine::GameObject> childRef(child);
    engine::Ref<Recorder> componentRef(childRecorder);

    Frames(1);

    // Both recorders finish their Update and LateUpdate although the parent was destroyed in the
    // first Update. The teardown then goes over the tree twice, parent first: OnDisable for all of
    // it, and only then OnDestroy. The middle child has no component and so leaves no entry.
    EXPECT_THAT(m_Journal,
                ElementsAre("parent.Update", "grandchild.Update", "parent.LateUpdate",
                            "grandchild.LateUpdate", "parent.OnDisable", "grandchild.OnDisable",
                            "parent.OnDestroy", "grandchild.OnDestroy"));
    // Handles to the root, to a child and to a component deep in the tree all turn null, though
    // Destroy was called on the root alone.
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(m_Engine.rootCount(), 0u);
}

TEST_F(EngineTest, HandleOfADestroyedObjectStaysNullWhenItsSlotIsReused) {
    engine::GameObject* first = m_Engine.CreateGameObject("First");
    engine::Ref<engine::GameObject> firstRef(first);
    m_Engine.Destroy(first);
    Frames(1);

    // Making an object straight after another is gone gives the engine the chance to hand out the
    // same slot. A handle that compared slots alone would now point to the second object.
    engine::GameObject* second = m_Engine.CreateGameObject("Second");

    EXPECT_EQ(firstRef.Get(), nullptr);
    EXPECT_EQ(engine::Ref<engine::GameObject>(second).Get(), second);
    EXPECT_FALSE(firstRef == engine::Ref<engine::GameObject>(second));
}

// Not derived from Component, so a handle or lookup by this type has to cross from the component
// to an unrelated base class.
struct Damageable {
    virtual ~Damageable() = default;
    virtual int health() const = 0;
};

// With Damageable as the second base, a Damageable pointer need not hold the same address as the
// Component pointer to the same object.
class Target : public engine::Component, public Damageable {
public:
    int health() const override { return 7; }
};

TEST_F(EngineTest, HandleToAnInterfaceFindsTheComponentAndDiesWithIt) {
    engine::GameObject* object = m_Engine.CreateGameObject("Target");
    Damageable* damageable = object->AddComponent<Target>();
    engine::Ref<Damageable> ref(damageable);
    // ASSERT stops the test here on a null handle, because the next line dereferences it.
    ASSERT_NE(ref.Get(), nullptr);
    EXPECT_EQ(ref->health(), 7);

    m_Engine.Destroy(object);
    Frames(1);

    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(EngineTest, ChangingTheSceneFromHooksIsSafe) {
    engine::GameObject* a = m_Engine.CreateGameObject("A");
    engine::GameObject* b = m_Engine.CreateGameObject("B");
    auto* first = a->AddComponent<Recorder>(m_Journal, "a");
    auto* second = b->AddComponent<Recorder>(m_Journal, "b");
    Frames(1);
    m_Journal.clear();

    // a switches b off before b's turn, destroys itself, and floods the scene with objects.
    first->onUpdate = [this, a, b](Recorder&) {
        // Runs b's onDisable from inside a's Update, while the engine is still going through the
        // updates of this frame. The hook then creates one more object, so the changes are nested.
        b->SetActive(false);
        m_Engine.Destroy(a);
        // Adding 200 components in the middle of the update pass would break a walk that held
        // iterators into a container that grows.
        for (int i = 0; i < 200; ++i) {
            m_Engine.CreateGameObject("Extra")->AddComponent<Recorder>(m_Journal, "x");
        }
    };
    second->onDisable = [this](Recorder&) { m_Engine.CreateGameObject("FromDisable"); };
    Frames(1);

    // b loses its turn in the very frame it is switched off. The 200 new components wake at once
    // but have to wait for the next frame to start and update.
    EXPECT_EQ(std::count(m_Journal.begin(), m_Journal.end(), "b.Update"), 0);
    EXPECT_EQ(std::count(m_Journal.begin(), m_Journal.end(), "x.Awake"), 200);
    EXPECT_EQ(std::count(m_Journal.begin(), m_Journal.end(), "x.Update"), 0);
    EXPECT_EQ(m_Engine.Find("A"), nullptr);
    EXPECT_NE(m_Engine.Find("FromDisable"), nullptr);

    m_Journal.clear();
    Frames(1);
    // The count is exactly 200 and not 400, because a was gone by the end of the previous frame
    // and its lambda did not run again.
    EXPECT_EQ(std::count(m_Journal.begin(), m_Journal.end(), "x.Start"), 200);
    EXPECT_EQ(std::count(m_Journal.begin(), m_Journal.end(), "x.Update"), 200);
}

TEST_F(EngineTest, AChildCannotBeMovedOutOfAnObjectBeingDestroyed) {
    engine::GameObject* parent = m_Engine.CreateGameObject("Parent");
    engine::GameObject* child = m_Engine.CreateGameObject("Child", parent);
    engine::GameObject* refuge = m_Engine.CreateGameObject("Refuge");
    auto* recorder = parent->AddComponent<Recorder>(m_Journal, "parent");
    // Runs during the teardown, when the whole subtree is already doomed. The move to Refuge is
    // refused with a warning, and the object added under the child shares the child's fate.
    recorder->onDestroy = [child, refuge, this](Recorder&) {
        child->transform()->SetParent(refuge->transform());
        m_Engine.CreateGameObject("LateChild", child)->AddComponent<Recorder>(m_Journal, "late");
    };
    engine::Ref<engine::GameObject> childRef(child);
    // Has to exist before the frame is played, since the warning is logged during the teardown.
    engine::LogCapture log;

    // Destroyed before its first frame, the parent still gets Start, Update and LateUpdate,
    // because the destruction waits for the end of that frame.
    m_Engine.Destroy(parent);
    Frames(1);

    EXPECT_FALSE(childRef);
    EXPECT_EQ(refuge->transform()->childCount(), 0u);
    EXPECT_TRUE(log.HasFragment(spdlog::level::warn, "being destroyed"));
    // The late component is woken and enabled, then disabled and destroyed in the same teardown,
    // so even here each hook has its counterpart. It gets no Start or Update.
    EXPECT_THAT(m_Journal,
                ElementsAre("parent.Awake", "parent.OnEnable", "parent.Start", "parent.Update",
                            "parent.LateUpdate", "parent.OnDisable", "parent.OnDestroy",
                            "late.Awake", "late.OnEnable", "late.OnDisable", "late.OnDestroy"));
}

TEST_F(EngineTest, ActivationRunsAwakeOnceAndPairsEnableWithDisable) {
    engine::GameObject* parent = m_Engine.CreateGameObject("Parent");
    // The child made below is switched on itself but inactive through its parent, so adding its
    // component runs no hook yet.
    parent->SetActive(false);
    engine::GameObject* child = m_Engine.CreateGameObject("Child", parent);
    child->AddComponent<Recorder>(m_Journal, "child");
    EXPECT_THAT(m_Journal, IsEmpty());
    EXPECT_FALSE(child->activeInHierarchy());

    // Of the six calls, three lead to hooks. Parent on gives Awake and OnEnable, and child off
    // gives OnDisable. Child off again, parent off and child on change nothing, because the child
    // stays inactive in the hierarchy throughout. Parent on then gives OnEnable, without a second
    // Awake.
    parent->SetActive(true);
    child->SetActive(false);
    child->SetActive(false);
    parent->SetActive(false);
    child->SetActive(true);
    parent->SetActive(true);

    EXPECT_THAT(m_Journal,
                ElementsAre("child.Awake", "child.OnEnable", "child.OnDisable", "child.OnEnable"));
}

TEST_F(EngineTest, AwakeBatchLetsTheBuilderConfigureBeforeAwake) {
    struct Configured : engine::Component {
        int value = 0;
        // Starts at -1 to tell an Awake that has not run from one that ran too early, which would
        // leave 0 here.
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    Configured* component = nullptr;
    {
        // Awake is held back while this guard lives and runs when the block ends. Without it
        // AddComponent would run Awake before the value 42 is set.
        auto batch = m_Engine.DeferAwake();
        component = m_Engine.CreateGameObject("Built")->AddComponent<Configured>();
        component->value = 42;
        EXPECT_EQ(component->seenInAwake, -1);
    }
    EXPECT_EQ(component->seenInAwake, 42);
}

TEST_F(EngineTest, StartWaitsUntilADisabledComponentIsEnabled) {
    engine::GameObject* object = m_Engine.CreateGameObject("A");
    auto* recorder = object->AddComponent<Recorder>(m_Journal, "a");
    // Awake and OnEnable have already run in AddComponent, so this adds OnDisable only. The next
    // two frames pass without an entry, and Start stays owed until the component is on again.
    recorder->SetEnabled(false);
    Frames(2);
    recorder->SetEnabled(true);
    Frames(1);

    EXPECT_THAT(m_Journal, ElementsAre("a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable",
                                       "a.Start", "a.Update", "a.LateUpdate"));
}

TEST_F(EngineTest, AComponentSwitchedOnAndOffBeforeItsFirstFrameStartsOnceWhenItStaysOn) {
    engine::GameObject* object = m_Engine.CreateGameObject("A");
    auto* recorder = object->AddComponent<Recorder>(m_Journal, "a");
    recorder->SetEnabled(false);
    Frames(1);
    // Switched on and off between two frames, the component must neither start in the next frame
    // nor leave a second pending start behind.
    recorder->SetEnabled(true);
    recorder->SetEnabled(false);
    Frames(1);
    recorder->SetEnabled(true);
    recorder->SetEnabled(false);
    recorder->SetEnabled(true);
    Frames(2);

    // The component was enabled four times, once when added and three times by SetEnabled, yet it
    // starts once. It then updates in each of the last two frames, the only ones it enters
    // enabled.
    EXPECT_EQ(std::count(m_Journal.begin(), m_Journal.end(), "a.Start"), 1);
    EXPECT_EQ(std::count(m_Journal.begin(), m_Journal.end(), "a.Update"), 2);
}

TEST_F(EngineTest, PauseAndQuitReachEveryLiveComponentOnce) {
    m_Engine.CreateGameObject("A")->AddComponent<Recorder>(m_Journal, "a");
    engine::GameObject* hidden = m_Engine.CreateGameObject("B");
    hidden->AddComponent<Recorder>(m_Journal, "b");
    // The component was woken while its object was active, so it counts as live although hidden.
    // It gets Pause and Quit but no Update.
    hidden->SetActive(false);
    Frames(1);
    m_Journal.clear();
    const int framesBefore = frame();

    m_Backend.PushAppEvent(engine::AppEvent::Pause);
    // Steps taken while paused do not count as frames and run no Update.
    Frames(3);
    EXPECT_EQ(frame(), framesBefore);
    m_Backend.PushAppEvent(engine::AppEvent::Resume);
    // Resume and Quit are queued together and handled in one Step, which still plays a whole frame
    // afterwards. The direct call to Quit below must not send the Quit hook a second time.
    m_Backend.PushAppEvent(engine::AppEvent::Quit);
    m_Engine.Step();
    m_Engine.Quit();

    EXPECT_THAT(m_Journal,
                ElementsAre("a.Pause(true)", "b.Pause(true)", "a.Pause(false)", "b.Pause(false)",
                            "a.Quit", "b.Quit", "a.Update", "a.LateUpdate"));
    EXPECT_TRUE(m_Engine.isQuitRequested());
}

TEST_F(EngineTest, HierarchyQueriesFollowParentBeforeChildrenOrder) {
    engine::GameObject* root = m_Engine.CreateGameObject("Root");
    engine::GameObject* first = m_Engine.CreateGameObject("First", root);
    engine::GameObject* inner = m_Engine.CreateGameObject("Inner", first);
    engine::GameObject* second = m_Engine.CreateGameObject("Second", root);
    // Components are added in the reverse of hierarchy order, so a result in order of creation
    // would be a, b, c and fail the check for c, b, a.
    auto* a = second->AddComponent<Host>();
    auto* b = inner->AddComponent<Host>();
    auto* c = root->AddComponent<Host>();
    // Makes Inner inactive as well. The queries with false must skip b, even when they start at
    // the inactive object itself, while a path still finds it.
    first->SetActive(false);

    EXPECT_EQ(root->GetComponentsInChildren<Host>(true), (std::vector<Host*>{c, b, a}));
    EXPECT_EQ(root->GetComponentsInChildren<Host>(false), (std::vector<Host*>{c, a}));
    EXPECT_EQ(first->GetComponentInChildren<Host>(false), nullptr);
    EXPECT_EQ(first->GetComponentInChildren<Host>(true), b);
    EXPECT_EQ(m_Engine.Find("Root/First/Inner"), inner);
    EXPECT_EQ(m_Engine.Find("Root/Missing"), nullptr);
}

TEST_F(EngineTest, WorldPositionFollowsParentsAndSurvivesReparenting) {
    engine::GameObject* parent = m_Engine.CreateGameObject("Parent");
    parent->transform()->SetLocalPosition({10.0f, 0.0f, 0.0f});
    parent->transform()->SetLocalScale({2.0f, 2.0f, 1.0f});
    engine::GameObject* child = m_Engine.CreateGameObject("Child", parent);
    child->transform()->SetLocalPosition({1.0f, 3.0f, 0.0f});
    // The parent's scale applies to the child's offset before the parent's position is added: 10 +
    // 2 * 1 = 12 and 0 + 2 * 3 = 6.
    EXPECT_EQ(child->transform()->position(), (engine::Vec3{12.0f, 6.0f, 0.0f}));

    // Without a second argument the child keeps its place in the world, so its local position has
    // to be worked out anew. It also becomes a second root.
    child->transform()->SetParent(nullptr);
    EXPECT_EQ(child->transform()->position(), (engine::Vec3{12.0f, 6.0f, 0.0f}));
    EXPECT_EQ(m_Engine.rootCount(), 2u);

    child->transform()->SetParent(parent->transform(), false);
    child->transform()->SetPosition({14.0f, 2.0f, 0.0f});
    // The world position is turned back into the parent's space: (14 - 10) / 2 = 2 and (2 - 0) / 2
    // = 1.
    EXPECT_EQ(child->transform()->localPosition(), (engine::Vec3{2.0f, 1.0f, 0.0f}));

    engine::LogCapture log;
    // Would close a loop in the tree, on which any walk up or down would never end. The call is
    // refused with a warning and the parent stays a root.
    parent->transform()->SetParent(child->transform());
    EXPECT_EQ(parent->transform()->parent(), nullptr);
    EXPECT_TRUE(log.HasFragment(spdlog::level::warn, "descendant"));
}

class Shield : public engine::Component {};
class MirrorShield : public Shield {};

// A lookup by type remembers which component types are not the one asked for; a miss on one
// kind must never hide a match on another, nor an interface reached across the class tree.
TEST_F(EngineTest, LookupsByTypeAnswerEveryKindOfComponentAlikeEveryTime) {
    engine::GameObject* plain = m_Engine.CreateGameObject("Plain");
    plain->AddComponent<Host>();
    engine::GameObject* mirrored = m_Engine.CreateGameObject("Mirrored");
    mirrored->AddComponent<Host>();
    auto* mirror = mirrored->AddComponent<MirrorShield>();
    engine::GameObject* target = m_Engine.CreateGameObject("Target");
    auto* hit = target->AddComponent<Target>();

    // The first round fills whatever the lookups remember, and the later rounds must give the same
    // answers from it.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(plain->GetComponent<Shield>(), nullptr);
        // This object also holds a Host, just found not to be a Shield on the plain object. That
        // miss must not end the search before the MirrorShield, which matches through its base
        // class.
        EXPECT_EQ(mirrored->GetComponent<Shield>(), mirror);
        EXPECT_EQ(mirrored->GetComponent<MirrorShield>(), mirror);
        EXPECT_EQ(target->GetComponent<Shield>(), nullptr);
        EXPECT_EQ(target->GetComponent<Damageable>(), static_cast<Damageable*>(hit));
        EXPECT_EQ(mirrored->GetComponent<Damageable>(), nullptr);
        EXPECT_EQ(m_Engine.FindObjectsOfType<Shield>(), (std::vector<Shield*>{mirror}));
    }
}

// The hierarchy's counter follows what lookups by path and by type depend on, and leaves out
// switching objects on and off, which happens in nearly every frame of play.
TEST_F(EngineTest, TheHierarchyCounterGrowsWithTheTreeButNotWithActivity) {
    engine::GameObject* parent = m_Engine.CreateGameObject("Parent");
    engine::GameObject* child = m_Engine.CreateGameObject("Child", parent);
    // The cases run in order on the same child, each on the state the one before left. Destruction
    // comes last because it leaves the child pointer dangling, and it needs a frame before the
    // object is really gone.
    const struct {
        const char* change;
        std::function<void()> make;
        bool grows;
    } cases[] = {
        {"switched off", [&] { child->SetActive(false); }, false},
        {"switched on", [&] { child->SetActive(true); }, false},
        {"made", [&] { m_Engine.CreateGameObject("Other"); }, true},
        {"renamed", [&] { child->SetName("Renamed"); }, true},
        {"moved", [&] { child->transform()->SetParent(nullptr); }, true},
        {"given a component", [&] { child->AddComponent<Host>(); }, true},
        {"destroyed", [&] { m_Engine.Destroy(child); Frames(1); }, true},
    };
    for (const auto& c : cases) {
        const uint64_t before = m_Engine.hierarchyVersion();
        c.make();
        // Checks both directions: where grows is false, any increase fails the case. How far the
        // counter moves does not matter.
        EXPECT_EQ(m_Engine.hierarchyVersion() > before, c.grows) << c.change;
    }
}

// Paths found once are remembered while the hierarchy stays the same; a rename or a move must
// be seen at once, a switch off must not lose the object (paths find inactive objects too).
TEST_F(EngineTest, RememberedPathsFollowRenamesAndMovesAndKeepInactiveObjects) {
    engine::GameObject* menu = m_Engine.CreateGameObject("Menu");
    engine::GameObject* button = m_Engine.CreateGameObject("Play", menu);
    // Also puts the path into memory, so the lookups after the rename and the move can show a
    // stale answer.
    ASSERT_EQ(engine::FindByPath(m_Engine, "Menu/Play"), button);

    button->SetActive(false);
    EXPECT_EQ(engine::FindByPath(m_Engine, "Menu/Play"), button);

    button->SetName("Start");
    // The old path must stop matching as well as the new one start, since the button itself is
    // still alive.
    EXPECT_EQ(engine::FindByPath(m_Engine, "Menu/Play"), nullptr);
    EXPECT_EQ(engine::FindByPath(m_Engine, "Menu/Start"), button);

    engine::GameObject* other = m_Engine.CreateGameObject("Other");
    button->transform()->SetParent(other->transform());
    EXPECT_EQ(engine::FindByPath(m_Engine, "Menu/Start"), nullptr);
    EXPECT_EQ(engine::FindByPath(m_Engine, "Other/Start"), button);
}

}  // namespace
}  // namespace enginetest
