// The shapes of action the rounds build: the shake, the match strike, the burning head, the
// lighter's flame and the big fire of round 1.
#include <vector>

#include "ActionFixture.h"
#include "engine/media/Texture2D.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

Ref<SpriteFrame> frameNamed(const std::string& name) {
    auto texture = make<Texture2D>(name, 2, 2, std::vector<std::uint8_t>(16, 255));
    auto frame = SpriteFrame::create(texture, {0, 0, 2, 2});
    frame->setName(name);
    return frame;
}

// The shake: seven moves of 0.02 s that add up to nothing, the whole repeated twice.
Ref<Action> shake() {
    const Vec2 moves[] = {{-5, 0}, {0, 5}, {10, 0}, {0, -10}, {-10, 0}, {0, 5}, {5, 0}};
    Sequence::Parts parts;
    for (Vec2 move : moves) {
        parts.push_back(MoveBy::create(0.02f, move));
    }
    return Repeat::create(Sequence::create(parts), 2);
}

}  // namespace

TEST_F(ActionTest, ShakeLasts028SecondsAndEndsWhereItStarted) {
    node->setPosition(480, 320);
    node->runAction(shake());
    clock.step();
    float leftmost = 480;
    int frames = 1;
    while (node->numberOfRunningActions() > 0) {
        clock.step();
        ++frames;
        leftmost = std::min(leftmost, node->getPositionX());
    }
    EXPECT_EQ(frames, framesFor(0.28) + 1);
    EXPECT_NEAR(node->getPositionX(), 480, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 320, 1e-3f);
    EXPECT_LT(leftmost, 476);  // it did move
}

TEST_F(ActionTest, ShakeAddsToAMoveRunningAtTheSameTime) {
    node->runAction(MoveBy::create(0.5f, {60, 0}));
    node->runAction(shake());
    stepUntilIdle(node.get());
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-3f);
}

TEST_F(ActionTest, MatchStrikeTakes09SecondsAndComesHome) {
    // Turn and swing together, strike, flare (an animation) in a callback, then home again.
    auto match = addNode();
    auto flame = Sprite::createWithSpriteFrame(frameNamed("fire_a_0.png"));
    scene->addChild(flame);
    match->setPosition(100, 100);
    const Vec2 home = match->getPosition();
    std::int64_t backHomeAt = -1;
    const std::uint64_t start = clock.frames();
    match->runAction(RotateBy::create(0.5f, -90));
    match->runAction(Sequence::create(
        MoveTo::create(0.5f, {200, 150}), MoveTo::create(0.1f, {210, 140}),
        CallFunc::create(match.get(), [&] {
            Animation::Frames frames;
            for (const char* name : {"fire_a_1.png", "fire_a_2.png", "fire_a_3.png", "fire_a_3.png",
                                     "fire_a_2.png", "fire_a_1.png"}) {
                frames.push_back(frameNamed(name));
            }
            flame->setVisible(true);
            flame->runAction(Sequence::create(Animate::create(Animation::create(frames, 0.05f)),
                                              Hide::create(), CallFunc::create(match.get(), [&] {
                                                  match->setPosition(home);
                                                  match->setRotation(0);
                                                  backHomeAt = since(start);
                                              })));
        })));
    clock.step(60);
    EXPECT_EQ(backHomeAt, 54);
    EXPECT_FALSE(flame->isVisible());
    EXPECT_EQ(match->getPosition(), home);
}

TEST_F(ActionTest, BurningHeadShakesAndFlickersFor06Seconds) {
    // A move and its reverse repeated five times; a copy on the fire; a two-frame flicker.
    auto head = addNode();
    auto fire = Sprite::createWithSpriteFrame(frameNamed("fire.png"));
    scene->addChild(fire);
    head->setPosition(300, 200);
    fire->setPosition(300, 260);
    auto bob = MoveBy::create(0.06f, {0, 10});
    auto headShake = Repeat::create(Sequence::create(bob, bob->reverse()), 5);
    std::int64_t doneAt = -1;
    const std::uint64_t start = clock.frames();
    head->runAction(Sequence::create(headShake, CallFunc::create([&] { doneAt = since(start); })));
    fire->runAction(headShake->clone());
    auto flicker = Animation::create({frameNamed("fire.png"), frameNamed("fire2.png")}, 0.06f);
    fire->runAction(Repeat::create(Animate::create(flicker), 5));
    clock.step(4);
    EXPECT_EQ(fire->pictureName(), "fire.png");
    clock.step();
    EXPECT_EQ(fire->pictureName(), "fire2.png");  // the second picture shows from 0.06 s
    clock.step(50);
    EXPECT_EQ(doneAt, 36);
    EXPECT_EQ(fire->numberOfRunningActions(), 0u);
    EXPECT_NEAR(head->getPositionY(), 200, 1e-3f);
    EXPECT_NEAR(fire->getPositionY(), 260, 1e-3f);
}

TEST_F(ActionTest, LighterFlameRestartsOnEveryTapAndHidesAfter02Seconds) {
    auto flame = Sprite::createWithSpriteFrame(frameNamed("fire_b_1.png"));
    scene->addChild(flame);
    auto tap = [&] {
        flame->setVisible(true);
        Animation::Frames frames;
        for (const char* name : {"fire_b_2.png", "fire_b_3.png", "fire_b_3.png", "fire_b_2.png"}) {
            frames.push_back(frameNamed(name));
        }
        flame->runAction(
            Sequence::create(Animate::create(Animation::create(frames, 0.05f)), Hide::create()));
    };
    tap();
    clock.step(6);
    tap();  // the first flame's hide still comes at its own time
    clock.step(7);
    EXPECT_FALSE(flame->isVisible());
    EXPECT_EQ(flame->numberOfRunningActions(), 1u);
    flame->setVisible(true);
    clock.step(6);
    EXPECT_FALSE(flame->isVisible());
    EXPECT_EQ(flame->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, BigFireFlickersForeverAndStaysInStep) {
    auto flame = addNode();
    flame->setPosition(400, 300);
    auto lick = MoveBy::create(0.08f, {-20, -55});
    flame->runAction(RepeatForever::create(Sequence::create(lick, lick->reverse())));
    // A flicker of 0.16 s is 9.6 frames; every 0.8 s (48 frames, five flickers) the flame is
    // home again, with no drift from the frames that straddle the ends of the flickers.
    for (int second = 0; second < 10; ++second) {
        clock.step(second == 0 ? 49 : 48);
        EXPECT_NEAR(flame->getPositionX(), 400, 1e-2f) << second;
        EXPECT_NEAR(flame->getPositionY(), 300, 1e-2f) << second;
    }
    EXPECT_EQ(flame->numberOfRunningActions(), 1u);
}
