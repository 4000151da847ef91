// A picture on screen: a texture rectangle or a sprite frame, with flip, colour and opacity.
#pragma once

#include <string>

#include "engine/media/SpriteFrame.h"
#include "engine/scene/Node.h"
#include "engine/scene/Renderer.h"

namespace engine {

class Sprite : public Node {
  public:
    /// A sprite of the whole image at `path` (a placeholder when it cannot be loaded).
    static Ref<Sprite> create(const std::string& path);
    /// A sprite of a rectangle (design units of the plain picture) of the image at `path`.
    static Ref<Sprite> create(const std::string& path, Rect rect);
    static Ref<Sprite> createWithTexture(Ref<Texture2D> texture);
    static Ref<Sprite> createWithTexture(Ref<Texture2D> texture, Rect rect);
    static Ref<Sprite> createWithSpriteFrame(Ref<SpriteFrame> frame);
    /// A sprite of a frame of the sprite-frame cache; an empty handle when the frame is unknown.
    static Ref<Sprite> createWithSpriteFrameName(const std::string& name);
    Sprite();
    std::string_view typeName() const override { return "Sprite"; }

    /// Shows a sprite frame; the content size becomes the frame's original size.
    void setDisplayFrame(Ref<SpriteFrame> frame);
    /// The frame shown now (a new frame object describing the current texture rectangle).
    Ref<SpriteFrame> displayFrame() const;
    bool isFrameDisplayed(const SpriteFrame* frame) const;
    void setTexture(Ref<Texture2D> texture);
    Texture2D* getTexture() const { return texture_.get(); }
    void setTextureRect(Rect rect, bool rotated = false, Size untrimmedSize = {});
    Rect getTextureRect() const { return textureRect_; }
    bool isTextureRectRotated() const { return rectRotated_; }
    /// The name of the frame or the path of the picture shown (for dumps and tests).
    const std::string& pictureName() const { return pictureName_; }

    void setFlipX(bool flip);
    void setFlipY(bool flip);
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setBlendMode(BlendMode mode);
    BlendMode getBlendMode() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& world, Color4B color) override;

  private:
    Ref<Texture2D> texture_;
    Rect textureRect_;
    bool rectRotated_ = false;
    Vec2 frameOffset_;
    std::string pictureName_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendMode blend_ = BlendMode::Normal;
};

}  // namespace engine
