// Callbacks that change the world under the action manager: starting, stopping and removing
// actions and nodes, the very node and action that run the callback included.
#include <functional>
#include <string>

#include "ActionFixture.h"

using namespace engine;

namespace {

// Ways of wrapping a sequence, so each interruption is tried at every depth of nesting.
struct Wrapper {
    const char* what;
    // Takes the sequence under test and returns the outermost action, the one that is handed to
    // runAction().
    std::function<Ref<Action>(Ref<FiniteTimeAction>)> wrap;
};

const Wrapper kWrappers[] = {
    {"bare", [](Ref<FiniteTimeAction> a) { return Ref<Action>(a); }},
    {"in a repeat", [](Ref<FiniteTimeAction> a) { return Ref<Action>(Repeat::create(a, 3)); }},
    {"in a repeat-forever",
     [](Ref<FiniteTimeAction> a) { return Ref<Action>(RepeatForever::create(a)); }},
    {"in a spawn",
     [](Ref<FiniteTimeAction> a) {
         // This sibling lasts 1 s, longer than the 20 frames stepped, and moves only along y, so
         // the check on x below still holds.
         return Ref<Action>(Spawn::create(a, MoveBy::create(1, {0, 5})));
     }},
    {"in an ease", [](Ref<FiniteTimeAction> a) { return Ref<Action>(EaseIn::create(a, 2)); }},
    {"in a sequence in a repeat",
     [](Ref<FiniteTimeAction> a) {
         return Ref<Action>(Repeat::create(Sequence::create(DelayTime::create(0.01f), a), 2));
     }},
};

}  // namespace

TEST_F(ActionTest, ACallbackMayInterruptTheNodeThatRunsIt) {
    struct Interruption {
        const char* what;
        std::function<void(Node*, Action*)> act;
        bool nodeSurvives;
        // Whether the instant right after the interrupting callback, due at the same time, is
        // still expected to run.
        bool laterPartRuns = false;
    };
    const Interruption interruptions[] = {
        {"stops all actions of its node", [](Node* n, Action*) { n->stopAllActions(); }, true},
        {"stops the very action", [](Node* n, Action* a) { n->stopAction(a); }, true},
        {"removes its node with cleanup (the node dies)",
         [](Node* n, Action*) { n->removeFromParent(); }, false},
        // Without cleanup nothing stops the sequence: the instant due at the same time still
        // runs, on a node kept alive until the step ends.
        {"removes its node without cleanup (the node dies)",
         [](Node* n, Action*) { n->removeFromParent(false); }, false, true},
        {"stops everything and starts something new",
         [](Node* n, Action*) {
             n->stopAllActions();
             // Moves along y only, so the new action cannot disturb the x position that is checked
             // at the end.
             n->runAction(MoveBy::create(0.1f, {0, 1}));
         },
         true},
    };
    for (const Wrapper& wrapper : kWrappers) {
        for (const Interruption& interruption : interruptions) {
            SCOPED_TRACE(std::string(wrapper.what) + ", callback " + interruption.what);
            // A weak handle, so that the test can see the node die without keeping it alive. Once
            // the block below ends, the scene holds the node.
            WeakRef<Node> subject;
            Action* running = nullptr;
            bool laterPartRan = false;
            {
                auto fresh = addNode();
                subject = fresh;
                auto body = Sequence::create(
                    MoveBy::create(0.05f, {10, 0}),
                    CallFuncN::create([&](Node* n) { interruption.act(n, running); }),
                    CallFunc::create([&] { laterPartRan = true; }), MoveBy::create(0.05f, {10, 0}));
                running = fresh->runAction(wrapper.wrap(body));
                fresh->runAction(RotateBy::create(1, 90));  // a neighbour in the same entry
            }
            // The body lasts 0.1 s, so 20 frames leave time for the second move, and for further
            // rounds of the repeats, to show up if the interruption had failed to stop them.
            clock.step(20);
            EXPECT_EQ(laterPartRan, interruption.laterPartRuns);
            ASSERT_EQ(!subject.expired(), interruption.nodeSurvives);
            if (Node* survivor = subject.get()) {
                // Exactly the first move: a second move or another round would have carried the
                // node past 10.
                EXPECT_NEAR(survivor->getPositionX(), 10, 1e-4f);
                // Removed with cleanup, so that the neighbour's rotation and any newly started
                // move do not run on into the next case.
                survivor->removeFromParent();
            }
        }
    }
}

TEST_F(ActionTest, ACallbackMayRemoveAndDestroyAnotherNodeThatRunsActions) {
    bool victimCallbackRan = false;
    WeakRef<Node> victim;
    {
        auto doomed = addNode();
        victim = doomed;
        doomed->runAction(Sequence::create(DelayTime::create(0.5f),
                                           CallFunc::create([&] { victimCallbackRan = true; })));
    }
    // The killer is stepped after the victim in the frame, and again before it: both orders.
    auto killer = addNode();
    killer->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                           // The callback goes through the weak handle, so nothing
                                           // here prolongs the victim's life: with the block above
                                           // closed, leaving the scene is what destroys it.
                                           if (Node* n = victim.get()) {
                                               n->removeFromParent();
                                           }
                                       })));
    // One second goes well past the 0.5 s at which the victim's own callback was due, so a
    // leftover action would have set the flag.
    clock.step(60);
    EXPECT_TRUE(victim.expired());
    EXPECT_FALSE(victimCallbackRan);
    EXPECT_EQ(engine.actions().targetCount(), 0u);
}

