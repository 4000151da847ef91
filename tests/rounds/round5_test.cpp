// Round 5: where the skater's passes take him, and how the winning pass ends in the hole.
#include <functional>

#include "../support/RoundOnStage.h"
#include "Round5.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"
#include "engine/store/KeyValueStore.h"

class Round5Test : public test_support::RoundOnStage<Round5> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(openRound(5));
        skater = dynamic_cast<engine::Sprite*>(round_->findDescendantByName("m_skater"));
        ASSERT_TRUE(skater);
        ASSERT_EQ(skater->getParent(), round_);
    }

    /// Steps frames until `done` holds; false when it did not within `seconds`.
    bool stepUntil(const std::function<bool()>& done, double seconds) {
        for (int frame = 0; frame < seconds * 60; ++frame) {
            if (done())
                return true;
            clock.step();
        }
        return done();
    }
    bool passStarts() {
        return stepUntil([&] { return skater->isVisible(); }, 6);
    }
    bool passEnds() {
        return stepUntil([&] { return !skater->isVisible(); }, 2);
    }

    engine::Sprite* skater = nullptr;
};

TEST_F(Round5Test, TheSkaterWaitsHiddenBehindTheBoyAndJumpsHighAcross) {
    EXPECT_FALSE(skater->isVisible());
    EXPECT_EQ(skater->getPosition(), (engine::Vec2{960, 320}));
    EXPECT_EQ(skater->getZOrder(), 9);
    EXPECT_EQ(round_->getChildByTag(10000)->getZOrder(), 11);

    ASSERT_TRUE(passStarts());
    EXPECT_FALSE(skater->isFlipX());
    clock.advance(0.4);  // half of the arc: the top of the jump, mid screen
    EXPECT_NEAR(skater->getPositionX(), 480, 40);
    EXPECT_NEAR(skater->getPositionY(), 0.25f * 320 + 0.75f * 512, 12);
    ASSERT_TRUE(passEnds());
    EXPECT_EQ(skater->getPosition(), (engine::Vec2{0, 320}));

    ASSERT_TRUE(passStarts());
    EXPECT_TRUE(skater->isFlipX()) << "the second jump goes rightwards";
    ASSERT_TRUE(passEnds());
    EXPECT_EQ(skater->getPosition(), (engine::Vec2{960, 320}));
}

// The first touch comes at once (he then glides leftwards and wins from the left edge) or after
// his first jump (he glides rightwards and wins from the right edge).
class Round5WinningPass : public Round5Test, public ::testing::WithParamInterface<bool> {};

TEST_P(Round5WinningPass, StopsAtSeventyPercentAndSinksIntoTheHole) {
    const bool afterFirstJump = GetParam();
    if (afterFirstJump) {
        ASSERT_TRUE(passStarts());
        ASSERT_TRUE(passEnds());
    }
    round_->DoTouchSkatingBoy();
    ASSERT_TRUE(passStarts());
    EXPECT_FLOAT_EQ(skater->getPositionY(), 320) << "the first glide keeps his height";
    ASSERT_TRUE(passEnds());
    EXPECT_FLOAT_EQ(skater->getPositionY(), 256) << "after the glide he waits lower";
    round_->DoTouchSkatingBoy();

    ASSERT_TRUE(passStarts());
    EXPECT_FLOAT_EQ(skater->getPositionX(), afterFirstJump ? 960 : 0);
    EXPECT_FLOAT_EQ(skater->getPositionY(), 192);
    EXPECT_FLOAT_EQ(skater->getScale(), 1.2f);
    EXPECT_EQ(skater->isFlipX(), !afterFirstJump);
    ASSERT_TRUE(stepUntil([&] { return skater->getScale() < 1; }, 1.2));
    EXPECT_EQ(skater->getPosition(), (engine::Vec2{672, 222})) << "stopped, and raised by 30";

    const float height = skater->getContentSize().height;
    ASSERT_TRUE(stepUntil([&] { return skater->getParent() != round_; }, 1.0));
    auto* clip = dynamic_cast<engine::ClippingNode*>(skater->getParent());
    ASSERT_TRUE(clip);
    const engine::Vec2 holeAt{672, 222 - 0.4f * height};
    EXPECT_TRUE(clip->isInverted());
    EXPECT_EQ(clip->getPosition(), holeAt);
    EXPECT_EQ(clip->getAnchorPoint(), (engine::Vec2{0.5f, 1}));
    EXPECT_EQ(clip->getZOrder(), 10);
    const engine::Sprite* hole = nullptr;
    for (const auto& child : round_->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
        if (sprite && sprite->pictureName() == "image/round5/hole.png")
            hole = sprite;
    }
    ASSERT_TRUE(hole);
    EXPECT_EQ(hole->getPosition(), holeAt);

    // He starts just above the clip's top edge (y 400 in its space) and ends below it.
    EXPECT_FLOAT_EQ(skater->getPositionY(), 400 + 0.5f * height);
    ASSERT_TRUE(stepUntil([&] { return round_->roundState() == kRoundWon; }, 1.0));
    EXPECT_FLOAT_EQ(skater->getPositionY(), 400 - 0.5f * height);
    EXPECT_LT(skater->getPositionY() + 0.5f * height * skater->getScale(), 400);

    EXPECT_FALSE(engine.store().getBool("roundpass5", false));
    clock.advance(1.05);
    EXPECT_TRUE(engine.store().getBool("roundpass5", false));
    EXPECT_EQ(errors, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(FromEitherEdge, Round5WinningPass, ::testing::Bool());
