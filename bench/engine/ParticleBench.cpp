// The per-frame cost of particle systems: stepping the simulation and building the quads the
// renderer takes (the CPU half of a draw; no GL), for 10 systems of 500 live particles each.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/particles/ParticleSystem.h"

namespace {

using namespace engine;

/// A busy fountain: every value varies per particle, gravity plus radial and tangential pulls,
/// size, colour and spin all changing, 500 alive once warmed up.
EmitterConfig fountain(EmitterConfig::Mode mode) {
    EmitterConfig c;
    c.mode = mode;
    c.totalParticles = 500;
    c.life = 2.f, c.lifeVar = 0.5f;
    c.angle = 90.f, c.angleVar = 30.f;
    c.speed = 120.f, c.speedVar = 30.f;
    c.gravity = Vec2(0.f, -80.f);
    c.radialAccel = 10.f, c.radialAccelVar = 5.f;
    c.tangentialAccel = 15.f, c.tangentialAccelVar = 5.f;
    c.startRadius = 100.f, c.startRadiusVar = 20.f, c.endRadius = 10.f;
    c.rotatePerSecond = 90.f, c.rotatePerSecondVar = 30.f;
    c.startSize = 20.f, c.startSizeVar = 5.f, c.endSize = 4.f;
    c.startColor = {1.f, 0.6f, 0.2f, 1.f}, c.startColorVar = {0.1f, 0.1f, 0.1f, 0.f};
    c.endColor = {0.2f, 0.2f, 1.f, 0.f};
    c.startSpin = 0.f, c.endSpin = 360.f, c.endSpinVar = 90.f;
    c.positionVar = Vec2(20.f, 5.f);
    return c;
}

/// Ten systems in a running scene, stepped until each holds 500 particles (life is at least
/// 1.5 s and the rate keeps the pool full). One iteration: every system's update(1/60) and
/// prepareVertices for its world transform.
void runFrames(benchmark::State& state, EmitterConfig::Mode mode, EmitterConfig::PositionType type) {
    Director* director = Director::getInstance();
    director->reset();
    Random::shared().seed(7);
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    std::vector<Ref<ParticleSystem>> systems;
    EmitterConfig config = fountain(mode);
    config.positionType = type;
    for (int i = 0; i < 10; ++i) {
        ParticleSystem* p = ParticleSystem::createWithConfig(config, nullptr);
        p->setEmissionRate(1000.f);  // fill the pool quickly; deaths are refilled at once
        p->setPosition(100.f + 80.f * static_cast<float>(i), 300.f);
        scene->addChild(p);
        systems.emplace_back(p);
    }
    AutoreleasePool::shared().drain();
    for (int f = 0; f < 120; ++f)
        for (auto& p : systems) p->update(1.f / 60);

    size_t quads = 0;
    for (auto _ : state) {
        quads = 0;
        for (auto& p : systems) {
            p->update(1.f / 60);
            quads += p->prepareVertices(p->nodeToWorldTransform());
        }
        benchmark::DoNotOptimize(quads);
    }
    state.counters["particles"] = static_cast<double>(quads);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(quads));
    systems.clear();
    director->reset();
}

void BM_Particles10x500Gravity(benchmark::State& state) {
    runFrames(state, EmitterConfig::Mode::Gravity, EmitterConfig::PositionType::Free);
}
void BM_Particles10x500Radial(benchmark::State& state) {
    runFrames(state, EmitterConfig::Mode::Radial, EmitterConfig::PositionType::Grouped);
}
void BM_Particles10x500Relative(benchmark::State& state) {
    runFrames(state, EmitterConfig::Mode::Gravity, EmitterConfig::PositionType::Relative);
}

BENCHMARK(BM_Particles10x500Gravity)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Particles10x500Radial)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Particles10x500Relative)->Unit(benchmark::kMicrosecond);

}  // namespace