TEST_F(ActionTest, ACallbackMayStopAnotherNodesActionByTag) {
    auto other = addNode();
    auto slide = MoveBy::create(1, {60, 0});
    slide->setTag(7);
    other->runAction(slide);
    node->runAction(Sequence::create(DelayTime::create(0.25f),
                                     CallFunc::create([&] { other->stopActionByTag(7); })));
    clock.step(61);
    EXPECT_EQ(other->numberOfRunningActions(), 0u);
    // The slide covers 60 units in 60 frames, one a frame, so 0.25 s gives 15. The tolerance
    // allows a frame either way, for whichever node is stepped first. This check is the telling
    // one: after 61 frames the slide would have finished by itself and left no running action
    // either.
    EXPECT_NEAR(other->getPositionX(), 15, 1.01f);  // stopped in the frame at 0.25 s
}

TEST_F(ActionTest, DeletingANodeThatStillRunsActionsIsSafe) {
    int ticks = 0;
    {
        auto doomed = addNode();
        doomed->runAction(RepeatForever::create(
            Sequence::create(DelayTime::create(0.02f), CallFunc::create([&] { ++ticks; }))));
        clock.step(10);
        doomed->removeFromParent(false);  // no cleanup: the actions are still registered
        // The local handle still keeps the node alive off the stage, so its entry remains. The end
        // of the block drops that handle, and the entry must go with the node.
        EXPECT_EQ(engine.actions().targetCount(), 1u);
    }
    EXPECT_EQ(engine.actions().targetCount(), 0u);
    // Taken after the node's death. Ten more frames would be enough for several 0.02 s rounds if
    // the action were still stepped.
    const int before = ticks;
    clock.step(10);
    EXPECT_EQ(ticks, before);
}

TEST_F(ActionTest, RemoveSelfTakesTheNodeOffTheStageAtItsTime) {
    WeakRef<Node> subject;
    {
        auto fresh = addNode();
        subject = fresh;
        fresh->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create()));
    }
    // The first step is time 0, so the sixth is at 5/60 s, before the action is due. The seventh
    // reaches 0.1 s and removes the node, which nothing but the scene was holding.
    clock.step(6);
    EXPECT_FALSE(subject.expired());
    clock.step(1);
    EXPECT_TRUE(subject.expired());
}

TEST_F(ActionTest, CallbacksReceiveTheirNodeAndData) {
    Node* seen = nullptr;
    void* seenData = nullptr;
    int payload = 42;
    node->runAction(
        Spawn::create(CallFuncN::create([&](Node* n) { seen = n; }),
                      CallFuncND::create([&](Node*, void* data) { seenData = data; }, &payload)));
    // Both callbacks are instants, so a single step runs them.
    clock.step();
    EXPECT_EQ(seen, node.get());
    EXPECT_EQ(seenData, &payload);
}

TEST_F(ActionTest, ACallbackOfADestroyedOwnerDoesNothing) {
    int calls = 0;
    auto owner = Node::create();
    auto bound =
        Sequence::create(DelayTime::create(0.1f), CallFunc::create(owner.get(), [&] { ++calls; }),
                         CallFuncN::create(owner.get(), [&](Node*) { ++calls; }),
                         CallFuncND::create(
                             owner.get(), [&](Node*, void*) { ++calls; }, nullptr));
    // Cloned while the owner is still alive, so that the copy starts out with a valid binding that
    // then lapses like the original's.
    auto copy = bound->clone();
    node->runAction(bound);
    // The owner was never added to a scene, so this handle was its last.
    owner = nullptr;  // destroyed before its callbacks are due
    clock.step(10);
    EXPECT_EQ(calls, 0);
    // A clone keeps the binding: it does not turn into an unbound callback.
    node->runAction(copy);
    clock.step(10);
    EXPECT_EQ(calls, 0);
}

TEST_F(ActionTest, AnOwnerStaysAliveWhileItsCallbackRemovesIt) {
    std::string nameSeenAfterRemoval;
    {
        auto owner = addNode();
        owner->setName("burning head");
        // A plain pointer, because a counted handle captured by the callback would itself keep the
        // owner alive and the test would prove nothing.
        Node* self = owner.get();
        owner->runAction(CallFunc::create(self, [self, &nameSeenAfterRemoval] {
            self->removeFromParent();  // drops the last handle of the owner
            // Reads the node after its removal, so the owner has to be held until the callback
            // returns.
            nameSeenAfterRemoval = self->getName();
        }));
    }
    clock.step();
    EXPECT_EQ(nameSeenAfterRemoval, "burning head");
}
