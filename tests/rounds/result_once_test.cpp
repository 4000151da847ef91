// The round frame ends a round once: whatever a round's own steps do, a second result step in
// the same visit adds no second panel and stores nothing, and it is logged as the fault it is.
#include <string>

#include "../support/RoundOnStage.h"
#include "RoundSceneMgr.h"
#include "engine/store/KeyValueStore.h"

class ResultOnce : public test_support::RoundOnStage<>,
                   public ::testing::WithParamInterface<int> {};

TEST_P(ResultOnce, ASecondResultStepAddsNoPanel) {
    const int number = GetParam();
    ASSERT_NO_FATAL_FAILURE(openRound(number));
    round_->gameOver(0);
    round_->gameOver(0);
    wait(1.5f);  // the panel shows one second after the result step
    EXPECT_EQ(resultPanels(), 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front(), "Round" + std::to_string(number) + ": a second result step ignored");
    // Round 1 always wins; in the others the open round was not won.
    const std::string pass = "roundpass" + std::to_string(number);
    EXPECT_EQ(engine.store().getBool(pass, false), number == 1);
}

INSTANTIATE_TEST_SUITE_P(EveryRound, ResultOnce,
                         ::testing::Range(1, RoundSceneMgr::kRoundCount + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Round" + std::to_string(info.param);
                         });
