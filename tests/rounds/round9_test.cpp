// Round 9 on the real game, where a play script cannot look: the poison is known by its tag and
// not by its member, the bottle falls only once, and a layout that lacks the round's members is
// logged and leaves a round that ignores touches instead of crashing.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/RoundOnStage.h"
#include "Round9.h"
#include "engine/layout/AnimationManager.h"

namespace {
namespace fs = std::filesystem;

std::string readText(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Replaces the one occurrence of `from` in `text`; fails the test when there is none.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

const fs::path kShippedLayouts = fs::path(TT_SOURCE_DIR) / "Resources" / "ccb";
}  // namespace

class Round9Test : public test_support::RoundOnStage<Round9> {
  protected:
    /// Whether the member `name` and every node above it are visible.
    bool shown(const std::string& name) {
        engine::Node* node = round_->findDescendantByName(name);
        EXPECT_NE(node, nullptr) << name;
        return node && node->isVisibleInTree();
    }
};

TEST_F(Round9Test, ThePoisonIsKnownByItsTagWhicheverPillCarriesIt) {
    // Pill 3 and the pill beside the bottle swap their tags.
    useLayout("Round9_960x640.ccbi", replaced(readText(kShippedLayouts / "Round9_960x640.ccbi"),
                                              "\"member\": \"m_drug3\",\n        \"tag\": 3,",
                                              "\"member\": \"m_drug3\",\n        \"tag\": 8,"));
    useLayout(
        "Round9Poison_960x640.ccbi",
        replaced(readText(kShippedLayouts / "Round9Poison_960x640.ccbi"),
                 "\"member\": \"m_drug8\", \"tag\": 8,", "\"member\": \"m_drug8\", \"tag\": 3,"));
    struct Case {
        const char* pill;
        engine::Vec2 place;
        int stateAfter;
        bool dead;
    };
    const Case cases[] = {{"m_drug3", {375, 240}, kRoundFailed, true},
                          {"m_drug8", {115, 165}, kRoundOpen, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pill);
        ASSERT_NO_FATAL_FAILURE(openRound(9));
        tap(c.place);
        wait(0.4f + 1.5f);  // the flight, then "eat" (0.9 s) or "eat3" (1.4 s)
        EXPECT_EQ(round_->roundState(), c.stateAfter);
        EXPECT_EQ(shown("m_spDead"), c.dead);
        EXPECT_EQ(shown("m_cosplay3"), !c.dead);
    }
    EXPECT_EQ(errors, std::vector<std::string>{});
}

TEST_F(Round9Test, TheBottleFallsOnlyOnce) {
    ASSERT_NO_FATAL_FAILURE(openRound(9));
    engine::Node* bottle = round_->findDescendantByName("m_spPoison");
    ASSERT_NE(bottle, nullptr);
    auto* fall = dynamic_cast<engine::AnimationManager*>(bottle->getParent()->getUserObject());
    ASSERT_NE(fall, nullptr);

    tap(bottle->getPosition());
    EXPECT_EQ(fall->runningTimelineName(), "fall");
    wait(1.5f);
    const float lyingRotation = bottle->getRotation();
    const engine::Vec2 lyingPlace = bottle->getPosition();
    EXPECT_LT(lyingRotation, -80);

    for (engine::Vec2 place : {lyingPlace, engine::Vec2{80, 265}}) {
        tap(place);
        wait(0.3f);
        EXPECT_EQ(fall->runningTimelineName(), "");
        EXPECT_EQ(bottle->getRotation(), lyingRotation);
    }
    EXPECT_EQ(round_->roundState(), kRoundOpen);
}

TEST_F(Round9Test, ALayoutWithoutTheRoundsMembersIsLoggedAndIgnoresTouches) {
    useLayout("Round9_960x640.ccbi", R"({"root": {"type": "Layer", "class": "Round9", "children": [
        {"type": "Node", "member": "m_spMouth"},
        {"type": "Sprite", "name": "m_drug1", "member": "m_drug1", "image": "image/round9/pill1.png",
         "position": [175, 240], "tag": 1}]}})");
    ASSERT_NO_FATAL_FAILURE(openRound(9));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("jni/../../Classes/Round9.cpp function:onAssignLayoutMember"),
              std::string::npos)
        << errors[0];
    for (engine::Vec2 place : {engine::Vec2{175, 240}, engine::Vec2{700, 240}, {80, 265}}) {
        tap(place);
        wait(1.5f);
    }
    EXPECT_TRUE(round_->findDescendantByName("m_drug1")->isVisible());
    EXPECT_EQ(round_->roundState(), kRoundOpen);
}
