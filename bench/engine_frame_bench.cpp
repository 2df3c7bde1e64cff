// One engine frame of 2,000, 20,000 and 200,000 live objects, each with a component that has an
// Update, a waiting routine and a looping tween (and, in the second pair, a sprite, so that the
// draw list is built too), against plain loops written without the engine: one doing only the
// Update's work through a virtual call per object, and one doing by hand everything the engine
// does for each object in a frame (the update, the routine's countdown and the eased yoyo scale).
// Targets: the engine's cost per object at 20,000 is at most 1.5 times its cost at 2,000, and at
// 200,000 (far past the caches) at most 1.25 times (the frame's memory traffic, not its object
// count, is what would make it grow).
#include "backend/headless/HeadlessBackend.h"
#include "engine/Engine.h"
#include "engine/SpriteRenderer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {


// The per-object work of a frame: drift along x by the frame's delta time.
template <class Vector>
inline void Drift(Vector& position, float velocity, float deltaTime) {
    position.x += velocity * deltaTime;
}

class Drifter : public engine::Component {
public:
    explicit Drifter(float velocity) : m_Velocity(velocity) {}
    int ticks = 0;

protected:
    void Update() override {
        engine::Vec3 position = transform()->localPosition();
        Drift(position, m_Velocity, engine().time().deltaTime());
        transform()->SetLocalPosition(position);
    }

private:
    float m_Velocity;
};

engine::Routine Tick(Drifter& drifter, int phase) {
    // Spread over half a second, so that each frame resumes a similar share of the routines.
    co_await engine::WaitForSeconds{static_cast<float>(phase % 30) / 60.0f};
    for (;;) {
        co_await engine::WaitForSeconds{0.5f};
        ++drifter.ticks;
    }
}

struct Scene {
    engine::HeadlessBackend backend;
    engine::Engine engine{backend};

    Scene(int objects, bool withSprites) {
        for (int i = 0; i < objects; ++i) {
            engine::GameObject* object = engine.CreateGameObject("Drifter");
            object->transform()->SetLocalPosition({static_cast<float>(i % 50), 0.0f, 0.0f});
            auto* drifter = object->AddComponent<Drifter>(0.5f + static_cast<float>(i % 7));
            if (withSprites) {
                auto* sprite = object->AddComponent<engine::SpriteRenderer>();
                sprite->SetSortingOrder(i % 16);
            }
            drifter->StartCoroutine(Tick(*drifter, i));
            engine.tweens()
                .Scale(*object->transform(), {1.5f, 1.5f, 1.0f}, 0.75f)
                .SetLoops(-1, engine::LoopType::Yoyo);
        }
        // Past the first frames, where Starts run and lists settle.
        for (int i = 0; i < 120; ++i) {
            engine.Step();
        }
    }
};

void BM_EngineFrame(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        scene.engine.Step();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EngineFrame)->Arg(2000)->Arg(20000)->Arg(200000);

// The same frame with a sprite on every object, so the draw list is built and sorted too.
void BM_EngineFrameWithSprites(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), true);
    for (auto _ : state) {
        scene.engine.Step();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EngineFrameWithSprites)->Arg(2000)->Arg(20000)->Arg(200000);

// The plain loops' own vector: they use nothing of the engine.
struct PlainVec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

class PlainBehaviour {
public:
    virtual ~PlainBehaviour() = default;
    virtual void Update(float deltaTime) = 0;
};

class PlainDrifter final : public PlainBehaviour {
public:
    explicit PlainDrifter(float velocity) : m_Velocity(velocity) {}
    void Update(float deltaTime) override { Drift(m_Position, m_Velocity, deltaTime); }

private:
    PlainVec3 m_Position{};
    float m_Velocity;
};

// Runs 2,000 objects of one plain kind through a virtual call per frame.
template <class Object, class Make>
void RunPlainLoop(benchmark::State& state, Make make) {
    std::vector<std::unique_ptr<PlainBehaviour>> objects;
    for (int i = 0; i < state.range(0); ++i) {
        objects.push_back(std::make_unique<Object>(make(i)));
    }
    float deltaTime = 1.0f / 60.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(deltaTime);
        for (const auto& object : objects) {
            object->Update(deltaTime);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PlainLoop(benchmark::State& state) {
    RunPlainLoop<PlainDrifter>(
        state, [](int i) { return PlainDrifter(0.5f + static_cast<float>(i % 7)); });
}
BENCHMARK(BM_PlainLoop)->Arg(2000)->Arg(20000)->Arg(200000);

// The hand-written frame of the same scene: each object drifts, counts its routine's half-second
// down and plays its 0.75 s yoyo scale with the engine's default ease, all in one virtual call.
class PlainObject final : public PlainBehaviour {
public:
    PlainObject(float velocity, float phase) : m_Velocity(velocity), m_Wait(phase) {}
    void Update(float deltaTime) override {
        Drift(m_Position, m_Velocity, deltaTime);
        m_Wait -= deltaTime;
        if (m_Wait <= 0.0f) {
            m_Wait += 0.5f;
            ++m_Ticks;
        }
        m_TweenTime += deltaTime;
        if (m_TweenTime >= kDuration) {
            m_TweenTime -= kDuration;
            m_Forward = !m_Forward;
        }
        const float t = m_TweenTime / kDuration;
        const float eased = 1.0f - (1.0f - t) * (1.0f - t);
        const float k = m_Forward ? eased : 1.0f - eased;
        m_Scale = {1.0f + 0.5f * k, 1.0f + 0.5f * k, 1.0f};
    }

private:
    static constexpr float kDuration = 0.75f;
    PlainVec3 m_Position{};
    PlainVec3 m_Scale{1.0f, 1.0f, 1.0f};
    float m_Velocity;
    float m_Wait;
    float m_TweenTime = 0.0f;
    int m_Ticks = 0;
    bool m_Forward = true;
};

void BM_PlainLoopSameWork(benchmark::State& state) {
    RunPlainLoop<PlainObject>(state, [](int i) {
        return PlainObject(0.5f + static_cast<float>(i % 7), static_cast<float>(i % 30) / 60.0f);
    });
}
BENCHMARK(BM_PlainLoopSameWork)->Arg(2000)->Arg(20000)->Arg(200000);

}  // namespace

BENCHMARK_MAIN();
