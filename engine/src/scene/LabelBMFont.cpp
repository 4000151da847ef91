#include <algorithm>

#include "engine/Engine.h"
#include "engine/media/Font.h"
#include "engine/scene/Label.h"
#include "media/Utf8.h"

namespace engine {

// One laid-out character: where it sits in the label and where it comes from in its page.
struct LabelBMFont::Glyph {
    Rect quad;     // in node space, y up
    Rect texture;  // in pixels of the plain page, from the top-left
    int page = 0;
};

Ref<LabelBMFont> LabelBMFont::create(const std::string& text, const std::string& fntPath) {
    auto label = make<LabelBMFont>();
    label->setFontFile(fntPath);
    label->setString(text);
    return label;
}

LabelBMFont::LabelBMFont() {
    setAnchorPoint({0.5f, 0.5f});
}
LabelBMFont::~LabelBMFont() = default;

void LabelBMFont::setFontFile(const std::string& fntPath) {
    if (fntPath == fontFile_ && font_)
        return;
    fontFile_ = fntPath;
    font_ = Engine::get().fonts().bitmapFont(fntPath);
    textChanged();
}

size_t LabelBMFont::glyphCount() const {
    return glyphs_.size();
}

void LabelBMFont::textChanged() {
    glyphs_.clear();
    if (!font_) {
        setContentSize({});
        return;
    }
    const std::string& text = getString();
    const float lineHeight = font_->lineHeight();

    // First pass: pen positions with the line's top at y = 0 and y growing downward; each
    // line's width is remembered so lines can be centred in the box afterwards.
    struct Placed {
        Glyph glyph;
        size_t line;
    };
    std::vector<Placed> placed;
    std::vector<float> lineWidths{0};
    float pen = 0;
    std::uint32_t previous = 0;
    size_t at = 0;
    while (at < text.size()) {
        const std::uint32_t code = nextCodePoint(text, at);
        if (code == '\n') {
            lineWidths.push_back(0);
            pen = 0;
            previous = 0;
            continue;
        }
        if (code == '\r')
            continue;
        const BitmapGlyph* glyph = font_->glyph(code);
        if (!glyph) {
            Engine::get().fonts().reportMissingGlyph(fontFile_, code);
            continue;
        }
        if (previous)
            pen += font_->kerning(previous, code);
        if (glyph->rect.size.width > 0 && glyph->rect.size.height > 0) {
            const float top =
                static_cast<float>(lineWidths.size() - 1) * lineHeight + glyph->yOffset;
            placed.push_back(
                {{Rect{pen + glyph->xOffset, top, glyph->rect.size.width, glyph->rect.size.height},
                  glyph->rect, glyph->page},
                 lineWidths.size() - 1});
        }
        pen += glyph->xAdvance;
        lineWidths.back() = pen;
        previous = code;
    }

    const float width = *std::max_element(lineWidths.begin(), lineWidths.end());
    const float height = lineHeight * static_cast<float>(lineWidths.size());
    glyphs_.reserve(placed.size());
    for (Placed& p : placed) {
        Glyph glyph = p.glyph;
        glyph.quad.origin.x += (width - lineWidths[p.line]) / 2;
        // Flip to y up: the box spans 0..height.
        glyph.quad.origin.y = height - glyph.quad.origin.y - glyph.quad.size.height;
        glyphs_.push_back(glyph);
    }
    setContentSize({width, height});
}

void LabelBMFont::draw(Renderer& renderer, const AffineTransform& world, Color4B color) {
    if (!font_ || color.a == 0)
        return;
    const Color4B premultiplied{static_cast<std::uint8_t>(color.r * color.a / 255),
                                static_cast<std::uint8_t>(color.g * color.a / 255),
                                static_cast<std::uint8_t>(color.b * color.a / 255), color.a};
    const auto& pages = font_->pages();
    for (const Glyph& glyph : glyphs_) {
        const Texture2D* page = pages[static_cast<size_t>(glyph.page)].get();
        // The .fnt places glyphs in units of the plain page; a double page has the same size.
        const float tw = page->getContentSize().width, th = page->getContentSize().height;
        if (tw <= 0 || th <= 0)
            continue;
        const float u0 = glyph.texture.minX() / tw, u1 = glyph.texture.maxX() / tw;
        const float v0 = glyph.texture.minY() / th, v1 = glyph.texture.maxY() / th;
        const Rect& q = glyph.quad;
        const QuadVertex quad[4] = {
            {world.apply(Vec2{q.minX(), q.minY()}), {u0, v1}, premultiplied},
            {world.apply(Vec2{q.maxX(), q.minY()}), {u1, v1}, premultiplied},
            {world.apply(Vec2{q.minX(), q.maxY()}), {u0, v0}, premultiplied},
            {world.apply(Vec2{q.maxX(), q.maxY()}), {u1, v0}, premultiplied},
        };
        renderer.drawQuad(*page, quad, BlendMode::Normal);
    }
}

}  // namespace engine
