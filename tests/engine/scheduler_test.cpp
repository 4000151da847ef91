// Schedules on the fixed clock: when they fire, how often, and what callbacks may do.
#include <vector>

#include "EngineFixture.h"
#include "engine/scene/Node.h"

using engine::Node;
using engine::Ref;

class SchedulerTest : public EngineTest {
  protected:
    void SetUp() override {
        scene = engine::Scene::create();
        runScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    /// Frames since the schedule was made at which `fired` recorded a call.
    std::vector<std::uint64_t> fired;
    std::uint64_t start = 0;
    void recordFrom(std::uint64_t frame) { start = frame; }
    engine::Node::ScheduleCallback recorder() {
        return [this](float) { fired.push_back(clock.frames() - start); };
    }

    Ref<engine::Scene> scene;
    Ref<Node> node;
};

TEST_F(SchedulerTest, IntervalRepeatAndDelay) {
    struct Case {
        const char* what;
        float interval;
        unsigned repeat;
        float delay;
        std::vector<std::uint64_t> frames;
    };
    // The frame the schedule is made in counts as time 0 (it fires in later frames only).
    const Case cases[] = {
        {"once after 0.7 s, then unscheduled by hand", 0.7f, engine::kRepeatForever, 0, {43}},
        {"0.1 s, 4 repeats, first after 0.1 s: five runs", 0.1f, 4, 0.1f, {7, 13, 19, 25, 31}},
        {"0.5 s, 1 repeat, no delay: two runs", 0.5f, 1, 0, {31, 61}},
        {"every frame, 2 repeats", 0, 2, 0, {2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fired.clear();
        recordFrom(clock.frames());
        node->schedule(
            "probe",
            [&](float) {
                fired.push_back(clock.frames() - start + 1);
                if (c.repeat == engine::kRepeatForever)
                    node->unschedule("probe");
            },
            c.interval, c.repeat, c.delay);
        clock.step(90);
        EXPECT_EQ(fired, c.frames);
        EXPECT_FALSE(node->isScheduled("probe"));
    }
}

TEST_F(SchedulerTest, ScheduleOnceFiresAfterItsDelay) {
    recordFrom(clock.frames());
    node->scheduleOnce("start", recorder(), 1.0f);
    clock.step(120);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0], 60u);  // recorded in the frame's callback, before the frame count rises
}

TEST_F(SchedulerTest, SchedulesWaitWhileTheNodeIsOffTheStage) {
    auto offStage = Node::create();
    int calls = 0;
    offStage->schedule(
        "tick", [&](float) { ++calls; }, 0);
    clock.step(10);
    EXPECT_EQ(calls, 0);
    scene->addChild(offStage);
    clock.step(10);
    EXPECT_EQ(calls, 9);
    offStage->removeFromParent(false);
    clock.step(10);
    EXPECT_EQ(calls, 9);
}

TEST_F(SchedulerTest, CallbacksMayRemoveTheirOwnNodeAndOthers) {
    int otherCalls = 0;
    auto other = Node::create();
    scene->addChild(other);
    other->schedule(
        "other", [&](float) { ++otherCalls; }, 0);
    Node* self = node.get();
    node->schedule(
        "suicide",
        [&, self](float) {
            other->removeFromParent();  // with cleanup: its schedule stops
            self->removeFromParent();
        },
        0.1f);
    node = nullptr;  // only the scene owns it now; removing it destroys it mid-callback
    clock.step(30);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_LE(otherCalls, 6);
    const int afterRemoval = otherCalls;
    clock.step(30);
    EXPECT_EQ(otherCalls, afterRemoval);
}

TEST_F(SchedulerTest, ACallbackMayScheduleAndUnscheduleOthers) {
    std::vector<std::string> calls;
    node->schedule(
        "first",
        [&](float) {
            calls.push_back("first");
            node->unschedule("first");
            node->scheduleOnce(
                "second", [&](float) { calls.push_back("second"); }, 0.05f);
        },
        0.05f);
    clock.step(20);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}
