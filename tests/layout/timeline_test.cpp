// Playing timelines on the fixed 1/60 s clock: keyframe values, callbacks and sounds,
// completion, chaining, autoplay, and the stop mark and per-node exemption.
#include <gtest/gtest.h>

#include "LayoutTestSupport.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Hooks.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using namespace layouttest;

namespace {

/// Counts the frames it runs for; stands for a tint or a shake that a round starts itself.
class CountingAction : public ActionInterval {
  public:
    // The duration only sets how long the action stays alive. Tests choose one longer than the
    // frames they run, so that an early end must come from a stop or a replacement.
    explicit CountingAction(float duration) : ActionInterval(duration) {}
    // The progress argument is ignored. One call is one step, and the frame at time zero counts
    // too, so 31 frames give 31 steps.
    void update(float) override { ++steps; }
    // A clone takes over the duration but not the count, so it starts again from zero steps.
    Ref<Action> clone() const override { return make<CountingAction>(getDuration()); }
    int steps = 0;
};

/// Timeline tests keep a frame counter and stamp every event with the frame it happened in.
class TimelineTest : public LayoutTest {
  protected:
    // Sounds and timeline events go into the same log as the delegate's callbacks, so a test can
    // compare the order across all these kinds and not just within one.
    TimelineTest() {
        runtime.hooks().setTimelineSound(
            [this](const std::string& file) { events.push_back("sound " + file); });
        runtime.hooks().setTimelineObserver(
            [this](TimelineEvent event, Node* owner, const std::string& name) {
                // No frame number is added here. Events raised directly by runTimeline, outside a
                // frame, therefore stay unstamped unless stampedFrames adds the mark later.
                events.push_back(
                    std::string(event == TimelineEvent::Started ? "started " : "finished ") + name +
                    " of " + (owner ? owner->getName() : "?"));
            });
    }

    /// Runs frames, stamping the events they produce with "@frame".
    void stampedFrames(int count) {
        for (int i = 0; i < count; ++i) {
            // Only entries added during this one frame get the stamp. Older entries, such as the
            // "started" line from a runTimeline call made between frames, must keep their text.
            const size_t before = events.size();
            frames(1);
            // The counter moves after the frame has run but before stamping, so the first frame is
            // 1. An event at time t seconds thus carries the stamp t * 60 + 1.
            ++frame;
            for (size_t e = before; e < events.size(); ++e) {
                events[e].append("@").append(std::to_string(frame));
            }
        }
    }

    /// Reads a layout whose root is a RecordingLayer, makes it the delegate, puts it on stage.
    Ref<Node> stage(const std::string& text) {
        // The checks are EXPECT and not ASSERT because a fatal assertion needs a function that
        // returns void. The explicit return below stops a null root from being dereferenced.
        auto root = read(text);
        EXPECT_TRUE(root);
        EXPECT_TRUE(errors.empty()) << errors.front();
        if (!root)
            return root;
        // If the root is of another class the cast gives null, and the manager is left without a
        // delegate.
        manager->setDelegate(dynamic_cast<RecordingLayer*>(root.get()));
        enterStage(*root);
        // Cleared last, so that whatever reading the layout and entering the stage logged does not
        // mix with the events a test compares.
        events.clear();
        return root;
    }

    // Counts only frames run through stampedFrames. Plain frames() calls advance the clock but not
    // this number, so stamps can be made relative to a later run.
    int frame = 0;
};

// The layout position (5, 5) differs from the first key (0, 0), so a start that fails to apply
// first-frame values shows. The length of 1.5 goes past the last keys at 1, which tests that final
// values hold.
const char* const kWalk = R"({
  "root": {"type": "Layer", "class": "Scene", "name": "round", "children": [
    {"type": "Sprite", "name": "boy", "image": "image/boy.png", "position": [5, 5],
     "animation": {"walk": {
       "position": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [60, 120]}],
       "rotation": [{"time": 0, "value": 0, "easing": "easeIn", "rate": 2},
                    {"time": 1, "value": 100}],
       "scale": [{"time": 0, "value": 1, "easing": "easeOut", "rate": 2},
                 {"time": 1, "value": [2, 3]}],
       "opacity": [{"time": 0, "value": 255, "easing": "instant"}, {"time": 0.5, "value": 0},
                   {"time": 1, "value": 255}],
       "color": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [255, 60, 0]}],
       "visible": [{"time": 0, "value": true}, {"time": 0.5, "value": false}],
       "frame": [{"time": 0, "value": "image/boy.png"},
                 {"time": 0.25, "value": {"image": "image/boy2.png"}}]
     }}}
  ]},
  "timelines": [{"name": "walk", "length": 1.5}]
})";

