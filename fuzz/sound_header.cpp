// The sound-file header reader, and beside it the decoder itself on what the game would hand it
// as an effect: the mixer never makes more of a WAV than its header says, nor of an MP3 than the
// densest MPEG frame would (353 bytes of its samples a byte of file; the effects' byte limit
// rests on it), with a second of slack; and it never allocates past the fuzzer's malloc limit
// (a WAV declaring gigabytes of data in a kilobyte had it ask for all of them).
// The mutator repeats stretches (more frames) and writes frame headers of every MPEG version.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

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

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(std::uint8_t* data, size_t size, size_t maxSize,
                                          unsigned seed) {
    fuzz::Random random(seed);
    switch (fuzz::below(random, 4)) {
        case 0:
            return fuzz::repeat(data, size, maxSize, random);
        case 1: {
            if (size < 4)
                break;
            const auto& header = kFrameHeaders[fuzz::below(random, std::size(kFrameHeaders))];
            std::memcpy(data + fuzz::below(random, size - 3), header, 4);
            return size;
        }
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
    if (size > engine::limits::kMostEffectBytes ||
        engine::soundRefused(std::span<const std::uint8_t>(data, size), true) || !openMixer())
        return 0;
    SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size));
    Mix_Chunk* chunk = source ? Mix_LoadWAV_RW(source, 1) : nullptr;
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
