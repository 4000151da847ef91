// The two picture sets: a screen of 1.5 or more pixels per design unit shows the double set and
// text rasterised at twice its size, while every size, rectangle and position stays the same.

#include "MediaFixture.h"
#include "engine/media/Font.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/media/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

using engine::Ref;
using engine::Size;
using engine::Texture2D;

// Checks that moving between the plain and the double picture set changes how many pixels a
// texture holds, while design sizes and drawn quads stay equal. Some tests load first and then
// change the director's content scale factor, so that textures already in use have to follow.
// Others set the factor before loading, to see which set a new picture comes from. The drawn()
// helper turns a node's quads into plain numbers, so the geometry before and after a switch can be
// compared as a whole.
class PictureSetTest : public MediaTest {
  protected:
    /// What a node draws: each quad's corners and texture coordinates.
    static std::vector<float> drawn(engine::Node& node) {
        RecordingRenderer renderer;
        node.draw(renderer, engine::AffineTransform::identity(), {255, 255, 255, 255});
        std::vector<float> numbers;
        for (const auto& quad : renderer.quads) {
            for (const auto& corner : quad.corners) {
                // Four numbers per corner in a fixed order. Two results are equal only if the
                // quads, their order and every position and texture coordinate match exactly, as
                // the vector comparison has no tolerance.
                numbers.insert(numbers.end(), {corner.position.x, corner.position.y,
                                               corner.texCoord.x, corner.texCoord.y});
            }
        }
        return numbers;
    }
};

TEST_F(PictureSetTest, TheDoubleSetServesFromOneAndAHalfPixelsPerDesignUnit) {
    // The switch is a step, not a blend: 1.49 still gives 1, 1.5 gives 2, and 3 stays at 2.
    const struct {
        float contentScale;
        float pictureScale;
    } scales[] = {{0.5f, 1}, {1, 1}, {1.49f, 1}, {1.5f, 2}, {2, 2}, {3, 2}};
    for (const auto& s : scales) {
        SCOPED_TRACE(s.contentScale);
        EXPECT_EQ(engine::pictureScaleFor(s.contentScale), s.pictureScale);
    }
    // Only the first folder takes the suffix; deeper ones, such as round1, keep their names. A
    // bare file name and an absolute path give no double path.
    EXPECT_EQ(engine::doubleSetPath("image/star.png"), "image@2x/star.png");
    EXPECT_EQ(engine::doubleSetPath("image/round1/fire.png"), "image@2x/round1/fire.png");
    EXPECT_EQ(engine::doubleSetPath("tps/transition.png"), "tps@2x/transition.png");
    EXPECT_EQ(engine::doubleSetPath("tiny.png"), "");
    EXPECT_EQ(engine::doubleSetPath("/var/pictures/a.png"), "");
}

TEST_F(PictureSetTest, APictureChangesSetInPlaceAndKeepsItsDesignSize) {
    auto sprite = engine::Sprite::create("image/star.png");
    Texture2D* texture = sprite->getTexture();
    const Size plain = texture->getContentSize();
    ASSERT_FALSE(texture->isPlaceholder());
    // One pixel per design unit at the start, which is the baseline for the doubled counts below.
    ASSERT_EQ(texture->pixelsWide(), static_cast<int>(plain.width));
    const std::vector<float> plainQuad = drawn(*sprite);

    // Nothing is loaded again by hand: changing the factor alone must refill the textures already
    // in the cache.
    engine.director().setContentScaleFactor(2);
    // The same texture object, twice the pixels, the same size on screen.
    EXPECT_EQ(sprite->getTexture(), texture);
    EXPECT_EQ(texture->pixelsWide(), 2 * static_cast<int>(plain.width));
    EXPECT_EQ(texture->pixelsHigh(), 2 * static_cast<int>(plain.height));
    EXPECT_EQ(texture->getContentSize(), plain);
    EXPECT_EQ(texture->contentScale(), 2);
    EXPECT_EQ(sprite->getContentSize(), plain);
    // Texture coordinates are fractions of the picture, so doubling its pixels leaves them as they
    // were.
    EXPECT_EQ(drawn(*sprite), plainQuad);
    // Pictures loaded from now on come from the double set too.
    EXPECT_EQ(engine.textures().addImage("image/close.png")->contentScale(), 2);

    // Going back must work too, also for close.png, which was first loaded from the double set. It
    // is still found under its plain path.
    engine.director().setContentScaleFactor(1);
    EXPECT_EQ(texture->pixelsWide(), static_cast<int>(plain.width));
    EXPECT_EQ(engine.textures().textureForKey("image/close.png")->contentScale(), 1);
    EXPECT_TRUE(errors.empty());
}