// The expected look of the sprite at one moment of the timeline, with time in seconds since its
// start.
struct WalkSample {
    float time;
    Vec2 position;
    float rotation;
    Vec2 scale;
    int opacity;
    Color3B color;
    bool visible;
    const char* picture;
};

// Walks one run of the timeline through all samples without restarting it, so the samples must be
// in rising order of time.
TEST_F(TimelineTest, KeyframeValuesFollowTheFixedClock) {
    auto root = stage(kWalk);
    auto* boy = dynamic_cast<Sprite*>(root->findDescendantByName("boy"));
    ASSERT_NE(boy, nullptr);
    manager->runTimeline("walk");
    EXPECT_EQ(boy->getPosition(), Vec2(0, 0)) << "first-frame values are set at once";

    // The easeOut curve with rate 2 raises progress to the power 1/2, while easeIn with rate 2
    // squares it.
    const float easedHalf = std::sqrt(0.5f);
    // At 0.25 s easeIn gives 0.25 * 0.25 * 100 = 6.25 degrees, and easeOut gives 0.5, so scale is
    // (1.5, 2). Red is 63.75, rounded to 64. Opacity holds 255 until its instant key at 0.5 s,
    // then climbs linearly from 0, so at 0.75 s it is 127.5, rounded to 128.
    const WalkSample samples[] = {
        {0, {0, 0}, 0, {1, 1}, 255, {0, 0, 0}, true, "image/boy.png"},
        {0.25f, {15, 30}, 6.25f, {1.5f, 2}, 255, {64, 15, 0}, true, "image/boy2.png"},
        {0.5f,
         {30, 60},
         25,
         {1 + easedHalf, 1 + 2 * easedHalf},
         0,
         {128, 30, 0},
         false,
         "image/boy2.png"},
        {0.75f,
         {45, 90},
         56.25f,
         {1 + std::sqrt(0.75f), 1 + 2 * std::sqrt(0.75f)},
         128,
         {191, 45, 0},
         false,
         "image/boy2.png"},
        {1, {60, 120}, 100, {2, 3}, 255, {255, 60, 0}, false, "image/boy2.png"},
        {1.5f, {60, 120}, 100, {2, 3}, 255, {255, 60, 0}, false, "image/boy2.png"},
    };
    int ranFrames = 0;
    for (const WalkSample& sample : samples) {
        // The first frame after the start plays time zero, hence the added one: 0.25 s is frame 16
        // and 1.5 s is frame 91.
        const int frameOfSample = static_cast<int>(std::lround(sample.time * 60)) + 1;
        // Runs only the difference from the previous sample: 1 frame for the first, then 15 more
        // to reach frame 16.
        frames(frameOfSample - ranFrames);
        ranFrames = frameOfSample;
        SCOPED_TRACE("time " + std::to_string(sample.time));
        // Interpolated floats get a small tolerance. Opacity, colour, visibility and picture are
        // discrete and must match exactly.
        EXPECT_NEAR(boy->getPositionX(), sample.position.x, 1e-3);
        EXPECT_NEAR(boy->getPositionY(), sample.position.y, 1e-3);
        EXPECT_NEAR(boy->getRotation(), sample.rotation, 1e-3);
        EXPECT_NEAR(boy->getScaleX(), sample.scale.x, 1e-3);
        EXPECT_NEAR(boy->getScaleY(), sample.scale.y, 1e-3);
        EXPECT_EQ(boy->getOpacity(), sample.opacity);
        EXPECT_EQ(boy->getColor(), sample.color);
        EXPECT_EQ(boy->isVisible(), sample.visible);
        EXPECT_EQ(boy->pictureName(), sample.picture);
    }
}

// Checks the two frames on either side of the keys at 0.5 s, since a change one frame early or
// late would slip past the coarser samples of the walk test.
TEST_F(TimelineTest, InstantChangesLandOnTheirExactFrame) {
    auto root = stage(kWalk);
    auto* boy = root->findDescendantByName("boy");
    manager->runTimeline("walk");
    frames(30);  // time 29/60
    EXPECT_TRUE(boy->isVisible());
    EXPECT_EQ(boy->getOpacity(), 255);
    frames(1);  // time 0.5
    EXPECT_FALSE(boy->isVisible());
    EXPECT_EQ(boy->getOpacity(), 0);
}

