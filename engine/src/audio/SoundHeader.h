// What a sound file says of itself, read from its headers without decoding a sample: the
// length it plays for (so that a file that would decode to more memory than a sound may take
// is refused first), and the bytes it declares: for an MP3 the stream size its Info or Xing
// header gives (encoders such as LAME count the bytes of the whole stream there), for a WAV the
// end of its data chunk. A file shorter than that was cut off, though what is left still
// decodes; and the mixer takes a WAV's data chunk in one allocation of its declared size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// The formats the game ships; the mixer is handed no other.
enum class SoundFormat { Mp3, Wav };

struct SoundHeader {
    double seconds = 0;  // every frame (MP3) or the data chunk (WAV), at its sample rate
    std::optional<std::size_t> declaredBytes;  // the file's whole size, by its headers
    SoundFormat format = SoundFormat::Mp3;
};

/// The header of an MP3 or WAV file, or nothing, with `why` the end of a sentence about the
/// file, when it is neither (or is one the mixer would not read).
std::optional<SoundHeader> readSoundHeader(std::span<const std::uint8_t> file, std::string& why);

/// Why `file` is not handed to the mixer (the end of a sentence about it), or nothing when it
/// may be (then `header`, when given, holds its header): its headers must be readable and
/// whole, and an effect, decoded whole into memory, may play for limits::kMostEffectSeconds at
/// most.
std::optional<std::string> soundRefused(std::span<const std::uint8_t> file, bool effect,
                                        SoundHeader* header = nullptr);

/// The bytes of an effect that passed soundRefused() as the mixer is handed them. The mixer
/// tells a file's kind by its first bytes and takes what it does not know for a tracker module
/// (whose decoder made 4 GB of a song behind an MPEG frame header): an MP3 that does not
/// start with an ID3 tag gets an empty one in front, by which the mixer knows an MP3 of any
/// MPEG version. A WAV starts with its own "RIFF" header.
std::vector<std::uint8_t> effectBytesForMixer(std::span<const std::uint8_t> file,
                                              SoundFormat format);

}  // namespace engine
