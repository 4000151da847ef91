// UTF-8 decoding for text layout.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

/// The replacement character that stands for a malformed byte sequence.
inline constexpr std::uint32_t kReplacementCharacter = 0xFFFD;

/// Decodes the code point that starts at `at` and moves `at` past it; malformed input gives
/// the replacement character and moves one byte on.
inline std::uint32_t nextCodePoint(std::string_view text, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    int extra = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        code = lead & 0x07;
    } else {
        ++at;
        return kReplacementCharacter;
    }
    if (at + extra >= text.size()) {
        ++at;
        return kReplacementCharacter;
    }
    for (int i = 1; i <= extra; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            ++at;
            return kReplacementCharacter;
        }
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    at += extra + 1;
    return code;
}

}  // namespace engine