// The callback at time 1 is listed before the one at time 0, so firing in file order would not
// give the expected log.
const char* const kShow = R"({
  "root": {"type": "Layer", "class": "Scene", "name": "round"},
  "timelines": [{"name": "show", "length": 1,
    "callbacks": [{"time": 1, "selector": "callBack"}, {"time": 0, "selector": "callBack"},
                  {"time": 0.5, "selector": "onHit"}],
    "sounds": [{"time": 0.25, "file": "wav/a.mp3"}, {"time": 1, "file": "wav/b.mp3"}]}]
})";

TEST_F(TimelineTest, CallbacksSoundsAndCompletionComeOnceAtTheirTimes) {
    auto root = stage(kShow);
    manager->runTimeline("show");
    EXPECT_EQ(manager->runningTimelineName(), "show");
    // The timeline is over at frame 61. The frames after that would reveal anything that fires
    // twice.
    stampedFrames(150);
    // The start is reported inside runTimeline and has no stamp. On the last frame the order is
    // callback, sound, "finished" from the observer, then "completed" to the delegate.
    const EventLog expected = {
        "started show of round",
        "callback callBack on Scene:round@1",
        "sound wav/a.mp3@16",
        "callback onHit on Scene:round@31",
        "callback callBack on Scene:round@61",
        "sound wav/b.mp3@61",
        "finished show of round@61",
        "completed show on Scene:round@61",
    };
    EXPECT_EQ(events, expected);
    EXPECT_EQ(manager->runningTimelineName(), "");
}

// A restart must discard the first run silently, or its completion would be counted as well.
TEST_F(TimelineTest, InterruptedTimelineReportsNoCompletion) {
    auto root = stage(kShow);
    manager->runTimeline("show");
    // These frames are not stamped, so the second run counts from frame 1 and completes at 61. The
    // first run only gets to 29/60 s.
    frames(30);
    manager->runTimeline("show");  // starts over: only the second run completes
    stampedFrames(70);
    EXPECT_EQ(std::count(events.begin(), events.end(), "completed show on Scene:round@61"), 1);
    // Counts completions with whatever stamp, so one at a wrong frame also makes the test fail.
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const std::string& e) { return e.rfind("completed", 0) == 0; }),
              1);
}

// The running timeline depends on the root's actions: ending them clears the running name at once,
// without waiting for the next frame.
TEST_F(TimelineTest, StoppingTheRootsActionsStopsTheTimeline) {
    auto root = stage(kShow);
    manager->runTimeline("show");
    frames(10);
    root->stopAllActions();
    EXPECT_EQ(manager->runningTimelineName(), "");
    // Drops what was logged up to the stop, so the check covers only the frames that follow.
    events.clear();
    frames(100);
    EXPECT_TRUE(events.empty());
}

// The timeline must run to its end both with no delegate and with one that has been destroyed.
TEST_F(TimelineTest, DelegateCanBeClearedAndMayDie) {
    auto root = stage(kShow);
    manager->setDelegate(nullptr);
    manager->runTimeline("show");
    frames(61);
    // The name has no stamp here because the frames were run with frames() and not
    // stampedFrames().
    EXPECT_EQ(std::count(events.begin(), events.end(), "completed show on Scene:round"), 0);

    auto listener = RecordingLayer::create();
    listener->setName("gone");
    manager->setDelegate(listener.get());
    // The manager does not keep its delegate alive. Once the last reference goes, getDelegate must
    // return null and not a stale pointer.
    listener = nullptr;  // the delegate dies while it is set
    manager->runTimeline("show");
    frames(61);
    EXPECT_EQ(manager->getDelegate(), nullptr);
}

const char* const kChain = R"({
  "root": {"type": "Layer", "class": "Scene", "name": "round", "children": [
    {"name": "flag", "animation": {
      "a": {"position": [{"time": 0, "value": [0, 0]}, {"time": 0.5, "value": [30, 0]}]},
      "b": {"position": [{"time": 0, "value": [100, 0]}, {"time": 0.5, "value": [130, 0]}]}}}]},
  "timelines": [{"name": "a", "length": 0.5, "chain": "b"}, {"name": "b", "length": 0.5},
                {"name": "loop", "length": 0.5, "chain": "loop"}]
})";

