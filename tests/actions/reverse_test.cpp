// reverse(): an action followed by its reverse leaves the node as it found it, and the reverse
// retraces the way back.
#include <functional>

#include "ActionFixture.h"

using namespace engine;

namespace {

// Checks reverse() from three sides: where a node ends up, the path it takes there, and which
// actions have a reverse at all. The first test takes a snapshot of a node, runs an action and its
// reverse as one sequence, and compares a second snapshot with the first. The second records a
// position per frame going forward and reads that record from its end while the reverse runs on
// another node. The last two look only at the type, rate or absence of the returned action, and
// run nothing.
struct Look {
    Vec2 position;
    float rotation, scaleX, scaleY;
    Color3B color;
    std::uint8_t opacity;
    bool visible;
};

Look lookOf(const Node& n) {
    return {n.getPosition(), n.getRotation(), n.getScaleX(), n.getScaleY(),
            n.getColor(),    n.getOpacity(),  n.isVisible()};
}

// Floats get a tolerance because going there and back accumulates rounding; colour, opacity and
// visibility must come back exactly.
void expectSameLook(const Look& a, const Look& b) {
    EXPECT_NEAR(a.position.x, b.position.x, 1e-3f);
    EXPECT_NEAR(a.position.y, b.position.y, 1e-3f);
    EXPECT_NEAR(a.rotation, b.rotation, 1e-3f);
    EXPECT_NEAR(a.scaleX, b.scaleX, 1e-5f);
    EXPECT_NEAR(a.scaleY, b.scaleY, 1e-5f);
    EXPECT_EQ(a.color, b.color);
    EXPECT_EQ(a.opacity, b.opacity);
    EXPECT_EQ(a.visible, b.visible);
}

}  // namespace

