// The round frame ends a round once: whatever a round's own steps do, a second result step in
// the same visit adds no second panel and stores nothing, and it is logged as the fault it is.
#include <string>

#include "../support/RoundOnStage.h"
#include "OverMenu.h"
#include "RoundFrame.h"
#include "engine/Engine.h"
#include "engine/store/KeyValueStore.h"

namespace {
int overlays(const engine::Node& round) {
    int count = 0;
    for (const auto& child : round.getChildren())
        count += dynamic_cast<const OverMenu*>(child.get()) != nullptr;
    return count;
}
}  // namespace

class ResultOnce : public testing_support::RoundOnStage<RoundFrame>,
                   public ::testing::WithParamInterface<int> {};

TEST_P(ResultOnce, ASecondResultStepAddsNoPanel) {
    const int number = GetParam();
    ASSERT_NO_FATAL_FAILURE(openRound(number));
    round_->gameOver(0);
    round_->gameOver(0);
    wait(1.5f);  // the panel shows one second after the result step
    EXPECT_EQ(overlays(*round_), 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front(), "Round" + std::to_string(number) + ": a second result step ignored");
    // Round 1 always wins; in the others the open round was not won.
    const std::string pass = "roundpass" + std::to_string(number);
    EXPECT_EQ(engine.store().getBool(pass, false), number == 1);
}

INSTANTIATE_TEST_SUITE_P(EveryRound, ResultOnce, ::testing::Range(1, 21),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Round" + std::to_string(info.param);
                         });
