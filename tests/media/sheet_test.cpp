// Sprite sheets: frames read from the packing tool's property lists.
#include "MediaFixture.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"

using engine::Rect;
using engine::Size;
using engine::SpriteFrame;
using engine::Vec2;

// Loads sprite sheets through the engine's frame cache and checks what comes out: the frames'
// geometry, the picture they share, and the quad a sprite draws from a turned frame. A sheet has
// to be added before its frames can be looked up by name or made into sprites. The last tests
// cover the failures: an unknown name gives null, and a bad sheet leaves the cache without frames.
class SheetTest : public MediaTest {
  protected:
    engine::SpriteFrameCache& frames() { return engine.spriteFrames(); }
};

TEST_F(SheetTest, FramesKeepRectangleRotationOffsetAndSourceSize) {
    ASSERT_TRUE(frames().addSpriteFramesWithFile("sheet.plist"));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(frames().frameCount(), 3u);

    struct Expected {
        const char* name;
        Rect rect;
        bool rotated;
        Vec2 offset;
        Size source;
    };
    // A turned frame keeps its upright size: turned.png reports 16 x 8 although the sheet stores
    // it as an 8 x 16 block. A trimmed frame keeps both sizes: the 10 x 10 that is stored and the
    // 20 x 16 of the source picture.
    const Expected table[] = {
        {"plain.png", {0, 0, 16, 8}, false, {0, 0}, {16, 8}},
        {"turned.png", {20, 0, 16, 8}, true, {0, 0}, {16, 8}},
        {"trimmed.png", {32, 0, 10, 10}, false, {3, -2}, {20, 16}},
    };
    const engine::Texture2D* sheet = nullptr;
    for (const Expected& e : table) {
        SCOPED_TRACE(e.name);
        SpriteFrame* frame = frames().spriteFrameByName(e.name);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getRect(), e.rect);
        EXPECT_EQ(frame->isRotated(), e.rotated);
        EXPECT_EQ(frame->getOffset(), e.offset);
        EXPECT_EQ(frame->getOriginalSize(), e.source);
        EXPECT_EQ(frame->getName(), e.name);
        // All frames share the one picture of the sheet.
        ASSERT_FALSE(frame->getTexture()->isPlaceholder());
        // The first frame has nothing to compare with; each later one is compared with the frame
        // before it.
        if (sheet) {
            EXPECT_EQ(frame->getTexture(), sheet);
        }
        sheet = frame->getTexture();
    }
}

TEST_F(SheetTest, RotatedFrameSamplesThePictureStoredTurned) {
    ASSERT_TRUE(frames().addSpriteFramesWithFile("sheet.plist"));
    auto sprite = engine::Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getContentSize(), (Size{16, 8}));
    RecordingRenderer renderer;
    sprite->draw(renderer, engine::AffineTransform::identity(), {255, 255, 255, 255});
    ASSERT_EQ(renderer.quads.size(), 1u);
    // The quad is as wide as the picture, and its texture corners stay inside the 8 x 16
    // block the sheet holds at (20, 0).
    const auto& quad = renderer.quads[0];
    // The corner opposite the origin lies at the upright size, so the sprite is drawn 16 wide and
    // 8 high.
    EXPECT_EQ(quad.corners[3].position, (Vec2{16, 8}));
    for (const auto& corner : quad.corners) {
        // Texture coordinates are fractions of the 64 x 32 sheet, so multiplying gives sheet
        // pixels again: x from 20 to 28, y up to 16. The small margin absorbs float rounding.
        EXPECT_GE(corner.texCoord.x * 64, 20 - 1e-3);
        EXPECT_LE(corner.texCoord.x * 64, 28 + 1e-3);
        EXPECT_LE(corner.texCoord.y * 32, 16 + 1e-3);
    }
}

TEST_F(SheetTest, PictureIsFoundBesideThePlist) {
    ASSERT_TRUE(frames().addSpriteFramesWithFile("sheets/nested.plist"));
    SpriteFrame* frame = frames().spriteFrameByName("nested.png");
    ASSERT_NE(frame, nullptr);
    // The picture's path includes the folder of the property list, and that full path is what the
    // texture reports.
    EXPECT_EQ(frame->getTexture()->getPath(), "sheets/nested.png");
    EXPECT_FALSE(frame->getTexture()->isPlaceholder());
}

TEST_F(SheetTest, UnknownFrameIsNull) {
    ASSERT_TRUE(frames().addSpriteFramesWithFile("sheet.plist"));
    EXPECT_EQ(frames().spriteFrameByName("transition9.png"), nullptr);
    // The sprite factory passes the failed lookup on as an empty reference, so callers must test
    // the result.
    EXPECT_FALSE(engine::Sprite::createWithSpriteFrameName("transition9.png"));
}

TEST_F(SheetTest, BadSheetAddsNothingAndNamesTheFile) {
    for (const char* path :
         {"broken_sheet.plist", "bad_frame_sheet.plist", "tps/missing.plist", "tiny.fnt"}) {
        SCOPED_TRACE(path);
        // Errors are cleared for each path so that exactly one line can be expected. The frames
        // are not cleared, so any left behind by one bad sheet would also fail the count for the
        // next.
        errors.clear();
        EXPECT_FALSE(frames().addSpriteFramesWithFile(path));
        EXPECT_EQ(frames().frameCount(), 0u);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errorsMentioning(path), 1);
    }
    // The good frame of the half-bad sheet was not added either.
    EXPECT_EQ(frames().spriteFrameByName("fine.png"), nullptr);
}
