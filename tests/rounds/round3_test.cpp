// Round 3 on the fixed clock, where play scripts cannot look: where the cloud, the snowman and
// his melting pictures end up, and that touches after the cloud went leave the snowman alone.
#include <gtest/gtest.h>

#include "../support/RoundOnStage.h"
#include "Round3.h"
#include "engine/store/KeyValueStore.h"

namespace {
using engine::Vec2;

// Where the layout puts things (design units).
constexpr Vec2 kCloudStart{450, 530};
constexpr Vec2 kSnowmanTorso{700, 360};
// A drag from kCloudStart to here covers 390 units, so at half distance the cloud reaches x 255,
// past the limit of 288 named in the case table below.
constexpr Vec2 kFarLeft{60, 530};

class Round3Test : public test_support::RoundOnStage<Round3> {
  protected:
    // A fatal failure inside openRound only leaves openRound, so it is checked here before round_
    // is used. The casts give null for a node of another class, which the last assertion catches
    // before any test dereferences it.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(openRound(3));
        cloud_ = round_->findDescendantByName("m_spCloud");
        boy_ = dynamic_cast<Round3Boy*>(round_->findDescendantByName("m_spBoy"));
        snow_ = dynamic_cast<Round3Snow*>(round_->findDescendantByName("m_spSnow"));
        ASSERT_TRUE(cloud_ && boy_ && snow_ && boy_->body() && snow_->body());
    }

    // No frame is waited for between the three phases; callers count their waits from the moment
    // the finger lifts.
    void sendCloudAway() {
        touch(engine::TouchPhase::Began, kCloudStart);
        touch(engine::TouchPhase::Moved, kFarLeft);
        touch(engine::TouchPhase::Ended, kFarLeft);
    }

    engine::Node* cloud_ = nullptr;
    Round3Boy* boy_ = nullptr;
    Round3Snow* snow_ = nullptr;
};

TEST_F(Round3Test, CloudFollowsTheFingerAtHalfTheDistanceAndOnlySideways) {
    struct Case {
        Vec2 finger;
        Vec2 cloud;
    };
    // The cloud's x is 450 plus half the finger's sideways travel: a finger at 250 has gone 200
    // left, so the cloud stands at 350. Its y stays 530 whatever the finger does.
    const Case cases[] = {
        {{250, 300}, {350, 530}},  // left and down: half way left, never down
        {{850, 620}, {650, 530}},  // right and up
        {{200, 530}, {325, 530}},  // just short of the limit (288)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "finger " << c.finger.x << "," << c.finger.y);
        touch(engine::TouchPhase::Began, kCloudStart);
        touch(engine::TouchPhase::Moved, c.finger);
        EXPECT_EQ(cloud_->getPosition().x, c.cloud.x);
        EXPECT_EQ(cloud_->getPosition().y, c.cloud.y);
        // The finger lifts far from its last move, so a cloud that took its place from the release
        // point would show. The wait lets it return before the next case, which grabs it at
        // kCloudStart again.
        touch(engine::TouchPhase::Ended, {950, 40});
        wait(0.6f);
        EXPECT_EQ(cloud_->getPosition().x, kCloudStart.x) << "the cloud springs back";
    }
    EXPECT_EQ(round_->roundState(), kRoundOpen);
}

TEST_F(Round3Test, SnowmanLandsOnTheBoyAndPushesHimIntoTheSnow) {
    const Vec2 boyBodyStart = boy_->body()->getPosition();
    // Taken before the tap, because the attack pushes the boy's body down. Both bodies sit in
    // different parents, so the point goes through world space into the snowman's.
    const Vec2 boyInSnow =
        snow_->convertToNodeSpace(boy_->convertToWorldSpace(boy_->body()->getPosition()));
    tap(kSnowmanTorso);
    EXPECT_EQ(round_->roundState(), kRoundFailed);
    wait(0.75f);
    const Vec2 landed = snow_->body()->getPosition();
    const float height = snow_->body()->getContentSize().height;
    EXPECT_NEAR(landed.x, boyInSnow.x + 15, 0.01f);
    EXPECT_NEAR(landed.y, boyInSnow.y - 55 - 0.5f * height, 0.01f);
    EXPECT_FLOAT_EQ(snow_->body()->getScaleY(), 1) << "the squash is over before the jump";
    EXPECT_FLOAT_EQ(boy_->body()->getPosition().y, boyBodyStart.y - 100);
    EXPECT_EQ(boy_->timelines()->runningTimelineName(), "dead");
}

