// The picture decoder: any bytes give pixels within the limits, or a reason; never more.
// The mutator also writes boundary sizes into PNG and JPEG headers, writes compressed text
// chunks (each a few bytes that inflate to megabytes) after the header, and repeats a chunk or
// a JPEG scan many times over (and mends the PNG's checksums, which would otherwise stop every
// mutation at the header). Inputs may be a megabyte long, as the hostile pictures found were.
#include <zlib.h>

#include <map>
#include <span>
#include <string>
#include <vector>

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

// Zeros deflated: `bytes` of text in a few hundred bytes.
const std::string& deflatedZeros(size_t bytes) {
    static std::map<size_t, std::string> made;
    std::string& out = made[bytes];
    if (out.empty()) {
        const std::vector<Bytef> zeros(bytes, 0);
        uLongf length = compressBound(static_cast<uLong>(bytes));
        std::vector<Bytef> packed(length);
        compress2(packed.data(), &length, zeros.data(), static_cast<uLong>(bytes), 9);
        out.assign(reinterpret_cast<const char*>(packed.data()), length);
    }
    return out;
}

// Puts up to a few hundred compressed text chunks (zTXt, iTXt) or plain ones (tEXt) after a
// PNG's header. Their checksums are mended afterwards.
size_t writeTextChunks(std::uint8_t* data, size_t size, size_t maxSize, fuzz::Random& random) {
    constexpr size_t kAfterHeader = 8 + 12 + 13;
    if (size < kAfterHeader || std::memcmp(data, "\x89PNG", 4) != 0)
        return size;
    static constexpr size_t kTexts[] = {16, 4096, 1u << 20, 8u << 20};
    const std::string& text = deflatedZeros(kTexts[fuzz::below(random, std::size(kTexts))]);
    std::string chunks;
    const size_t count = 1 + fuzz::below(random, fuzz::below(random, 4) == 0 ? 400 : 8);
    for (size_t i = 0; i < count && size + chunks.size() < maxSize; ++i) {
        std::string body;
        switch (fuzz::below(random, 3)) {
            case 0:
                body = "zTXtComment" + std::string(2, '\0') + text;
                break;
            case 1:
                body = "iTXtComment" + std::string("\0\1\0\0\0", 5) + text;
                break;
            default:
                body = "tEXtComment" + std::string(1, '\0') + "text";
        }
        std::string chunk(4, '\0');
        write32(reinterpret_cast<std::uint8_t*>(chunk.data()),
                static_cast<std::uint32_t>(body.size() - 4));
        chunks += chunk + body + std::string(4, '\0');  // the checksum is mended later
    }
    return fuzz::splice(data, size, maxSize, kAfterHeader, 0, chunks);
}

// Repeats one whole PNG chunk, or one JPEG scan (from its start-of-scan marker to the next
// marker), up to a few hundred times where it stands: more passes of the decoder's work.
size_t repeatChunk(std::uint8_t* data, size_t size, size_t maxSize, fuzz::Random& random) {
    std::vector<std::pair<size_t, size_t>> pieces;  // start, length
    if (size >= 8 && std::memcmp(data, "\x89PNG", 4) == 0) {
        for (size_t at = 8; at + 12 <= size;) {
            const std::uint32_t length = read32(data + at);
            if (length > size - at - 12)
                break;
            pieces.emplace_back(at, 12 + length);
            at += 12 + length;
        }
    } else {
        for (size_t at = 0; at + 1 < size; ++at) {
            if (data[at] != 0xff || data[at + 1] != 0xda)
                continue;
            size_t end = at + 2;
            while (end + 1 < size && !(data[end] == 0xff && data[end + 1] != 0 &&
                                       (data[end + 1] < 0xd0 || data[end + 1] > 0xd7)))
                ++end;
            pieces.emplace_back(at, end - at);
        }
    }
    if (pieces.empty())
        return size;
    const auto [from, length] = pieces[fuzz::below(random, pieces.size())];
    const std::string piece(reinterpret_cast<const char*>(data) + from, length);
    std::string copies;
    for (size_t times = 1 + fuzz::below(random, 400);
         times > 0 && size + copies.size() + piece.size() <= maxSize; --times)
        copies += piece;
    return fuzz::splice(data, size, maxSize, from, 0, copies);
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
    switch (fuzz::below(random, 8)) {
        case 0:
        case 1:
            setSizes(data, size, random);
            break;
        case 2:
            size = writeTextChunks(data, size, maxSize, random);
            break;
        case 3:
            size = repeatChunk(data, size, maxSize, random);
            break;
        default:
            size = LLVMFuzzerMutate(data, size, maxSize);
    }
    mendChecksums(data, size);
    return size;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    fuzz::quietEngine();
    std::string why;
    const std::optional<engine::DecodedImage> image =
        engine::decodeImage(std::span<const std::uint8_t>(data, size), why);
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