TEST_F(PictureSetTest, APictureTheDoubleSetLacksOrBreaksIsShownFromThePlainSet) {
    engine.director().setContentScaleFactor(2);
    Ref<Texture2D> alone = engine.textures().addImage("tiny.png");  // no double
    EXPECT_FALSE(alone->isPlaceholder());
    EXPECT_EQ(alone->pixelsWide(), 2);
    EXPECT_TRUE(errors.empty());

    // Here a double file exists but cannot be read. The plain picture is still shown, but with one
    // error line naming the double path, whereas a picture that simply has no double, as above,
    // falls back silently.
    Ref<Texture2D> broken = engine.textures().addImage("sheets/nested.png");
    EXPECT_FALSE(broken->isPlaceholder());
    EXPECT_EQ(broken->pixelsWide(), 4);
    EXPECT_EQ(broken->contentScale(), 1);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(errorsMentioning("sheets@2x/nested.png"), 1);
}

TEST_F(PictureSetTest, WhereTheDoubleSetMayBeAloneAPictureThePlainSetLacksComesFromIt) {
    EXPECT_TRUE(engine.textures().addImage("doubled/only.png")->isPlaceholder());
    EXPECT_EQ(errorsMentioning("doubled/only.png"), 1);

    // The placeholder from the first request is cached under this path, so the cache must be
    // emptied or the next request would return it again.
    engine.textures().removeAllTextures();
    engine.textures().allowDoubleSetAlone(true);
    Ref<Texture2D> only = engine.textures().addImage("doubled/only.png");
    EXPECT_FALSE(only->isPlaceholder());
    EXPECT_EQ(only->pixelsWide(), 8);
    // The scale factor was not raised in this test, yet the picture reports scale 2, so its 8
    // pixels of width count as 4 design units.
    EXPECT_EQ(only->contentScale(), 2);
    EXPECT_EQ(only->getContentSize(), (Size{4, 2}));
    // Still the one error from the refused request at the top; the successful load adds none.
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(PictureSetTest, TheTransitionSheetsFramesKeepTheirRectanglesOnTheDoublePage) {
    engine.director().setContentScaleFactor(2);
    ASSERT_TRUE(engine.spriteFrames().addSpriteFramesWithFile("tps/transition.plist"));
    auto frame = engine::Sprite::createWithSpriteFrameName("transition2.png");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->getContentSize(), (Size{480, 320}));
    EXPECT_EQ(frame->getTexture()->contentScale(), 2);
    // The page size is in design units as well: at scale 2, 1926 x 642 stands for 3852 x 1284
    // pixels. The frame's rectangle can therefore be used as the property list gives it.
    EXPECT_EQ(frame->getTexture()->getContentSize(), (Size{1926, 642}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(PictureSetTest, TextIsRasterisedAtTheScreensScaleAtTheSameSize) {
    auto ttf = engine::LabelTTF::create("Tap the boy twice", "", 24);
    auto bitmap = engine::LabelBMFont::create("Level Completed!", "fonts/over.fnt");
    const Size ttfSize = ttf->getContentSize();
    const Size bitmapSize = bitmap->getContentSize();
    const int ttfPixels = ttf->renderedTexture()->pixelsWide();
    const std::vector<float> bitmapQuads = drawn(*bitmap);
    // The reference is kept across the switch, so the later check reads the same page object and
    // not a newly fetched one.
    const auto& page = *engine.fonts().bitmapFont("fonts/over.fnt")->pages().at(0);
    const int pagePixels = page.pixelsWide();

    engine.director().setContentScaleFactor(2);
    drawn(*ttf);  // a label draws its text afresh for the new scale
    EXPECT_EQ(ttf->getContentSize(), ttfSize);
    EXPECT_EQ(ttf->renderedTexture()->getContentSize(), ttfSize);
    // Text is measured in whole pixels at each scale, so the width may miss the exact double
    // slightly. The font page below is a stored picture and must double exactly.
    EXPECT_NEAR(ttf->renderedTexture()->pixelsWide(), 2 * ttfPixels, 2);
    EXPECT_EQ(bitmap->getContentSize(), bitmapSize);
    EXPECT_EQ(page.pixelsWide(), 2 * pagePixels);
    EXPECT_EQ(drawn(*bitmap), bitmapQuads);
    EXPECT_TRUE(errors.empty());
}
