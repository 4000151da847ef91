// Bitmap fonts: the .fnt reader, glyph layout of LabelBMFont, and the title font "over.fnt".
#include <algorithm>

#include "MediaFixture.h"
#include "engine/media/Font.h"
#include "engine/media/TextureCache.h"
#include "engine/scene/Label.h"

using engine::LabelBMFont;
using engine::Size;

class FontTest : public MediaTest {};

TEST_F(FontTest, FntFileIsReadWithGlyphsKerningAndPage) {
    auto font = engine.fonts().bitmapFont("tiny.fnt");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->lineHeight(), 12);
    EXPECT_EQ(font->base(), 10);
    EXPECT_EQ(font->glyphCount(), 4u);
    const engine::BitmapGlyph* v = font->glyph('V');
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->rect, (engine::Rect{8, 0, 8, 10}));
    EXPECT_EQ(v->xOffset, 1);
    EXPECT_EQ(v->yOffset, 1);
    EXPECT_EQ(v->xAdvance, 9);
    EXPECT_EQ(font->glyph('Z'), nullptr);
    EXPECT_EQ(font->kerning('A', 'V'), -2);
    EXPECT_EQ(font->kerning('V', 'A'), 0);
    ASSERT_EQ(font->pages().size(), 1u);
    EXPECT_EQ(font->pages()[0]->getPath(), "tiny_0.png");
    EXPECT_FALSE(font->pages()[0]->isPlaceholder());
    // One font object per file.
    EXPECT_EQ(engine.fonts().bitmapFont("tiny.fnt"), font);
}

TEST_F(FontTest, LabelBoxFollowsAdvancesKerningAndLines) {
    struct Case {
        const char* text;
        Size box;
        size_t quads;
    };
    const Case cases[] = {
        {"", {0, 12}, 0},         {"A", {9, 12}, 1},
        {"AB", {16, 12}, 2},      {"AV", {16, 12}, 2},  // 9 + 9 - 2 of kerning
        {"A B", {20, 12}, 2},                           // the space advances but draws nothing
        {"AB\nA", {16, 24}, 3},                         // two lines: the widest sets the width
        {"\xC3\xA9", {0, 12}, 0},                       // é is not in the font: skipped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto label = LabelBMFont::create(c.text, "tiny.fnt");
        EXPECT_EQ(label->getContentSize(), c.box);
        EXPECT_EQ(label->glyphCount(), c.quads);
        EXPECT_EQ(label->getAnchorPoint(), (engine::Vec2{0.5f, 0.5f}));
    }
}

TEST_F(FontTest, GlyphQuadsSitInTheBoxAndSampleTheirPageRectangles) {
    auto label = LabelBMFont::create("AV\nB", "tiny.fnt");
    RecordingRenderer renderer;
    label->draw(renderer, engine::AffineTransform::translation(100, 50), {255, 255, 255, 128});
    ASSERT_EQ(renderer.quads.size(), 3u);
    // Box 16 x 24 at (100, 50). 'A' at the first line's top-left, one pixel below the top.
    const auto& a = renderer.quads[0];
    EXPECT_EQ(a.corners[0].position, (engine::Vec2{100, 50 + 24 - 1 - 10}));
    EXPECT_EQ(a.corners[3].position, (engine::Vec2{108, 50 + 24 - 1}));
    // Its texture corners are the glyph's 8 x 10 block at the page's top-left (32 x 16 page).
    EXPECT_EQ(a.corners[2].texCoord, (engine::Vec2{0, 0}));
    EXPECT_EQ(a.corners[1].texCoord, (engine::Vec2{8.f / 32, 10.f / 16}));
    // 'V' follows after A's advance, the kerning and its own offset: 9 - 2 + 1.
    EXPECT_EQ(renderer.quads[1].corners[0].position.x, 108);
    // 'B' (7 wide) is centred on the second line, whose top is 12 below the first.
    EXPECT_EQ(renderer.quads[2].corners[0].position, (engine::Vec2{100 + 4.5f, 50}));
    // Premultiplied tint: half opacity halves the colour too.
    EXPECT_EQ(a.corners[0].color, (engine::Color4B{128, 128, 128, 128}));
}

