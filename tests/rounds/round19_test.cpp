// Round 19 on the real game, where a play script cannot look: touching the boy freezes the lap
// on the round's own manager while his own "dead" still plays, the free stick is lifted above
// the boy when picked up, and a layout without the stick is logged and leaves a still round.
#include "Round19.h"
#include "../support/RoundOnStage.h"
#include "engine/layout/AnimationManager.h"

namespace {
/// The world point at the centre of a node.
engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

engine::AnimationManager* managerOf(engine::Node* node) {
    return node ? dynamic_cast<engine::AnimationManager*>(node->getUserObject()) : nullptr;
}
}  // namespace

class Round19Test : public test_support::RoundOnStage<Round19> {
  protected:
    /// Begins a touch at `point` straight on the round: whether it claims it.
    bool begin(engine::Vec2 point) { return round_->onTouchBegan(engine::Touch(0, point)); }
};

TEST_F(Round19Test, TouchingTheBoyFreezesTheLapButNotHisFall) {
    ASSERT_NO_FATAL_FAILURE(openRound(19));
    engine::Node* boy = round_->findDescendantByName("m_runBoy");
    engine::Node* touchNode = boy->findDescendantByName("m_touchNode");
    ASSERT_NE(touchNode, nullptr);
    auto* lap = round_->animationManager();
    ASSERT_NE(lap, nullptr);

    EXPECT_FALSE(begin(centreOf(touchNode)));
    const engine::Vec2 frozenAt = boy->getPosition();
    wait(1);
    EXPECT_TRUE(lap->isStopped());
    EXPECT_EQ(boy->getPosition(), frozenAt);
    EXPECT_EQ(managerOf(boy)->runningTimelineName(), "dead");

    // Not even a later start moves him on; his fall ends the round as a loss.
    lap->runTimeline("run");
    wait(2);
    EXPECT_EQ(boy->getPosition(), frozenAt);
    EXPECT_EQ(round_->roundState(), kRoundFailed);
    EXPECT_EQ(resultPanels(), 1);
}

TEST_F(Round19Test, OnlyTheFreeStickClaimsTouchesAndIsLiftedAboveTheBoy) {
    ASSERT_NO_FATAL_FAILURE(openRound(19));
    engine::Node* stick = round_->findDescendantByName("m_stick");
    engine::Node* lying = stick->findDescendantByName("m_spStick1");
    engine::Node* boy = round_->findDescendantByName("m_runBoy");
    ASSERT_NE(lying, nullptr);
    ASSERT_NE(boy, nullptr);
    const engine::Vec2 sky{820, 560};
    ASSERT_LT(stick->getZOrder(), boy->getZOrder());

    EXPECT_FALSE(begin(sky));
    EXPECT_FALSE(begin(centreOf(lying)));  // frees it, but is not a grab
    EXPECT_EQ(managerOf(stick)->runningTimelineName(), "open");
    wait(0.5f);
    EXPECT_FALSE(begin(sky));
    EXPECT_EQ(stick->getZOrder(), 1);

    wait(0.6f);
    EXPECT_TRUE(begin(sky));
    EXPECT_EQ(stick->getZOrder(), Round19::kHeldStickZOrder);
    EXPECT_GT(stick->getZOrder(), boy->getZOrder());
    EXPECT_EQ(round_->roundState(), kRoundOpen);
}

TEST_F(Round19Test, ALayoutWithoutTheStickIsLoggedAndIgnoresTouches) {
    useLayout("Round19_960x640.ccbi",
              R"({"root": {"type": "Layer", "class": "Round19", "children": [
        {"type": "Sprite", "member": "m_stick", "image": "image/round19/stick.png"},
        {"type": "SubLayout", "member": "m_runBoy", "file": "ccb/RunBoy_960x640.ccbi"},
        {"type": "Node", "member": "m_fire", "size": [150, 150]}]}})");

    ASSERT_NO_FATAL_FAILURE(openRound(19));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Classes/Round19.cpp function:onAssignLayoutMember"),
              std::string::npos);
    engine::Node* touchNode = round_->findDescendantByName("m_touchNode");
    ASSERT_NE(touchNode, nullptr);
    EXPECT_FALSE(begin(centreOf(touchNode)));
    wait(3);
    EXPECT_EQ(round_->roundState(), kRoundOpen);
}
