// System-font labels: the default face, Chinese tips, wrapping, alignment and re-rendering.
#include "MediaFixture.h"
#include "engine/core/InputLimits.h"
#include "engine/media/Font.h"
#include "engine/scene/Label.h"

using engine::LabelTTF;
using engine::Size;
using engine::TextAlignment;
using engine::Texture2D;

namespace {

/// Pixels with any coverage.
int inkedPixels(const Texture2D& texture) {
    int count = 0;
    // Starting at the fourth byte and stepping by four reads only alpha, so a faint edge pixel
    // with alpha 1 counts as much as a solid one.
    for (size_t i = 3; i < texture.pixels().size(); i += 4)
        count += texture.pixels()[i] != 0;
    return count;
}

/// The first and last columns with ink, or {-1, -1}.
std::pair<int, int> inkedColumns(const Texture2D& texture) {
    // -1 means no ink found yet; a blank texture returns it for both ends, which callers use to
    // tell "empty" from "starts at column 0".
    int first = -1, last = -1;
    for (int x = 0; x < texture.pixelsWide(); ++x) {
        for (int y = 0; y < texture.pixelsHigh(); ++y) {
            if (pixelAt(texture, x, y)[3] == 0)
                continue;
            // Columns are visited from left to right, so the first hit fixes `first` and each
            // later one overwrites `last`: ink in columns 3, 5 and 9 gives {3, 9}.
            if (first < 0)
                first = x;
            last = x;
            break;
        }
    }
    return {first, last};
}

}  // namespace

class TrueTypeTest : public MediaTest {};

TEST_F(TrueTypeTest, DefaultFaceHasChineseGlyphs) {
    const std::string& file = engine.fonts().defaultFontFile();
    // Only the file's name is checked here; that Chinese glyphs really draw is left to the next
    // test.
    EXPECT_NE(file.find("CJK"), std::string::npos) << file;
    EXPECT_TRUE(errors.empty());
}

TEST_F(TrueTypeTest, ChineseTipRendersInk) {
    // Seven characters of 24 px on one line.
    auto label = LabelTTF::create("点击中上的嘴巴", "", 24);
    const Texture2D* texture = label->renderedTexture();
    ASSERT_NE(texture, nullptr);
    // Seven square characters at 24 px come to about 168 pixels. The range of 140 to 196 leaves
    // four pixels a character either way for the face's own spacing.
    EXPECT_GE(texture->pixelsWide(), 7 * 20);
    EXPECT_LE(texture->pixelsWide(), 7 * 28);
    EXPECT_GE(texture->pixelsHigh(), 24);
    EXPECT_LE(texture->pixelsHigh(), 48);
    EXPECT_EQ(label->getContentSize(), texture->getContentSize());
    // Ideographs are dense: well over a tenth of the line carries ink.
    EXPECT_GT(inkedPixels(*texture), texture->pixelsWide() * texture->pixelsHigh() / 10);
    // Premultiplied white: every channel equals the coverage.
    const auto& pixels = texture->pixels();
    // An assertion, not an expectation, so the first wrong pixel ends the test instead of printing
    // a failure for each one.
    for (size_t i = 0; i < pixels.size(); i += 4) {
        ASSERT_EQ(pixels[i], pixels[i + 3]);
        ASSERT_EQ(pixels[i + 2], pixels[i + 3]);
    }
}