// A chained timeline takes over in the frame its predecessor ends: no frame is lost.
TEST_F(TimelineTest, ChainedTimelineStartsWhereThePreviousOneEnds) {
    // Timeline "a" lasts 0.5 s and ends on frame 31. That same frame is time zero of "b", whose
    // first key puts the flag at 100.
    auto root = stage(kChain);
    auto* flag = root->findDescendantByName("flag");
    manager->runTimeline("a");
    stampedFrames(31);
    EXPECT_EQ(manager->runningTimelineName(), "b");
    EXPECT_FLOAT_EQ(flag->getPositionX(), 100);
    stampedFrames(1);
    // One frame into "b" is 1/60 s of a 0.5 s move over 30 points, so the flag advances by exactly
    // 1.
    EXPECT_NEAR(flag->getPositionX(), 101, 1e-3);
    stampedFrames(40);
    // The completion of "a" comes before the start of "b" within frame 31, which gives the
    // delegate a chance to act in between. "b" then ends 30 frames later, not 31.
    const EventLog expected = {
        "started a of round",    "finished a of round@31", "completed a on Scene:round@31",
        "started b of round@31", "finished b of round@61", "completed b on Scene:round@61"};
    EXPECT_EQ(events, expected);
}

// Each restart shares the frame of the previous end, so the period is 30 frames. Losing one frame
// per turn would give 31, 62 and 93.
TEST_F(TimelineTest, TimelineChainedToItselfLoopsWithAnExactPeriod) {
    auto root = stage(kChain);
    manager->runTimeline("loop");
    stampedFrames(91);
    EXPECT_EQ(std::count(events.begin(), events.end(), "completed loop on Scene:round@31"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "completed loop on Scene:round@61"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "completed loop on Scene:round@91"), 1);
    EXPECT_EQ(manager->runningTimelineName(), "loop");
}

TEST_F(TimelineTest, TimelineTheDelegateStartsReplacesTheChainedOne) {
    // Starts another timeline from inside the completion call, while the manager is still handling
    // the end of "a".
    struct Redirect : AnimationManagerDelegate {
        AnimationManager* manager = nullptr;
        void completedAnimationSequenceNamed(const std::string& name) override {
            if (name == "a")
                manager->runTimeline("loop");
        }
    } redirect;
    auto root = stage(kChain);
    redirect.manager = manager.get();
    manager->setDelegate(&redirect);
    manager->runTimeline("a");
    frames(31);
    // The chain names "b", but a timeline started by the delegate wins and must not be overwritten
    // when the call returns.
    EXPECT_EQ(manager->runningTimelineName(), "loop");
}

// Uses read() directly, because stage() would put the root on stage before the waiting period
// could be checked.
TEST_F(TimelineTest, AutoplayTimelineRunsWhenTheLayoutIsRead) {
    auto root = read(R"({
      "root": {"type": "Layer", "class": "Scene", "name": "round", "children": [
        {"name": "sun", "position": [9, 9], "animation": {"rise": {
          "position": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [0, 60]}]}}}]},
      "timelines": [{"name": "rise", "length": 1}],
      "autoplay": "rise"
    })");
    ASSERT_TRUE(root);
    EXPECT_EQ(manager->autoplayTimelineName(), "rise");
    EXPECT_EQ(manager->runningTimelineName(), "rise");
    auto* sun = root->findDescendantByName("sun");
    // The first key already replaces the layout position (9, 9) at read time.
    EXPECT_EQ(sun->getPosition(), Vec2(0, 0));
    frames(30);
    EXPECT_EQ(sun->getPosition(), Vec2(0, 0)) << "nothing moves before the scene is on stage";
    enterStage(*root);
    // Time counts from the entry on stage, not from the read: frame 31 is 0.5 s, half of the 60
    // points.
    frames(31);
    EXPECT_NEAR(sun->getPositionY(), 30, 1e-3);
}

