// One engine frame of 2,000 live components (each with an Update, a waiting routine and a
// looping tween) against a plain loop of 2,000 virtual calls doing the same per-object work.
// Target: the engine frame costs at most five times the plain loop.
#include "backend/headless/HeadlessBackend.h"
#include "engine/Engine.h"
#include "engine/SpriteRenderer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kObjects = 2000;

// The per-object work of a frame: drift along x by the frame's delta time.
inline void Drift(engine::Vec3& position, float velocity, float deltaTime) {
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

    explicit Scene(bool withSprites) {
        for (int i = 0; i < kObjects; ++i) {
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
    Scene scene(false);
    for (auto _ : state) {
        scene.engine.Step();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_EngineFrame);

// The same frame with a sprite on every object, so the draw list is built and sorted too.
void BM_EngineFrameWithSprites(benchmark::State& state) {
    Scene scene(true);
    for (auto _ : state) {
        scene.engine.Step();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_EngineFrameWithSprites);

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
    engine::Vec3 m_Position{};
    float m_Velocity;
};

void BM_PlainLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBehaviour>> objects;
    for (int i = 0; i < kObjects; ++i) {
        objects.push_back(std::make_unique<PlainDrifter>(0.5f + static_cast<float>(i % 7)));
    }
    float deltaTime = 1.0f / 60.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(deltaTime);
        for (const auto& object : objects) {
            object->Update(deltaTime);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_PlainLoop);

}  // namespace

BENCHMARK_MAIN();
