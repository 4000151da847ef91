// Per-frame cost of the action manager with 10,000 nodes, each running forever a sequence of a
// move, a turn and the move's reverse. Beside it, the same motion written by hand as flat loops:
// one that steps plain records and writes into the same nodes through their setters (the
// limit the manager is measured against), and one that writes into a bare float array (the
// floor of the interpolation alone, without any node).
#include <benchmark/benchmark.h>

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
constexpr double kCycle = 2.0 * kMove + kTurn;
const engine::Vec2 kDelta{40, -25};
constexpr float kDegrees = 90;

engine::Vec2 gridPosition(int i) {
    return {static_cast<float>(i % 100), static_cast<float>(i / 100)};
}

// A running scene of kNodes nodes on the grid; each gets the action `makeAction` returns.
template <class MakeAction>
void runManager(benchmark::State& state, MakeAction makeAction) {
    engine::Engine context;
    auto scene = engine::Scene::create();
    context.director().runWithScene(scene);
    engine::HeadlessClock clock;
    clock.step();  // puts the scene on the stage, so that its nodes' actions run
    for (int i = 0; i < kNodes; ++i) {
        auto node = engine::Node::create();
        node->setPosition(gridPosition(i));
        scene->addChild(node);
        node->runAction(makeAction());
    }
    engine::ActionManager& actions = context.actions();
    for (auto _ : state) {
        actions.update(kFrame);
    }
    state.counters["nodes"] = kNodes;
}

void managerSequence(benchmark::State& state) {
    runManager(state, [] {
        auto move = engine::MoveBy::create(kMove, kDelta);
        return engine::RepeatForever::create(engine::Sequence::create(
            move, engine::RotateBy::create(kTurn, kDegrees), move->reverse()));
    });
}
BENCHMARK(managerSequence)->Name("actions/manager")->Unit(benchmark::kMillisecond);

// One layer less: a single move repeated forever, to see the cost of the sequence apart.
void managerSingleMove(benchmark::State& state) {
    runManager(state,
               [] { return engine::RepeatForever::create(engine::MoveBy::create(kMove, kDelta)); });
}
BENCHMARK(managerSingleMove)->Name("actions/manager_move")->Unit(benchmark::kMillisecond);

// The plainest case: 10,000 running actions, one long move per node, and the same move written
// as a flat loop over records that write into the same nodes.
constexpr float kLongMove = 3600;  // outlasts any run of the benchmark

void managerOneMoveEach(benchmark::State& state) {
    runManager(state, [] { return engine::MoveBy::create(kLongMove, kDelta); });
}
BENCHMARK(managerOneMoveEach)->Name("actions/manager_one_move")->Unit(benchmark::kMillisecond);

struct NodeMove {
    engine::Node* node;
    double elapsed;
    float appliedX, appliedY;
};

void flatLoopOneMoveEach(benchmark::State& state) {
    engine::Engine context;
    auto scene = engine::Scene::create();
    context.director().runWithScene(scene);
    std::vector<NodeMove> moves;
    moves.reserve(kNodes);
    for (int i = 0; i < kNodes; ++i) {
        auto node = engine::Node::create();
        node->setPosition(gridPosition(i));
        scene->addChild(node);
        moves.push_back({node.get(), 0, 0, 0});
    }
    for (auto _ : state) {
        for (NodeMove& m : moves) {
            m.elapsed += kFrame;
            const auto p = static_cast<float>(m.elapsed / kLongMove);
            const float x = kDelta.x * p, y = kDelta.y * p;
            m.node->setPosition(m.node->getPosition() +
                                engine::Vec2{x - m.appliedX, y - m.appliedY});
            m.appliedX = x;
            m.appliedY = y;
        }
        benchmark::ClobberMemory();
    }
    state.counters["nodes"] = kNodes;
}
BENCHMARK(flatLoopOneMoveEach)->Name("actions/flat_loop_one_move")->Unit(benchmark::kMillisecond);

// Where the motion stands `elapsed` seconds into a cycle: the move's offset so far, and the
// turn's progress (0 to 1).
struct CyclePoint {
    float offsetX, offsetY, turn;
};

