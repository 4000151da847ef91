// A picture in memory: its pixels (RGBA, premultiplied, top row first) and, once drawn, the
// renderer's handle for it.
//
// Its content size is in design units, the size it is drawn at: a picture of the double set
// (twice the pixels) has the content size of the plain one, so that sprite rectangles, sheets
// and layouts are the same whichever set a screen shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"

namespace engine {

/// Who keeps a texture's copy for drawing (the GL renderer): told when the texture dies.
class TextureBackend {
  public:
    virtual void releaseTextureHandle(std::uint32_t handle) = 0;

  protected:
    ~TextureBackend() = default;
};

class Texture2D : public Object {
  public:
    /// A picture of `width` x `height` pixels drawn at `contentSize` design units (its pixel
    /// size when none is given).
    Texture2D(std::string path, int width, int height, std::vector<std::uint8_t> rgba,
              Size contentSize = {});
    ~Texture2D() override;

    const std::string& getPath() const { return path_; }
    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    /// The size in design units.
    Size getContentSize() const { return contentSize_; }
    /// Pixels per design unit (2 for a picture of the double set).
    float contentScale() const {
        return contentSize_.width > 0 ? static_cast<float>(width_) / contentSize_.width : 1;
    }
    /// Puts other pixels in place of these (the same picture from the other set): every sprite
    /// that shows the texture shows them from the next frame on.
    void replacePixels(int width, int height, std::vector<std::uint8_t> rgba, Size contentSize);
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    size_t memoryBytes() const { return static_cast<size_t>(width_) * height_ * 4; }
    /// Frees the pixels in memory once the renderer holds its own copy (see GlRenderer).
    void releasePixels() { std::vector<std::uint8_t>().swap(pixels_); }

    /// A stand-in for a picture that could not be loaded (drawn magenta).
    bool isPlaceholder() const { return placeholder_; }
    void markPlaceholder() { placeholder_ = true; }

    /// The renderer's handle (0 until uploaded); its backend releases it when the texture dies.
    std::uint32_t backendHandle() const { return handle_; }
    /// Sets the handle and the backend that holds it (0 and null: the copy is gone).
    void setBackendHandle(std::uint32_t handle, TextureBackend* backend) {
        handle_ = handle;
        backend_ = backend;
    }

  private:
    std::string path_;
    int width_;
    int height_;
    Size contentSize_;
    std::vector<std::uint8_t> pixels_;
    bool placeholder_ = false;
    std::uint32_t handle_ = 0;
    TextureBackend* backend_ = nullptr;
};

}  // namespace engine
