// Clipping nodes: children show only inside the stencil's shape, or only outside it when
// inverted; masks nest; an alpha threshold lets the clear parts of a stencil picture through.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace render_test {
namespace {

using engine::ClippingNode;
using engine::DrawNode;
using engine::Ref;
using engine::Vec2;

Ref<DrawNode> square(float left, float bottom, float side) {
    auto shape = DrawNode::create();
    shape->drawPolygon({{left, bottom},
                        {left + side, bottom},
                        {left + side, bottom + side},
                        {left, bottom + side}},
                       {1, 1, 1, 1}, 0, {});
    return shape;
}

Ref<ClippingNode> clipOf(Ref<engine::Node> stencil, bool inverted, Color4B fill) {
    auto clip = ClippingNode::create(std::move(stencil));
    clip->setInverted(inverted);
    clip->addChild(engine::LayerColor::create(fill));
    return clip;
}

TEST_F(RenderTest, ClippingShowsChildrenOnlyInsideTheStencilOrOnlyOutsideWhenInverted) {
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "inverted" : "plain");
        auto clip = clipOf(square(100, 100, 100), inverted, kRed);
        const auto frame = drawFrame(*clip);
        const Color4B inside = inverted ? kBlack : kRed;
        const Color4B outside = inverted ? kRed : kBlack;
        EXPECT_TRUE(colorNear(frame, 150, 150, inside));
        EXPECT_TRUE(colorNear(frame, 101, 199, inside));
        EXPECT_TRUE(colorNear(frame, 98, 150, outside));
        EXPECT_TRUE(colorNear(frame, 150, 202, outside));
        EXPECT_TRUE(colorNear(frame, 700, 500, outside));
    }
}

TEST_F(RenderTest, StencilShapeItselfIsNeverSeen) {
    auto clip = ClippingNode::create(square(100, 100, 100));  // white, but no children
    EXPECT_TRUE(colorNear(drawFrame(*clip), 150, 150, kBlack));
}

TEST_F(RenderTest, SkaterSinksIntoTheHoleThroughAnInvertedClip) {
    // The hole at (480, 300): a 400 x 400 inverted clip hangs from it (anchor at its top
    // middle), its stencil a white square with a border. The skater (40 x 80) starts with his
    // feet on the clip's top edge and moves down by half his height: only his upper half stays.
    auto stencil = DrawNode::create();
    stencil->drawPolygon({{0, 0}, {400, 0}, {400, 400}, {0, 400}}, {1, 1, 1, 1}, 1, {1, 1, 1, 1});
    auto clip = ClippingNode::create(stencil);
    clip->setContentSize({400, 400});
    clip->setAnchorPoint({0.5f, 1.0f});
    clip->setPosition(480, 300);
    clip->setInverted(true);
    auto skater = engine::Sprite::createWithTexture(solidTexture(kGreen, 40, 80));
    skater->setPosition(200, 400 + 40);
    clip->addChild(skater);
    auto root = engine::Node::create();
    root->addChild(clip);

    auto standing = drawFrame(*root);
    EXPECT_TRUE(colorNear(standing, 480, 305, kGreen));
    EXPECT_TRUE(colorNear(standing, 480, 375, kGreen));

    skater->setPosition(200, 400);  // half way down
    auto sinking = drawFrame(*root);
    EXPECT_TRUE(colorNear(sinking, 480, 335, kGreen));
    EXPECT_TRUE(colorNear(sinking, 470, 305, kGreen));
    EXPECT_TRUE(colorNear(sinking, 480, 295, kBlack));
    EXPECT_TRUE(colorNear(sinking, 480, 265, kBlack));
    // Beside the hole's clip nothing is drawn either: the skater is its only child.
    EXPECT_TRUE(colorNear(sinking, 100, 100, kBlack));
}

TEST_F(RenderTest, NestedClipsShowOnlyWhereEveryMaskAllows) {
    // Outer: inside [100, 300]^2. Inner, inverted: outside [200, 400]^2. Content shows in the
    // outer square less the corner the inner square takes away.
    auto outer = ClippingNode::create(square(100, 100, 200));
    auto inner = clipOf(square(200, 200, 200), true, kBlue);
    outer->addChild(inner);
    // A sibling after the inner clip is clipped by the outer one alone again.
    auto after = engine::LayerColor::create({0, 255, 0, 255}, 40, 40);
    after->setPosition(250, 250);
    outer->addChild(after);

    const auto frame = drawFrame(*outer);
    EXPECT_TRUE(colorNear(frame, 150, 150, kBlue));
    EXPECT_TRUE(colorNear(frame, 250, 150, kBlue));
    EXPECT_TRUE(colorNear(frame, 230, 230, kBlack));  // taken away by the inverted inner clip
    EXPECT_TRUE(colorNear(frame, 260, 260, kGreen));  // the sibling, inside the outer square
    EXPECT_TRUE(colorNear(frame, 285, 285, kGreen));
    EXPECT_TRUE(colorNear(frame, 50, 50, kBlack));
    EXPECT_TRUE(colorNear(frame, 350, 350, kBlack));  // outside the outer square
}

TEST_F(RenderTest, ClipAfterAClipStartsFromAFreshMask) {
    auto root = engine::Node::create();
    root->addChild(clipOf(square(100, 100, 100), false, kRed));
    root->addChild(clipOf(square(400, 100, 100), false, kBlue));
    const auto frame = drawFrame(*root);
    EXPECT_TRUE(colorNear(frame, 450, 150, kBlue));
    // Had the first mask stayed, the blue layer would cover the first square too.
    EXPECT_TRUE(colorNear(frame, 150, 150, kRed));
    EXPECT_TRUE(colorNear(frame, 300, 150, kBlack));
}

TEST_F(RenderTest, AlphaThresholdLetsClearStencilPixelsThrough) {
    struct Case {
        float threshold;
        Color4B overClearHalf;
    };
    // The stencil picture is clear on its left half and opaque on its right.
    for (const Case& c : {Case{1.0f, kRed}, Case{0.5f, kBlack}}) {
        SCOPED_TRACE(c.threshold);
        auto stencil = engine::Sprite::createWithTexture(splitTexture(kClear, kWhite, 200, 100));
        stencil->setPosition(300, 300);
        auto clip = clipOf(stencil, false, kRed);
        clip->setAlphaThreshold(c.threshold);
        const auto frame = drawFrame(*clip);
        EXPECT_TRUE(colorNear(frame, 350, 300, kRed));
        EXPECT_TRUE(colorNear(frame, 250, 300, c.overClearHalf));
        EXPECT_TRUE(colorNear(frame, 300, 400, kBlack));
    }
}

}  // namespace
}  // namespace render_test
