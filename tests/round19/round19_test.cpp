// Round 19 on the real game, where a play script cannot look: touching the boy freezes the lap
// on the round's own manager while his own "dead" still plays, the free stick is lifted above
// the boy when picked up, and a layout without the stick is logged and leaves a still round.
#include <filesystem>
#include <fstream>
#include <string>

#include "../game/GameFixture.h"
#include "OverMenu.h"
#include "Round19.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/layout/AnimationManager.h"

namespace {
namespace fs = std::filesystem;

engine::Node* findByName(engine::Node* node, const std::string& name) {
    if (!node || node->getName() == name)
        return node;
    for (const auto& child : node->getChildren()) {
        if (engine::Node* found = findByName(child.get(), name))
            return found;
    }
    return nullptr;
}

/// The world point at the centre of a node.
engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

bool showsOverlay(engine::Node* round) {
    for (const auto& child : round->getChildren()) {
        if (dynamic_cast<OverMenu*>(child.get()))
            return true;
    }
    return false;
}

engine::AnimationManager* managerOf(engine::Node* node) {
    return node ? dynamic_cast<engine::AnimationManager*>(node->getUserObject()) : nullptr;
}
}  // namespace

class Round19Test : public GameTest {
  protected:
    Round19* open() {
        auto scene = Round19::scene();
        if (!scene)
            return nullptr;
        engine.director().runWithScene(scene);
        clock.advance(0.5);  // the opening transition
        return dynamic_cast<Round19*>(scene->getChildren().front().get());
    }

    /// Begins a touch at `point` straight on the round: whether it claims it.
    bool begin(Round19* round, engine::Vec2 point) {
        return round->onTouchBegan(engine::Touch(0, point));
    }
};

TEST_F(Round19Test, TouchingTheBoyFreezesTheLapButNotHisFall) {
    Round19* round = open();
    ASSERT_NE(round, nullptr);
    engine::Node* boy = findByName(round, "m_runBoy");
    engine::Node* touchNode = findByName(boy, "m_touchNode");
    ASSERT_NE(touchNode, nullptr);
    auto* lap = round->animationManager();
    ASSERT_NE(lap, nullptr);

    EXPECT_FALSE(begin(round, centreOf(touchNode)));
    const engine::Vec2 frozenAt = boy->getPosition();
    clock.advance(1);
    EXPECT_TRUE(lap->isStopped());
    EXPECT_EQ(boy->getPosition(), frozenAt);
    EXPECT_EQ(managerOf(boy)->runningTimelineName(), "dead");

    // Not even a later start moves him on; his fall ends the round as a loss.
    lap->runTimeline("run");
    clock.advance(2);
    EXPECT_EQ(boy->getPosition(), frozenAt);
    EXPECT_EQ(round->roundState(), kRoundFailed);
    EXPECT_TRUE(showsOverlay(round));
}

TEST_F(Round19Test, OnlyTheFreeStickClaimsTouchesAndIsLiftedAboveTheBoy) {
    Round19* round = open();
    ASSERT_NE(round, nullptr);
    engine::Node* stick = findByName(round, "m_stick");
    engine::Node* lying = findByName(stick, "m_spStick1");
    engine::Node* boy = findByName(round, "m_runBoy");
    ASSERT_NE(lying, nullptr);
    ASSERT_NE(boy, nullptr);
    const engine::Vec2 sky{820, 560};
    ASSERT_LT(stick->getZOrder(), boy->getZOrder());

    EXPECT_FALSE(begin(round, sky));
    EXPECT_FALSE(begin(round, centreOf(lying)));  // frees it, but is not a grab
    EXPECT_EQ(managerOf(stick)->runningTimelineName(), "open");
    clock.advance(0.5);
    EXPECT_FALSE(begin(round, sky));
    EXPECT_EQ(stick->getZOrder(), 1);

    clock.advance(0.6);
    EXPECT_TRUE(begin(round, sky));
    EXPECT_EQ(stick->getZOrder(), Round19::kHeldStickZOrder);
    EXPECT_GT(stick->getZOrder(), boy->getZOrder());
    EXPECT_EQ(round->roundState(), kRoundOpen);
}

TEST_F(Round19Test, ALayoutWithoutTheStickIsLoggedAndIgnoresTouches) {
    const fs::path folder = save.path / "fixture";
    fs::create_directories(folder / "ccb");
    std::ofstream(folder / "ccb" / "Round19_960x640.ccbi")
        << R"({"root": {"type": "Layer", "class": "Round19", "children": [
        {"type": "Sprite", "member": "m_stick", "image": "image/round19/stick.png"},
        {"type": "SubLayout", "member": "m_runBoy", "file": "ccb/RunBoy_960x640.ccbi"},
        {"type": "Node", "member": "m_fire", "size": [150, 150]}]}})";
    engine.files().setSearchPaths({folder.string(), TT_SOURCE_DIR "/Resources"});

    Round19* round = open();
    ASSERT_NE(round, nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Classes/Round19.cpp function:onAssignLayoutMember"),
              std::string::npos);
    engine::Node* touchNode = findByName(round, "m_touchNode");
    ASSERT_NE(touchNode, nullptr);
    EXPECT_FALSE(begin(round, centreOf(touchNode)));
    clock.advance(3);
    EXPECT_EQ(round->roundState(), kRoundOpen);
}
