#include "audio/SoundHeader.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "core/FileSignature.h"
#include "engine/core/InputLimits.h"

namespace engine {
namespace {

std::uint32_t bigEndian32(std::span<const std::uint8_t> bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

std::uint32_t littleEndian(std::span<const std::uint8_t> bytes, size_t count) {
    std::uint32_t value = 0;
    for (size_t i = count; i-- > 0;)
        value = (value << 8) | bytes[i];
    return value;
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

// Whether the ID3v2 tag in front (if any) lies within the file and each of its frames within
// the tag: the mixer reads the tag for its metadata and allocates what a frame declares (found
// by the fuzzer: a text frame declaring 1.1 GB in an 80 KB file). A frame's size is held to the
// room under both readings of it, plain and seven bits a byte, as versions differ there.
bool id3v2Fits(std::span<const std::uint8_t> file) {
    const std::size_t tag = id3v2Size(file);
    if (tag == 0)
        return true;
    if (tag > file.size())
        return false;
    const bool threeBytes = file[3] == 2;  // version 2.2: three-letter names, three-byte sizes
    const std::size_t header = threeBytes ? 6 : 10;
    for (std::size_t at = 10; at + header <= tag && file[at] != 0;) {  // padding ends the frames
        const std::span<const std::uint8_t> size = file.subspan(at + (threeBytes ? 3 : 4));
        std::size_t plain = 0, sevenBits = 0;
        for (std::size_t i = 0; i < (threeBytes ? 3u : 4u); ++i) {
            plain = (plain << 8) | size[i];
            sevenBits = (sevenBits << 7) | (size[i] & 0x7f);
        }
        if (std::max(plain, sevenBits) > tag - at - header)
            return false;
        at += header + (file[3] == 4 ? sevenBits : plain);
    }
    return true;
}

struct Mp3Frame {
    std::size_t bytes = 0;
    int samples = 0;
    int sampleRate = 0;
};

enum class FrameRead { Frame, FreeBitRate, None };

// The MPEG audio frame whose header starts `header` (of a free bit rate: its samples and rate,
// but not its bytes).
FrameRead readFrameHeader(std::span<const std::uint8_t> header, Mp3Frame& frame) {
    if (header[0] != 0xff || (header[1] & 0xe0) != 0xe0)
        return FrameRead::None;
    const int version = (header[1] >> 3) & 3;      // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    const int layer = 4 - ((header[1] >> 1) & 3);  // 4 is the reserved value
    const int bitRateIndex = header[2] >> 4;
    const int rateIndex = (header[2] >> 2) & 3;
    if (version == 1 || layer == 4 || bitRateIndex == 15 || rateIndex == 3)
        return FrameRead::None;
    static constexpr std::array<int, 3> kMpeg1Rates{44100, 48000, 32000};
    const bool mpeg1 = version == 3;
    // MPEG-2 halves the rates of MPEG-1, MPEG-2.5 quarters them.
    frame.sampleRate = kMpeg1Rates[static_cast<size_t>(rateIndex)] / (mpeg1          ? 1
                                                                      : version == 2 ? 2
                                                                                     : 4);
    frame.samples = layer == 1 ? 384 : layer == 3 && !mpeg1 ? 576 : 1152;
    if (bitRateIndex == 0)
        return FrameRead::FreeBitRate;
    static constexpr std::array<std::array<int, 15>, 5> kKilobits{{
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // 1, layer I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // 1, layer II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // 1, layer III
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // 2, layer I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // 2, II and III
    }};
    const int table = mpeg1 ? layer - 1 : (layer == 1 ? 3 : 4);
    const long bitRate =
        kKilobits[static_cast<size_t>(table)][static_cast<size_t>(bitRateIndex)] * 1000L;
    const long padding = (header[2] >> 1) & 1;
    if (layer == 1) {
        frame.bytes = static_cast<std::size_t>((12 * bitRate / frame.sampleRate + padding) * 4);
    } else {
        frame.bytes =
            static_cast<std::size_t>(frame.samples / 8 * bitRate / frame.sampleRate + padding);
    }
    return FrameRead::Frame;
}

// The stream size the Info or Xing header in the first frame (at `frame`) declares.
std::optional<std::size_t> xingBytes(std::span<const std::uint8_t> file, std::size_t frame) {
    const std::span<const std::uint8_t> header = file.subspan(frame, 4);
    const int version = (header[1] >> 3) & 3;
    if (((header[1] >> 1) & 3) != 1)  // layer III only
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

// The length is the most a decoder can make of the file. A decoder that loses step
// resynchronises byte by byte and plays a frame wherever a header stands, even one of a free bit
// rate (a few bytes long each) and one inside what a walk in step takes for another frame's
// body (all found by the fuzzer: six-byte frames of 26 ms each out of step, then such frames and
// then frames of 8 kHz inside the bodies of layer I frames the decoder refused). So every header
// anywhere counts as a frame; and since a decoder plays every frame at the rate of the one it
// took for the first (found by the fuzzer too: layer I frames at 32 kHz behind one at 22.05 kHz
// played 45% longer), all of them at the slowest rate among them. A real file comes out longer
// than it plays (the shipped effects several times, 22.5 s at most), from what looks like headers
// in its frames' bodies. The frames are also read in step, resynchronising over junk as decoders
// do, for the stream size the first one declares and to refuse a stream of free bit rate.
std::optional<SoundHeader> readMp3(std::span<const std::uint8_t> file, std::string& why) {
    why = "is not an MP3 or WAV sound";
    // The mixer takes a file for an MP3 by its tag or its first frame; anything else it would
    // read as some other format, whose length no header here tells.
    Mp3Frame opening;
    if (id3v2Size(file) == 0 &&
        (file.size() < 4 || readFrameHeader(file.first(4), opening) != FrameRead::Frame))
        return std::nullopt;
    if (!id3v2Fits(file)) {
        why = "is an MP3 whose ID3 tag declares more than it holds";
        return std::nullopt;
    }
    SoundHeader header;
    bool first = true;
    double samples = 0;
    int slowestRate = INT_MAX;
    for (std::size_t at = 0; at + 4 <= file.size(); ++at) {
        Mp3Frame frame;
        if (readFrameHeader(file.subspan(at, 4), frame) != FrameRead::None) {
            samples += frame.samples;
            slowestRate = std::min(slowestRate, frame.sampleRate);
        } else if (file[at] == 0xff && (file[at + 1] & 0xe0) == 0xe0) {
            // A sync whose fields are reserved: the decoder plays some of those too (found by
            // the fuzzer: 19.6 s from 1.5 KB of the reserved MPEG version), so it counts as
            // the longest frame there is, 1152 samples at 8 kHz.
            samples += 1152;
            slowestRate = std::min(slowestRate, 8000);
        }
    }
    // True where a frame is due: at the start, and right after each frame.
    bool inStep = true;
    for (std::size_t at = id3v2Size(file); at + 4 <= file.size();) {
        Mp3Frame frame;
        switch (readFrameHeader(file.subspan(at, 4), frame)) {
            case FrameRead::None:
                ++at;
                inStep = false;
                continue;
            case FrameRead::FreeBitRate:
                // Its length cannot be told from its header: a stream of them is refused; out
                // of step it may be junk that only looks like one.
                if (inStep) {
                    why = "is an MP3 with a free bit rate, which is not read";
                    return std::nullopt;
                }
                ++at;
                continue;
            case FrameRead::Frame:
                break;
        }
        inStep = true;
        if (first)
            header.declaredBytes = xingBytes(file, at);
        first = false;
        at += frame.bytes;
    }
    if (first)
        return std::nullopt;
    header.seconds = samples / slowestRate;
    why.clear();
    return header;
}

// Every chunk is read: a second format or data chunk is refused, since the length would be
// told by one and the mixer decode by the other (found by a tester: 2,400 s from two format
// chunks, the first of 50 Hz).
std::optional<SoundHeader> readWav(std::span<const std::uint8_t> file, std::string& why) {
    why = "is a WAV file without a readable format and data chunk";
    std::uint64_t bytesPerSecond = 0;
    std::optional<SoundHeader> header;
    for (std::size_t at = 12; at + 8 <= file.size();) {
        const std::span<const std::uint8_t> chunk = file.subspan(at);
        const std::uint32_t size = littleEndian(chunk.subspan(4), 4);
        const bool format = std::memcmp(chunk.data(), "fmt ", 4) == 0;
        if ((format && bytesPerSecond != 0) ||
            (std::memcmp(chunk.data(), "data", 4) == 0 && header)) {
            why = std::string("is a WAV file with two ") + (format ? "format" : "data") +
                  " chunks, which is not read";
            return std::nullopt;
        }
        if (format) {
            if (size < 16 || chunk.size() < 24)
                return std::nullopt;
            // Samples the mixer takes as they are: PCM, floating point, A-law and mu-law
            // (and the extensible form of those). Compressed forms decode to more than the
            // data chunk holds, so they are not read.
            const std::uint32_t format = littleEndian(chunk.subspan(8), 2);
            if (format != 1 && format != 3 && format != 6 && format != 7 && format != 0xfffe) {
                why = "is a WAV file of sample format " + std::to_string(format) +
                      ", which is not read";
                return std::nullopt;
            }
            const std::uint32_t channels = littleEndian(chunk.subspan(10), 2);
            const std::uint32_t rate = littleEndian(chunk.subspan(12), 4);
            const std::uint32_t bits = littleEndian(chunk.subspan(22), 2);
            bytesPerSecond = std::uint64_t{channels} * rate * ((bits + 7) / 8);
            if (bytesPerSecond == 0)
                return std::nullopt;
        } else if (std::memcmp(chunk.data(), "data", 4) == 0) {
            if (bytesPerSecond == 0)
                return std::nullopt;
            header = SoundHeader{static_cast<double>(size) / static_cast<double>(bytesPerSecond),
                                 at + 8 + static_cast<std::size_t>(size), SoundFormat::Wav};
        }
        // Chunks are padded to an even size.
        at += 8 + static_cast<std::size_t>(size) + (size & 1);
    }
    if (header)
        why.clear();
    return header;
}

// Sounds of formats the game does not ship, known by their signatures, so that the error line
// names what the file is. A tracker module's comes after a title that may begin like an MPEG
// frame header (found by a tester: the mixer's module decoder made 4 GB of such a file).
constexpr FileSignature kOtherFormats[] = {
    {"OggS", 0, "an Ogg sound"},
    {"fLaC", 0, "a FLAC sound"},
    {"MThd", 0, "a MIDI file"},
    {"FORM", 0, "an AIFF sound"},
    {"Extended Module:", 0, "a tracker module"},
    {"IMPM", 0, "a tracker module"},
    {"SCRM", 44, "a tracker module"},
    {"M.K.", 1080, "a tracker module"},
    {"M!K!", 1080, "a tracker module"},
    {"FLT4", 1080, "a tracker module"},
    {"FLT8", 1080, "a tracker module"},
    {"4CHN", 1080, "a tracker module"},
    {"6CHN", 1080, "a tracker module"},
    {"8CHN", 1080, "a tracker module"},
};

}  // namespace

std::optional<SoundHeader> readSoundHeader(std::span<const std::uint8_t> file, std::string& why) {
    if (file.size() >= 12 && std::memcmp(file.data(), "RIFF", 4) == 0 &&
        std::memcmp(file.data() + 8, "WAVE", 4) == 0)
        return readWav(file, why);
    if (const char* other = formatBySignature(file, kOtherFormats)) {
        why = std::string("is ") + other + "; only MP3 and WAV sounds are read";
        return std::nullopt;
    }
    return readMp3(file, why);
}

std::optional<std::string> soundRefused(std::span<const std::uint8_t> file, bool effect,
                                        SoundHeader* read) {
    std::string why;
    const std::optional<SoundHeader> header = readSoundHeader(file, why);
    if (!header)
        return "the file " + why;
    if (read)
        *read = *header;
    // The decoder would play what is left of a cut-off file without a word.
    if (header->declaredBytes && file.size() < *header->declaredBytes) {
        return "the file is cut off (" + std::to_string(file.size()) + " of " +
               std::to_string(*header->declaredBytes) + " bytes)";
    }
    if (effect && header->seconds > limits::kMostEffectSeconds) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", header->seconds);
        return std::string("the sound plays for ") + seconds + " seconds, over the limit of " +
               std::to_string(static_cast<int>(limits::kMostEffectSeconds)) + " for an effect";
    }
    return std::nullopt;
}

std::vector<std::uint8_t> effectBytesForMixer(std::span<const std::uint8_t> file,
                                              SoundFormat format) {
    std::vector<std::uint8_t> bytes;
    if (format == SoundFormat::Mp3 && id3v2Size(file) == 0) {
        // Version 2.3, ten bytes of padding (the decoder warns of an empty tag).
        static constexpr std::uint8_t kEmptyId3[20] = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 10};
        bytes.reserve(sizeof kEmptyId3 + file.size());
        bytes.assign(std::begin(kEmptyId3), std::end(kEmptyId3));
    }
    bytes.insert(bytes.end(), file.begin(), file.end());
    return bytes;
}

}  // namespace engine
