// Timing on the fixed clock: when sequences end, where actions are at chosen frames, how often
// repeats run and when their instants fire.
#include <functional>
#include <string>
#include <vector>

#include "ActionFixture.h"

using namespace engine;

namespace {
// Pins actions to exact frames by stepping the fixture's clock, 60 frames to the second, with the
// first frame after a start counting as time 0. That is why an action of n frames needs n + 1
// steps to finish. Some tests count the steps until a node is idle, others read a node's values at
// given frames, and others log from callbacks the frame they ran in. Many durations are
// deliberately not whole frames, so that time lost or rounded at the joins between parts would
// show up as a wrong count.
Ref<FiniteTimeAction> delay(float seconds) {
    return DelayTime::create(seconds);
}
}  // namespace

TEST_F(ActionTest, SequencesEndOnTheFrameOfTheirTotalHoweverTheFramesSplitThem) {
    struct Case {
        const char* what;
        std::function<Ref<Action>()> make;
        double seconds;
    };
    const Case cases[] = {
        {"one move of 0.5 s",
         [] {
             return MoveBy::create(0.5f, {10, 0});
         },
         0.5},
        {"0.5 s then 0.1 s (the match strike)",
         [] { return Sequence::create(MoveTo::create(0.5f, {}), MoveTo::create(0.1f, {})); }, 0.6},
        {"seven parts of 0.02 s, none on a frame edge",
         [] {
             // The total of 0.14 s is 8.4 frames, so it is over on frame 9. Each part is 1.2
             // frames, and starting each on a whole frame would stretch the sequence to 14.
             Sequence::Parts parts;
             for (int i = 0; i < 7; ++i) {
                 parts.push_back(MoveBy::create(0.02f, {1, 0}));
             }
             return Sequence::create(parts);
         },
         0.14},
        {"three parts of 0.025 s and an instant",
         [] {
             return Sequence::create(delay(0.025f), delay(0.025f), Show::create(), delay(0.025f));
         },
         0.075},
        {"nested sequences",
         [] {
             return Sequence::create(Sequence::create(delay(0.01f), delay(0.03f)),
                                     Sequence::create(delay(0.07f), delay(0.09f)));
         },
         0.2},
        {"a spawn lasts its longest part",
         [] { return Spawn::create(delay(0.1f), delay(0.35f), delay(0.2f)); }, 0.35},
        {"an eased sequence",
         [] { return EaseInOut::create(Sequence::create(delay(0.13f), delay(0.13f)), 2); }, 0.26},
        {"only instants: done in the first step",
         [] { return Sequence::create(Show::create(), Hide::create()); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one node and follow each other on it. That is fine here because only the
        // number of steps is checked, not where the node ends or whether it is visible.
        node->runAction(c.make());
        EXPECT_EQ(stepUntilIdle(node.get()), framesFor(c.seconds) + 1);
    }
}

TEST_F(ActionTest, ValuesAtChosenFrames) {
    struct Case {
        const char* what;
        std::function<Ref<Action>()> make;
        std::function<float(const Node&)> read;
        // Frames must be in ascending order, since the clock only steps forward from one entry to
        // the next.
        std::vector<std::pair<int, float>> frameAndValue;
    };
    const Case cases[] = {
        {"move-by 60 over 1 s: one unit a frame",
         [] {
             return MoveBy::create(1, {60, 0});
         },
         [](const Node& n) { return n.getPositionX(); },
         {{0, 0}, {1, 1}, {30, 30}, {60, 60}, {61, 60}}},
        {"move-to (120, 0) over 0.5 s",
         [] {
             return MoveTo::create(0.5f, {120, 0});
         },
         [](const Node& n) { return n.getPositionX(); },
         {{0, 0}, {15, 60}, {30, 120}}},
        {"rotate-by -90 over 0.5 s",
         [] { return RotateBy::create(0.5f, -90); },
         [](const Node& n) { return n.getRotation(); },
         {{0, 0}, {15, -45}, {30, -90}}},
        {"scale-to 3 over 1 s",
         [] { return ScaleTo::create(1, 3); },
         [](const Node& n) { return n.getScaleY(); },
         {{0, 1}, {30, 2}, {60, 3}}},
        {"scale-by 0.5 over 1 s",
         [] { return ScaleBy::create(1, 0.5f); },
         [](const Node& n) { return n.getScaleX(); },
         {{30, 0.75f}, {60, 0.5f}}},
        {"fade-out: opaque to clear",
         [] { return FadeOut::create(0.1f); },
         [](const Node& n) { return float(n.getOpacity()); },
         {{0, 255}, {3, 128}, {6, 0}}},
        {"fade-to 55 from 255",
         [] { return FadeTo::create(1, 55); },
         [](const Node& n) { return float(n.getOpacity()); },
         {{30, 155}, {60, 55}}},
        {"tint-to black: red channel",
         [] { return TintTo::create(1, 0, 0, 0); },
         [](const Node& n) { return float(n.getColor().r); },
         {{0, 255}, {30, 128}, {60, 0}}},
        {"tint-by -100 on green",
         [] { return TintBy::create(1, 0, -100, 0); },
         [](const Node& n) { return float(n.getColor().g); },
         {{30, 205}, {60, 155}}},
        {"jump-by 2 hops of height 40: apex, ground, apex, ground",
         [] {
             // Each hop takes 30 frames, so the node is at its height of 40 halfway through each,
             // at frames 15 and 45, and on the ground at 30 and 60.
             return JumpBy::create(1, {0, 0}, 40, 2);
         },
         [](const Node& n) { return n.getPositionY(); },
         {{15, 40}, {30, 0}, {45, 40}, {60, 0}}},
        {"bezier-by through symmetric controls: x halfway at mid-time",
         [] {
             // At t = 0.5 the weights of the three points are 3/8, 3/8 and 1/8, so x is 0 + 37.5 +
             // 12.5 = 50.
             return BezierBy::create(1, {{0, 100}, {100, 100}, {100, 0}});
         },
         [](const Node& n) { return n.getPositionX(); },
         {{30, 50}, {60, 100}}},
        {"bezier-by: y at mid-time is 3/4 of the control height",
         [] {
             return BezierBy::create(1, {{0, 100}, {100, 100}, {100, 0}});
         },
         [](const Node& n) { return n.getPositionY(); },
         {{30, 75}, {60, 0}}},
        {"ease-in rate 2 of a move by 100: quarter way at mid-time",
         [] {
             return EaseIn::create(MoveBy::create(1, {100, 0}), 2);
         },
         [](const Node& n) { return n.getPositionX(); },
         {{30, 25}, {60, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto subject = addNode();
        subject->runAction(c.make());
        // Starting from -1 makes the first step count one larger, which covers the time 0 frame:
        // reaching frame 0 takes 1 step and reaching frame 30 takes 31.
        int frame = -1;
        for (const auto& [at, value] : c.frameAndValue) {
            clock.step(at - frame);
            frame = at;
            // The tolerance is far below 1, so for opacity and colour it also checks the rounding:
            // half of 255 is 127.5 and must read 128.
            EXPECT_NEAR(c.read(*subject), value, 0.02f) << "at frame " << at;
        }
    }
}

TEST_F(ActionTest, RotateToTakesTheShortWayAndLandsOnTheAngleGiven) {
    struct Case {
        float from, to, halfway;
    };
    // Halfway values show the direction and aren't wrapped into one turn. From 350 to 10 the short
    // way is +20, passing 360 at the middle; from 0 to 270 it is -90, passing -45.
    const Case cases[] = {{350, 10, 360}, {10, 350, 0}, {0, 270, -45}, {-170, 170, -180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        node->setRotation(c.from);
        node->runAction(RotateTo::create(1, c.to));
        clock.step(31);
        EXPECT_NEAR(node->getRotation(), c.halfway, 0.01f);
        clock.step(30);
        // The turn from 350 arrives at 370, the same direction as 10, yet the node must read the
        // 10 it was given, not an equivalent angle.
        EXPECT_FLOAT_EQ(node->getRotation(), c.to);
    }
}

TEST_F(ActionTest, InstantsInsideSequencesFireOnceAtTheirTime) {
    std::vector<std::int64_t> fired;
    const std::uint64_t start = clock.frames();
    auto record = CallFunc::create([&] { fired.push_back(since(start)); });
    // The clones copy a lambda that captures by reference, so they log into the same vector. The
    // waits end at 0.1 s and 0.35 s, frames 6 and 21, and the two instants at the end both fire in
    // frame 21.
    node->runAction(Sequence::create(record, delay(0.1f), record->cloneFinite(), delay(0.25f),
                                     record->cloneFinite(), record->cloneFinite()));
    clock.step(60);
    EXPECT_EQ(fired, (std::vector<std::int64_t>{0, 6, 21, 21}));
}

TEST_F(ActionTest, RepeatRunsItsCallbackOncePerRepetition) {
    struct Case {
        const char* what;
        bool callbackFirst;
        std::vector<std::int64_t> frames;
    };
    // 0.05 s is three frames: four repetitions last 0.2 s.
    const Case cases[] = {{"callback after the wait", false, {3, 6, 9, 12}},
                          {"callback before the wait", true, {0, 3, 6, 9}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::int64_t> fired;
        const std::uint64_t start = clock.frames();
        auto record = CallFunc::create([&] { fired.push_back(since(start)); });
        auto once = c.callbackFirst ? Sequence::create(record, delay(0.05f))
                                    : Sequence::create(delay(0.05f), record);
        node->runAction(Repeat::create(once, 4));
        // Twelve frames of waiting plus the one at time 0, wherever the callback stands. With the
        // callback first, the last wait ends on frame 12 with nothing left to log, so the last
        // entry is 9.
        EXPECT_EQ(stepUntilIdle(node.get()), 13);
        EXPECT_EQ(fired, c.frames);
    }
}

TEST_F(ActionTest, RepeatLastsExactlyTimesTheDurationOfItsAction) {
    // 0.12 s is 7.2 frames: rounding each repetition up to whole frames would drift.
    for (unsigned times : {1u, 2u, 5u, 10u, 25u}) {
        SCOPED_TRACE(times);
        node->runAction(Repeat::create(MoveBy::create(0.12f, {1, 0}), times));
        // For 25 repetitions the total is 3 s, or 180 frames; at 8 whole frames each it would be
        // 200.
        EXPECT_EQ(stepUntilIdle(node.get()), framesFor(0.12 * times) + 1);
    }
}

TEST_F(ActionTest, RepeatForeverNeverFinishesAndCarriesLeftoverTime) {
    int runs = 0;
    // 0.025 s is a frame and a half: the runs must alternate between one and two frames.
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.025f), CallFunc::create([&] { ++runs; }))));
    clock.step(1);  // time 0
    clock.step(60);
    // 60 frames are 1 s, which holds 40 runs of 0.025 s. If each run began on a fresh frame there
    // would be only 30.
    EXPECT_EQ(runs, 40);
    clock.step(600);
    // The count carries on from before: 660 frames are 11 s, and 11 / 0.025 = 440.
    EXPECT_EQ(runs, 440);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

TEST_F(ActionTest, ActionsStartedByCallbacksBeginInTheSameFrame) {
    // The callback starts an action on a node whose actions were already stepped this frame:
    // the new action still gets its time 0 in this frame, so the chain lasts 0.3 + 0.2 s.
    auto early = addNode();
    auto late = addNode();
    early->runAction(DelayTime::create(10));  // puts `early` first in the manager's order
    std::int64_t endedAt = -1;
    const std::uint64_t start = clock.frames();
    late->runAction(
        Sequence::create(delay(0.3f), CallFunc::create([&] {
                             early->runAction(Sequence::create(
                                 delay(0.2f), CallFunc::create([&] { endedAt = since(start); })));
                         })));
    clock.step(60);
    // The callback fires on frame 18 and the 0.2 s wait adds 12. Had the new action had its time 0
    // in the next frame, this would be 31.
    EXPECT_EQ(endedAt, 30);
}

TEST_F(ActionTest, PausedNodesKeepTheirActionsWhereTheyAre) {
    node->runAction(MoveBy::create(1, {60, 0}));
    clock.step(31);
    node->pauseSchedulerAndActions();
    clock.step(100);
    EXPECT_NEAR(node->getPositionX(), 30, 0.01f);
    node->resumeSchedulerAndActions();
    // 30 steps and not 31: the move resumes at 0.5 s and doesn't get a second frame at time 0, and
    // the 100 paused frames add nothing.
    EXPECT_EQ(stepUntilIdle(node.get()), 30);
    EXPECT_NEAR(node->getPositionX(), 60, 0.01f);
}
