// Pixel checks of small scenes: where sprites land, how colour and opacity reach the children,
// which nodes are drawn over which, and the filled shapes of colour layers and draw nodes.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace render_test {
namespace {

using engine::make;
using engine::Node;
using engine::Ref;
using engine::Sprite;

TEST_F(RenderTest, ClearsToBlackWhenNothingIsDrawn) {
    auto scene = engine::Scene::create();
    const auto frame = drawFrame(*scene);
    ASSERT_EQ(frame.width, 960);
    ASSERT_EQ(frame.height, 640);
    EXPECT_TRUE(colorNear(frame, 0, 0, kBlack));
    EXPECT_TRUE(colorNear(frame, 480, 320, kBlack));
}

TEST_F(RenderTest, ScaledSpriteInRotatedParentLandsWhereTheTransformSays) {
    // The parent turns 90 degrees clockwise about (480, 320): the child's +x points down the
    // screen. The child (32 x 16, scaled 3 x 2, so 96 x 32 in its parent) sits 100 below the
    // parent and covers x 464..496, y 172..268, red in its upper half (its left), green below.
    auto parent = Node::create();
    parent->setPosition(480, 320);
    parent->setRotation(90);
    auto child = Sprite::createWithTexture(splitTexture(kRed, kGreen));
    child->setPosition(100, 0);
    child->setScaleX(3);
    child->setScaleY(2);
    parent->addChild(child);

    const auto frame = drawFrame(*parent);
    EXPECT_TRUE(colorNear(frame, 480, 250, kRed));
    EXPECT_TRUE(colorNear(frame, 480, 190, kGreen));
    EXPECT_TRUE(colorNear(frame, 470, 260, kRed));
    EXPECT_TRUE(colorNear(frame, 490, 180, kGreen));
    // Outside the turned rectangle, though inside the unturned one.
    EXPECT_TRUE(colorNear(frame, 520, 220, kBlack));
    EXPECT_TRUE(colorNear(frame, 440, 220, kBlack));
    EXPECT_TRUE(colorNear(frame, 480, 275, kBlack));
    EXPECT_TRUE(colorNear(frame, 480, 165, kBlack));
}

TEST_F(RenderTest, FlipXMirrorsThePicture) {
    struct Case {
        bool flip;
        Color4B left, right;
    };
    for (const Case& c : {Case{false, kRed, kGreen}, Case{true, kGreen, kRed}}) {
        SCOPED_TRACE(c.flip ? "flipped" : "not flipped");
        auto sprite = Sprite::createWithTexture(splitTexture(kRed, kGreen));
        sprite->setPosition(100, 100);
        sprite->setFlipX(c.flip);
        const auto frame = drawFrame(*sprite);
        EXPECT_TRUE(colorNear(frame, 90, 100, c.left));
        EXPECT_TRUE(colorNear(frame, 110, 100, c.right));
    }
}

TEST_F(RenderTest, ColorAndOpacityCascadeToChildrenUnlessTurnedOff) {
    struct Case {
        const char* name;
        bool cascadeColor, cascadeOpacity;
        Color4B child;
    };
    // The parent is tinted red at opacity 128; its child is a plain white sprite.
    const Case cases[] = {
        {"both cascade", true, true, {128, 0, 0, 255}},
        {"colour only", true, false, {255, 0, 0, 255}},
        {"opacity only", false, true, {128, 128, 128, 255}},
        {"neither", false, false, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = Sprite::createWithTexture(solidTexture(kWhite));
        parent->setPosition(100, 100);
        parent->setColor({255, 0, 0});
        parent->setOpacity(128);
        parent->setCascadeColorEnabled(c.cascadeColor);
        parent->setCascadeOpacityEnabled(c.cascadeOpacity);
        auto child = Sprite::createWithTexture(solidTexture(kWhite));
        child->setPosition(208, 8);  // well to the right of the parent
        parent->addChild(child);

        const auto frame = drawFrame(*parent);
        EXPECT_TRUE(colorNear(frame, 100, 100, {128, 0, 0, 255}));
        EXPECT_TRUE(colorNear(frame, 300, 100, c.child));
    }
}

TEST_F(RenderTest, NegativeZDrawsBelowTheParentAndPositiveAbove) {
    for (int z : {-1, 1}) {
        SCOPED_TRACE(z);
        auto parent = Sprite::createWithTexture(solidTexture(kRed));
        parent->setPosition(100, 100);
        auto child = Sprite::createWithTexture(solidTexture(kGreen));
        child->setPosition(16, 8);  // the parent's right half, spilling beyond it
        parent->addChild(child, z);
        const auto frame = drawFrame(*parent);
        EXPECT_TRUE(colorNear(frame, 104, 100, z < 0 ? kRed : kGreen));
        EXPECT_TRUE(colorNear(frame, 94, 100, kRed));
        EXPECT_TRUE(colorNear(frame, 114, 100, kGreen));
    }
}

TEST_F(RenderTest, SiblingsDrawInZOrderThenInOrderOfArrival) {
    auto root = Node::create();
    auto low = Sprite::createWithTexture(solidTexture(kRed));
    auto first = Sprite::createWithTexture(solidTexture(kGreen));
    auto second = Sprite::createWithTexture(solidTexture(kBlue));
    for (auto* sprite : {low.get(), first.get(), second.get()})
        sprite->setPosition(50, 50);
    root->addChild(second, 2);
    root->addChild(low, 1);
    const auto lowOnly = drawFrame(*root);
    EXPECT_TRUE(colorNear(lowOnly, 50, 50, kBlue));
    root->addChild(first, 2);  // same z as `second`, arrives later: drawn over it
    EXPECT_TRUE(colorNear(drawFrame(*root), 50, 50, kGreen));
}

TEST_F(RenderTest, InvisibleNodesAndTheirChildrenAreNotDrawn) {
    auto root = Node::create();
    auto hidden = Sprite::createWithTexture(solidTexture(kRed));
    hidden->setPosition(50, 50);
    hidden->setVisible(false);
    auto childOfHidden = Sprite::createWithTexture(solidTexture(kGreen));
    childOfHidden->setPosition(58, 8);
    hidden->addChild(childOfHidden);
    auto shown = Sprite::createWithTexture(solidTexture(kBlue));
    shown->setPosition(200, 50);
    root->addChild(hidden);
    root->addChild(shown);

    const auto frame = drawFrame(*root);
    EXPECT_TRUE(colorNear(frame, 50, 50, kBlack));
    EXPECT_TRUE(colorNear(frame, 100, 50, kBlack));
    EXPECT_TRUE(colorNear(frame, 200, 50, kBlue));
}

TEST_F(RenderTest, ColorLayerFillsItsRectangleWithItsOpacity) {
    auto root = Node::create();
    auto solid = engine::LayerColor::create({0, 0, 255, 255}, 100, 60);
    solid->setPosition(10, 20);
    auto half = engine::LayerColor::create({255, 255, 0, 128}, 100, 60);
    half->setPosition(300, 20);
    root->addChild(solid);
    root->addChild(half);

    const auto frame = drawFrame(*root);
    EXPECT_TRUE(colorNear(frame, 11, 21, kBlue));
    EXPECT_TRUE(colorNear(frame, 108, 78, kBlue));
    EXPECT_TRUE(colorNear(frame, 112, 50, kBlack));
    EXPECT_TRUE(colorNear(frame, 50, 82, kBlack));
    EXPECT_TRUE(colorNear(frame, 350, 50, {128, 128, 0, 255}));
}

TEST_F(RenderTest, DrawNodePolygonHasItsFillAndABorderAroundTheOutline) {
    auto shape = engine::DrawNode::create();
    // A triangle, given clockwise; the border of width 8 straddles the outline.
    shape->drawPolygon({{100, 100}, {200, 300}, {300, 100}}, {1, 0, 0, 1}, 8, {0, 1, 0, 1});
    const auto frame = drawFrame(*shape);
    EXPECT_TRUE(colorNear(frame, 200, 160, kRed));
    EXPECT_TRUE(colorNear(frame, 200, 102, kGreen));  // inside the outline, on the border
    EXPECT_TRUE(colorNear(frame, 200, 98, kGreen));   // outside the outline, on the border
    EXPECT_TRUE(colorNear(frame, 200, 90, kBlack));
    EXPECT_TRUE(colorNear(frame, 120, 250, kBlack));
}

TEST_F(RenderTest, PlaceholderTextureDrawsMagenta) {
    auto sprite = Sprite::create("image/nowhere/missing.png");
    ASSERT_TRUE(sprite->getTexture()->isPlaceholder());
    sprite->setPosition(200, 200);
    EXPECT_TRUE(colorNear(drawFrame(*sprite), 200, 200, {255, 0, 255, 255}));
}

TEST_F(RenderTest, AdditiveSpritesAddUpWhereNormalOnesCover) {
    struct Case {
        engine::BlendMode blend;
        Color4B expected;
    };
    for (const Case& c : {Case{engine::BlendMode::Normal, {0, 128, 0, 255}},
                          Case{engine::BlendMode::Additive, {128, 128, 0, 255}}}) {
        auto below = Sprite::createWithTexture(solidTexture({128, 0, 0, 255}));
        below->setPosition(60, 60);
        auto above = Sprite::createWithTexture(solidTexture({0, 128, 0, 255}));
        above->setPosition(8, 8);
        above->setBlendMode(c.blend);
        below->addChild(above);
        EXPECT_TRUE(colorNear(drawFrame(*below), 60, 60, c.expected));
    }
}

TEST_F(RenderTest, DesignAreaIsLetterboxedInsideAWiderFrame) {
    // A 1060 x 640 frame shows the 960 x 640 design area between black bars 50 pixels wide.
    // It has a context of its own, so it gets a renderer of its own.
    renderer_.reset();
    auto wide = engine::OffscreenTarget::create(1060, 640);
    ASSERT_TRUE(wide);
    wide->beginFrame();
    auto renderer = std::make_unique<engine::GlRenderer>();
    engine_.director().setFrameSize({1060, 640});
    auto layer = engine::LayerColor::create(kWhite);
    renderer->beginFrame(engine_.director());
    layer->visit(*renderer, engine::AffineTransform::identity(), {});
    renderer->endFrame();
    const auto frame = wide->readPixels();
    renderer.reset();
    ASSERT_EQ(frame.width, 1060);
    EXPECT_EQ(frame.rgbaAt(49, 320) >> 8, 0x000000u);
    EXPECT_EQ(frame.rgbaAt(50, 320) >> 8, 0xffffffu);
    EXPECT_EQ(frame.rgbaAt(1009, 320) >> 8, 0xffffffu);
    EXPECT_EQ(frame.rgbaAt(1010, 320) >> 8, 0x000000u);
}

}  // namespace
}  // namespace render_test
