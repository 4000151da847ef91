/*
 * Draws a rectangle of a texture as one quad, placed by the node's world transform. The factories
 * end either in a texture with a rectangle or in a sprite frame, and both routes meet in
 * setTextureRect, which also fixes the content size. The setters only store state; draw works out
 * corners and texture coordinates afresh from it at each call. Without a texture a sprite still
 * exists and takes part in layout, but draw returns early.
 */
#include "engine/scene/Sprite.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/media/TextureCache.h"

namespace engine {

Ref<Sprite> Sprite::create(const std::string& path) {
    return createWithTexture(Engine::get().textures().addImage(path));
}

Ref<Sprite> Sprite::create(const std::string& path, Rect rect) {
    return createWithTexture(Engine::get().textures().addImage(path), rect);
}

// The size has to be read before the texture is moved on. A null texture gives an empty rectangle
// at the origin.
Ref<Sprite> Sprite::createWithTexture(Ref<Texture2D> texture) {
    const Size size = texture ? texture->getContentSize() : Size{};
    return createWithTexture(std::move(texture), Rect{{0, 0}, size});
}

Ref<Sprite> Sprite::createWithTexture(Ref<Texture2D> texture, Rect rect) {
    auto sprite = make<Sprite>();
    // The path is taken while the pointer is still held here, as the next statement moves it away.
    if (texture)
        sprite->pictureName_ = texture->getPath();
    sprite->setTexture(std::move(texture));
    sprite->setTextureRect(rect);
    return sprite;
}

Ref<Sprite> Sprite::createWithSpriteFrame(Ref<SpriteFrame> frame) {
    auto sprite = make<Sprite>();
    sprite->setDisplayFrame(std::move(frame));
    return sprite;
}

// An unknown name gives nullptr rather than an empty sprite, so callers must check the result.
Ref<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = Engine::get().spriteFrames().spriteFrameByName(name);
    if (!frame) {
        logError("sprite frame \"%s\" is not in the sprite-frame cache", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(Ref<SpriteFrame>(frame));
}

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

void Sprite::setTexture(Ref<Texture2D> texture) {
    texture_ = std::move(texture);
    Engine::notePictureChange();
}

// The rectangle's size is that of the upright picture, even when the sheet stores it turned. A
// trimmed 40x20 picture with an untrimmed size of 64x64 gets a content size of 64x64, so anchoring
// ignores the trimming; without an untrimmed width the rectangle's own size counts.
void Sprite::setTextureRect(Rect rect, bool rotated, Size untrimmedSize) {
    textureRect_ = rect;
    rectRotated_ = rotated;
    setContentSize(untrimmedSize.width > 0 ? untrimmedSize : rect.size);
}

void Sprite::setDisplayFrame(Ref<SpriteFrame> frame) {
    // A null frame leaves the present picture in place.
    if (!frame)
        return;
    texture_ = frame->texture();
    frameOffset_ = frame->getOffset();
    // An unnamed frame goes by its texture's path, so displayFrame can still hand on a name.
    pictureName_ = frame->getName().empty() && texture_ ? texture_->getPath() : frame->getName();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

// Builds a new frame from the present state at each call, so two results are never the same
// object.
Ref<SpriteFrame> Sprite::displayFrame() const {
    auto frame =
        SpriteFrame::create(texture_, textureRect_, rectRotated_, frameOffset_, getContentSize());
    frame->setName(pictureName_);
    return frame;
}

// Compares texture and rectangle, not the frame's address, because the sprite does not keep the
// frame it was given.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == textureRect_;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& world, Color4B color) {
    if (!texture_ || color.a == 0)
        return;
    const Size content = getContentSize();
    const Size shown = textureRect_.size;
    // A trimmed frame sits at its offset from the centre of its untrimmed size.
    const float left = (content.width - shown.width) / 2 + frameOffset_.x;
    // With an untrimmed height of 64, a shown height of 20 and an offset of 5, bottom is (64 - 20)
    // / 2 + 5 = 27 and top is 47.
    const float bottom = (content.height - shown.height) / 2 + frameOffset_.y;
    const float right = left + shown.width, top = bottom + shown.height;

    // Texture rectangles are in design units, like the texture's content size, whichever set
    // its pixels come from.
    const Size textureSize = texture_->getContentSize();
    const float tw = textureSize.width, th = textureSize.height;
    // Keeps the divisions below from dividing by zero.
    if (tw <= 0 || th <= 0)
        return;
    // Texture coordinates with v growing downward (pixel rows are stored top row first).
    float u0, v0, u1, v1;
    // One texture coordinate for each corner of the upright picture: bottom or top, left or right.
    Vec2 texBL, texBR, texTL, texTR;
    if (!rectRotated_) {
        u0 = textureRect_.origin.x / tw;
        u1 = (textureRect_.origin.x + shown.width) / tw;
        v0 = textureRect_.origin.y / th;
        v1 = (textureRect_.origin.y + shown.height) / th;
        if (flipX_)
            std::swap(u0, u1);
        if (flipY_)
            std::swap(v0, v1);
        texBL = {u0, v1};
        texBR = {u1, v1};
        texTL = {u0, v0};
        texTR = {u1, v0};
    } else {
        // Stored turned 90 degrees clockwise: the picture's top edge runs down the sheet's
        // right side.
        u0 = textureRect_.origin.x / tw;
        // A turned picture swaps its extents in the sheet: one 30 wide and 50 high covers 50 along
        // u and 30 along v.
        u1 = (textureRect_.origin.x + shown.height) / tw;
        v0 = textureRect_.origin.y / th;
        v1 = (textureRect_.origin.y + shown.width) / th;
        texBL = {u0, v0};
        texBR = {u0, v1};
        texTL = {u1, v0};
        texTR = {u1, v1};
        // Here the picture's horizontal axis runs along v, so flips exchange whole corners instead
        // of swapping u0 with u1.
        if (flipX_) {
            std::swap(texBL, texBR);
            std::swap(texTL, texTR);
        }
        if (flipY_) {
            std::swap(texBL, texTL);
            std::swap(texBR, texTR);
        }
    }
    // Premultiplied alpha: the tint is scaled by the opacity as well.
    const Color4B premultiplied{static_cast<std::uint8_t>(color.r * color.a / 255),
                                static_cast<std::uint8_t>(color.g * color.a / 255),
                                static_cast<std::uint8_t>(color.b * color.a / 255), color.a};
    // The corners go bottom left, bottom right, top left, top right, the order the particle quads
    // use too.
    const QuadVertex quad[4] = {
        {world.apply(Vec2{left, bottom}), texBL, premultiplied},
        {world.apply(Vec2{right, bottom}), texBR, premultiplied},
        {world.apply(Vec2{left, top}), texTL, premultiplied},
        {world.apply(Vec2{right, top}), texTR, premultiplied},
    };
    renderer.drawQuad(*texture_, quad, blend_);
}

void Sprite::setFlipX(bool flip) {
    flipX_ = flip;
    Engine::notePictureChange();
}

void Sprite::setFlipY(bool flip) {
    flipY_ = flip;
    Engine::notePictureChange();
}

void Sprite::setBlendMode(BlendMode mode) {
    blend_ = mode;
    Engine::notePictureChange();
}

}  // namespace engine
