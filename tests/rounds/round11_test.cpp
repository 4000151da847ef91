// Round 11 on the fixed clock, where play scripts cannot look: the audience copy that the round
// animates in place of the laid-out one, its bounces and pictures, and a round left mid-clap.
#include <gtest/gtest.h>

#include "../support/RoundOnStage.h"
#include "Round11.h"
#include "engine/scene/Sprite.h"
#include "engine/store/KeyValueStore.h"

namespace {
using engine::Vec2;

// Where the layout puts things (design units).
constexpr Vec2 kAudienceHome{480, 440};
constexpr Vec2 kBoyHome{210, 193};

class Round11Test : public test_support::RoundOnStage<Round11> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(openRound(11));
        laidOutAudience_ =
            dynamic_cast<engine::Sprite*>(round_->findDescendantByName("m_spAudience"));
        back_ = round_->findDescendantByName("m_spBack");
        boy_ = round_->findDescendantByName("m_spBoy");
        ASSERT_TRUE(laidOutAudience_ && back_ && boy_);
        for (const auto& child : round_->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
            if (sprite && sprite->getZOrder() == -1 && sprite != laidOutAudience_)
                audience_ = sprite;
        }
        ASSERT_NE(audience_, nullptr) << "the round adds its copy of the audience at z-order -1";
    }

    engine::Sprite* laidOutAudience_ = nullptr;
    engine::Sprite* audience_ = nullptr;
    engine::Node* back_ = nullptr;
    engine::Node* boy_ = nullptr;
};

TEST_F(Round11Test, TheCopyOfTheAudienceSitsBetweenTheBackgroundAndTheScene) {
    EXPECT_FALSE(laidOutAudience_->isVisible());
    EXPECT_EQ(laidOutAudience_->getParent(), round_) << "the laid-out audience stays in the tree";
    EXPECT_TRUE(audience_->isVisible());
    EXPECT_EQ(audience_->getPosition().x, kAudienceHome.x);
    EXPECT_EQ(audience_->getPosition().y, kAudienceHome.y);
    EXPECT_EQ(audience_->pictureName(), "image/round11/audience1.png");
    EXPECT_EQ(audience_->getContentSize().width, laidOutAudience_->getContentSize().width);
    EXPECT_EQ(audience_->getContentSize().height, laidOutAudience_->getContentSize().height);
    EXPECT_EQ(back_->getZOrder(), -2);
    for (const auto& child : round_->getChildren()) {
        if (child.get() != back_ && child.get() != audience_) {
            EXPECT_GE(child->getZOrder(), 0) << child->getName();
        }
    }
}

TEST_F(Round11Test, ClappingBouncesTheAudienceNineTimesAndBringsItBackQuiet) {
    tap(kAudienceHome);
    EXPECT_EQ(audience_->pictureName(), "image/round11/audience2.png");
    // Every bounce is 0.05 s up by 10 and 0.05 s down, three frames each.
    float highest = kAudienceHome.y, lowest = kAudienceHome.y;
    for (int frame = 0; frame < 48; ++frame) {
        wait(kFrame);
        highest = std::max(highest, audience_->getPosition().y);
        lowest = std::min(lowest, audience_->getPosition().y);
    }
    EXPECT_NEAR(highest, kAudienceHome.y + 10, 0.5f);
    EXPECT_NEAR(lowest, kAudienceHome.y, 0.01f) << "it never sinks below its seat";
    EXPECT_EQ(audience_->pictureName(), "image/round11/audience2.png") << "0.83 s in";
    wait(0.15f);
    EXPECT_EQ(audience_->numberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(audience_->getPosition().x, kAudienceHome.x);
    EXPECT_FLOAT_EQ(audience_->getPosition().y, kAudienceHome.y);
    EXPECT_EQ(audience_->pictureName(), "image/round11/audience1.png");
}

TEST_F(Round11Test, LeavingTheRoundMidClapIsSafe) {
    tap(kAudienceHome);
    wait(0.3f);
    engine.backKey().dispatchBackKey();
    // The clapping's end and the round's result step must not reach a round that is gone.
    wait(2.0f);
    EXPECT_EQ(engine.director().getRunningScene()->getChildren().front()->typeName(), "MainScene");
    EXPECT_FALSE(engine.store().getBool("roundpass11", false));
    EXPECT_TRUE(engine.store().getBool("round11", false));
}
}  // namespace
