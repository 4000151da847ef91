// Per-frame cost of the action manager with 10,000 nodes, each running forever a sequence of a
// move, a turn and the move's reverse; beside it the same interpolation as a flat loop over an
// array, which is the limit that the manager is measured against.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessClock.h"
#include "engine/scene/Scene.h"

namespace {

constexpr int kNodes = 10000;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kMove = 0.5f, kTurn = 0.25f;  // seconds of each part
const engine::Vec2 kDelta{40, -25};
constexpr float kDegrees = 90;

void managerUpdate(benchmark::State& state) {
    engine::Engine context;
    auto scene = engine::Scene::create();
    context.director().runWithScene(scene);
    engine::HeadlessClock clock;
    clock.step();
    for (int i = 0; i < kNodes; ++i) {
        auto node = engine::Node::create();
        node->setPosition(static_cast<float>(i % 100), static_cast<float>(i / 100));
        scene->addChild(node);
        auto move = engine::MoveBy::create(kMove, kDelta);
        node->runAction(engine::RepeatForever::create(engine::Sequence::create(
            move, engine::RotateBy::create(kTurn, kDegrees), move->reverse())));
    }
    engine::ActionManager& actions = context.actions();
    for (auto _ : state) {
        actions.update(kFrame);
    }
    state.counters["nodes"] = kNodes;
}
BENCHMARK(managerUpdate)->Unit(benchmark::kMillisecond);

// The same motion with nothing but arrays: one clock per node, the part found by comparing
// the time with the part ends, positions and angles written into a flat array.
struct FlatNode {
    float x, y, rotation;
};
struct FlatMotion {
    double elapsed;
    float startX, startY, startRotation;
    float appliedX, appliedY;  // offsets already added, as the additive moves do
};

void flatLoop(benchmark::State& state) {
    std::vector<FlatNode> nodes(kNodes);
    std::vector<FlatMotion> motions(kNodes);
    for (int i = 0; i < kNodes; ++i) {
        nodes[i] = {static_cast<float>(i % 100), static_cast<float>(i / 100), 0};
        motions[i] = {0, nodes[i].x, nodes[i].y, 0, 0, 0};
    }
    const double cycle = 2 * kMove + kTurn;
    for (auto _ : state) {
        for (int i = 0; i < kNodes; ++i) {
            FlatMotion& m = motions[i];
            FlatNode& n = nodes[i];
            m.elapsed += kFrame;
            if (m.elapsed >= cycle) {
                m.elapsed -= cycle;
                m.startRotation = n.rotation;
            }
            const double t = m.elapsed;
            float offsetX, offsetY;
            if (t < kMove) {
                const float p = static_cast<float>(t / kMove);
                offsetX = kDelta.x * p;
                offsetY = kDelta.y * p;
            } else if (t < kMove + kTurn) {
                const float p = static_cast<float>((t - kMove) / kTurn);
                n.rotation = m.startRotation + kDegrees * p;
                offsetX = kDelta.x;
                offsetY = kDelta.y;
            } else {
                const float p = static_cast<float>((t - kMove - kTurn) / kMove);
                offsetX = kDelta.x * (1 - p);
                offsetY = kDelta.y * (1 - p);
            }
            n.x += offsetX - m.appliedX;
            n.y += offsetY - m.appliedY;
            m.appliedX = offsetX;
            m.appliedY = offsetY;
        }
        benchmark::DoNotOptimize(nodes.data());
        benchmark::ClobberMemory();
    }
    state.counters["nodes"] = kNodes;
}
BENCHMARK(flatLoop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
