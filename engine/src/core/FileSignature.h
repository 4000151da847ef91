// Files known by the bytes they start with (or hold at a fixed place), so that a reader can
// refuse a format it does not read by its name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace engine {

struct FileSignature {
    std::string_view bytes;
    std::size_t at;
    const char* format;
};

/// The format of the first signature in `known` that `file` bears, or null.
inline const char* formatBySignature(std::span<const std::uint8_t> file,
                                     std::span<const FileSignature> known) {
    for (const FileSignature& signature : known) {
        if (file.size() >= signature.at + signature.bytes.size() &&
            std::memcmp(file.data() + signature.at, signature.bytes.data(),
                        signature.bytes.size()) == 0)
            return signature.format;
    }
    return nullptr;
}

}  // namespace engine
