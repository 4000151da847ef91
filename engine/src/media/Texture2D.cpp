#include "engine/media/Texture2D.h"

namespace engine {

Texture2D::Texture2D(std::string path, int width, int height, std::vector<std::uint8_t> rgba)
    : path_(std::move(path)), width_(width), height_(height), pixels_(std::move(rgba)) {}

Texture2D::~Texture2D() {
    if (handle_ && backend_)
        backend_->releaseTextureHandle(handle_);
}

}  // namespace engine