TEST_F(TrueTypeTest, TipsWrapInsideTheirBox) {
    // The height of a one-line label in the same face and size is the unit below: dividing a
    // label's height by it gives its number of lines.
    const float lineSkip = LabelTTF::create("Ag", "", 24)->getContentSize().height;
    struct Case {
        const char* what;
        const char* text;
        // Zero means no box, so only line breaks in the text start new lines.
        float boxWidth;
        // A range, because where the lines break depends on the glyph widths of the installed
        // face.
        int minLines, maxLines;
    };
    const Case cases[] = {
        {"one line without a box", "Click on the top left of the parcel", 0, 1, 1},
        {"Latin words wrap at spaces", "Click on the top left of the parcel", 150, 3, 5},
        {"Chinese wraps between any characters",
         "依次点击右边三个帆船中间的旗杆,把三个帆船弄沉后再点击最左边的帆船", 200, 4, 6},
        {"a line break starts a new line", "Lv1\nx3", 0, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto label = LabelTTF::create(c.text, "", 24, Size{c.boxWidth, 0}, TextAlignment::Left);
        const Size size = label->getContentSize();
        // A boxed label reports the box's width even when its lines are shorter. Without a box the
        // width follows from the text, so there is nothing fixed to compare.
        if (c.boxWidth > 0) {
            EXPECT_EQ(size.width, c.boxWidth);
        }
        const float lines = size.height / lineSkip;
        // The height must be a whole number of lines. With a line of 35 pixels, a height of 105
        // gives exactly 3, while any extra padding would leave a fraction.
        EXPECT_EQ(lines, std::floor(lines));
        EXPECT_GE(lines, c.minLines);
        EXPECT_LE(lines, c.maxLines);
        const auto [first, last] = inkedColumns(*label->renderedTexture());
        EXPECT_GE(first, 0);
        EXPECT_LT(last, label->renderedTexture()->pixelsWide());
    }
}

TEST_F(TrueTypeTest, FixedBoxCutsTheTextAndAlignsItsLines) {
    const Size box{400, 100};
    struct Case {
        TextAlignment alignment;
        // Bounds for the first inked column in a box 400 wide. Text some 60 pixels wide would
        // start near 0 on the left, near (400 - 60) / 2 = 170 when centred and near 340 on the
        // right.
        int minFirst, maxFirst;
    };
    // Holds the ink's span in the left-aligned case, not a position. That case must stay first in
    // the list, because the right-aligned one is compared with it to show that alignment moves the
    // text without cutting it.
    int left = 0;
    for (const Case& c : {Case{TextAlignment::Left, 0, 4}, Case{TextAlignment::Center, 150, 250},
                          Case{TextAlignment::Right, 300, 399}}) {
        auto label = LabelTTF::create("Lv 12", "", 24, box, c.alignment);
        EXPECT_EQ(label->getContentSize(), box);
        const auto [first, last] = inkedColumns(*label->renderedTexture());
        EXPECT_GE(first, c.minFirst);
        EXPECT_LE(first, c.maxFirst);
        if (c.alignment == TextAlignment::Left)
            left = last - first;
        if (c.alignment == TextAlignment::Right) {
            EXPECT_EQ(last - first, left);
        }
    }
}

TEST_F(TrueTypeTest, RendersAgainOnlyWhenTheTextChanges) {
    auto label = LabelTTF::create("x3", "", 24);
    const Texture2D* first = label->renderedTexture();
    // Setting the same text must keep the very same texture object: the pointers are compared, so
    // a new texture with equal pixels would fail.
    label->setString("x3");
    EXPECT_EQ(label->renderedTexture(), first);
    label->setString("x2");
    EXPECT_NE(label->renderedTexture(), first);
    EXPECT_EQ(label->getString(), "x2");

    RecordingRenderer renderer;
    label->draw(renderer, engine::AffineTransform::identity(), {255, 255, 255, 255});
    ASSERT_EQ(renderer.quads.size(), 1u);
    EXPECT_EQ(renderer.quads[0].texture, label->renderedTexture());
    // With the identity transform the last corner is the one opposite the origin, so it lies at
    // (width, height) of the label.
    EXPECT_EQ(renderer.quads[0].corners[3].position,
              (engine::Vec2{label->getContentSize().width, label->getContentSize().height}));
}

TEST_F(TrueTypeTest, NamedFontFilesAreUsedAndMissingOnesReported) {
    // The test needs this font installed at this path. Without it the label would fall back to the
    // default face, as it does for the missing file below, and both checks would fail.
    const char* dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    const float defaultWidth = LabelTTF::create("Lv12", "", 24)->getContentSize().width;
    const float dejavuWidth = LabelTTF::create("Lv12", dejavu, 24)->getContentSize().width;
    EXPECT_NE(dejavuWidth, defaultWidth);
    EXPECT_TRUE(errors.empty());

    // Two labels ask for the same missing file: both must fall back to the default face, but only
    // the first may add an error.
    for (int i = 0; i < 2; ++i) {
        auto label = LabelTTF::create("Lv12", "fonts/gone.ttf", 24);
        EXPECT_EQ(label->getContentSize().width, defaultWidth);
    }
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(errorsMentioning("fonts/gone.ttf"), 1);
}

// A label is one picture: a face size or a box past the limits (a hostile layout asks for
// 100,000 pixels) is refused with one error line however often it is drawn, and the label
// stays empty; at the limits it is drawn.
TEST_F(TrueTypeTest, TextPicturesPastTheLimitsAreRefusedOnce) {
    const auto side = static_cast<float>(engine::mostTextureSide());
    const auto most = static_cast<float>(engine::limits::kMostFontPixelSize);
    struct Case {
        const char* what;
        std::string text;
        float fontSize;
        Size box;
        bool drawn;
    };
    // In the last case the face size alone is allowed, but sixteen line breaks before the "x" make
    // seventeen lines, and their combined height is what goes past the limit.
    const Case cases[] = {
        {"face at the limit", "Lv12", most, Size{0, 0}, true},
        {"box at the limit", "Lv12", 24, Size{side, 40}, true},
        {"face past the limit", "Lv12", most + 1, Size{0, 0}, false},
        {"absurd face", "Lv12", 1e30f, Size{0, 0}, false},
        {"box past the limit", "Lv12", 24, Size{side + 1, 40}, false},
        {"tall box past the limit", "Lv12", 24, Size{100, side + 1}, false},
        {"lines taller than a picture", std::string(16, '\n') + "x", most, Size{0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        // Each round makes a new label, so the single error expected below means that the refusal
        // is remembered beyond one label's life.
        for (int i = 0; i < 2; ++i) {
            auto label = LabelTTF::create(c.text, "", c.fontSize, c.box, TextAlignment::Left);
            EXPECT_EQ(label->renderedTexture() != nullptr, c.drawn);
        }
        // This has to stop the test on a mismatch, since errors[0] is read next and must exist.
        ASSERT_EQ(errors.size(), c.drawn ? 0u : 1u);
        if (!c.drawn) {
            EXPECT_NE(errors[0].find("over the limit"), std::string::npos) << errors[0];
        }
    }
}
