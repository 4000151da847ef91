#include "engine/scene/Label.h"

#include "engine/media/Texture2D.h"

namespace engine {

// Rasterising comes with the TrueType backend.
Ref<LabelTTF> LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                               Size box, TextAlignment alignment) {
    auto label = make<LabelTTF>();
    label->fontName_ = fontName;
    label->fontSize_ = fontSize;
    label->box_ = box;
    label->alignment_ = alignment;
    label->setString(text);
    return label;
}

LabelTTF::LabelTTF() {
    setAnchorPoint({0.5f, 0.5f});
}
LabelTTF::~LabelTTF() = default;

void LabelTTF::textChanged() {}
void LabelTTF::draw(Renderer&, const AffineTransform&, Color4B) {}

}  // namespace engine
