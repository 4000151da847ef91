#include "audio/Mp3Info.h"

#include <cstring>

namespace engine {
namespace {

std::uint32_t bigEndian32(std::span<const std::uint8_t> bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

// The bytes an ID3v2 tag in front of the first frame takes (0 without one).
std::size_t id3v2Size(std::span<const std::uint8_t> file) {
    if (file.size() < 10 || std::memcmp(file.data(), "ID3", 3) != 0)
        return 0;
    // The size is 28 bits, seven to a byte; a footer adds ten more bytes.
    std::size_t size = 10;
    for (int i = 6; i < 10; ++i)
        size += static_cast<std::size_t>(file[static_cast<std::size_t>(i)] & 0x7f) << (7 * (9 - i));
    if (file[5] & 0x10)
        size += 10;
    return size;
}

}  // namespace

std::optional<std::size_t> declaredMp3Size(std::span<const std::uint8_t> file) {
    const std::size_t frame = id3v2Size(file);
    if (file.size() < frame + 4)
        return std::nullopt;
    const std::span<const std::uint8_t> header = file.subspan(frame, 4);
    // Frame sync, then layer III.
    if (header[0] != 0xff || (header[1] & 0xe0) != 0xe0 || ((header[1] >> 1) & 3) != 1)
        return std::nullopt;
    const int version = (header[1] >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    if (version == 1)
        return std::nullopt;
    const bool mono = (header[3] >> 6) == 3;
    // The Info header follows the frame's side information, whose size depends on both.
    const std::size_t sideInformation = version == 3 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    const std::size_t tag = frame + 4 + sideInformation;
    if (file.size() < tag + 8)
        return std::nullopt;
    if (std::memcmp(file.data() + tag, "Info", 4) != 0 &&
        std::memcmp(file.data() + tag, "Xing", 4) != 0)
        return std::nullopt;
    const std::uint32_t flags = bigEndian32(file.subspan(tag + 4, 4));
    constexpr std::uint32_t kFrameCount = 1, kByteCount = 2;
    if (!(flags & kByteCount))
        return std::nullopt;
    const std::size_t bytesField = tag + 8 + ((flags & kFrameCount) ? 4 : 0);
    if (file.size() < bytesField + 4)
        return std::nullopt;
    return bigEndian32(file.subspan(bytesField, 4));
}

}  // namespace engine
