// Round 6's tumble lands where the round's geometry says: the group is thrown to half the body's
// width below the figure's place in the layout, and the figure then stands half the body's height
// below where the body came down. The body picture is taller than it is wide, so a swap of the
// two shows.
#include <string>

#include "../game/GameFixture.h"
#include "Round6.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"

namespace {

engine::Node* findByName(engine::Node* node, const std::string& name) {
    if (node->getName() == name)
        return node;
    for (const auto& child : node->getChildren()) {
        if (engine::Node* found = findByName(child.get(), name))
            return found;
    }
    return nullptr;
}

class Round6Test : public GameTest {
  protected:
    void SetUp() override {
        auto scene = Round6::scene();
        ASSERT_TRUE(scene);
        engine.director().pushScene(scene);
        clock.advance(0.5);
        round = dynamic_cast<Round6*>(scene->getChildren().front().get());
        ASSERT_NE(round, nullptr);
        group = findByName(round, "m_rootNode");
        body = findByName(round, "m_spBody");
        figure = findByName(round, "m_spKill");
        ASSERT_TRUE(group && body && figure);
    }

    /// A finger that touches the boy's body and is lifted at once.
    void tapBody() {
        engine::Touch finger(0, body->convertToWorldSpaceAR({0, 0}));
        ASSERT_TRUE(round->onTouchBegan(finger));
        round->onTouchEnded(finger);
    }

    Round6* round = nullptr;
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
    clock.advance(3.2);  // the run (2.4 s), the throw (0.5 s) and a little more

    EXPECT_EQ(round->roundState(), kRoundFailed);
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
    EXPECT_TRUE(round->onTouchBegan(empty));  // taken, starts nothing
    tapBody();
    engine::Touch late(2, body->convertToWorldSpaceAR({0, 0}));
    EXPECT_FALSE(round->onTouchBegan(late));
}

}  // namespace
