// Moves, turns and scales under the action manager tell the same story as an action stepped by
// hand, through uneven frames, interruptions and entries that come and go around them: each case
// here runs one under the manager beside a clone stepped by hand on a twin node.
#include <functional>
#include <string>
#include <vector>

#include "ActionFixture.h"

using namespace engine;

namespace {

// Uneven frames, so that the end falls between two of them and is snapped.
const std::vector<float> kFrames = {1 / 60.0f, 1 / 30.0f, 0.007f, 1 / 60.0f, 0.05f, 1 / 60.0f};

float frameAt(int frame) {
    return kFrames[static_cast<size_t>(frame) % kFrames.size()];
}

// Everything of a node a motion may change, bit for bit.
void expectSameNode(const Node& actual, const Node& expected, const std::string& where) {
    EXPECT_EQ(actual.getPositionX(), expected.getPositionX()) << where;
    EXPECT_EQ(actual.getPositionY(), expected.getPositionY()) << where;
    EXPECT_EQ(actual.getRotation(), expected.getRotation()) << where;
    EXPECT_EQ(actual.getScaleX(), expected.getScaleX()) << where;
    EXPECT_EQ(actual.getScaleY(), expected.getScaleY()) << where;
}

void expectSameClock(const ActionInterval& actual, const ActionInterval& expected,
                     const std::string& where) {
    EXPECT_EQ(actual.getElapsed(), expected.getElapsed()) << where;
    EXPECT_EQ(actual.isDone(), expected.isDone()) << where;
}

// A node placed, turned and scaled off its defaults, so that every motion starts somewhere.
Ref<Node> placed(Ref<Node> node) {
    node->setPosition({12, -7});
    node->setRotation(170);
    node->setScaleX(1.5f);
    node->setScaleY(0.75f);
    return node;
}

}  // namespace

TEST_F(ActionTest, PlainMotionsLandWhereTheyWouldIfTheySteppedThemselves) {
    struct Case {
        const char* name;
        std::function<Ref<ActionInterval>()> make;
    };
    const std::vector<Case> cases = {
        {"MoveBy",
         [] {
             return MoveBy::create(0.3f, {40, -25});
         }},
        {"MoveTo",
         [] {
             return MoveTo::create(0.3f, {-5, 60});
         }},
        {"RotateBy", [] { return RotateBy::create(0.3f, -75); }},
        {"RotateTo", [] { return RotateTo::create(0.3f, -170); }},  // the short way, across 180
        {"ScaleBy", [] { return ScaleBy::create(0.3f, 2, 0.5f); }},
        {"ScaleTo", [] { return ScaleTo::create(0.3f, 0.25f, 3); }},
    };
    for (const Case& c : cases) {
        auto mover = placed(addNode());
        auto twin = placed(Node::create());
        Ref<ActionInterval> run = c.make();
        Ref<ActionInterval> byHand = c.make();
        mover->runAction(run);
        byHand->startWithTarget(twin.get());
        for (int frame = 0; !byHand->isDone(); ++frame) {
            const std::string where = std::string(c.name) + " frame " + std::to_string(frame);
            ASSERT_LT(frame, 100) << where;
            if (frame == 5) {
                // Someone else moves the node meanwhile: a By move adds to wherever it is.
                mover->setPosition(mover->getPosition() + Vec2{3, 4});
                twin->setPosition(twin->getPosition() + Vec2{3, 4});
            }
            engine.actions().update(frameAt(frame));
            byHand->step(frameAt(frame));
            expectSameNode(*mover, *twin, where);
            expectSameClock(*run, *byHand, where);
            EXPECT_EQ(run->getTarget(), byHand->isDone() ? nullptr : mover.get()) << where;
            EXPECT_EQ(mover->numberOfRunningActions(), byHand->isDone() ? 0u : 1u) << where;
        }
        // Started again, the finished action begins afresh.
        mover->runAction(run);
        byHand->startWithTarget(twin.get());
        engine.actions().update(frameAt(0));
        byHand->step(frameAt(0));
        expectSameNode(*mover, *twin, std::string(c.name) + " restarted");
        expectSameClock(*run, *byHand, std::string(c.name) + " restarted");
        mover->stopAllActions();
    }
}

