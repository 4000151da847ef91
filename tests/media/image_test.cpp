// Pictures: decoding into premultiplied pixels, the placeholder for bad files, and the purge.
#include "MediaFixture.h"
#include "engine/core/InputLimits.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/media/TextureCache.h"
#include "engine/scene/Sprite.h"

using engine::Ref;
using engine::Texture2D;

class ImageTest : public MediaTest {};

TEST_F(ImageTest, PngIsDecodedWithPremultipliedAlpha) {
    Ref<Texture2D> tiny = engine.textures().addImage("tiny.png");
    ASSERT_FALSE(tiny->isPlaceholder());
    ASSERT_EQ(tiny->pixelsWide(), 2);
    ASSERT_EQ(tiny->pixelsHigh(), 2);
    // Top row first: opaque red, half-transparent green; then invisible blue, faint orange.
    EXPECT_EQ(pixelAt(*tiny, 0, 0), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(*tiny, 1, 0), (std::vector<int>{0, 128, 0, 128}));
    EXPECT_EQ(pixelAt(*tiny, 0, 1), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(pixelAt(*tiny, 1, 1), (std::vector<int>{50, 25, 13, 64}));
    EXPECT_TRUE(errors.empty());
}

// The game ships PNG pictures only: a picture of another format never reaches a decoder (a
// progressive JPEG with one scan repeated kept its decoder busy for half a minute), and the
// error line names what it is.
TEST_F(ImageTest, PicturesOfOtherFormatsAreRefusedByName) {
    for (const char* path : {"photo.jpg", "hostile/declares_5000_square.jpg"}) {
        SCOPED_TRACE(path);
        errors.clear();
        EXPECT_TRUE(engine.textures().addImage(path)->isPlaceholder());
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("is a JPEG picture; only PNG pictures are read"),
                  std::string::npos)
            << errors[0];
    }
}

// Found by a tester: one picture named by forty spellings of its path in one layout was decoded
// forty times.
TEST_F(ImageTest, EverySpellingOfAPathIsOnePicture) {
    Ref<Texture2D> tiny = engine.textures().addImage("tiny.png");
    for (const char* spelled : {"./tiny.png", "sheets/../tiny.png", ".//tiny.png", "tiny.png"}) {
        SCOPED_TRACE(spelled);
        EXPECT_EQ(engine.textures().addImage(spelled), tiny);
        EXPECT_EQ(engine.textures().textureForKey(spelled), tiny);
    }
    EXPECT_EQ(engine.textures().textureCount(), 1u);
    EXPECT_TRUE(errors.empty());
}