CyclePoint cyclePoint(double elapsed) {
    if (elapsed < kMove) {
        const auto p = static_cast<float>(elapsed / kMove);
        return {kDelta.x * p, kDelta.y * p, 0};
    }
    if (elapsed < kMove + kTurn) {
        return {kDelta.x, kDelta.y, static_cast<float>((elapsed - kMove) / kTurn)};
    }
    const auto p = static_cast<float>((elapsed - kMove - kTurn) / kMove);
    return {kDelta.x * (1 - p), kDelta.y * (1 - p), 1};
}

// What a game would write by hand for the same motion: a record per node, stepped in a loop,
// the results written into the nodes through the same setters as the actions use. The moves
// add their change to wherever the node is, as MoveBy does.
struct NodeMotion {
    engine::Node* node;
    double elapsed;
    float startRotation;
    float appliedX, appliedY, appliedTurn;  // offsets and turn progress already applied
};

void flatLoopNodes(benchmark::State& state) {
    engine::Engine context;
    auto scene = engine::Scene::create();
    context.director().runWithScene(scene);
    std::vector<NodeMotion> motions;
    motions.reserve(kNodes);
    for (int i = 0; i < kNodes; ++i) {
        auto node = engine::Node::create();
        node->setPosition(gridPosition(i));
        scene->addChild(node);
        motions.push_back({node.get(), 0, 0, 0, 0, 0});
    }
    for (auto _ : state) {
        for (NodeMotion& m : motions) {
            m.elapsed += kFrame;
            if (m.elapsed >= kCycle) {
                m.elapsed -= kCycle;
                m.startRotation = m.node->getRotation();
                m.appliedTurn = 0;
            }
            const CyclePoint point = cyclePoint(m.elapsed);
            if (point.turn != m.appliedTurn) {
                m.node->setRotation(m.startRotation + kDegrees * point.turn);
                m.appliedTurn = point.turn;
            }
            m.node->setPosition(m.node->getPosition() + engine::Vec2{point.offsetX - m.appliedX,
                                                                     point.offsetY - m.appliedY});
            m.appliedX = point.offsetX;
            m.appliedY = point.offsetY;
        }
        benchmark::ClobberMemory();
    }
    state.counters["nodes"] = kNodes;
}
BENCHMARK(flatLoopNodes)->Name("actions/flat_loop_nodes")->Unit(benchmark::kMillisecond);

// The interpolation alone: positions and angles written into a plain float array.
struct FlatNode {
    float x, y, rotation;
};
struct FlatMotion {
    double elapsed;
    float startRotation;
    float appliedX, appliedY, appliedTurn;
};

void flatLoopArray(benchmark::State& state) {
    std::vector<FlatNode> nodes(kNodes);
    std::vector<FlatMotion> motions(kNodes);
    for (int i = 0; i < kNodes; ++i) {
        const engine::Vec2 at = gridPosition(i);
        nodes[i] = {at.x, at.y, 0};
        motions[i] = {0, 0, 0, 0, 0};
    }
    for (auto _ : state) {
        for (int i = 0; i < kNodes; ++i) {
            FlatMotion& m = motions[i];
            FlatNode& n = nodes[i];
            m.elapsed += kFrame;
            if (m.elapsed >= kCycle) {
                m.elapsed -= kCycle;
                m.startRotation = n.rotation;
                m.appliedTurn = 0;
            }
            const CyclePoint point = cyclePoint(m.elapsed);
            if (point.turn != m.appliedTurn) {
                n.rotation = m.startRotation + kDegrees * point.turn;
                m.appliedTurn = point.turn;
            }
            n.x += point.offsetX - m.appliedX;
            n.y += point.offsetY - m.appliedY;
            m.appliedX = point.offsetX;
            m.appliedY = point.offsetY;
        }
        benchmark::DoNotOptimize(nodes.data());
        benchmark::ClobberMemory();
    }
    state.counters["nodes"] = kNodes;
}
BENCHMARK(flatLoopArray)->Name("actions/flat_loop_array")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