TEST_F(ActionTest, APlainMoveInterruptedMidwayKeepsItsClockAndStaysPut) {
    // At frame kAt something stops, holds or removes a one-second move; the move is compared
    // with one stepped by hand the same number of times (and stopped if the case stops it).
    constexpr int kAt = 10, kFrameCount = 40;
    struct Context {
        ActionManager& actions;
        Ref<Node> mover;
        Ref<MoveBy> move;
    };
    struct Case {
        const char* name;
        bool removerFirst;  // a node that acts before the mover starts (else after it)
        std::function<void(Context&, int frame)> atFrame;  // run by the remover's callback
        int steps;                                         // steps the move takes in all
        bool stopped;                                      // the move is stopped at the end
        bool nodeDies;                                     // nothing to compare the node with
    };
    const std::vector<Case> cases = {
        {"removeAction", true,
         [](Context& c, int frame) {
             if (frame == kAt) {
                 c.actions.removeAction(c.move.get());
             }
         },
         kAt, true, false},
        {"removed by a later node", false,
         [](Context& c, int frame) {
             if (frame == kAt) {
                 c.mover->stopAction(c.move.get());
             }
         },
         kAt + 1, true, false},
        {"all removed by a later node", false,
         [](Context& c, int frame) {
             if (frame == kAt) {
                 c.mover->stopAllActions();
             }
         },
         kAt + 1, true, false},
        {"removed by tag", true,
         [](Context& c, int frame) {
             if (frame == kAt) {
                 c.mover->stopActionByTag(3);
             }
         },
         kAt, true, false},
        {"paused for ten frames", true,
         [](Context& c, int frame) {
             if (frame == kAt) {
                 c.actions.pauseTarget(c.mover.get());
             } else if (frame == kAt + 10) {
                 c.actions.resumeTarget(c.mover.get());
             }
         },
         kFrameCount - 10, false, false},
        {"node dies", true,
         [](Context& c, int frame) {
             if (frame == kAt) {
                 c.mover->removeFromParent();
                 c.mover = nullptr;
             }
         },
         kAt, true, true},
    };
    for (const Case& c : cases) {
        Context context{engine.actions(), addNode(), MoveBy::create(1, {40, -25})};
        context.move->setTag(3);
        auto remover = addNode();
        int frame = 0;
        auto callback = RepeatForever::create(
            CallFunc::create([&context, &c, &frame] { c.atFrame(context, frame); }));
        if (c.removerFirst) {
            remover->runAction(callback);
        }
        context.mover->runAction(context.move);
        if (!c.removerFirst) {
            remover->runAction(callback);
        }
        for (frame = 0; frame < kFrameCount; ++frame) {
            engine.actions().update(1 / 60.0f);
            if (context.mover && frame == kAt + 5) {
                // Held or stopped, it answers lookups from its own clock.
                EXPECT_EQ(context.mover->getActionByTag(3),
                          c.stopped ? nullptr : context.move.get())
                    << c.name;
                EXPECT_EQ(context.mover->numberOfRunningActions(), c.stopped ? 0u : 1u) << c.name;
            }
        }
        auto twin = Node::create();
        auto byHand = MoveBy::create(1, {40, -25});
        byHand->startWithTarget(twin.get());
        for (int step = 0; step < c.steps; ++step) {
            byHand->step(1 / 60.0f);
        }
        expectSameClock(*context.move, *byHand, c.name);
        if (!c.nodeDies) {
            expectSameNode(*context.mover, *twin, c.name);
        }
        EXPECT_EQ(context.move->getTarget(), c.stopped ? nullptr : context.mover.get()) << c.name;
        remover->stopAllActions();
        if (context.mover) {
            context.mover->stopAllActions();
        }
    }
}

TEST_F(ActionTest, APlainMoveKeepsItsClockWhileTheEntriesAroundItComeAndGo) {
    // Many nodes starting after it move the manager's entries; most of them stopping again
    // closes the gaps and moves them once more. The move reads its clock wherever it lies.
    std::vector<Ref<Node>> before;  // all stop, so that the move's entry moves up
    for (int i = 0; i < 50; ++i) {
        before.push_back(addNode());
        before.back()->runAction(MoveBy::create(5, {1, 1}));
    }
    auto move = MoveBy::create(2, {50, 10});
    node->runAction(move);
    auto twin = Node::create();
    auto byHand = MoveBy::create(2, {50, 10});
    byHand->startWithTarget(twin.get());
    std::vector<Ref<Node>> others;
    for (int frame = 0; frame < 30; ++frame) {
        for (int i = 0; i < 100 && frame < 10; ++i) {
            others.push_back(addNode());
            others.back()->runAction(MoveBy::create(5, {1, 1}));
        }
        if (frame == 20) {
            for (auto& early : before) {
                early->stopAllActions();
            }
            for (size_t i = 0; i < others.size(); ++i) {
                if (i % 10 != 0) {
                    others[i]->stopAllActions();
                }
            }
        }
        engine.actions().update(1 / 60.0f);
        byHand->step(1 / 60.0f);
        expectSameClock(*move, *byHand, "frame " + std::to_string(frame));
        expectSameNode(*node, *twin, "frame " + std::to_string(frame));
        EXPECT_EQ(others.front()->getActionByTag(-1)->getTarget(), others.front().get());
    }
    EXPECT_EQ(engine.actions().targetCount(), 1 + others.size() / 10);
}

TEST(ActionLifetime, AMoveHeldPastTheEngineKeepsItsClock) {
    // The node and the move outlive the engine that ran them: the move keeps the time it had.
    Ref<Node> node;
    Ref<MoveBy> move;
    {
        Engine engine;
        node = Node::create();
        move = MoveBy::create(1, {10, 0});
        engine.actions().addAction(move, node.get(), false);
        for (int frame = 0; frame < 7; ++frame) {
            engine.actions().update(0.1f);
        }
        EXPECT_NEAR(move->getElapsed(), 0.6, 1e-6);
    }
    EXPECT_NEAR(move->getElapsed(), 0.6, 1e-6);
    EXPECT_FALSE(move->isDone());
    EXPECT_NEAR(node->getPositionX(), 6, 1e-4f);
}
