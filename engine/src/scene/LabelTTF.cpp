/*
 * Shows a text as one quad textured with a picture that the font service renders. The picture is
 * made when the string changes, and again at draw time if the picture scale has changed since; the
 * content size follows it.
 */
#include "engine/Engine.h"
#include "engine/media/Font.h"
#include "engine/media/Texture2D.h"
#include "engine/media/TextureCache.h"
#include "engine/scene/Label.h"

namespace engine {

Ref<LabelTTF> LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                               Size box, TextAlignment alignment) {
    auto label = make<LabelTTF>();
    // These fields are set before setString(), because textChanged() reads them when it renders
    // and its check for repeated text does not compare them.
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

void LabelTTF::textChanged() {
    // Rasterising is the costly part: the same text is not rendered twice at one scale.
    const float scale = Engine::get().textures().pictureScale();
    if (rendered_ && getString() == renderedText_ && scale == renderedScale_)
        return;
    renderedText_ = getString();
    renderedScale_ = scale;
    rendered_ = Engine::get().fonts().renderText(
        renderedText_, TextStyle{fontName_, fontSize_, box_, alignment_}, scale);
    // If nothing was rendered, the node takes the requested box as its size.
    setContentSize(rendered_ ? rendered_->getContentSize() : box_);
}

void LabelTTF::draw(Renderer& renderer, const AffineTransform& world, Color4B color) {
    // A screen that changed its pixels per design unit gets the text drawn afresh for it.
    if (renderedScale_ != Engine::get().textures().pictureScale())
        textChanged();
    if (!rendered_ || color.a == 0)
        return;
    // Colour is multiplied by alpha in integers: red 200 at alpha 128 gives 200 * 128 / 255 = 100.
    const Color4B premultiplied{static_cast<std::uint8_t>(color.r * color.a / 255),
                                static_cast<std::uint8_t>(color.g * color.a / 255),
                                static_cast<std::uint8_t>(color.b * color.a / 255), color.a};
    const Size size = getContentSize();
    // Texture v runs downward while node y runs upward, so the bottom corners take v = 1.
    const QuadVertex quad[4] = {
        {world.apply(Vec2{0, 0}), {0, 1}, premultiplied},
        {world.apply(Vec2{size.width, 0}), {1, 1}, premultiplied},
        {world.apply(Vec2{0, size.height}), {0, 0}, premultiplied},
        {world.apply(Vec2{size.width, size.height}), {1, 0}, premultiplied},
    };
    renderer.drawQuad(*rendered_, quad, BlendMode::Normal);
}

}  // namespace engine