// Pictures past the memory budget are placeholders, with one line until pictures are let go.
TEST_F(ImageTest, PicturesPastTheMemoryBudgetAreNotShown) {
    const size_t tinyBytes = 2 * 2 * 4, sheetBytes = 64 * 32 * 4;
    engine.textures().setMemoryBudget(tinyBytes + sheetBytes);
    Ref<Texture2D> tiny = engine.textures().addImage("tiny.png");
    Ref<Texture2D> sheet = engine.textures().addImage("sheet.png");
    EXPECT_FALSE(sheet->isPlaceholder());
    EXPECT_TRUE(errors.empty());
    for (const char* past : {"spark.png", "sheets/nested.png", "spark.png"}) {
        SCOPED_TRACE(past);
        EXPECT_TRUE(engine.textures().addImage(past)->isPlaceholder());
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("spark.png"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("over the budget of " + std::to_string(tinyBytes + sheetBytes)),
              std::string::npos)
        << errors[0];

    // Once the sheet is let go, a picture fits again; past the budget again is said again.
    sheet = nullptr;
    engine.textures().removeUnusedTextures();
    EXPECT_FALSE(engine.textures().addImage("sheets/nested.png")->isPlaceholder());
    engine.textures().removeAllTextures();
    engine.textures().setMemoryBudget(0);
    EXPECT_TRUE(engine.textures().addImage("tiny.png")->isPlaceholder());
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(ImageTest, MissingOrUnreadablePicturesGiveTheMagentaPlaceholder) {
    for (const char* path : {"image/not-there.png", "corrupt.png"}) {
        SCOPED_TRACE(path);
        errors.clear();
        Ref<Texture2D> texture = engine.textures().addImage(path);
        ASSERT_TRUE(texture);
        EXPECT_TRUE(texture->isPlaceholder());
        EXPECT_EQ(pixelAt(*texture, 0, 0), (std::vector<int>{255, 0, 255, 255}));
        EXPECT_EQ(errors.size(), 1u);
        EXPECT_EQ(errorsMentioning(path), 1);
        // Asking again serves the cached stand-in without another error line.
        EXPECT_EQ(engine.textures().addImage(path), texture);
        EXPECT_EQ(errors.size(), 1u);
    }
}

TEST_F(ImageTest, PurgeKeepsOnlyTexturesSomethingStillUses) {
    Ref<engine::Sprite> sprite = engine::Sprite::create("tiny.png");
    ASSERT_TRUE(engine.spriteFrames().addSpriteFramesWithFile("sheet.plist"));
    engine.textures().addImage("photo.jpg");
    {
        // A sprite that is gone no longer holds its picture.
        auto passing = engine::Sprite::create("sheets/nested.png");
    }
    ASSERT_EQ(engine.textures().textureCount(), 4u);

    engine.textures().removeUnusedTextures();

    EXPECT_TRUE(engine.textures().textureForKey("tiny.png"));   // the sprite shows it
    EXPECT_TRUE(engine.textures().textureForKey("sheet.png"));  // the sheet's frames use it
    EXPECT_FALSE(engine.textures().textureForKey("photo.jpg"));
    EXPECT_FALSE(engine.textures().textureForKey("sheets/nested.png"));
    EXPECT_EQ(engine.textures().textureCount(), 2u);
    EXPECT_EQ(engine.textures().memoryBytes(), (2u * 2 + 64u * 32) * 4);

    // Once the frames and the sprite let go, the purge empties the cache.
    engine.spriteFrames().removeSpriteFrames();
    sprite = nullptr;
    engine.textures().removeUnusedTextures();
    EXPECT_EQ(engine.textures().textureCount(), 0u);
}

// Found by a tester: a 1.6 MB PNG declaring 20,000 x 20,000 pixels held 1.6 GB for seconds.
// Declared sizes past the texture side (or the pixel limit) are refused from the header, with
// the size and the limit in the one error line; a renderer with smaller textures lowers the side.
TEST_F(ImageTest, PicturesPastTheLimitsAreRefusedBeforeDecoding) {
    struct Case {
        const char* path;
        int mostSide;
        const char* why;  // empty: the picture is read
    };
    const Case cases[] = {
        {"hostile/declares_20000_square.png", engine::limits::kMostPictureSide,
         "declares 20000 x 20000 pixels, over the limit of 4096 pixels a side"},
        {"sheet.png", 32, "declares 64 x 32 pixels, over the limit of 32 pixels a side"},
        {"sheet.png", 64, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " at " + std::to_string(c.mostSide));
        errors.clear();
        engine.textures().removeAllTextures();
        engine::setMostTextureSide(c.mostSide);
        Ref<Texture2D> texture = engine.textures().addImage(c.path);
        engine::setMostTextureSide(engine::limits::kMostPictureSide);
        ASSERT_TRUE(texture);
        if (*c.why) {
            EXPECT_TRUE(texture->isPlaceholder());
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(c.path), std::string::npos) << errors[0];
            EXPECT_NE(errors[0].find(c.why), std::string::npos) << errors[0];
        } else {
            EXPECT_FALSE(texture->isPlaceholder());
            EXPECT_TRUE(errors.empty());
        }
    }
    // No renderer may raise the side past the limit.
    engine::setMostTextureSide(16384);
    EXPECT_EQ(engine::mostTextureSide(), engine::limits::kMostPictureSide);
}