// A timeline starts from the layout's picture: what other timelines animate goes back to the
// values the layout gave.
TEST_F(TimelineTest, PropertiesThisTimelineLeavesAloneGoBackToTheLayoutValues) {
    auto root = stage(R"({
      "root": {"type": "Layer", "class": "Scene", "name": "round", "children": [
        {"name": "cloud", "position": [200, 500], "rotation": 0, "animation": {
          "drift": {"position": [{"time": 0, "value": [0, 500]}]},
          "spin": {"rotation": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}}}]},
      "timelines": [{"name": "drift", "length": 1}, {"name": "spin", "length": 1}]
    })");
    auto* cloud = root->findDescendantByName("cloud");
    manager->runTimeline("drift");
    frames(2);
    EXPECT_EQ(cloud->getPosition(), Vec2(0, 500));
    manager->runTimeline("spin");
    // No frame has run since the call, so the return to the layout position happens inside
    // runTimeline.
    EXPECT_EQ(cloud->getPosition(), Vec2(200, 500));
}

// The name is looked up before the current timeline is touched, so a wrong name leaves "show"
// running.
TEST_F(TimelineTest, UnknownTimelineNameGivesOneLineAndChangesNothing) {
    auto root = stage(kShow);
    manager->runTimeline("show");
    frames(5);
    manager->runTimeline("nope");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no timeline named \"nope\""), std::string::npos);
    EXPECT_EQ(manager->runningTimelineName(), "show");
}

// --- stop mark and exemption ---------------------------------------------------------------------

const char* const kFight = R"({
  "root": {"type": "Layer", "class": "Scene", "name": "round", "children": [
    {"name": "enemy", "position": [50, 50], "animation": {
      "attack": {"position": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [60, 0]}]},
      "dead": {"rotation": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}}},
    {"name": "boy", "animation": {
      "attack": {"position": [{"time": 0, "value": [500, 0]}, {"time": 1, "value": [440, 0]}]}}},
    {"type": "SubLayout", "file": "ccb/Boat_960x640.ccbi", "member": "m_ship"}
  ]},
  "timelines": [{"name": "attack", "length": 1}, {"name": "dead", "length": 1}]
})";

TEST_F(TimelineTest, StoppedManagerIgnoresEveryRunUntilTheMarkIsCleared) {
    auto root = stage(kFight);
    auto* enemy = root->findDescendantByName("enemy");
    manager->runTimeline("attack");
    frames(31);
    EXPECT_FALSE(manager->isStopped());
    manager->stop();
    EXPECT_TRUE(manager->isStopped());
    EXPECT_EQ(enemy->numberOfRunningActions(), 0u);
    EXPECT_EQ(manager->runningTimelineName(), "");
    // Taken after the stop, so the test compares against wherever the node was left and not a
    // fixed point.
    const Vec2 frozen = enemy->getPosition();

    events.clear();
    // A run needs 61 frames, so 70 would let each one play to its end if the mark were ignored.
    for (const char* name : {"attack", "dead", "attack"}) {
        manager->runTimeline(name);
        frames(70);
    }
    EXPECT_EQ(enemy->getPosition(), frozen);
    EXPECT_FLOAT_EQ(enemy->getRotation(), 0);
    // Even the "started" event must be absent, and an ignored run is not an error either.
    EXPECT_TRUE(events.empty()) << events.front();
    EXPECT_TRUE(errors.empty());

    manager->clearStopped();
    manager->runTimeline("dead");
    frames(61);
    EXPECT_FLOAT_EQ(enemy->getRotation(), 90);
    EXPECT_EQ(events.back(), "completed dead on Scene:round");
}

// The action was started by the test and not by a timeline, yet stop() ends it as well.
TEST_F(TimelineTest, StopAlsoEndsTheRootsActions) {
    auto root = stage(kFight);
    auto shake = make<CountingAction>(5);
    root->runAction(shake);
    manager->stop();
    EXPECT_EQ(root->numberOfRunningActions(), 0u);
}

TEST_F(TimelineTest, StopOnOneManagerDoesNotBlockAnother) {
    auto root = stage(kFight);
    auto* boat = root->findDescendantByName("boat");
    // A sub-layout has its own manager, reached through the user object of the sub-layout's root
    // node.
    auto* boatManager = dynamic_cast<AnimationManager*>(boat->getUserObject());
    ASSERT_NE(boatManager, nullptr);
    // The boat's manager needs its own delegate for the completion to be logged under the boat's
    // name.
    boatManager->setDelegate(dynamic_cast<RecordingLayer*>(boat));

    manager->stop();
    boatManager->runTimeline("sink");
    frames(61);
    EXPECT_NEAR(boat->findDescendantByName("hull")->getPositionY(), -60, 1e-3);
    EXPECT_EQ(events.back(), "completed sink on Custom:boat");

    // The reverse direction: with the boat stopped and the outer mark cleared, the outer manager
    // must run again and leave the boat's mark in place.
    boatManager->stop();
    manager->clearStopped();
    manager->runTimeline("dead");
    EXPECT_EQ(manager->runningTimelineName(), "dead");
    EXPECT_TRUE(boatManager->isStopped()) << "each manager keeps its own mark";
}