TEST_F(Round3Test, OnceTheCloudIsGoneTouchesLeaveTheSnowmanAlone) {
    const Vec2 snowmanHome = snow_->body()->getPosition();
    sendCloudAway();
    tap(kSnowmanTorso);
    tap(boy_->convertToWorldSpace(boy_->body()->getPosition()));
    // The win must fall between this check at 1.0 s and the next at 2.1 s.
    wait(1.0f);
    EXPECT_EQ(snow_->body()->getPosition().x, snowmanHome.x);
    EXPECT_EQ(snow_->body()->getPosition().y, snowmanHome.y);
    EXPECT_EQ(round_->roundState(), kRoundOpen) << "still melting";
    EXPECT_TRUE(snow_->timelines()->isStopped());
    wait(1.1f);
    EXPECT_EQ(round_->roundState(), kRoundWon);
    EXPECT_TRUE(engine.store().getBool("roundpass3", false));
}

TEST_F(Round3Test, MeltingPicturesStandOnTheSnowmansBase) {
    const Vec2 base = snow_->body()->getPosition();
    sendCloudAway();
    // The body stays a child of snow_ even when faded, so it is left out by pointer. The list is
    // built afresh on each call, since pictures are added as time passes.
    auto meltPictures = [&] {
        std::vector<engine::Node*> pictures;
        for (const auto& child : snow_->getChildren()) {
            if (child.get() != snow_->body())
                pictures.push_back(child.get());
        }
        return pictures;
    };
    wait(0.5f);
    EXPECT_TRUE(meltPictures().empty());
    EXPECT_GT(snow_->body()->getChildrenCount(), 0u) << "the arms are still on";
    // At 0.75 s the first picture is in and the arms have gone; by 1.45 s there are two pictures.
    wait(0.25f);
    ASSERT_EQ(meltPictures().size(), 1u);
    EXPECT_EQ(snow_->body()->getChildrenCount(), 0u);
    wait(0.7f);
    const auto pictures = meltPictures();
    ASSERT_EQ(pictures.size(), 2u);
    for (size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(i);
        // The later picture lies over the earlier one: 10, then 11.
        EXPECT_EQ(pictures[i]->getZOrder(), 10 + static_cast<int>(i));
        EXPECT_EQ(pictures[i]->getPosition().x, base.x);
        EXPECT_EQ(pictures[i]->getPosition().y, base.y);
        // An anchor y of 0 puts the picture's bottom edge on the base point, so pictures of
        // different heights share one ground line.
        EXPECT_EQ(pictures[i]->getAnchorPoint().y, 0);
    }
    EXPECT_EQ(snow_->body()->getOpacity(), 0) << "the snowman himself has faded";
}
}  // namespace

TEST_F(Round3Test, ASecondFingerLiftedAfterTheAttackDoesNotStartItAgain) {
    const Vec2 boyInSnow =
        snow_->convertToNodeSpace(boy_->convertToWorldSpace(boy_->body()->getPosition()));
    // Two touch ids are dispatched by hand because both fingers must be down before the first lift
    // starts the attack; tap would finish one before the other began.
    engine::Touch onSnowman(0, kSnowmanTorso);
    engine::Touch onBoy(1, boy_->convertToWorldSpace(boy_->body()->getPosition()));
    engine.touches().dispatch(engine::TouchPhase::Began, onSnowman);
    engine.touches().dispatch(engine::TouchPhase::Began, onBoy);
    engine.touches().dispatch(engine::TouchPhase::Ended, onSnowman);
    EXPECT_EQ(round_->roundState(), kRoundFailed);
    wait(0.3f);  // the squash is over, the snowman is in the air
    engine.touches().dispatch(engine::TouchPhase::Ended, onBoy);
    // Kept short so that a squash begun by the second lift would still show in the scale.
    wait(0.05f);
    EXPECT_FLOAT_EQ(snow_->body()->getScaleY(), 1) << "no second squash";
    // The waits add up to 0.75 s, as in the single-tap landing test, so the second lift may not
    // delay the landing either.
    wait(0.4f);
    EXPECT_NEAR(snow_->body()->getPosition().x, boyInSnow.x + 15, 0.01f) << "he lands on the boy";
}
