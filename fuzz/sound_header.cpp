// The sound-file header reader, and beside it the decoder itself on what the game would hand it
// as an effect: the mixer never makes more of a WAV than its header says, nor of an MP3 than the
// densest MPEG frame would (353 bytes of its samples a byte of file; the effects' byte limit
// rests on it), with a second of slack; and it never allocates past the fuzzer's malloc limit
// (a WAV declaring gigabytes of data in a kilobyte had it ask for all of them).
// The mutator repeats stretches (more frames), writes frame headers of every MPEG version and
// boundary figures into a WAV's declared sizes, copies a WAV's format or data chunk (two
// readings of one file), and puts other formats' signatures behind an MPEG frame header (a
// tracker module's, where the mixer looks for it).
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "FuzzSupport.h"
#include "Mutations.h"
#include "audio/SoundHeader.h"
#include "engine/core/InputLimits.h"

namespace {

constexpr int kRate = 44100;
// MPEG-2.5 layer III at 8 kbit/s and 12 kHz: 576 samples in 48 bytes, 44.1 to the byte at the
// mixer's rate, in stereo floats (as the engine opens it).
constexpr double kMostPcmBytesPerByte = 352.8;
constexpr int kFrameBytes = 8;

bool openMixer() {
    static const bool open = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        return SDL_Init(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(kRate, AUDIO_F32SYS, 2, 1024) == 0;
    }();
    return open;
}

// Headers of MPEG-1, -2 and -2.5 frames, layers I to III, at high and low bit rates.
constexpr std::uint8_t kFrameHeaders[][4] = {
    {0xff, 0xfb, 0x90, 0xc0}, {0xff, 0xfb, 0x10, 0xc0}, {0xff, 0xf3, 0x40, 0xc0},
    {0xff, 0xf3, 0x10, 0xc0}, {0xff, 0xe3, 0x18, 0xc0}, {0xff, 0xe3, 0x18, 0x00},
    {0xff, 0xfd, 0x90, 0x00}, {0xff, 0xff, 0x90, 0x00}, {0xff, 0xfb, 0x00, 0xc0},
};

void putLittle(std::uint8_t* at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Writes a boundary figure into one of a WAV's declared sizes: the data chunk's length, or the
// channels, rate or bits of its format chunk. False when the input has neither chunk.
bool setWavSize(std::uint8_t* data, size_t size, fuzz::Random& random) {
    static constexpr std::uint32_t kFigures[] = {
        0, 1, 2, 8, 16, 24, 32, 255, 256, 8000, 44100, 192000, 0x7fffffff, 0xfffffff0, 0xffffffff};
    const std::uint32_t figure = kFigures[fuzz::below(random, std::size(kFigures))];
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const size_t format = text.find("fmt "), samples = text.find("data");
    if (fuzz::below(random, 2) && format != text.npos && format + 24 <= size) {
        // channels (2 bytes) at +10, rate (4) at +12, bits (2) at +22
        switch (fuzz::below(random, 3)) {
            case 0:
                putLittle(data + format + 10, figure, 2);
                break;
            case 1:
                putLittle(data + format + 12, figure, 4);
                break;
            default:
                putLittle(data + format + 22, figure, 2);
        }
        return true;
    }
    if (samples != text.npos && samples + 8 <= size) {
        putLittle(data + samples + 4, figure, 4);
        return true;
    }
    return false;
}

// Inserts a copy of the WAV's format or data chunk (of up to 4 KB) right after it.
size_t copyWavChunk(std::uint8_t* data, size_t size, size_t maxSize, fuzz::Random& random) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const size_t at = text.find(fuzz::below(random, 2) ? "fmt " : "data");
    if (at == text.npos || at + 8 > size)
        return size;
    std::uint32_t length = 0;
    for (int i = 3; i >= 0; --i)
        length = (length << 8) | data[at + 4 + static_cast<size_t>(i)];
    const size_t whole = 8 + std::min<size_t>({length, size - at - 8, 4096});
    return fuzz::splice(data, size, maxSize, at + whole, 0, text.substr(at, whole));
}

// Another format's signature where the mixer looks for it, behind an MPEG frame header at the
// start (the file grown with zeros to reach it).
size_t otherFormatBehindHeader(std::uint8_t* data, size_t size, size_t maxSize,
                               fuzz::Random& random) {
    static constexpr std::pair<std::string_view, size_t> kSignatures[] = {
        {"M.K.", 1080}, {"FLT4", 1080}, {"8CHN", 1080}, {"SCRM", 44},
        {"OggS", 0},    {"MThd", 0},    {"IMPM", 0},    {"Extended Module: ", 0}};
    const auto& [signature, at] = kSignatures[fuzz::below(random, std::size(kSignatures))];
    if (at + signature.size() > maxSize || maxSize < 4)
        return size;
    std::string text(reinterpret_cast<const char*>(data), size);
    if (text.size() < at + signature.size())
        text.resize(at + signature.size(), '\0');
    text.replace(at, signature.size(), signature);
    if (at >= 4) {
        const auto& header = kFrameHeaders[fuzz::below(random, std::size(kFrameHeaders))];
        text.replace(0, 4, reinterpret_cast<const char*>(header), 4);
    }
    const size_t kept = std::min(text.size(), maxSize);
    std::memcpy(data, text.data(), kept);
    return kept;
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(std::uint8_t* data, size_t size, size_t maxSize,
                                          unsigned seed) {
    fuzz::Random random(seed);
    switch (fuzz::below(random, 6)) {
        case 0:
            return fuzz::repeat(data, size, maxSize, random);
        case 1: {
            if (size < 4)
                break;
            const auto& header = kFrameHeaders[fuzz::below(random, std::size(kFrameHeaders))];
            std::memcpy(data + fuzz::below(random, size - 3), header, 4);
            return size;
        }
        case 2:
            if (setWavSize(data, size, random))
                return size;
            break;
        case 3:
            return copyWavChunk(data, size, maxSize, random);
        case 4:
            return otherFormatBehindHeader(data, size, maxSize, random);
        default:
            break;
    }
    return LLVMFuzzerMutate(data, size, maxSize);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::string why;
    const std::optional<engine::SoundHeader> header =
        engine::readSoundHeader(std::span<const std::uint8_t>(data, size), why);
    if (!header) {
        if (why.empty())
            __builtin_trap();  // a refusal always says why
        return 0;
    }
    if (!std::isfinite(header->seconds) || header->seconds < 0)
        __builtin_trap();
    const std::span<const std::uint8_t> file(data, size);
    engine::SoundHeader passed;
    if (size > engine::limits::kMostEffectBytes || engine::soundRefused(file, true, &passed) ||
        !openMixer())
        return 0;
    // As the engine loads an effect (audio/AudioEngine.cpp), closing the source itself.
    const std::vector<std::uint8_t> bytes = engine::effectBytesForMixer(file, passed.format);
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = source ? Mix_LoadWAV_RW(source, 0) : nullptr;
    if (source)
        SDL_RWclose(source);
    if (!chunk)
        return 0;
    const double decoded = static_cast<double>(chunk->alen) / (kRate * kFrameBytes);
    Mix_FreeChunk(chunk);
    // A WAV's length is its header's to the sample; an MP3's is bound by its bytes.
    const double most = std::max(
        header->seconds, static_cast<double>(size) * kMostPcmBytesPerByte / (kRate * kFrameBytes));
    if (decoded > most + 1)
        __builtin_trap();  // the decoder made more of the file than its header or bytes allow
    return 0;
}
