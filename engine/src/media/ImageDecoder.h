// Decoding of PNG and JPEG files with SDL_image; needs no video device.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/media/TextureCache.h"

namespace engine {

/// The pixels of an encoded image as premultiplied RGBA, or nothing when it is no picture.
std::optional<DecodedImage> decodeImage(const std::vector<std::uint8_t>& bytes);

}  // namespace engine
