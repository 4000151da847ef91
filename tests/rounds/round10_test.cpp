// Round 10 from the inside: what a play script cannot see, the sounds that must not play and the
// steps that must not happen once the crowd is bouncing or the boy has gone.
#include <string>

#include "../support/RoundOnStage.h"
#include "Round10.h"

namespace {
// Points of the shipped layout: the case, the boy's body, the crowd away from the rail.
constexpr engine::Vec2 kCase{72, 110};
constexpr engine::Vec2 kBoy{260, 258};
constexpr engine::Vec2 kCrowd{700, 300};
}  // namespace

class Round10Test : public test_support::RoundOnStage<Round10> {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(openRound(10)); }

    /// After the round has ended, taps on everything start no sound and no other timeline.
    void expectDeafUntilTheEnd(const std::string& ending) {
        expectTapsIgnoredDuring(ending, {kBoy, kCase, kCrowd});
    }
};

TEST_F(Round10Test, ACrowdStillBouncingTakesNoTapAndEndsWhereItStarted) {
    const engine::Node* crowd = round_->findDescendantByName("m_spBack3");
    ASSERT_TRUE(crowd);
    const engine::Vec2 home = crowd->getPosition();
    tap(kCrowd);
    tap(kCrowd);
    clock.advance(0.1);
    tap(kCrowd);
    EXPECT_EQ(timesPlayed("wav/round10/guzhang.mp3"), 1);
    clock.advance(0.5);
    EXPECT_EQ(crowd->getPosition(), home);
    tap(kCrowd);  // the bounce is over: the next tap claps again
    EXPECT_EQ(timesPlayed("wav/round10/guzhang.mp3"), 2);
}

TEST_F(Round10Test, NothingAnswersAfterTheJump) {
    tap(kBoy);
    expectDeafUntilTheEnd("fail");
}

TEST_F(Round10Test, NothingAnswersAfterTheFlight) {
    tap(kCase);
    clock.advance(1.3);
    tap(kCase);
    clock.advance(1.3);
    tap(kBoy);
    expectDeafUntilTheEnd("win2");
}
