// The picture decoder: any bytes give pixels within the limits, or a reason; never more.
// The mutator also writes boundary sizes into PNG and JPEG headers (and mends the PNG's
// checksums, which would otherwise stop every mutation at the header).
#include <zlib.h>

#include "FuzzSupport.h"
#include "Mutations.h"
#include "engine/core/InputLimits.h"
#include "engine/media/Texture2D.h"
#include "media/ImageDecoder.h"

namespace {

std::uint32_t read32(const std::uint8_t* at) {
    return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) |
           (std::uint32_t{at[2]} << 8) | at[3];
}

void write32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

constexpr std::uint32_t kSizes[] = {0,    1,    2,     4095,  4096,  4097,       2048,
                                    2049, 8192, 20000, 65535, 65536, 0x7fffffff, 0xffffffff};

void setSizes(std::uint8_t* data, size_t size, fuzz::Random& random) {
    const auto pick = [&] { return kSizes[fuzz::below(random, std::size(kSizes))]; };
    if (size >= 24 && std::memcmp(data + 12, "IHDR", 4) == 0) {
        write32(data + 16, pick());
        write32(data + 20, pick());
        return;
    }
    // A JPEG frame header: FF C0..CF (not C4, C8, CC), length, precision, height, width.
    for (size_t at = 2; at + 9 <= size; ++at) {
        if (data[at] == 0xff && (data[at + 1] & 0xf0) == 0xc0 && data[at + 1] != 0xc4 &&
            data[at + 1] != 0xc8 && data[at + 1] != 0xcc) {
            const std::uint32_t height = pick() & 0xffff, width = pick() & 0xffff;
            data[at + 5] = static_cast<std::uint8_t>(height >> 8);
            data[at + 6] = static_cast<std::uint8_t>(height);
            data[at + 7] = static_cast<std::uint8_t>(width >> 8);
            data[at + 8] = static_cast<std::uint8_t>(width);
            return;
        }
    }
}

// Every whole chunk of a PNG gets its right checksum back.
void mendChecksums(std::uint8_t* data, size_t size) {
    if (size < 8 || std::memcmp(data, "\x89PNG", 4) != 0)
        return;
    for (size_t at = 8; at + 12 <= size;) {
        const std::uint32_t length = read32(data + at);
        if (length > size - at - 12)
            return;
        write32(data + at + 8 + length,
                static_cast<std::uint32_t>(crc32(0, data + at + 4, length + 4)));
        at += 12 + length;
    }
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(std::uint8_t* data, size_t size, size_t maxSize,
                                          unsigned seed) {
    fuzz::Random random(seed);
    if (fuzz::below(random, 4) == 0) {
        setSizes(data, size, random);
    } else {
        size = LLVMFuzzerMutate(data, size, maxSize);
    }
    mendChecksums(data, size);
    return size;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    fuzz::quietEngine();
    std::string why;
    const std::optional<engine::DecodedImage> image =
        engine::decodeImage(std::vector<std::uint8_t>(data, data + size), why);
    if (!image) {
        if (why.empty())
            __builtin_trap();  // a refusal always says why
        return 0;
    }
    const int side = engine::mostTextureSide();
    if (image->width <= 0 || image->height <= 0 || image->width > side || image->height > side ||
        std::int64_t{image->width} * image->height > engine::limits::kMostPicturePixels ||
        image->rgba.size() != static_cast<size_t>(image->width) * image->height * 4)
        __builtin_trap();  // past the limits, or pixels that do not match the size
    return 0;
}
