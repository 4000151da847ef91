/*
 * Keeps a picture's pixels with their pixel size and content size, and gives the backend's handle
 * back when the pixels are replaced or the texture is destroyed.
 */
#include "engine/media/Texture2D.h"

namespace engine {

Texture2D::Texture2D(std::string path, int width, int height, std::vector<std::uint8_t> rgba,
                     Size contentSize)
    : path_(std::move(path)),
      width_(width),
      height_(height),
      contentSize_(contentSize.width > 0 && contentSize.height > 0
                       ? contentSize
                       : Size{static_cast<float>(width), static_cast<float>(height)}),
      pixels_(std::move(rgba)) {}

Texture2D::~Texture2D() {
    if (handle_ && backend_)
        backend_->releaseTextureHandle(handle_);
}

void Texture2D::replacePixels(int width, int height, std::vector<std::uint8_t> rgba,
                              Size contentSize) {
    // The renderer uploads the new pixels on the next draw.
    if (handle_ && backend_)
        backend_->releaseTextureHandle(handle_);
    // Forgetting the released handle keeps the destructor, or another replacement, from releasing
    // it a second time.
    handle_ = 0;
    backend_ = nullptr;
    width_ = width;
    height_ = height;
    contentSize_ = contentSize;
    pixels_ = std::move(rgba);
    placeholder_ = false;
}

}  // namespace engine
