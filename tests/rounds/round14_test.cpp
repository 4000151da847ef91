// Round 14 driven touch by touch: the finger's trail (replaced, followed, gone when the star has
// turned gold, never removed twice), the star's own blush that the timelines leave alone until
// it is drawn, the second tap that is ignored while the blush runs, and the touches that are
// declined once the boy walks.
#include <cmath>
#include <string>
#include <vector>

#include "../support/RoundOnStage.h"
#include "Round14.h"
#include "engine/scene/ParticleSystem.h"

namespace {

/// A five-pointed star drawn in one stroke around `centre`, 13 points an edge.
std::vector<engine::Vec2> starStroke(engine::Vec2 centre, float radius) {
    const float corners[] = {234, 90, 306, 162, 18, 234};
    std::vector<engine::Vec2> points;
    for (int edge = 0; edge < 5; ++edge) {
        const float a0 = corners[edge] * 3.14159265f / 180,
                    a1 = corners[edge + 1] * 3.14159265f / 180;
        const engine::Vec2 from = centre + engine::Vec2{std::cos(a0), std::sin(a0)} * radius;
        const engine::Vec2 to = centre + engine::Vec2{std::cos(a1), std::sin(a1)} * radius;
        for (int i = 0; i < 13; ++i)
            points.push_back(from + (to - from) * (static_cast<float>(i) / 13));
    }
    points.push_back(points.front());
    return points;
}

class Round14Test : public test_support::RoundOnStage<Round14> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(openRound(14));
        star = round_->findDescendantByName("m_spFiveStar");
        trojan = round_->findDescendantByName("m_spTrojan");
        ASSERT_TRUE(star && trojan);
    }

    engine::Vec2 centreOf(const char* name) {
        return round_->findDescendantByName(name)->convertToWorldSpaceAR({0, 0});
    }
    /// One finger along `points`, a frame per point, then lifted, given straight to the round's
    /// touch handler; whether the round took it.
    bool draw(const std::vector<engine::Vec2>& points) {
        engine::Touch finger(0, points.front());
        const bool taken = round_->onTouchBegan(finger);
        for (size_t i = 1; taken && i < points.size(); ++i) {
            wait(kFrame);
            finger.moveTo(points[i]);
            round_->onTouchMoved(finger);
        }
        if (taken)
            round_->onTouchEnded(finger);
        return taken;
    }
    bool tapOnRound(engine::Vec2 at) { return draw({at}); }
    void drawStar() { ASSERT_TRUE(draw(starStroke({560, 430}, 110))); }

    std::vector<engine::ParticleSystem*> trails() const {
        std::vector<engine::ParticleSystem*> found;
        for (const auto& child : round_->getChildren()) {
            if (auto* trail = dynamic_cast<engine::ParticleSystem*>(child.get()))
                found.push_back(trail);
        }
        return found;
    }

    engine::Node* star = nullptr;
    engine::Node* trojan = nullptr;
};

TEST_F(Round14Test, EachTouchReplacesTheTrailWhichFollowsTheFinger) {
    ASSERT_TRUE(tapOnRound({300, 500}));
    ASSERT_EQ(trails().size(), 1u);
    // Held here, so that the replaced trail can be looked at after it has left the round.
    engine::Ref<engine::ParticleSystem> first(trails().front());
    EXPECT_EQ(first->getZOrder(), 100);

    engine::Touch finger(0, {600, 520});
    ASSERT_TRUE(round_->onTouchBegan(finger));
    finger.moveTo({640, 540});
    round_->onTouchMoved(finger);
    ASSERT_EQ(trails().size(), 1u);
    EXPECT_NE(trails().front(), first.get());
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(trails().front()->getPosition(), (engine::Vec2{640, 540}));
    round_->onTouchEnded(finger);
    EXPECT_EQ(errors, std::vector<std::string>{});
}

