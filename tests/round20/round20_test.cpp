// Round 20 on the real game, where a play script cannot look: a decoy that covers the leaf takes
// the tap, a second laugh does not restart the tooth's shake, and a layout without the round's
// objects is logged and leaves a round that ignores touches.
#include <filesystem>
#include <fstream>
#include <string>

#include "../game/GameFixture.h"
#include "OverMenu.h"
#include "Round20.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"

namespace {
// Depth-first search that tests a node before its children, so the first match in tree order wins.
// A null start comes straight back as null, which leaves the callers' ASSERT_NE to report it.
engine::Node* findByName(engine::Node* node, const std::string& name) {
    if (!node || node->getName() == name)
        return node;
    for (const auto& child : node->getChildren()) {
        if (engine::Node* found = findByName(child.get(), name))
            return found;
    }
    return nullptr;
}

// Looks at the round's direct children only, so a panel nested any deeper would not be counted.
bool hasOverlay(engine::Node* round) {
    for (const auto& child : round->getChildren()) {
        if (dynamic_cast<OverMenu*>(child.get()))
            return true;
    }
    return false;
}

// A node's position is given in its parent's space, so the parent converts it to the world. The
// node must have a parent, which rules out the root of a tree.
engine::Vec2 worldCentre(engine::Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
}
}  // namespace

class Round20Test : public GameTest {
  protected:
    // Gives a pointer that the caller does not own, or null when the scene cannot be made or its
    // first child is not a Round20.
    Round20* open() {
        auto scene = Round20::scene();
        if (!scene)
            return nullptr;
        // A test may call open() several times, as the decoy loop does. The first call starts the
        // director and each later one replaces the scene that is running.
        if (engine.director().getRunningScene())
            engine.director().replaceScene(scene);
        else
            engine.director().runWithScene(scene);
        clock.advance(0.5);  // the opening transition
        return dynamic_cast<Round20*>(scene->getChildren().front().get());
    }

    // Sends both phases through the dispatcher rather than calling the round, so the round's own
    // registration for touches is tested too. Both arrive before the single clock step, which then
    // lets one frame run.
    void tap(engine::Vec2 point) {
        const engine::Touch touch(0, point);
        engine.touches().dispatch(engine::TouchPhase::Began, touch);
        engine.touches().dispatch(engine::TouchPhase::Ended, touch);
        clock.step();
    }
};

// Each decoy gets a freshly opened round, because the test moves the decoy and its tap may start
// something that would disturb the next case.
TEST_F(Round20Test, ADecoyOverTheLeafTakesTheTapAndTheLeafIsNeverTested) {
    const char* decoys[] = {"m_spFan", "m_touchTooth", "m_spBoy", "m_touchNode"};
    for (const char* decoy : decoys) {
        SCOPED_TRACE(decoy);
        Round20* round = open();
        ASSERT_NE(round, nullptr);
        engine::Node* leaf = findByName(round, "m_touchLeaf");
        engine::Node* cover = findByName(round, decoy);
        ASSERT_NE(leaf, nullptr);
        ASSERT_NE(cover, nullptr);
        const engine::Vec2 onLeaf = worldCentre(leaf);
        // The leaf and the decoy may hang under different parents, so the leaf's world point is
        // turned into the space of the decoy's own parent before it is set as a position.
        cover->setPosition(cover->getParent()->convertToNodeSpace(onLeaf));

        tap(onLeaf);
        // Had the leaf answered, the state would have changed at the tap and the panel would have
        // shown by about 3.3 s, as the winning test below measures. After 4 s both checks can
        // therefore tell.
        clock.advance(4);  // longer than "ok"
        EXPECT_EQ(round->roundState(), kRoundOpen);
        EXPECT_FALSE(hasOverlay(round));
    }
    EXPECT_EQ(errors, std::vector<std::string>{});
}

