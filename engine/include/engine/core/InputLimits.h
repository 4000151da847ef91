// The most a file from outside may ask of the engine. Every shipped file stays far below each
// limit (the largest shipped figure is given beside it); a file past one is refused with one
// error line naming the file and the limit, and the game goes on as for any broken file.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine::limits {

// Pictures (PNG only: a file of another format is refused by its signature): checked on the
// declared size, before a pixel is decoded. A side is also held to the renderer's own largest
// texture (see mostTextureSide()). Ancillary chunks (all but the header, the pixel stream and
// the end) are counted as well: text chunks are passed over, but each is still a pass.
inline constexpr int kMostPictureSide = 4096;  // shipped: 3852 x 1284 (the double set's sheet)
inline constexpr std::int64_t kMostPicturePixels = 8 * 1024 * 1024;  // 32 MiB; shipped: 4.95 M
inline constexpr std::uintmax_t kMostPictureBytes = 16u << 20;       // shipped: 191 KB
inline constexpr int kMostPictureChunks = 64;                        // shipped: 3
// The pixels of every picture held at once (the cache of textures): a picture past it is not
// shown. Shipped: 10 MB at most at once over the whole game (the plain set; the double set
// has four times the pixels).
inline constexpr std::size_t kMostTextureBytes = 128u << 20;

// Property lists (sprite sheets, particle files).
inline constexpr std::uintmax_t kMostPropertyListBytes = 1u << 20;  // shipped: 1.9 KB
inline constexpr int kMostPropertyListDepth = 32;                   // shipped: 3

// Bitmap fonts (.fnt).
inline constexpr std::uintmax_t kMostFontBytes = 8u << 20;  // shipped: 14 KB
inline constexpr int kMostFontPages = 16;                   // shipped: 1
inline constexpr int kMostGlyphs = 65536;                   // shipped: 95
inline constexpr int kMostKernings = 65536;                 // shipped: 146
inline constexpr int kMostCodePoint = 0x10FFFF;             // Unicode's last

// Text drawn with a TrueType face becomes one picture: its sides are held to the texture
// side, and the face's size to this many pixels.
inline constexpr int kMostFontPixelSize = 512;  // shipped: 26

// Sounds (MP3, WAV): the file; and an effect, decoded whole into memory (a track streams), is
// held to fewer bytes and to the length its frames (or data chunk) add up to, read from the
// headers before decoding: 60 s is 21 MB of the mixer's stereo floats. An MP3's length counts
// every frame header wherever it stands (the most a decoder can make of the file; a real one
// comes out several times longer than it plays, the shipped effects at 22.5 s at most); and frames
// of a stated bit rate decode to no more than 353 bytes of those floats per byte of file, so
// their bytes alone would hold an effect under 46 MB.
inline constexpr std::uintmax_t kMostSoundBytes = 8u << 20;     // shipped: 172 KB (a track)
inline constexpr std::uintmax_t kMostEffectBytes = 128u << 10;  // shipped: 12 KB
inline constexpr double kMostEffectSeconds = 60;                // shipped: 1.5 s (tracks 17 s)

// The saved-progress file.
inline constexpr std::uintmax_t kMostStoreBytes = 256u << 10;  // a full game's: under 1 KB

}  // namespace engine::limits
