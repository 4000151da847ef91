// Easing curves: their values at chosen points, and that they keep the ends in place.
#include "ActionFixture.h"

using namespace engine;

// Checks ease() on its own over a table of rates and times, then runs one eased move on a node.
// The curves are powers of t: at rate r, ease-in gives t^r and ease-out t^(1/r). Ease-in-out joins
// two such halves, so rate 2 at 0.75 gives 1 - 0.5 * 0.5^2 = 0.875.
TEST(Easing, CurvesAtChosenPoints) {
    engine::Engine context;
    auto inner = DelayTime::create(1);
    struct Case {
        const char* what;
        Ref<EaseRateAction> ease;
        float t, expected;
    };
    const Case cases[] = {
        {"ease-in 2, a quarter at half time", EaseIn::create(inner, 2), 0.5f, 0.25f},
        {"ease-in 3", EaseIn::create(inner, 3), 0.5f, 0.125f},
        {"ease-out 2: square root", EaseOut::create(inner, 2), 0.25f, 0.5f},
        {"ease-in-out 2 at a quarter", EaseInOut::create(inner, 2), 0.25f, 0.125f},
        {"ease-in-out 2 at half time", EaseInOut::create(inner, 2), 0.5f, 0.5f},
        {"ease-in-out 2 at three quarters", EaseInOut::create(inner, 2), 0.75f, 0.875f},
        {"ease-in of rate 1 is linear", EaseIn::create(inner, 1), 0.3f, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(c.ease->ease(c.t), c.expected, 1e-6f);
        EXPECT_FLOAT_EQ(c.ease->ease(0), 0);
        EXPECT_FLOAT_EQ(c.ease->ease(1), 1);
    }
}

TEST_F(ActionTest, EasedActionKeepsItsDurationAndEndsOnItsTarget) {
    node->runAction(EaseOut::create(MoveTo::create(0.4f, {90, 30}), 3));
    // 0.4 s is 24 frames at 60 a second, plus the first frame at time 0: easing bends the
    // progress, not the duration.
    EXPECT_EQ(stepUntilIdle(node.get()), framesFor(0.4) + 1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 90);
    EXPECT_FLOAT_EQ(node->getPositionY(), 30);
}
