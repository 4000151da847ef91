#include "engine/scene/Label.h"

namespace engine {

// Glyph layout and drawing come with the bitmap-font reader.
struct LabelBMFont::Glyph {};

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
    fontFile_ = fntPath;
}
void LabelBMFont::textChanged() {}
void LabelBMFont::draw(Renderer&, const AffineTransform&, Color4B) {}

}  // namespace engine
