#include "engine/media/Texture2D.h"

#include <algorithm>

#include "engine/core/InputLimits.h"

namespace engine {
namespace {
void (*handleReleaser)(std::uint32_t) = nullptr;
int textureSide = limits::kMostPictureSide;
}  // namespace

int mostTextureSide() {
    return textureSide;
}

void setMostTextureSide(int side) {
    textureSide = std::clamp(side, 1, limits::kMostPictureSide);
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
