// The action manager's per-frame cost with many nodes animating at once.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"

namespace {

using namespace engine;

// One loop per node: a move, a scale and an eased fade, forever.
Action* makeLoop(int i) {
    const float d = 0.5f + 0.001f * static_cast<float>(i % 100);  // staggered so runs end on different frames
    return RepeatForever::create(Sequence::create({MoveBy::create(d, Vec2(10, 5)), ScaleTo::create(d, 1.2f),
                                                   EaseSineInOut::create(FadeTo::create(d, 40))}));
}

// The director's manager drives 10,000 nodes in a running scene; one iteration is one frame's
// ActionManager::update(1/60).
void BM_Actions10kRunning(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Director* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    for (int i = 0; i < count; ++i) {
        Node* n = Node::create();
        scene->addChild(n);
        n->runAction(makeLoop(i));
    }
    AutoreleasePool::shared().drain();
    ActionManager* manager = director->getActionManager();
    manager->update(1.f / 60);  // first steps out of the way
    for (auto _ : state) manager->update(1.f / 60);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["actions"] = static_cast<double>(count);
    director->reset();
    AutoreleasePool::shared().drain();
}
BENCHMARK(BM_Actions10kRunning)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Starting and finishing actions: every frame 1,000 short moves are added and as many finish,
// which is the manager's add, sweep and release path.
void BM_ActionsAddAndFinish(benchmark::State& state) {
    Director* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    std::vector<Node*> nodes;
    for (int i = 0; i < 1000; ++i) {
        Node* n = Node::create();
        scene->addChild(n);
        nodes.push_back(n);
    }
    ActionManager* manager = director->getActionManager();
    for (auto _ : state) {
        for (Node* n : nodes) n->runAction(MoveBy::create(0.f, Vec2(1, 0)));
        manager->update(1.f / 60);
        AutoreleasePool::shared().drain();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(nodes.size()));
    director->reset();
    AutoreleasePool::shared().drain();
}
BENCHMARK(BM_ActionsAddAndFinish)->Unit(benchmark::kMicrosecond);

}  // namespace