TEST_F(ActionTest, AnActionThenItsReverseLeavesTheNodeAsItWas) {
    struct Case {
        const char* what;
        std::function<Ref<FiniteTimeAction>()> make;
    };
    const Case cases[] = {
        {"move-by",
         [] {
             return MoveBy::create(0.3f, {17, -4});
         }},
        {"rotate-by", [] { return RotateBy::create(0.25f, 400); }},
        {"scale-by per axis", [] { return ScaleBy::create(0.2f, 2, 0.25f); }},
        {"jump-by",
         [] {
             return JumpBy::create(0.4f, {30, 5}, 20, 3);
         }},
        {"bezier-by",
         [] {
             return BezierBy::create(0.5f, {{10, 40}, {60, -20}, {80, 10}});
         }},
        {"tint-by", [] { return TintBy::create(0.2f, -40, -80, -120); }},
        {"hide (on a visible node)", [] { return Hide::create(); }},
        {"delay", [] { return DelayTime::create(0.1f); }},
        {"sequence of a move, a turn and a hide",
         [] {
             // The reverse undoes the parts last to first: Show turns into Hide, Hide into Show,
             // then the turn and the move run back. The node therefore ends visible.
             return Sequence::create(MoveBy::create(0.1f, {5, 0}), RotateBy::create(0.1f, 30),
                                     Hide::create(), Show::create());
         }},
        {"spawn of parts of unequal length",
         [] {
             return Spawn::create(MoveBy::create(0.3f, {40, 0}), ScaleBy::create(0.1f, 3));
         }},
        {"repeat of a move",
         [] {
             return Repeat::create(MoveBy::create(0.05f, {3, 1}), 4);
         }},
        {"ease-in of a move",
         [] {
             return EaseIn::create(MoveBy::create(0.2f, {0, 50}), 3);
         }},
        {"ease-in-out of a sequence",
         [] {
             return EaseInOut::create(
                 Sequence::create(MoveBy::create(0.1f, {9, 0}), MoveBy::create(0.1f, {0, 9})), 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto subject = addNode();
        subject->setPosition(100, 200);
        // The channels leave room for the tint case: -40, -80 and -120 give 160, 100 and 40, so no
        // channel reaches 0, where clamping would lose what the reverse has to add back.
        subject->setColor({200, 180, 160});
        const Look before = lookOf(*subject);
        auto forward = c.make();
        // The reverse is made before the forward action has run, so it can't depend on anything
        // learned from a target.
        auto back = forward->reverse();
        ASSERT_TRUE(back);
        EXPECT_FLOAT_EQ(back->getDuration(), forward->getDuration());
        subject->runAction(Sequence::create(forward, back));
        stepUntilIdle(subject.get());
        expectSameLook(lookOf(*subject), before);
    }
}

TEST_F(ActionTest, ReverseRetracesThePathBackwards) {
    // Where the reverse is at time s is where the forward action was at time T - s.
    struct Case {
        const char* what;
        std::function<Ref<FiniteTimeAction>()> make;
    };
    const Case cases[] = {
        {"bezier-by",
         [] {
             return BezierBy::create(1, {{0, 90}, {120, 60}, {60, -30}});
         }},
        {"spawn: the shorter part moves at the end of the reverse",
         [] {
             // Forward at 0.75 s is at (45, 30), the y part having ended at 0.5 s. The reverse
             // must be there at 0.25 s, so its y part has to wait half a second before it starts
             // down.
             return Spawn::create(MoveBy::create(1, {60, 0}), MoveBy::create(0.5f, {0, 30}));
         }},
        {"sequence",
         [] {
             return Sequence::create(MoveBy::create(0.25f, {20, 0}),
                                     MoveBy::create(0.75f, {0, 20}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto forward = addNode();
        forward->runAction(c.make());
        std::vector<Vec2> path;
        // 61 steps, because the first is time 0: path[0] is the start and path[60] the position at
        // 1 s.
        for (int frame = 0; frame <= 60; ++frame) {
            clock.step();
            path.push_back(forward->getPosition());
        }
        auto backward = addNode();
        // The reversed actions are relative, so the second node has to start where the first one
        // ended for the two paths to coincide.
        backward->setPosition(path.back());
        backward->runAction(c.make()->reverse());
        for (int frame = 0; frame <= 60; frame += 1) {
            clock.step();
            EXPECT_NEAR(backward->getPositionX(), path[60 - frame].x, 1e-3f) << frame;
            EXPECT_NEAR(backward->getPositionY(), path[60 - frame].y, 1e-3f) << frame;
        }
    }
}

TEST_F(ActionTest, ReversesOfFadesVisibilityAndEasing) {
    auto fadeIn = FadeIn::create(0.2f);
    EXPECT_TRUE(refCast<FadeOut>(fadeIn->reverse()));
    EXPECT_TRUE(refCast<FadeIn>(FadeOut::create(0.2f)->reverse()));
    EXPECT_TRUE(refCast<Hide>(Show::create()->reverse()));
    EXPECT_TRUE(refCast<Show>(Hide::create()->reverse()));

    auto easeIn = EaseIn::create(MoveBy::create(1, {10, 0}), 2);
    // The reverse swaps the kind of ease and keeps the rate at 2, rather than staying an EaseIn
    // with the rate inverted.
    auto back = refCast<EaseOut>(easeIn->reverse());
    ASSERT_TRUE(back);
    EXPECT_FLOAT_EQ(back->getRate(), 2);
    EXPECT_TRUE(refCast<EaseIn>(EaseOut::create(DelayTime::create(1), 2)->reverse()));

    auto repeated = RepeatForever::create(MoveBy::create(0.1f, {1, 0}))->reverse();
    EXPECT_TRUE(repeated);
}

TEST_F(ActionTest, ActionsWithoutAnUndoHaveNoReverse) {
    // Most of these go to a given value, and where they would have to return to is not known until
    // they run. ScaleBy by 0 is relative, but no factor brings a scale back from 0. The sequence
    // shows that one part without a reverse leaves the whole without one, even though its MoveBy
    // has one.
    const Ref<FiniteTimeAction> absolute[] = {
        MoveTo::create(1, {}),
        RotateTo::create(1, 0),
        ScaleTo::create(1, 1),
        JumpTo::create(1, {}, 10, 1),
        BezierTo::create(1, {}),
        FadeTo::create(1, 0),
        TintTo::create(1, 0, 0, 0),
        ScaleBy::create(1, 0),
        Sequence::create(MoveBy::create(1, {}), MoveTo::create(1, {})),
    };
    for (const auto& action : absolute) {
        EXPECT_FALSE(action->reverse());
    }
}
