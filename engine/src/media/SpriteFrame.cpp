/*
 * Builds a sprite frame from its parts, taking the rectangle's size as the original size when the
 * given width is not above zero.
 */
#include "engine/media/SpriteFrame.h"

namespace engine {

Ref<SpriteFrame> SpriteFrame::create(Ref<Texture2D> texture, Rect rect, bool rotated, Vec2 offset,
                                     Size originalSize) {
    auto frame = make<SpriteFrame>();
    frame->texture_ = std::move(texture);
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    frame->originalSize_ = originalSize.width > 0 ? originalSize : rect.size;
    return frame;
}

}  // namespace engine
