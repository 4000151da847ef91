// Round 9 on the real game, where a play script cannot look: the poison is known by its tag and
// not by its member, the bottle falls only once, and a layout that lacks the round's members is
// logged and leaves a round that ignores touches instead of crashing.
#include <filesystem>
#include <fstream>
#include <string>

#include "../game/GameFixture.h"
#include "Round9.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/layout/AnimationManager.h"

namespace {
namespace fs = std::filesystem;

// Returns the first match in depth-first order, parents before children. Null is passed through,
// so a failed lookup can be handed on and checked once at the end.
engine::Node* findByName(engine::Node* node, const std::string& name) {
    if (!node || node->getName() == name)
        return node;
    for (const auto& child : node->getChildren()) {
        if (engine::Node* found = findByName(child.get(), name))
            return found;
    }
    return nullptr;
}

// A file that cannot be opened gives an empty text, which replaced() then reports as a failure
// because its search finds nothing.
std::string readText(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Replaces the one occurrence of `from` in `text`; fails the test when there is none.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    // EXPECT and not ASSERT, since a fatal assertion can only be used in a function that returns
    // void. The test is marked as failed and the text goes back unchanged.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

const fs::path kShippedLayouts = fs::path(TT_SOURCE_DIR) / "Resources" / "ccb";
}  // namespace

class Round9Test : public GameTest {
  protected:
    /// Layouts written here are found before the shipped ones.
    void useLayout(const std::string& file, const std::string& text) {
        // Call this before open(). It can be called once per file: the folder may already exist,
        // layouts written earlier stay in it, and the search paths are simply set to the same list
        // again.
        const fs::path folder = save.path / "fixture";
        fs::create_directories(folder / "ccb");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before anything reads the layout.
        std::ofstream(folder / "ccb" / file) << text;
        engine.files().setSearchPaths({folder.string(), TT_SOURCE_DIR "/Resources"});
    }

    Round9* open() {
        auto scene = Round9::scene();
        if (!scene)
            return nullptr;
        // The tag test opens the round once per case, so from the second call on a scene is
        // already running and is replaced.
        if (engine.director().getRunningScene())
            engine.director().replaceScene(scene);
        else
            engine.director().runWithScene(scene);
        clock.advance(0.5);  // the opening transition
        return dynamic_cast<Round9*>(scene->getChildren().front().get());
    }

    void tap(engine::Vec2 point) {
        const engine::Touch touch(0, point);
        engine.touches().dispatch(engine::TouchPhase::Began, touch);
        engine.touches().dispatch(engine::TouchPhase::Ended, touch);
        clock.step();
    }

    // A node counts as shown only if it and all its ancestors are visible, because hiding a parent
    // hides what is below it. When the name is not found the EXPECT fails the test, and the
    // returned value has no meaning.
    bool shown(Round9* round, const std::string& name) {
        engine::Node* node = findByName(round, name);
        EXPECT_NE(node, nullptr) << name;
        for (; node; node = node->getParent()) {
            if (!node->isVisible())
                return false;
        }
        return true;
    }
};

// The two pills live in separate layout files, so both files are rewritten; changing one alone
// would leave two pills with the same tag. The search strings include the line break and
// indentation of the shipped files, so reformatting those layouts makes replaced() fail here.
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
    // With the tags swapped, m_drug3 carries 8 and has to kill, while m_drug8 carries 3 and has to
    // leave the round open. A round that went by member names would give the opposite result in
    // both cases.
    const Case cases[] = {{"m_drug3", {375, 240}, kRoundFailed, true},
                          {"m_drug8", {115, 165}, kRoundOpen, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pill);
        Round9* round = open();
        ASSERT_NE(round, nullptr);
        tap(c.place);
        // The wait of 1.9 s covers the longer path, 0.4 + 1.4 = 1.8 s, as well as the shorter one,
        // 0.4 + 0.9 = 1.3 s.
        clock.advance(0.4 + 1.5);  // the flight, then "eat" (0.9 s) or "eat3" (1.4 s)
        EXPECT_EQ(round->roundState(), c.stateAfter);
        EXPECT_EQ(shown(round, "m_spDead"), c.dead);
        // The dead figure and m_cosplay3 exclude each other, so each case checks that one is shown
        // and the other hidden.
        EXPECT_EQ(shown(round, "m_cosplay3"), !c.dead);
    }
    EXPECT_EQ(errors, std::vector<std::string>{});
}

TEST_F(Round9Test, TheBottleFallsOnlyOnce) {
    Round9* round = open();
    ASSERT_NE(round, nullptr);
    engine::Node* bottle = findByName(round, "m_spPoison");
    ASSERT_NE(bottle, nullptr);
    // The bottle's timelines belong to the manager kept as user object on its parent, not to one
    // on the bottle itself.
    auto* fall = dynamic_cast<engine::AnimationManager*>(bottle->getParent()->getUserObject());
    ASSERT_NE(fall, nullptr);

    tap(bottle->getPosition());
    EXPECT_EQ(fall->runningTimelineName(), "fall");
    clock.advance(1.5);
    // Rotation and place are read after the fall has had 1.5 s to finish. The rotation serves as
    // the reference for the later taps, and the place as the first point to tap.
    const float lyingRotation = bottle->getRotation();
    const engine::Vec2 lyingPlace = bottle->getPosition();
    EXPECT_LT(lyingRotation, -80);

    for (engine::Vec2 place : {lyingPlace, engine::Vec2{80, 265}}) {
        tap(place);
        clock.advance(0.3);
        EXPECT_EQ(fall->runningTimelineName(), "");
        // Exact equality is intended: the later taps may not turn the bottle at all, so no
        // tolerance is given.
        EXPECT_EQ(bottle->getRotation(), lyingRotation);
    }
    EXPECT_EQ(round->roundState(), kRoundOpen);
}

// The layout keeps one real pill, so the first tap lands on an object that exists and would
// normally react. That pill must stay visible and the round open, which shows that the missing
// members switch off the whole round and not just the parts that depend on them.
TEST_F(Round9Test, ALayoutWithoutTheRoundsMembersIsLoggedAndIgnoresTouches) {
    useLayout("Round9_960x640.ccbi", R"({"root": {"type": "Layer", "class": "Round9", "children": [
        {"type": "Node", "member": "m_spMouth"},
        {"type": "Sprite", "name": "m_drug1", "member": "m_drug1", "image": "image/round9/pill1.png",
         "position": [175, 240], "tag": 1}]}})");
    Round9* round = open();
    ASSERT_NE(round, nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("jni/../../Classes/Round9.cpp function:onAssignLayoutMember"),
              std::string::npos)
        << errors[0];
    for (engine::Vec2 place : {engine::Vec2{175, 240}, engine::Vec2{700, 240}, {80, 265}}) {
        tap(place);
        // Longer than the 0.4 s flight of a pill, so a pill that had been taken would have left
        // its place by the time of the checks.
        clock.advance(1.5);
    }
    EXPECT_TRUE(findByName(round, "m_drug1")->isVisible());
    EXPECT_EQ(round->roundState(), kRoundOpen);
}
