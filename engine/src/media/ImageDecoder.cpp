#include "media/ImageDecoder.h"

#include <png.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstring>
#include <span>
#include <string_view>

#include "core/FileSignature.h"
#include "engine/core/InputLimits.h"
#include "engine/media/Texture2D.h"

namespace engine {
namespace {

constexpr const char* kUndecodable = "is not a picture that can be decoded";
// The most a chunk that is read may make libpng allocate (a palette takes 768 bytes).
constexpr png_alloc_size_t kMostPngChunkBytes = 64 * 1024;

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

std::uint32_t bigEndian32(std::span<const std::uint8_t> bytes, size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

// Pictures the game does not ship, known by their signature, so that the error line names
// what the file is. Their decoders are never reached (a progressive JPEG with one scan repeated
// kept its decoder busy for half a minute).
constexpr FileSignature kOtherFormats[] = {
    {"\xff\xd8\xff", 0, "JPEG"},
    {"GIF8", 0, "GIF"},
    {"BM", 0, "BMP"},
    {"WEBP", 8, "WebP"},
    {"II*\0", 0, "TIFF"},
    {"MM\0*", 0, "TIFF"},
    {"qoif", 0, "QOI"},
    {"\0\0\0\x0cjP  ", 0, "JPEG 2000"},
};

// Why a file without the PNG signature is not read.
std::string notPng(std::span<const std::uint8_t> bytes) {
    if (const char* format = formatBySignature(bytes, kOtherFormats))
        return std::string("is a ") + format + " picture; only PNG pictures are read";
    return kUndecodable;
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

// What the walk over a PNG's chunks finds: the size its header declares, or why the file is
// refused before libpng sees it. libpng allocates a chunk's declared length before it reads the
// chunk (found by the fuzzer: a 147-byte picture whose text chunk declares 1.7 GB); and every
// ancillary chunk costs a pass of its own (a file of compressed text chunks took gigabytes and
// seconds while each was kept), so only so many are read.
struct PngChunks {
    std::optional<PictureSize> size;
    std::optional<std::string> refused;
};

PngChunks walkPngChunks(std::span<const std::uint8_t> bytes) {
    PngChunks walk;
    int ancillary = 0;
    for (size_t at = 8; at + 8 <= bytes.size();) {
        const std::uint32_t length = bigEndian32(bytes, at);
        const std::string type(reinterpret_cast<const char*>(bytes.data()) + at + 4, 4);
        if (length > bytes.size() - at - 8) {  // its data, before the checksum
            walk.refused = "is cut off (its chunk \"" + type + "\" declares " +
                           std::to_string(length) + " bytes, past the end of the file)";
            return walk;
        }
        if (at == 8 && type == "IHDR" && length >= 8) {
            walk.size = PictureSize{
                static_cast<int>(std::min<std::uint32_t>(bigEndian32(bytes, at + 8), INT_MAX)),
                static_cast<int>(std::min<std::uint32_t>(bigEndian32(bytes, at + 12), INT_MAX))};
        }
        // Lower case first letter: ancillary.
        if ((type[0] & 0x20) && ++ancillary > limits::kMostPictureChunks) {
            walk.refused = "holds more than " + std::to_string(limits::kMostPictureChunks) +
                           " ancillary chunks, over the limit";
            return walk;
        }
        if (type == "IEND")
            break;
        at += 12 + static_cast<size_t>(length);
    }
    if (!walk.size)
        walk.refused = kUndecodable;
    return walk;
}

// Reading from the bytes in memory, and libpng's errors as a jump back to the decoder.
struct PngSource {
    std::span<const std::uint8_t> bytes;
    size_t at = 0;
};

void readPngBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->bytes.size() - source->at)
        png_error(png, "read past the end of the file");
    std::memcpy(out, source->bytes.data() + source->at, count);
    source->at += count;
}

[[noreturn]] void pngFailed(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void pngWarned(png_structp, png_const_charp) {}

// Reads the picture into `image`; false when libpng gives up on it. The objects it fills live
// in the caller, so that a jump back from libpng's error handler leaves them whole.
bool readPng(png_structp png, png_infop info, PictureSize size, DecodedImage& image,
             std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_sig_bytes(png, 8);
    png_set_user_limits(png, static_cast<png_uint_32>(size.width),
                        static_cast<png_uint_32>(size.height));
    png_set_chunk_cache_max(png, static_cast<png_uint_32>(limits::kMostPictureChunks));
    png_set_chunk_malloc_max(png, kMostPngChunkBytes);
    // Known chunks the game has no use for are passed over like unknown ones: never kept,
    // never decompressed.
    static constexpr png_byte kUnused[] =
        "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0tIME\0pHYs\0hIST\0sBIT\0";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kUnused, (sizeof kUnused - 1) / 5);
    png_read_info(png, info);  // the header, once

    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, nullptr, nullptr, nullptr);
    if (colour == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (depth < 8 && colour == PNG_COLOR_TYPE_GRAY)
        png_set_expand_gray_1_2_4_to_8(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    else if (!(colour & PNG_COLOR_MASK_ALPHA))
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    if (depth == 16)
        png_set_scale_16(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4)
        png_error(png, "not RGBA after the transformations");

    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.rgba.resize(static_cast<size_t>(width) * height * 4);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = image.rgba.data() + static_cast<size_t>(y) * width * 4;
    png_read_image(png, rows.data());  // what follows the pixels is not read
    return true;
}

// Every picture the game ships is a PNG (8-bit, palette or RGBA): libpng writes it straight into
// the final buffer.
std::optional<DecodedImage> decodePng(std::span<const std::uint8_t> bytes, PictureSize size,
                                      std::string& why) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFailed, pngWarned);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    PngSource source{bytes, 8};
    DecodedImage image;
    std::vector<png_bytep> rows;
    bool read = false;
    if (info) {
        png_set_read_fn(png, &source, readPngBytes);
        read = readPng(png, info, size, image, rows);
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!read) {
        why = kUndecodable;
        return std::nullopt;
    }
    premultiply(image.rgba);
    return image;
}

}  // namespace

std::optional<std::string> pictureRefused(std::span<const std::uint8_t> bytes) {
    if (!isPng(bytes))
        return notPng(bytes);
    const PngChunks walk = walkPngChunks(bytes);
    if (walk.refused)
        return walk.refused;
    return sizeRefused(*walk.size);
}

std::optional<DecodedImage> decodeImage(std::span<const std::uint8_t> bytes, std::string& why) {
    if (!isPng(bytes)) {
        why = notPng(bytes);
        return std::nullopt;
    }
    const PngChunks walk = walkPngChunks(bytes);
    if (walk.refused) {
        why = *walk.refused;
        return std::nullopt;
    }
    if (auto refused = sizeRefused(*walk.size)) {
        why = *refused;
        return std::nullopt;
    }
    return decodePng(bytes, *walk.size, why);
}

}  // namespace engine
