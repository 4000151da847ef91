/*
 * Moves pictures between a render target, memory and PNG files. readPixels takes the frame of
 * whichever target bindForReading selects and turns it into FramePixels: tightly packed RGBA rows,
 * top row first. saveScreenshot hands that straight to savePng, and loadPng fills the same layout
 * from a file, so rgbaAt reads drawn and loaded pictures alike. savePng and loadPng log their
 * failures and answer with false or an empty picture.
 */
#include "engine/render/RenderTarget.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_image.h>
#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

// Packs red into the top byte and alpha into the lowest: the bytes 12 34 56 ff give 0x123456ff. A
// point outside the picture reads as opaque black.
std::uint32_t FramePixels::rgbaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0x000000ff;
    const std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}

FramePixels RenderTarget::readPixels() {
    bindForReading();
    const Size size = pixelSize();
    FramePixels frame;
    frame.width = static_cast<int>(size.width);
    frame.height = static_cast<int>(size.height);
    const size_t rowBytes = static_cast<size_t>(frame.width) * 4;
    frame.rgba.resize(rowBytes * frame.height);
    if (frame.rgba.empty())
        return frame;
    // The buffer has no padding between rows. With an alignment of 8 left set, a picture 3 pixels
    // wide would take 16 bytes a row instead of 12 and run past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, frame.rgba.data());
    // GL reads the bottom row first; pictures keep the top row first.
    std::vector<std::uint8_t> row(rowBytes);
    // Swaps rows from the outside in. With 5 rows, 0 and 4 change places, then 1 and 3, and row 2
    // stays.
    for (int top = 0, bottom = frame.height - 1; top < bottom; ++top, --bottom) {
        std::uint8_t* a = &frame.rgba[static_cast<size_t>(top) * rowBytes];
        std::uint8_t* b = &frame.rgba[static_cast<size_t>(bottom) * rowBytes];
        std::memcpy(row.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, row.data(), rowBytes);
    }
    return frame;
}

bool RenderTarget::saveScreenshot(const std::string& path) {
    return savePng(readPixels(), path);
}

namespace {

// Screenshots are written often (a demo run writes one per screen), so they favour speed over
// size: the cheapest filter and zlib's fastest level. libpng reports errors by longjmp, so
// nothing with a destructor lives in this function.
bool writePng(const FramePixels& pixels, std::FILE* file) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Catches either creation failing, since info is also null when png is.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // A libpng error in the calls below jumps back to here, so this must come before them. png and
    // info are not assigned again after it, which keeps their values valid after the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(pixels.width),
                 static_cast<png_uint_32>(pixels.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_write_info(png, info);
    const size_t rowBytes = static_cast<size_t>(pixels.width) * 4;
    for (int y = 0; y < pixels.height; ++y)
        png_write_row(png, pixels.rgba.data() + rowBytes * static_cast<size_t>(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool savePng(const FramePixels& pixels, const std::string& path) {
    // writePng steps through the buffer by width and height alone, so the size must match exactly:
    // 2 x 3 pixels need 24 bytes.
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.rgba.size() != static_cast<size_t>(pixels.width) * pixels.height * 4) {
        logError("screenshot \"%s\": there are no pixels to save", path.c_str());
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        logError("screenshot \"%s\" cannot be written: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    const bool written = writePng(pixels, file);
    // Closing writes out what is still buffered, so a full disk may show only now. The file is
    // closed even after a failed write, and the incomplete one is then removed.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        logError("screenshot \"%s\" cannot be written", path.c_str());
        std::remove(path.c_str());
        return false;
    }
    return true;
}

FramePixels loadPng(const std::string& path) {
    FramePixels image;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    SDL_Surface* rgba =
        loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (!rgba) {
        logError("picture \"%s\" cannot be read: %s", path.c_str(), SDL_GetError());
    } else {
        image.width = rgba->w;
        image.height = rgba->h;
        image.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
        // SDL may pad its rows, making pitch larger than width * 4, so each row is copied by
        // itself.
        for (int y = 0; y < rgba->h; ++y) {
            std::memcpy(&image.rgba[static_cast<size_t>(y) * rgba->w * 4],
                        static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                        static_cast<size_t>(rgba->w) * 4);
        }
    }
    // SDL ignores a null surface, so both calls also serve the failed paths.
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    return image;
}

}  // namespace engine
