#include "media/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <span>

#include "engine/core/InputLimits.h"
#include "engine/media/Texture2D.h"

namespace engine {
namespace {

constexpr const char* kUndecodable = "is not a picture that can be decoded";

// The renderer blends premultiplied colours: fold the alpha into the colour once, here.
void premultiply(std::vector<std::uint8_t>& rgba) {
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const unsigned alpha = rgba[i + 3];
        if (alpha == 255)
            continue;
        for (size_t c = 0; c < 3; ++c)
            rgba[i + c] = static_cast<std::uint8_t>((rgba[i + c] * alpha + 127) / 255);
    }
}

struct PictureSize {
    int width = 0;
    int height = 0;
};

bool isPng(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

unsigned bigEndian16(std::span<const std::uint8_t> bytes, size_t at) {
    return (unsigned{bytes[at]} << 8) | bytes[at + 1];
}

std::uint32_t bigEndian32(std::span<const std::uint8_t> bytes, size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

// The frame header (SOFn) of a JPEG gives its size; it comes before the first scan.
std::optional<PictureSize> jpegSize(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4 || bytes[0] != 0xff || bytes[1] != 0xd8)
        return std::nullopt;
    size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xff)
            return std::nullopt;
        const unsigned marker = bytes[at + 1];
        if (marker == 0xff) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) {  // markers without a body
            at += 2;
            continue;
        }
        if (marker == 0xd9 || marker == 0xda)  // the end, or a scan, before any frame header
            return std::nullopt;
        const size_t length = bigEndian16(bytes, at + 2);
        if (length < 2)
            return std::nullopt;
        const bool frameHeader =
            marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frameHeader) {
            if (length < 7 || at + 9 > bytes.size())
                return std::nullopt;
            return PictureSize{static_cast<int>(bigEndian16(bytes, at + 7)),
                               static_cast<int>(bigEndian16(bytes, at + 5))};
        }
        at += 2 + length;
    }
    return std::nullopt;
}

// Why a picture of `size` is not read, or nothing when it may be.
std::optional<std::string> sizeRefused(PictureSize size) {
    const int side = mostTextureSide();
    const std::string declared =
        "declares " + std::to_string(size.width) + " x " + std::to_string(size.height) + " pixels";
    if (size.width <= 0 || size.height <= 0)
        return declared + ", an empty picture";
    if (size.width > side || size.height > side)
        return declared + ", over the limit of " + std::to_string(side) + " pixels a side";
    if (std::int64_t{size.width} * size.height > limits::kMostPicturePixels)
        return declared + ", over the limit of " + std::to_string(limits::kMostPicturePixels) +
               " pixels in all";
    return std::nullopt;
}

// The chunk of a PNG whose declared length runs past the end of the file, if one does: libpng
// allocates a chunk's declared length before it reads the chunk (found by the fuzzer: a
// 147-byte picture whose text chunk declares 1.7 GB).
std::optional<std::string> chunkPastTheEnd(std::span<const std::uint8_t> bytes) {
    for (size_t at = 8; at + 8 <= bytes.size();) {
        const std::uint32_t length = bigEndian32(bytes, at);
        const std::string type(reinterpret_cast<const char*>(bytes.data()) + at + 4, 4);
        if (length > bytes.size() - at - 8)  // its data, before the checksum
            return "is cut off (its chunk \"" + type + "\" declares " + std::to_string(length) +
                   " bytes, past the end of the file)";
        if (type == "IEND")
            break;
        at += 12 + static_cast<size_t>(length);
    }
    return std::nullopt;
}

// The size a PNG's header declares.
std::optional<PictureSize> pngSize(std::span<const std::uint8_t> bytes) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        return std::nullopt;
    const PictureSize size{static_cast<int>(std::min<png_uint_32>(png.width, INT_MAX)),
                           static_cast<int>(std::min<png_uint_32>(png.height, INT_MAX))};
    png_image_free(&png);
    return size;
}

// Every picture the game ships is a PNG: libpng writes it straight into the final buffer,
// where going through SDL would take two more picture-sized copies.
std::optional<DecodedImage> decodePng(std::span<const std::uint8_t> bytes, std::string& why) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        why = kUndecodable;
        return std::nullopt;
    }
    png.format = PNG_FORMAT_RGBA;
    DecodedImage image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
        png_image_free(&png);
        why = kUndecodable;
        return std::nullopt;
    }
    premultiply(image.rgba);
    return image;
}

std::optional<DecodedImage> decodeJpeg(std::span<const std::uint8_t> bytes, std::string& why) {
    why = kUndecodable;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream)
        return std::nullopt;
    SDL_Surface* decoded = IMG_LoadJPG_RW(stream);
    SDL_RWclose(stream);
    if (!decoded)
        return std::nullopt;
    // RGBA32 is the byte order R, G, B, A on every host.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba)
        return std::nullopt;

    DecodedImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
    const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.rgba.data() + y * rowBytes, source + y * rgba->pitch, rowBytes);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    why.clear();
    return image;
}

}  // namespace

std::optional<std::string> pictureRefused(std::span<const std::uint8_t> bytes) {
    if (isPng(bytes)) {
        if (auto past = chunkPastTheEnd(bytes))
            return past;
    }
    const std::optional<PictureSize> size = isPng(bytes) ? pngSize(bytes) : jpegSize(bytes);
    if (!size)
        return kUndecodable;
    return sizeRefused(*size);
}

std::optional<DecodedImage> decodeImage(std::span<const std::uint8_t> bytes, std::string& why) {
    if (auto refused = pictureRefused(bytes)) {
        why = *refused;
        return std::nullopt;
    }
    return isPng(bytes) ? decodePng(bytes, why) : decodeJpeg(bytes, why);
}

}  // namespace engine
