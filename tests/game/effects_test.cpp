// The transition, the shake, the hit test and the visible rectangle.
#include <cmath>
#include <filesystem>
#include <fstream>

#include "EffectFunc.h"
#include "GameFixture.h"
#include "TouchSprite.h"
#include "VisibleRect.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using EffectsTest = GameTest;

// Each direction gets its own scene and layer, and the sprite's picture is read once per clock
// step, so picture order, length and callback are all measured on the same frame count.
TEST_F(EffectsTest, TransitionPlaysItsFramesInOrderThenCallsBackOnce) {
    for (const bool reverse : {false, true}) {
        SCOPED_TRACE(reverse ? "opening" : "closing");
        auto scene = engine::Scene::create();
        auto layer = engine::Layer::create();
        scene->addChild(layer);
        engine.director().replaceScene(scene);
        clock.step();
        int calls = 0;
        const std::uint64_t start = clock.frames();
        std::uint64_t calledAt = 0;
        EffectFunc::playAnimationTransition(layer.get(), engine::CallFunc::create([&] {
                                                ++calls;
                                                calledAt = clock.frames() - start;
                                            }),
                                            reverse);
        // The raw pointer is read through all thirty steps below, so it relies on the layer
        // keeping the sprite after its last picture; the final check confirms that.
        auto* sprite = dynamic_cast<engine::Sprite*>(layer->getChildByTag(kTransitionTag));
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->getZOrder(), 1000);
        // The 480 x 320 frames are scaled by 2 to cover the 960 x 640 screen, at its centre.
        EXPECT_FLOAT_EQ(sprite->getScale(), 2);
        EXPECT_EQ(sprite->getPosition(), (engine::Vec2{480, 320}));
        std::vector<std::string> shown;
        // At 60 steps a second the transition takes 24 steps, three for each picture. The six
        // further steps would show a second callback or a picture that changes after the end.
        for (int frame = 0; frame < 30; ++frame) {
            const std::string name = sprite->pictureName();
            // A name is kept only when it differs from the one before, so the list holds the order
            // of the pictures and not how long each stayed.
            if (shown.empty() || shown.back() != name)
                shown.push_back(name);
            clock.step();
        }
        const std::vector<std::string> closing = {
            "transition1.png", "transition2.png", "transition3.png", "transition4.png",
            "transition5.png", "transition6.png", "transition7.png", "transition8.png"};
        EXPECT_EQ(shown,
                  reverse ? std::vector<std::string>(closing.rbegin(), closing.rend()) : closing);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(calledAt, 24u) << "0.4 s: eight frames of 0.05 s";
        EXPECT_TRUE(layer->getChildByTag(kTransitionTag)) << "the last frame stays shown";
    }
}