TEST_F(FontTest, MissingFontsAndGlyphsAreReportedOncePerFile) {
    auto first = LabelBMFont::create("Lv1", "fonts/none.fnt");
    auto second = LabelBMFont::create("Lv2", "fonts/none.fnt");
    EXPECT_EQ(first->glyphCount(), 0u);
    EXPECT_EQ(first->getContentSize(), (Size{0, 0}));
    EXPECT_EQ(errorsMentioning("fonts/none.fnt"), 1);

    auto lacking = LabelBMFont::create("AZZ", "tiny.fnt");
    lacking->setString("ZA");
    EXPECT_EQ(lacking->glyphCount(), 1u);
    EXPECT_EQ(errorsMentioning("tiny.fnt"), 1);

    auto broken = LabelBMFont::create("A", "broken.fnt");
    EXPECT_EQ(broken->glyphCount(), 0u);
    EXPECT_EQ(errorsMentioning("broken.fnt"), 1);
    EXPECT_EQ(errors.size(), 3u);
}

TEST_F(FontTest, TitleFontCoversPrintableAsciiAndShowsTheResultTitles) {
    auto font = engine.fonts().bitmapFont("fonts/over.fnt");
    ASSERT_TRUE(font);
    for (std::uint32_t code = 32; code <= 126; ++code) {
        SCOPED_TRACE(code);
        EXPECT_NE(font->glyph(code), nullptr);
    }
    EXPECT_GE(font->lineHeight(), 40);
    EXPECT_LE(font->lineHeight(), 70);
    const engine::Texture2D& page = *font->pages().at(0);
    ASSERT_FALSE(page.isPlaceholder());

    for (const char* title : {"Level Completed!", "Level Failed!"}) {
        SCOPED_TRACE(title);
        auto label = LabelBMFont::create(title, "fonts/over.fnt");
        const std::string text = title;
        const size_t spaces = std::count(text.begin(), text.end(), ' ');
        EXPECT_EQ(label->glyphCount(), text.size() - spaces);
        EXPECT_GT(label->getContentSize().width, 20.f * text.size());
        EXPECT_LT(label->getContentSize().width, 960);
        // Every glyph's quad samples ink, both light fill and dark outline.
        RecordingRenderer renderer;
        label->draw(renderer, engine::AffineTransform::identity(), {255, 255, 255, 255});
        for (const auto& quad : renderer.quads) {
            const int x0 = static_cast<int>(quad.corners[2].texCoord.x * page.pixelsWide());
            const int y0 = static_cast<int>(quad.corners[2].texCoord.y * page.pixelsHigh());
            const int x1 = static_cast<int>(quad.corners[1].texCoord.x * page.pixelsWide());
            const int y1 = static_cast<int>(quad.corners[1].texCoord.y * page.pixelsHigh());
            int light = 0, dark = 0;
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    const std::vector<int> p = pixelAt(page, x, y);
                    if (p[3] == 255 && p[0] > 200)
                        ++light;
                    if (p[3] == 255 && p[0] < 90)
                        ++dark;
                }
            }
            EXPECT_GT(light, 10);
            EXPECT_GT(dark, 10);
        }
    }
}

TEST_F(FontTest, PurgeDropsFontsNoLabelUses) {
    {
        auto label = LabelBMFont::create("A", "tiny.fnt");
        EXPECT_EQ(engine.fonts().bitmapFontCount(), 1u);
        engine.textures().removeUnusedTextures();
        EXPECT_TRUE(engine.textures().textureForKey("tiny_0.png"));
    }
    engine.textures().removeUnusedTextures();
    EXPECT_EQ(engine.fonts().bitmapFontCount(), 0u);
    EXPECT_FALSE(engine.textures().textureForKey("tiny_0.png"));
}

// Inputs the fuzzer found: numbers far outside what a font holds once turned a float into an
// index with undefined behaviour. Each must give one error line and no font, nothing worse.
TEST_F(FontTest, FontsWithNumbersBeyondAnyIndexAreRejected) {
    for (const char* file : {"fuzz/page_beyond_int.fnt", "fuzz/id_beyond_uint.fnt"}) {
        SCOPED_TRACE(file);
        errors.clear();
        auto label = LabelBMFont::create("A", file);
        EXPECT_EQ(label->glyphCount(), 0u);
        EXPECT_EQ(errorsMentioning(file), 1);
    }
}