TEST_F(Round14Test, ATrailThatRemovedItselfIsNotRemovedAgain) {
    ASSERT_TRUE(tapOnRound({300, 500}));
    wait(4);  // its emission ends and its last glows fade
    EXPECT_TRUE(trails().empty());
    ASSERT_NE(round_->trail(), nullptr);  // still held by the round

    ASSERT_TRUE(tapOnRound({320, 520}));
    EXPECT_EQ(trails().size(), 1u);
}

TEST_F(Round14Test, TheDrawnStarRemovesTheTrailWhenTheStarHasChanged) {
    drawStar();
    EXPECT_EQ(round_->starStep(), 1);
    EXPECT_EQ(timesPlayed("wav/round14/change.mp3"), 1);
    ASSERT_EQ(trails().size(), 1u);
    wait(1.7f);
    EXPECT_EQ(round_->starStep(), 2);
    EXPECT_TRUE(trails().empty());
    EXPECT_EQ(round_->trail(), nullptr);
    // The star is gold now, and later touches leave no trail.
    EXPECT_EQ(star->getColor(), (engine::Color3B{255, 214, 80}));
    drawStar();
    EXPECT_TRUE(trails().empty());
    EXPECT_EQ(timesPlayed("wav/round14/change.mp3"), 1);
}

TEST_F(Round14Test, ASecondTapOnTheStarWhileItBlushesIsIgnored) {
    ASSERT_TRUE(tapOnRound(centreOf("m_touchStar")));
    EXPECT_EQ(timesPlayed("wav/round14/click.mp3"), 1);
    wait(0.5f);  // the shake (0.28 s) is over, the blush (2 s) is not
    ASSERT_EQ(trojan->numberOfRunningActions(), 0u);
    ASSERT_TRUE(tapOnRound(trojan->convertToWorldSpaceAR({0, 0})));
    EXPECT_EQ(timesPlayed("wav/round14/click.mp3"), 1);
    EXPECT_EQ(trojan->numberOfRunningActions(), 0u);

    wait(1.6f);  // the blush is over: the next tap blushes again
    ASSERT_TRUE(tapOnRound(centreOf("m_touchStar")));
    EXPECT_EQ(timesPlayed("wav/round14/click.mp3"), 2);
}

TEST_F(Round14Test, TheFailingWalkLeavesTheStarsBlushAlone) {
    ASSERT_TRUE(tapOnRound(centreOf("m_touchStar")));
    wait(0.5f);
    const engine::Color3B blushing = star->getColor();
    ASSERT_NE(blushing, engine::Color3B::white());
    ASSERT_TRUE(tapOnRound(centreOf("m_touchNode")));
    EXPECT_EQ(round_->roundState(), kRoundFailed);
    EXPECT_EQ(timesPlayed("wav/round14/dead.mp3"), 1);
    EXPECT_GT(star->numberOfRunningActions(), 0u);
    wait(1.6f);
    EXPECT_EQ(star->getColor(), engine::Color3B::white());  // the blush ran to its end
}

TEST_F(Round14Test, OnceTheBoyWalksTouchesAreDeclined) {
    ASSERT_TRUE(tapOnRound(centreOf("m_touchNode")));
    engine::ParticleSystem* trail = round_->trail();
    EXPECT_FALSE(tapOnRound({560, 430}));
    EXPECT_FALSE(draw(starStroke({560, 430}, 110)));
    EXPECT_EQ(round_->trail(), trail);
    EXPECT_EQ(round_->starStep(), 0);
    EXPECT_EQ(timesPlayed("wav/round14/change.mp3"), 0);
}

// A stroke that starts on the boy has started the failing walk; the star it draws must not cut
// that walk short, or "fail" would never complete and the panel would never come.
TEST_F(Round14Test, AStarDrawnFromTheBoyStillEndsInTheFailure) {
    // Its first point lies on the boy.
    const std::vector<engine::Vec2> stroke = starStroke({250, 330}, 110);
    ASSERT_TRUE(draw(stroke));
    EXPECT_EQ(round_->starStep(), 0);
    wait(3.0f);
    EXPECT_EQ(resultPanels(), 1);
}

}  // namespace
