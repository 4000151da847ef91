// The action manager's bookkeeping: its order, and entries that come and go while it runs.
#include <algorithm>
#include <vector>

#include "ActionFixture.h"

using namespace engine;

namespace {

constexpr int kLogTag = 7;

// Appends `id` to `log` once every frame, from a callback (so the manager holds the node).
Ref<Action> logEveryFrame(std::vector<int>& log, int id) {
    auto action = RepeatForever::create(CallFunc::create([&log, id] { log.push_back(id); }));
    action->setTag(kLogTag);
    return action;
}

}  // namespace

TEST_F(ActionTest, NodesKeepTheirOrderAndTheirActionsAsManyOthersStop) {
    // Most nodes stop, some by removal and some by their actions ending, so that the manager
    // closes up the gaps: the rest still run in the order they started, and can be found.
    std::vector<Ref<Node>> nodes;
    std::vector<int> log;
    for (int id = 0; id < 24; ++id) {
        nodes.push_back(addNode());
        nodes[id]->runAction(logEveryFrame(log, id));
        nodes[id]->runAction(MoveBy::create(0.05f, {3, 0}));
    }
    const std::vector<int> kept = {3, 9, 17, 23};
    for (int id = 0; id < 24; ++id) {
        const bool keep = std::find(kept.begin(), kept.end(), id) != kept.end();
        if (!keep && id % 2 == 0) {
            nodes[id]->stopAllActions();
        } else if (!keep) {
            nodes[id]->stopActionByTag(kLogTag);  // its move ends by itself
        }
    }
    clock.step(10);
    log.clear();
    clock.step();
    EXPECT_EQ(log, kept);
    EXPECT_EQ(engine.actions().targetCount(), kept.size());
    for (int id : kept) {
        EXPECT_EQ(nodes[id]->numberOfRunningActions(), 1u) << id;
        EXPECT_NE(nodes[id]->getActionByTag(kLogTag), nullptr) << id;
        EXPECT_NEAR(nodes[id]->getPositionX(), 3, 1e-4f) << id;
    }
    // A node that comes back takes its place after the others.
    nodes[0]->runAction(logEveryFrame(log, 0));
    log.clear();
    clock.step();
    EXPECT_EQ(log, (std::vector<int>{3, 9, 17, 23, 0}));
}

TEST_F(ActionTest, ACallbackThatStartsActionsOnManyNodesLeavesItsOwnActionsRunning) {
    // The callback gives actions to many new nodes while the manager steps the node that runs
    // it; the node's later actions still step this frame, and the new ones start in it too.
    std::vector<Ref<Node>> others;
    node->runAction(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                             for (int i = 0; i < 200; ++i) {
                                 others.push_back(addNode());
                                 others.back()->runAction(MoveBy::create(0.5f, {30, 0}));
                             }
                         })));
    node->runAction(MoveBy::create(0.2f, {0, 12}));
    clock.step(framesFor(0.1) + 1);  // the first frame is time 0
    ASSERT_EQ(others.size(), 200u);
    EXPECT_NEAR(node->getPositionY(), 6, 1e-3f);
    EXPECT_EQ(stepUntilIdle(others.back().get()), framesFor(0.5));
    EXPECT_NEAR(others.front()->getPositionX(), 30, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 12, 1e-3f);
}

TEST_F(ActionTest, PureMotionsAreToldApartFromActionsThatMayRunCode) {
    // The manager steps pure motions without holding them or their node: only actions that can
    // do nothing but set a node's transform may say they are pure.
    auto move = MoveBy::create(1, {1, 0});
    const struct {
        const char* name;
        Ref<Action> action;
        bool pure;
    } cases[] = {
        {"move", move, true},
        {"repeated sequence of motions",
         RepeatForever::create(
             Sequence::create(move, RotateBy::create(1, 9), DelayTime::create(1))),
         true},
        {"eased spawn of motions",
         EaseIn::create(Spawn::create(ScaleTo::create(1, 2), JumpBy::create(1, {}, 3, 2)), 2),
         true},
        {"sequence with a callback", Sequence::create(move, CallFunc::create([] {})), false},
        {"repeat of a fade", Repeat::create(FadeTo::create(1, 0), 2), false},
        {"instant", Show::create(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.action->isPureMotion(), c.pure) << c.name;
    }
}
