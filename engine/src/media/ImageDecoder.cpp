#include "media/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine {

std::optional<DecodedImage> decodeImage(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty())
        return std::nullopt;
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

    // The renderer blends premultiplied colours: fold the alpha into the colour once, here.
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        const unsigned alpha = image.rgba[i + 3];
        if (alpha == 255)
            continue;
        for (size_t c = 0; c < 3; ++c)
            image.rgba[i + c] = static_cast<std::uint8_t>((image.rgba[i + c] * alpha + 127) / 255);
    }
    return image;
}

}  // namespace engine
