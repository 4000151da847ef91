// Round 20 on the real game, where a play script cannot look: a decoy that covers the leaf takes
// the tap, a second laugh does not restart the tooth's shake, and a layout without the round's
// objects is logged and leaves a round that ignores touches.
#include <string>
#include <vector>

#include "../support/RoundOnStage.h"
#include "Round20.h"

namespace {
engine::Vec2 worldCentre(engine::Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
}
}  // namespace

using Round20Test = test_support::RoundOnStage<Round20>;

TEST_F(Round20Test, ADecoyOverTheLeafTakesTheTapAndTheLeafIsNeverTested) {
    const char* decoys[] = {"m_spFan", "m_touchTooth", "m_spBoy", "m_touchNode"};
    for (const char* decoy : decoys) {
        SCOPED_TRACE(decoy);
        ASSERT_NO_FATAL_FAILURE(openRound(20));
        engine::Node* leaf = round_->findDescendantByName("m_touchLeaf");
        engine::Node* cover = round_->findDescendantByName(decoy);
        ASSERT_NE(leaf, nullptr);
        ASSERT_NE(cover, nullptr);
        const engine::Vec2 onLeaf = worldCentre(leaf);
        cover->setPosition(cover->getParent()->convertToNodeSpace(onLeaf));

        tap(onLeaf);
        wait(4);  // longer than "ok"
        EXPECT_EQ(round_->roundState(), kRoundOpen);
        EXPECT_EQ(resultPanels(), 0);
    }
    EXPECT_EQ(errors, std::vector<std::string>{});
}

TEST_F(Round20Test, LaughingAgainDoesNotRestartOrStackTheShake) {
    ASSERT_NO_FATAL_FAILURE(openRound(20));
    engine::Node* tooth = round_->findDescendantByName("m_spTooth");
    engine::Node* mouth = round_->findDescendantByName("m_touchTooth");
    ASSERT_NE(tooth, nullptr);
    ASSERT_NE(mouth, nullptr);
    const engine::Vec2 rest = tooth->getPosition();

    tap(worldCentre(mouth));
    EXPECT_EQ(tooth->numberOfRunningActions(), 1u);
    wait(0.3f);
    tap(worldCentre(mouth));
    EXPECT_EQ(tooth->numberOfRunningActions(), 1u);
    // Eight dips of 0.12 s end 0.96 s after the first laugh; a restart would still be shaking.
    wait(0.75f);
    EXPECT_EQ(tooth->numberOfRunningActions(), 0u);
    EXPECT_NEAR(tooth->getPosition().x, rest.x, 1e-3);
    EXPECT_NEAR(tooth->getPosition().y, rest.y, 1e-3);
    EXPECT_EQ(round_->roundState(), kRoundOpen);
}

TEST_F(Round20Test, TheLeafWinsOnlyWhenOkCompletesAndLaterTapsAreIgnored) {
    ASSERT_NO_FATAL_FAILURE(openRound(20));
    engine::Node* leaf = round_->findDescendantByName("m_touchLeaf");
    engine::Node* tooth = round_->findDescendantByName("m_spTooth");
    engine::Node* mouth = round_->findDescendantByName("m_touchTooth");
    ASSERT_NE(leaf, nullptr);
    const engine::Vec2 mouthPoint = worldCentre(mouth);

    tap(worldCentre(leaf));
    EXPECT_EQ(round_->roundState(), kRoundWon);
    wait(1.3f);  // the tooth has shot out: a tap where the mouth is does nothing
    const engine::Vec2 flying = tooth->getPosition();
    tap(mouthPoint);
    EXPECT_NE(tooth->getPosition().y, flying.y);  // still flying, no shake started instead
    wait(1.5f);
    EXPECT_EQ(resultPanels(), 0);
    wait(0.5f);
    EXPECT_EQ(resultPanels(), 1);
    EXPECT_EQ(round_->roundState(), kRoundWon);
}

TEST_F(Round20Test, ALayoutWithoutTheObjectsIsLoggedAndIgnoresTouches) {
    useLayout("Round20_960x640.ccbi",
              R"({"root": {"type": "Layer", "class": "Round20", "children": [
        {"type": "Sprite", "name": "m_man", "member": "m_man", "image": "image/round20/man.png",
         "position": [650, 260]}]}})");
    ASSERT_NO_FATAL_FAILURE(openRound(20));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("jni/../../Classes/Round20.cpp function:onAssignLayoutMember"),
              std::string::npos)
        << errors[0];
    for (engine::Vec2 place : {engine::Vec2{650, 260}, engine::Vec2{750, 342}}) {
        tap(place);
        wait(4);
    }
    EXPECT_EQ(round_->roundState(), kRoundOpen);
    EXPECT_EQ(resultPanels(), 0);
}
