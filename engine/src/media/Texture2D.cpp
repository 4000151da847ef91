#include "engine/media/Texture2D.h"

namespace engine {
namespace {
void (*handleReleaser)(std::uint32_t) = nullptr;
}

void setTextureHandleReleaser(void (*releaser)(std::uint32_t)) {
    handleReleaser = releaser;
}

Texture2D::Texture2D(std::string path, int width, int height, std::vector<std::uint8_t> rgba)
    : path_(std::move(path)), width_(width), height_(height), pixels_(std::move(rgba)) {}

Texture2D::~Texture2D() {
    if (handle_ && handleReleaser)
        handleReleaser(handle_);
}

}  // namespace engine
