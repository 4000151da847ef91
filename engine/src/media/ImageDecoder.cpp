#include "media/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <cstring>

namespace engine {
namespace {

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

// Every picture the game ships is a PNG: libpng writes it straight into the final buffer,
// where going through SDL would take two more picture-sized copies.
std::optional<DecodedImage> decodePng(const std::vector<std::uint8_t>& bytes) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        return std::nullopt;
    png.format = PNG_FORMAT_RGBA;
    DecodedImage image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
        png_image_free(&png);
        return std::nullopt;
    }
    premultiply(image.rgba);
    return image;
}

}  // namespace

std::optional<DecodedImage> decodeImage(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty())
        return std::nullopt;
    if (bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0)
        return decodePng(bytes);
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream)
        return std::nullopt;
    SDL_Surface* decoded = IMG_Load_RW(stream, 1);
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
    premultiply(image.rgba);
    return image;
}

}  // namespace engine