TEST_F(Round20Test, LaughingAgainDoesNotRestartOrStackTheShake) {
    Round20* round = open();
    ASSERT_NE(round, nullptr);
    engine::Node* tooth = findByName(round, "m_spTooth");
    engine::Node* mouth = findByName(round, "m_touchTooth");
    ASSERT_NE(tooth, nullptr);
    ASSERT_NE(mouth, nullptr);
    const engine::Vec2 rest = tooth->getPosition();

    tap(worldCentre(mouth));
    EXPECT_EQ(tooth->numberOfRunningActions(), 1u);
    clock.advance(0.3);
    tap(worldCentre(mouth));
    EXPECT_EQ(tooth->numberOfRunningActions(), 1u);
    // Eight dips of 0.12 s end 0.96 s after the first laugh; a restart would still be shaking.
    clock.advance(0.75);
    EXPECT_EQ(tooth->numberOfRunningActions(), 0u);
    // The dips have to cancel out, so the tooth is compared with the place it had before the first
    // tap; the tolerance allows for rounding in the moves.
    EXPECT_NEAR(tooth->getPosition().x, rest.x, 1e-3);
    EXPECT_NEAR(tooth->getPosition().y, rest.y, 1e-3);
    EXPECT_EQ(round->roundState(), kRoundOpen);
}

TEST_F(Round20Test, TheLeafWinsOnlyWhenOkCompletesAndLaterTapsAreIgnored) {
    Round20* round = open();
    ASSERT_NE(round, nullptr);
    engine::Node* leaf = findByName(round, "m_touchLeaf");
    engine::Node* tooth = findByName(round, "m_spTooth");
    engine::Node* mouth = findByName(round, "m_touchTooth");
    ASSERT_NE(leaf, nullptr);
    const engine::Vec2 mouthPoint = worldCentre(mouth);

    tap(worldCentre(leaf));
    EXPECT_EQ(round->roundState(), kRoundWon);
    clock.advance(1.3);  // the tooth has shot out: a tap where the mouth is does nothing
    // Read before the tap, because the clock step inside tap() is what carries the tooth on and
    // makes the two heights differ.
    const engine::Vec2 flying = tooth->getPosition();
    tap(mouthPoint);
    EXPECT_NE(tooth->getPosition().y, flying.y);  // still flying, no shake started instead
    clock.advance(1.5);
    EXPECT_FALSE(hasOverlay(round));
    clock.advance(0.5);
    EXPECT_TRUE(hasOverlay(round));
    EXPECT_EQ(round->roundState(), kRoundWon);
}

TEST_F(Round20Test, ALayoutWithoutTheObjectsIsLoggedAndIgnoresTouches) {
    const auto folder = save.path / "fixture";
    std::filesystem::create_directories(folder / "ccb");
    std::ofstream(folder / "ccb" / "Round20_960x640.ccbi")
        << R"({"root": {"type": "Layer", "class": "Round20", "children": [
        {"type": "Sprite", "name": "m_man", "member": "m_man", "image": "image/round20/man.png",
         "position": [650, 260]}]}})";
    // The fixture folder comes first, so its layout hides the shipped one of the same name, while
    // other files are still found in Resources. The paths have to be set before open() loads the
    // round.
    engine.files().setSearchPaths({folder.string(), TT_SOURCE_DIR "/Resources"});
    Round20* round = open();
    ASSERT_NE(round, nullptr);
    // Exactly one entry is expected, although the layout lacks several of the members that the
    // other tests look up.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("jni/../../Classes/Round20.cpp function:onAssignLayoutMember"),
              std::string::npos)
        << errors[0];
    // The first point is where this layout puts m_man, so one of the taps lands on an object that
    // does exist.
    for (engine::Vec2 place : {engine::Vec2{650, 260}, engine::Vec2{750, 342}}) {
        tap(place);
        clock.advance(4);
    }
    EXPECT_EQ(round->roundState(), kRoundOpen);
    EXPECT_FALSE(hasOverlay(round));
}