TEST_F(EffectsTest, TransitionFramesDroppedFromTheCacheComeBackFromTheirSheet) {
    // The fixture has already loaded the sheet, so the cache must be emptied here for the
    // transition to have anything to fetch again.
    engine.spriteFrames().removeSpriteFrames();
    auto scene = engine::Scene::create();
    engine.director().runWithScene(scene);
    clock.step();
    EffectFunc::playAnimationTransition(scene.get(), engine::CallFunc::create([] {}), false);
    EXPECT_TRUE(dynamic_cast<engine::Sprite*>(scene->getChildByTag(kTransitionTag)));
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(EffectsTest, TransitionWithABrokenSheetStillCallsBackAndIsReportedOnce) {
    // A folder searched before the game's own assets holds a sheet that is not one.
    const std::filesystem::path shadow = save.path / "shadow";
    std::filesystem::create_directories(shadow / "tps");
    // The text stops in the middle of a tag, so it cannot be parsed. The temporary stream closes
    // at the end of the statement, which puts the text on disk before anything looks for the
    // sheet.
    std::ofstream(shadow / "tps" / "transition.plist") << "<plist><dict><key>fr";
    engine.files().setSearchPaths({shadow.string(), TT_SOURCE_DIR "/Resources"});
    // Without this the good frames loaded by the fixture would still be in the cache and the
    // broken sheet would not be needed.
    engine.spriteFrames().removeSpriteFrames();
    auto scene = engine::Scene::create();
    engine.director().runWithScene(scene);
    clock.step();
    int calls = 0;
    for (const bool reverse : {false, true}) {
        EffectFunc::playAnimationTransition(scene.get(), engine::CallFunc::create([&] { ++calls; }),
                                            reverse);
        // Half a second outlasts the 0.4 s of a whole transition, so the callback is due in each
        // pass before the tag is cleared for the next one.
        clock.advance(0.5);
        scene->removeChildByTag(kTransitionTag);
    }
    EXPECT_EQ(calls, 2);
    // Two transitions met the same broken sheet, yet one error is expected. The check is an
    // assertion because the next line reads the first entry.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("tps/transition.plist"), std::string::npos) << errors[0];
}

TEST_F(EffectsTest, ShakeLastsAQuarterSecondAndEndsWhereItStarted) {
    auto scene = engine::Scene::create();
    auto node = engine::Node::create();
    node->setPosition(100, 200);
    scene->addChild(node);
    engine.director().runWithScene(scene);
    clock.step();
    EffectFunc::playShake(node.get());
    clock.step(2);
    EXPECT_NE(node->getPosition(), (engine::Vec2{100, 200}));
    // With the two steps above this makes seventeen, when the shake must still run; the eighteenth
    // must end it. The pair of checks pins its length to a single step.
    clock.step(15);  // 0.28 s after the first frame of the shake
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    clock.step();
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    // The way back is computed in floats, so the position is compared with a small tolerance
    // instead of exactly.
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 200, 1e-3);
}

TEST_F(EffectsTest, HitTestIsTheContentBoxAroundTheAnchorInTheNodesOwnSpace) {
    auto node = engine::Node::create();
    node->setContentSize({100, 40});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(300, 300);
    struct Case {
        engine::Vec2 point;
        bool hit;
    };
    // The box reaches from 250 to 350 across and from 280 to 320 up. Two opposite corners count as
    // hits, so the edges belong to the box, and one unit further is a miss.
    const Case upright[] = {{{300, 300}, true},
                            {{350, 320}, true},
                            {{250, 280}, true},
                            {{351, 300}, false},
                            {{300, 321}, false}};
    for (const Case& c : upright) {
        EXPECT_EQ(TouchSprite::IsTouchSprite(node.get(), c.point), c.hit)
            << c.point.x << "," << c.point.y;
    }
    node->setRotation(90);  // now 40 wide and 100 high
    // 45 lies inside the turned box's half height of 50 and outside its half width of 20, well
    // away from both edges, so rounding in the rotation cannot decide the result.
    EXPECT_TRUE(TouchSprite::IsTouchSprite(node.get(), engine::Vec2{300, 345}));
    EXPECT_FALSE(TouchSprite::IsTouchSprite(node.get(), engine::Vec2{345, 300}));
    node->setContentSize({0, 0});
    // An empty box still contains its own anchor point and nothing one unit beside it.
    EXPECT_TRUE(TouchSprite::IsTouchSprite(node.get(), engine::Vec2{300, 300}));
    EXPECT_FALSE(TouchSprite::IsTouchSprite(node.get(), engine::Vec2{301, 300}));
}

TEST_F(EffectsTest, VisibleRectangleIsTheDesignArea) {
    EXPECT_EQ(VisibleRect::center(), (engine::Vec2{480, 320}));
    EXPECT_EQ(VisibleRect::left(), (engine::Vec2{0, 320}));
    EXPECT_EQ(VisibleRect::right(), (engine::Vec2{960, 320}));
    EXPECT_EQ(VisibleRect::top(), (engine::Vec2{480, 640}));
}