TEST_F(TimelineTest, DetachedNodeKeepsItsOwnActionAndIsNotMoved) {
    auto root = stage(kFight);
    auto* enemy = root->findDescendantByName("enemy");
    auto* boy = root->findDescendantByName("boy");
    enemy->setPosition(7, 7);
    // Two seconds outlast the 61 frames below, so the action is still running when the node is
    // linked again.
    auto tint = make<CountingAction>(2);
    enemy->runAction(tint);
    enemy->detachFromTimelines();
    EXPECT_TRUE(enemy->isDetachedFromTimelines());

    manager->runTimeline("attack");
    frames(31);
    EXPECT_EQ(enemy->getPosition(), Vec2(7, 7)) << "no first-frame value, no keyframes";
    // One step per frame shows that starting the timeline neither ended nor paused the node's
    // action.
    EXPECT_EQ(tint->steps, 31) << "its own action went on";
    // Halfway from 500 to 440.
    EXPECT_NEAR(boy->getPositionX(), 470, 1e-3) << "the other nodes play as usual";
    frames(30);
    EXPECT_EQ(events.back(), "completed attack on Scene:round");

    enemy->linkToTimelines();
    EXPECT_FALSE(enemy->isDetachedFromTimelines());
    manager->runTimeline("attack");
    // Once linked, the node is treated like the others: the start clears its actions, and one
    // keyframe action is left.
    EXPECT_EQ(enemy->numberOfRunningActions(), 1u) << "the tint is replaced by the keyframes";
    frames(31);
    EXPECT_NEAR(enemy->getPositionX(), 30, 1e-3);
}

// Detaching protects a node from runTimeline, but not from stop().
TEST_F(TimelineTest, StopEndsTheActionsOfDetachedNodesToo) {
    auto root = stage(kFight);
    auto* enemy = root->findDescendantByName("enemy");
    enemy->runAction(make<CountingAction>(2));
    enemy->detachFromTimelines();
    manager->stop();
    EXPECT_EQ(enemy->numberOfRunningActions(), 0u);
}

TEST_F(TimelineTest, CallbackMayStopItsOwnTimeline) {
    auto root = read(kShow);
    struct Stopper : AnimationManagerDelegate {
        int completions = 0;
        void completedAnimationSequenceNamed(const std::string&) override { ++completions; }
    } stopper;
    manager->setDelegate(&stopper);
    enterStage(*root);
    AnimationManager* own = manager.get();
    // Replaces the recording hook of the fixture. The first sound, at 0.25 s, stops the manager
    // from within the timeline's own step, before the callback due at 0.5 s.
    runtime.hooks().setTimelineSound([own](const std::string&) { own->stop(); });
    manager->runTimeline("show");
    frames(100);
    EXPECT_EQ(stopper.completions, 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "callback onHit on Scene:round"), 0)
        << "nothing after the stop fires";
}

TEST_F(TimelineTest, ManagerThatDiesWhileItsTimelineRunsLeavesNoDanglingWork) {
    auto root = stage(kShow);
    manager->runTimeline("show");
    frames(5);
    // Both fixture references are dropped in mid-run while the root stays on stage, so frames keep
    // coming after the release.
    manager = nullptr;
    reader = nullptr;
    frames(100);
    EXPECT_EQ(std::count(events.begin(), events.end(), "completed show on Scene:round"), 0);
}

TEST_F(TimelineTest, IdleFramesAfterATimelineLeaveNoActionsBehind) {
    auto root = stage(kWalk);
    manager->runTimeline("walk");
    // The length of 1.5 s ends on frame 91. By then the action manager must have dropped its
    // targets as well as their finished actions.
    frames(91);
    EXPECT_EQ(runtime.actions().targetCount(), 0u);
}

}  // namespace
