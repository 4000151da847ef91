// What a sound file says of itself, read from its headers without decoding a sample: the
// length it plays for (so that a file that would decode to more memory than a sound may take
// is refused first), and for an MP3 the stream size its Info or Xing header declares (encoders
// such as LAME count the bytes of the whole stream there; a file shorter than that was cut off,
// though every frame left still decodes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

struct SoundHeader {
    double seconds = 0;  // every frame (MP3) or the data chunk (WAV), at its sample rate
    std::optional<std::size_t> declaredBytes;  // MP3 only: from the Info or Xing header
};

/// The header of an MP3 or WAV file, or nothing, with `why` the end of a sentence about the
/// file, when it is neither (or is one the mixer would not read).
std::optional<SoundHeader> readSoundHeader(std::span<const std::uint8_t> file, std::string& why);

}  // namespace engine
