// A rectangle of a texture that a sprite shows: one picture of a sprite sheet.
#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/media/Texture2D.h"

namespace engine {

class SpriteFrame : public Object {
  public:
    /// A frame of `rect` (design units) in `texture`. `rotated` means the picture is stored turned
    /// 90 degrees clockwise in the sheet; `offset` moves the trimmed picture from the centre of
    /// its untrimmed `originalSize`.
    static Ref<SpriteFrame> create(Ref<Texture2D> texture, Rect rect, bool rotated = false,
                                   Vec2 offset = {}, Size originalSize = {});

    Texture2D* getTexture() const { return texture_.get(); }
    const Ref<Texture2D>& texture() const { return texture_; }
    /// The picture's rectangle in the texture, in design units (unrotated size).
    Rect getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 getOffset() const { return offset_; }
    Size getOriginalSize() const { return originalSize_; }
    /// The sheet name of the frame, when it came from one ("transition3.png").
    const std::string& getName() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

  private:
    Ref<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    std::string name_;
};

}  // namespace engine
