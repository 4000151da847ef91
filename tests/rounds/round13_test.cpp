// Round 13 from the inside: what a play script cannot see, the sounds that must not play twice,
// the bobbing that must not stack, the barrier's drawing order and the taps ignored once the boy
// is walking.
#include <string>

#include "../support/RoundOnStage.h"
#include "Round13.h"

namespace {
// Points of the shipped layout: the flag's cloth, the host's glasses, the boy, the barrier.
constexpr engine::Vec2 kFlag{80, 290};
constexpr engine::Vec2 kGlasses{890, 392};
constexpr engine::Vec2 kBoy{200, 258};
constexpr engine::Vec2 kBarrier{460, 230};
}  // namespace

class Round13Test : public test_support::RoundOnStage<Round13> {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(openRound(13)); }

    /// While the walk runs, taps on everything start no sound and no other timeline.
    void expectDeafDuring(const std::string& walk) {
        EXPECT_EQ(runningTimeline(), walk);
        sounds_.clear();
        clock.advance(0.5);
        EXPECT_TRUE(sounds_.calls().empty()) << "the walk itself is silent";
        expectTapsIgnoredDuring(walk, {kBoy, kBarrier, kFlag, kGlasses});
    }
};

TEST_F(Round13Test, TheFlagUnfurlsOnceInPlaceAndBobsWithOneAction) {
    auto* flag = dynamic_cast<engine::Sprite*>(round_->findDescendantByName("m_spFlag"));
    ASSERT_TRUE(flag);
    const engine::Vec2 home = flag->getPosition();
    const engine::Size size = flag->getContentSize();
    tap(kFlag);
    clock.advance(0.3);
    tap(kFlag);
    EXPECT_EQ(timesPlayed("wav/round13/limbo.mp3"), 1);
    EXPECT_EQ(flag->numberOfRunningActions(), 1u);
    EXPECT_EQ(flag->displayFrame()->getName(), "image/round13/flag2.png");
    EXPECT_EQ(flag->getContentSize().width, size.width);
    EXPECT_EQ(flag->getContentSize().height, size.height);
    // The bob never leaves the 5 units above its place.
    for (int frame = 0; frame < 20; ++frame) {
        clock.step();
        EXPECT_EQ(flag->getPosition().x, home.x);
        EXPECT_GE(flag->getPosition().y, home.y - 0.01f);
        EXPECT_LE(flag->getPosition().y, home.y + 5.01f);
    }
}

TEST_F(Round13Test, TheGlassesTakeNoTapBeforeTheFlagAndOneAfterIt) {
    tap(kGlasses);
    EXPECT_TRUE(sounds_.calls().empty());
    EXPECT_EQ(runningTimeline(), "");
    tap(kFlag);
    tap(kGlasses);
    EXPECT_EQ(runningTimeline(), "glasses");
    clock.advance(1.3);
    tap(kGlasses);
    EXPECT_EQ(timesPlayed("wav/round13/yeah.mp3"), 1);
    EXPECT_EQ(runningTimeline(), "");
}

TEST_F(Round13Test, TheWalkBringsTheBarrierInFrontOfTheBoy) {
    engine::Node* barrier = round_->findDescendantByName("m_spBarrier");
    engine::Node* boy = round_->findDescendantByName("m_boyNode");
    ASSERT_TRUE(barrier && boy);
    ASSERT_EQ(boy->getParent(), round_);
    ASSERT_EQ(barrier->getParent(), round_);
    ASSERT_LT(barrier->getZOrder(), boy->getZOrder());
    tap(kBarrier);
    clock.advance(1.0);
    EXPECT_EQ(barrier->getZOrder(), boy->getZOrder() + 1);
    EXPECT_EQ(barrier->getParent(), round_);
}

TEST_F(Round13Test, NothingAnswersDuringTheFall) {
    tap(kBoy);
    expectDeafDuring("walkfail");
}

TEST_F(Round13Test, NothingAnswersDuringTheLimbo) {
    tap(kFlag);
    tap(kGlasses);
    clock.advance(1.3);
    tap(kBoy);
    expectDeafDuring("walkwin");
}
