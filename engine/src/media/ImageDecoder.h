// Decoding of PNG (libpng) and JPEG (SDL_image) files; needs no video device.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/media/TextureCache.h"

namespace engine {

/// The pixels of an encoded image as premultiplied RGBA. Nothing when it is no picture, or when
/// its declared size is past the texture side or the pixel limit (checked before decoding);
/// then `why` says which, as the end of a sentence about the file.
std::optional<DecodedImage> decodeImage(std::span<const std::uint8_t> bytes, std::string& why);

/// Why decodeImage() would refuse `bytes` by their header alone (no picture, or a declared size
/// past the limits), as the end of a sentence about the file; nothing when it may decode them.
std::optional<std::string> pictureRefused(std::span<const std::uint8_t> bytes);

}  // namespace engine
