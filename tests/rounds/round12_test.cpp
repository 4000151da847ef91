// Round 12 on the fixed clock, where play scripts cannot look: the sounds that are not played
// (a second tap on the shaking tooth, a second tap on the board, taps after the shot) and where
// the tooth ends up after its shake.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../support/RoundOnStage.h"
#include "Round12.h"
#include "engine/store/KeyValueStore.h"

namespace {
using engine::Vec2;

// Records where each member stands as soon as the round opens, because the members may move later
// while the tests go on tapping the original places.
class Round12Test : public test_support::RoundOnStage<Round12> {
  protected:
    void SetUp() override {
        // A fatal failure inside openRound() only leaves that helper; the macro makes SetUp() stop
        // as well, before round_ is used.
        ASSERT_NO_FATAL_FAILURE(openRound(12));
        for (const char* name : {"m_spTooth", "m_board", "m_target", "m_spBoyHand"}) {
            engine::Node* node = round_->findDescendantByName(name);
            ASSERT_NE(node, nullptr) << name;
            places_[name] = node->convertToWorldSpaceAR({0, 0});
        }
        tooth_ = round_->findDescendantByName("m_spTooth");
    }

    /// A tap where the member was when the round opened.
    void tapOn(const std::string& member) { tap(places_.at(member)); }

    // World points, not nodes, so they stay usable when a test opens the same round again.
    std::map<std::string, Vec2> places_;
    // Belongs to the round opened in SetUp(). A test that opens the round again has to look the
    // tooth up afresh.
    engine::Node* tooth_ = nullptr;
};

using Effects = std::vector<std::string>;

// The second tap comes 0.2 s into the shake and the stillness is checked about 0.6 s after the
// first, so the shake has to last longer than 0.2 s and end before 0.6 s.
TEST_F(Round12Test, ToothShakesOnceAtATimeAndComesBackToItsPlace) {
    const Vec2 home = tooth_->getPosition();
    tapOn("m_spTooth");
    // Each call to effectsPlayed() reports only what was played since the previous call, so a
    // later empty result means that no new sound has started.
    EXPECT_EQ(effectsPlayed(), Effects{"wav/round8/laugh.mp3"});
    wait(0.2f);
    tapOn("m_spTooth");
    EXPECT_TRUE(effectsPlayed().empty()) << "the shake still runs: no second laugh";
    wait(0.4f);
    EXPECT_EQ(tooth_->numberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(tooth_->getPosition().x, home.x);
    EXPECT_FLOAT_EQ(tooth_->getPosition().y, home.y);
    tapOn("m_spTooth");
    EXPECT_EQ(effectsPlayed(), Effects{"wav/round8/laugh.mp3"}) << "laughs again once still";
    EXPECT_EQ(round_->roundState(), kRoundOpen);
    EXPECT_EQ(runningTimeline(), "");
}

TEST_F(Round12Test, BoardStartsTheCountOnceAndItEndsWithOneShot) {
    tapOn("m_board");
    EXPECT_EQ(effectsPlayed(), Effects{"wav/round12/count.mp3"});
    EXPECT_EQ(runningTimeline(), "counter");
    wait(1.0f);
    tapOn("m_board");
    EXPECT_TRUE(effectsPlayed().empty()) << "the count is not started again";
    // With the 1.0 s before the second tap this makes about 3.3 s, by which time the count has run
    // out and fired its shot without a further tap.
    wait(2.3f);
    EXPECT_EQ(effectsPlayed(), Effects{"wav/round12/shot1.mp3"});
    EXPECT_EQ(runningTimeline(), "");
    tapOn("m_board");
    EXPECT_TRUE(effectsPlayed().empty()) << "nor after it has ended";
    EXPECT_EQ(round_->roundState(), kRoundOpen);
}

// The board is tapped 0.12 s into the shake, while the tooth may be away from its place. Starting
// the count must not leave it stranded there.
TEST_F(Round12Test, ShakeCutShortByTheCountLeavesTheToothInPlace) {
    const Vec2 home = tooth_->getPosition();
    tapOn("m_spTooth");
    wait(0.12f);
    tapOn("m_board");
    wait(0.6f);
    EXPECT_FLOAT_EQ(tooth_->getPosition().x, home.x);
    EXPECT_FLOAT_EQ(tooth_->getPosition().y, home.y);
}

// The winning case stands last because the loop does not clear the store: a pass saved by an
// earlier case could still be there when a losing case expects none.
TEST_F(Round12Test, AfterTheShotNoTouchPlaysAnything) {
    struct Case {
        const char* first;
        bool counted;
        const char* result;
        Effects shot;
    };
    const Case cases[] = {
        {"m_target", false, "shotfail", {"wav/round12/shot1.mp3"}},
        {"m_spBoyHand", true, "shotfail", {"wav/round12/shot1.mp3"}},
        {"m_spTooth", true, "shotwin", {"wav/round12/kiss.mp3", "wav/round12/shot2.mp3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        ASSERT_NO_FATAL_FAILURE(openRound(12));
        if (c.counted) {
            tapOn("m_board");
            wait(0.5f);
        }
        // Throws away the sound of the count, so that the comparison below sees only the sounds of
        // the shot, in their order.
        effectsPlayed();
        tapOn(c.first);
        EXPECT_EQ(runningTimeline(), c.result);
        EXPECT_EQ(effectsPlayed(), c.shot);
        for (const char* member : {"m_target", "m_spBoyHand", "m_spTooth", "m_board"})
            tapOn(member);
        EXPECT_TRUE(effectsPlayed().empty());
        EXPECT_EQ(runningTimeline(), c.result) << "the shot plays on";
        wait(3.1f);
        // The result is wrapped in a std::string so that the texts are compared; two plain char
        // pointers would compare addresses.
        EXPECT_EQ(engine.store().getBool("roundpass12", false), std::string(c.result) == "shotwin");
    }
}
}  // namespace
