// Round 6's tumble lands where the round's geometry says: the group is thrown to half the body's
// width below the figure's place in the layout, and the figure then stands half the body's height
// below where the body came down. The body picture is taller than it is wide, so a swap of the
// two shows.
#include <string>
#include <vector>

#include "../support/RoundOnStage.h"
#include "Round6.h"

namespace {

class Round6Test : public test_support::RoundOnStage<Round6> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(openRound(6));
        group = round_->findDescendantByName("m_rootNode");
        body = round_->findDescendantByName("m_spBody");
        figure = round_->findDescendantByName("m_spKill");
        ASSERT_TRUE(group && body && figure);
    }

    /// A finger that touches the boy's body and is lifted at once.
    void tapBody() {
        engine::Touch finger(0, body->convertToWorldSpaceAR({0, 0}));
        ASSERT_TRUE(round_->onTouchBegan(finger));
        round_->onTouchEnded(finger);
    }

    engine::Node* group = nullptr;
    engine::Node* body = nullptr;
    engine::Node* figure = nullptr;
};

TEST_F(Round6Test, TumbleEndsHalfABodyWidthBelowTheFigureAndTheFigureHalfAHeightBelowTheBody) {
    const engine::Vec2 figureInLayout = figure->getPosition();
    const engine::Size bodySize = body->getContentSize();
    ASSERT_NE(bodySize.width, bodySize.height);
    EXPECT_FALSE(figure->isVisible());

    tapBody();
    wait(3.2f);  // the run (2.4 s), the throw (0.5 s) and a little more

    EXPECT_EQ(round_->roundState(), kRoundFailed);
    EXPECT_FALSE(group->isVisible());
    EXPECT_TRUE(figure->isVisible());
    EXPECT_NEAR(group->getPositionX(), figureInLayout.x, 0.01f);
    EXPECT_NEAR(group->getPositionY(), figureInLayout.y - 0.5f * bodySize.width, 0.01f);
    const engine::Vec2 bodyInWorld = group->convertToWorldSpace(body->getPosition());
    EXPECT_NEAR(figure->getPositionX(), bodyInWorld.x, 0.01f);
    EXPECT_NEAR(figure->getPositionY(), bodyInWorld.y - 0.5f * bodySize.height, 0.01f);
    EXPECT_NEAR(group->getRotation(), 85, 0.01f);
    EXPECT_EQ(errors, std::vector<std::string>{});
}

TEST_F(Round6Test, OnlyTheFirstTouchIsTakenOnceTheRunHasStarted) {
    engine::Touch empty(1, {480, 60});
    EXPECT_TRUE(round_->onTouchBegan(empty));  // taken, starts nothing
    tapBody();
    engine::Touch late(2, body->convertToWorldSpaceAR({0, 0}));
    EXPECT_FALSE(round_->onTouchBegan(late));
}

}  // namespace
