/*
 * Checks how objects are built from templates and how the pool hands them out again. A template
 * holds a builder function that fills in a fresh root object; Instantiate and Spawn produce copies
 * from it, and Despawn switches a copy off and keeps it for a later Spawn. Awake entries and
 * recorded values show whether a copy was built anew or reused, and whether the builder had
 * finished before Awake ran.
 */
#include "EngineTestSupport.h"
#include "engine/Log.h"

#include <gmock/gmock.h>

namespace enginetest {
namespace {

using ::testing::ElementsAre;

class PoolTest : public EngineTest {
protected:
    engine::TemplateRef RegisterEffect() {
        // The builder captures the fixture, so the template may be used only while the fixture and
        // its engine exist.
        return m_Engine.templates().Register("Effect", [this](engine::GameObject& root) {
            root.AddComponent<Recorder>(m_Journal, "fx");
            m_Engine.CreateGameObject("Sparks", &root);
        });
    }
};

TEST_F(PoolTest, DespawnedCopyComesBackSwitchedOnAtTheNewPlace) {
    const engine::TemplateRef effect = RegisterEffect();
    engine::GameObject* first = m_Engine.pool().Spawn(effect, {1.0f, 2.0f, 0.0f});
    m_Engine.pool().Despawn(first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_TRUE(m_Engine.pool().IsDespawned(first));

    engine::GameObject* second = m_Engine.pool().Spawn(effect, {5.0f, 6.0f, 0.0f});

    EXPECT_EQ(second, first);
    EXPECT_TRUE(second->activeInHierarchy());
    EXPECT_EQ(second->transform()->position(), (engine::Vec3{5.0f, 6.0f, 0.0f}));
    // The single fx.Awake and the missing fx.OnDestroy show reuse: the second Spawn enabled the
    // existing copy instead of building one.
    EXPECT_THAT(m_Journal, ElementsAre("fx.Awake", "fx.OnEnable", "fx.OnDisable", "fx.OnEnable"));
}

TEST_F(PoolTest, DespawningTwiceKeepsTheCopyOnce) {
    const engine::TemplateRef effect = RegisterEffect();
    engine::GameObject* copy = m_Engine.pool().Spawn(effect, {});
    m_Engine.pool().Despawn(copy);
    // If this second call stored the copy again, both spawns below would return the same object,
    // and two owners would share it.
    m_Engine.pool().Despawn(copy);

    engine::GameObject* a = m_Engine.pool().Spawn(effect, {});
    engine::GameObject* b = m_Engine.pool().Spawn(effect, {});

    EXPECT_EQ(a, copy);
    EXPECT_NE(b, copy);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
}

TEST_F(PoolTest, CopyDestroyedWhileDespawnedIsReplacedByANewOne) {
    const engine::TemplateRef effect = RegisterEffect();
    engine::GameObject* copy = m_Engine.pool().Spawn(effect, {});
    m_Engine.pool().Despawn(copy);
    m_Engine.Destroy(copy);
    // The frame completes the destruction of a copy that the pool was keeping. Spawn has to pass
    // over it and build a new one, after which nothing counts as despawned.
    Frames(1);

    engine::GameObject* fresh = m_Engine.pool().Spawn(effect, {});

    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->activeSelf());
    EXPECT_EQ(m_Engine.pool().despawnedCount(effect), 0u);
}

TEST_F(PoolTest, DespawningAnObjectThePoolDidNotSpawnOnlySwitchesItOff) {
    engine::GameObject* stranger = m_Engine.CreateGameObject("Stranger");
    engine::LogCapture log;

    m_Engine.pool().Despawn(stranger);

    EXPECT_FALSE(stranger->activeSelf());
    EXPECT_TRUE(log.HasFragment(spdlog::level::warn, "not spawned by the pool"));
}

TEST_F(EngineTest, MissingTemplateIsAnEmptyReferenceAndInstantiatesNothing) {
    engine::LogCapture log;
    // An unknown name gives an empty reference, and passing that on yields null plus a logged
    // error, with no object left in the scene.
    const engine::TemplateRef missing = m_Engine.templates().Find("NoSuchTemplate");

    EXPECT_FALSE(missing);
    EXPECT_EQ(m_Engine.Instantiate(missing), nullptr);
    EXPECT_EQ(m_Engine.pool().Spawn(missing, {}), nullptr);
    EXPECT_EQ(m_Engine.rootCount(), 0u);
    EXPECT_TRUE(log.HasFragment(spdlog::level::err, "not set"));
}

TEST_F(EngineTest, RegisteringANameTwiceKeepsTheFirstTemplate) {
    engine::LogCapture log;
    const engine::TemplateRef first =
        m_Engine.templates().Register("Room", [](engine::GameObject&) {});
    const engine::TemplateRef second =
        m_Engine.templates().Register("Room", [](engine::GameObject& root) { root.SetTag("x"); });

    EXPECT_EQ(first, second);
    EXPECT_EQ(m_Engine.templates().names(), (std::vector<std::string>{"Room"}));
    EXPECT_TRUE(log.HasFragment(spdlog::level::err, "registered twice"));
}

struct Configured : engine::Component {
    int power = 0;
    // Stays at -1 until Awake runs, which tells a postponed Awake apart from one that saw the
    // default power of 0.
    int powerInAwake = -1;
    int childrenInAwake = -1;
    void Awake() override {
        powerInAwake = power;
        childrenInAwake = static_cast<int>(transform()->childCount());
    }
};

TEST_F(EngineTest, InstantiateRunsAwakeAtOnceOnTheFullyBuiltCopy) {
    const engine::TemplateRef enemy =
        m_Engine.templates().Register("Enemy", [this](engine::GameObject& root) {
            root.AddComponent<Configured>()->power = 11;
            m_Engine.CreateGameObject("Point1", &root);
            m_Engine.CreateGameObject("Point2", &root);
        });
    engine::GameObject* parent = m_Engine.CreateGameObject("Room");
    parent->transform()->SetLocalPosition({3.0f, 0.0f, 0.0f});

    engine::GameObject* copy = m_Engine.Instantiate(enemy, {4.0f, 1.0f, 0.0f}, parent);

    auto* configured = copy->GetComponent<Configured>();
    // Awake ran after the builder had finished: it saw power 11 and both points, and no frame was
    // needed for it.
    EXPECT_EQ(configured->powerInAwake, 11);
    EXPECT_EQ(configured->childrenInAwake, 2);
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    // The position passed to Instantiate is in world space: taken as local it would give x = 3 + 4
    // = 7 under this parent.
    EXPECT_EQ(copy->transform()->position(), (engine::Vec3{4.0f, 1.0f, 0.0f}));
    EXPECT_EQ(copy->name(), "Enemy");
}

TEST_F(EngineTest, CopyUnderAnInactiveParentAwakesWhenItIsSwitchedOn) {
    const engine::TemplateRef enemy = engine::MakeTemplate(
        "Enemy", [](engine::GameObject& root) { root.AddComponent<Configured>()->power = 3; });
    engine::GameObject* hidden = m_Engine.CreateGameObject("Hidden");
    hidden->SetActive(false);

    auto* configured = m_Engine.Instantiate(enemy, hidden)->GetComponent<Configured>();
    EXPECT_EQ(configured->powerInAwake, -1);

    // The copy was built under an inactive parent, so its Awake runs inside this call, with power
    // already 3.
    hidden->SetActive(true);
    EXPECT_EQ(configured->powerInAwake, 3);
}

}  // namespace
}  // namespace enginetest
