// Decoding of PNG pictures (libpng); needs no video device. The game ships PNG pictures only:
// a file of another format is refused, named by its signature.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/media/TextureCache.h"

namespace engine {

/// The pixels of a PNG picture as premultiplied RGBA. Nothing when it is no PNG, when its
/// declared size is past the texture side or the pixel limit, or it holds more ancillary
/// chunks than limits::kMostPictureChunks (checked before decoding); then `why` says which, as
/// the end of a sentence about the file.
std::optional<DecodedImage> decodeImage(std::span<const std::uint8_t> bytes, std::string& why);

/// Why decodeImage() would refuse `bytes` by their header alone (no picture, or a declared size
/// past the limits), as the end of a sentence about the file; nothing when it may decode them.
std::optional<std::string> pictureRefused(std::span<const std::uint8_t> bytes);

}  // namespace engine
