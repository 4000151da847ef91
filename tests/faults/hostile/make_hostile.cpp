// Makes the hostile files of the broken-install cases: a shipped file turned into one just past
// (or just at) one of the readers' limits, or far past it.
//   make-hostile KIND ORIGINAL OUT
// The limits come from the engine's own headers, so a changed limit moves its files with it.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/InputLimits.h"
#include "engine/scene/ParticleSystem.h"
#include "gesture/PathWriter.h"
#include "gesture/SampleGestures.h"
#include "script/PlayScript.h"

namespace {

namespace limits = engine::limits;
using Bytes = std::string;

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// --- pictures ------------------------------------------------------------------------------------

void put32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xff);
}

void chunk(Bytes& png, const char* type, const Bytes& data) {
    put32(png, static_cast<std::uint32_t>(data.size()));
    const Bytes typed = std::string(type, 4) + data;
    png += typed;
    put32(png, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                                static_cast<uInt>(typed.size()))));
}

// A transparent RGBA picture of the size given. Its pixel stream holds the first `rows` rows
// only (all of them when `rows` is the height): a header that lies about the stream behind it.
Bytes png(std::uint32_t width, std::uint32_t height, std::uint32_t rows) {
    Bytes png("\x89PNG\r\n\x1a\n", 8);
    Bytes header;
    put32(header, width);
    put32(header, height);
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, no interlace
    chunk(png, "IHDR", header);
    z_stream stream{};
    deflateInit(&stream, 9);
    const std::vector<Bytef> row(static_cast<size_t>(width) * 4 + 1, 0);  // filter 0, then pixels
    std::vector<Bytef> out(1 << 16);
    Bytes compressed;
    for (std::uint32_t y = 0; y <= rows; ++y) {
        const bool last = y == rows;
        stream.next_in = const_cast<Bytef*>(row.data());
        stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(reinterpret_cast<const char*>(out.data()),
                              out.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    chunk(png, "IDAT", compressed);
    chunk(png, "IEND", "");
    return png;
}

// `bytes` zeros, deflated: a few kilobytes that inflate to megabytes.
Bytes deflatedZeros(size_t bytes) {
    const std::vector<Bytef> zeros(bytes, 0);
    uLongf size = compressBound(static_cast<uLong>(bytes));
    std::vector<Bytef> out(size);
    compress2(out.data(), &size, zeros.data(), static_cast<uLong>(bytes), 9);
    return Bytes(reinterpret_cast<const char*>(out.data()), size);
}

// The picture with compressed text chunks after its header until it holds `ancillary`
// ancillary chunks in all (its own counted), zTXt and iTXt by turns, each of 8 MB of text.
// A decoder that keeps its text chunks holds gigabytes.
Bytes pngWithTextChunks(const Bytes& original, int ancillary) {
    int own = 0;
    for (size_t at = 8; at + 8 <= original.size();) {
        const auto length =
            static_cast<std::uint32_t>((static_cast<unsigned char>(original[at]) << 24) |
                                       (static_cast<unsigned char>(original[at + 1]) << 16) |
                                       (static_cast<unsigned char>(original[at + 2]) << 8) |
                                       static_cast<unsigned char>(original[at + 3]));
        own += (original[at + 4] & 0x20) != 0;
        at += 12 + length;
    }
    const size_t afterHeader = 8 + 12 + 13;
    Bytes chunks;
    const Bytes text = deflatedZeros(8u << 20);
    for (int i = own; i < ancillary; ++i) {
        Bytes piece;
        if (i % 2 == 0)
            chunk(piece, "zTXt", Bytes("Comment\0\0", 9) + text);
        else
            chunk(piece, "iTXt", Bytes("Comment\0\1\0\0\0", 12) + text);
        chunks += piece;
    }
    return original.substr(0, afterHeader) + chunks + original.substr(afterHeader);
}

// --- sounds --------------------------------------------------------------------------------------

// Silent MPEG frames (header, then zeros) of MPEG-2.5, layer III, 8 kbit/s at 8000 Hz, mono:
// 72 bytes for 72 ms, the most sound per byte. They start with an empty ID3 tag, by which the
// mixer knows an MP3 of any MPEG version.
const Bytes kEmptyId3("ID3\x03\0\0\0\0\0\0", 10);
const Bytes kSilentFrame = Bytes("\xff\xe3\x18\xc0", 4) + Bytes(68, '\0');

// Frames that play for at least `seconds`.
Bytes mp3Playing(double seconds) {
    Bytes out = kEmptyId3;
    for (double played = 0; played < seconds; played += 0.072)
        out += kSilentFrame;
    return out;
}

// Frames that fill `bytes`.
Bytes mp3Filling(std::uintmax_t bytes) {
    Bytes out = kEmptyId3;
    while (out.size() + kSilentFrame.size() <= bytes)
        out += kSilentFrame;
    return out;
}

Bytes le(std::uint32_t value, int bytes) {
    Bytes out;
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
    return out;
}

// A WAV format chunk of PCM samples.
Bytes wavFormat(std::uint32_t channels, std::uint32_t rate, std::uint32_t bits) {
    return "fmt " + le(16, 4) + le(1, 2) + le(channels, 2) + le(rate, 4) +
           le(rate * channels * bits / 8, 4) + le(channels * bits / 8, 2) + le(bits, 2);
}

// A WAV with two format chunks before 100 KB of samples: 50 Hz mono bytes, then 48 kHz stereo
// 32-bit. By the second they play a quarter of a second; by the first, which the mixer took,
// 2,000 s, 0.7 GB once decoded.
Bytes wavTwoFormats() {
    const Bytes body = "WAVE" + wavFormat(1, 50, 8) + wavFormat(2, 48000, 32) + "data" +
                       le(100000, 4) + Bytes(100000, '\x80');
    return "RIFF" + le(static_cast<std::uint32_t>(body.size()), 4) + body;
}

// A tracker module (ProTracker's four channels) whose title starts with an MPEG-2.5 layer II
// frame header, as an MP3 would: one pattern of slow rows played 128 times, 85 minutes of
// song. A mixer that takes it for a module decodes all of it: gigabytes.
Bytes moduleBehindMpegHeader() {
    Bytes out = Bytes("\xff\xe5\x10\xc0", 4) + Bytes(16, '\0');  // the title
    // 31 samples of 30 bytes: the first one 2 KB long (in words), at full volume.
    Bytes sample =
        Bytes("tone", 4) + Bytes(18, '\0') + Bytes("\x04\x00\x00\x40\x00\x00\x00\x01", 8);
    out += sample;
    for (int i = 1; i < 31; ++i)
        out += Bytes(22, '\0') + Bytes("\x00\x00\x00\x40\x00\x00\x00\x01", 8);
    out += static_cast<char>(128);  // song length
    out += static_cast<char>(127);  // restart
    out += Bytes(128, '\0');        // every position plays pattern 0
    out += "M.K.";
    Bytes pattern(64 * 4 * 4, '\0');
    // Row 0, channel 0: sample 1 at C-3 with speed 31 ticks a row.
    pattern.replace(0, 4, Bytes("\x10\xd6\x1f\x1f", 4));
    out += pattern;
    for (int i = 0; i < 2048; ++i)
        out += static_cast<char>(i % 64 < 32 ? 0x40 : -0x40);
    return out;
}

// A WAV whose data chunk declares 4 GB behind a kilobyte of samples: 255 channels of 32-bit
// samples at 192 kHz make that 22 seconds, within an effect's length. The mixer would ask for
// the declared size in one allocation.
Bytes wavDeclaringMore() {
    const std::uint32_t channels = 255, rate = 192000, bits = 32;
    const Bytes samples(1024, '\0');
    const Bytes body = "WAVEfmt " + le(16, 4) + le(1, 2) + le(channels, 2) + le(rate, 4) +
                       le(rate * channels * bits / 8, 4) + le(channels * bits / 8, 2) +
                       le(bits, 2) + "data" + le(0xfffffff0u, 4) + samples;
    return "RIFF" + le(static_cast<std::uint32_t>(body.size()), 4) + body;
}

// The first nine bytes of the file's first MPEG frame: too short for the mixer to tell its kind
// (it left the source it was told to close open).
Bytes firstFrameStub(const Bytes& original) {
    for (size_t at = 0; at + 9 <= original.size(); ++at) {
        if (static_cast<unsigned char>(original[at]) == 0xff &&
            (static_cast<unsigned char>(original[at + 1]) & 0xe0) == 0xe0)
            return original.substr(at, 9);
    }
    return original;
}

// The file's first frame header, then silence, then six-byte frames of a free bit rate up to
// nearly the effects' size limit: the header reader is out of step there and used to pass them
// over as junk, while the decoder plays 26 ms of each (found by the fuzzer): nine minutes, in
// 200 MB of samples.
Bytes freeBitRateFrames(const Bytes& original) {
    Bytes out = firstFrameStub(original).substr(0, 4) + Bytes(1500, '\0');
    const Bytes frame("\xff\xfd\x00\xff\x00\x00", 6);  // MPEG-1 layer II, free bit rate
    while (out.size() + frame.size() <= limits::kMostEffectBytes - 1024)
        out += frame;
    return out;
}

// --- property lists, templates, fonts, layouts
// ----------------------------------------------------

// The sprite sheet with its frames under other names: readable, but without the frames the
// game asks it for.
Bytes sheetFramesRenamed(const Bytes& original) {
    Bytes out = original;
    for (size_t at = 0; (at = out.find("<key>transition", at)) != Bytes::npos;)
        out.replace(at, 15, "<key>renamed");
    return out;
}

// A chain of `levels` dictionaries, one inside the other.
Bytes nestedDicts(int levels) {
    Bytes out;
    for (int i = 0; i < levels; ++i)
        out += "<dict><key>deeper</key>";
    out += "<true/>";
    for (int i = 0; i < levels; ++i)
        out += "</dict>";
    return out;
}

// As deep as `levels` arrays go in the fewest bytes.
Bytes nestedArrays(int levels) {
    Bytes out;
    for (int i = 0; i < levels; ++i)
        out += "<array>";
    for (int i = 0; i < levels; ++i)
        out += "</array>";
    return out;
}

// The property list with an extra key in its top dictionary whose value nests so deep that the
// file nests `depth` containers in all.
Bytes plistNesting(const Bytes& original, int depth) {
    const size_t top = original.find("<dict>");
    if (top == Bytes::npos)
        return original;
    const size_t after = top + 6;
    return original.substr(0, after) + "<key>deep</key>" + nestedDicts(depth - 1) +
           original.substr(after);
}

// The same with a nest of arrays as deep as the file's size limit leaves room for.
Bytes plistDeepest(const Bytes& original) {
    const size_t top = original.find("<dict>");
    if (top == Bytes::npos)
        return original;
    const size_t after = top + 6;
    const auto room =
        static_cast<int>((limits::kMostPropertyListBytes - original.size() - 64) / 15);
    return original.substr(0, after) + "<key>deep</key>" + nestedArrays(room) +
           original.substr(after);
}

// The template file with a first template whose first point holds a nest of arrays, so that
// the file nests `depth` levels (array, template, path, point, then the arrays).
Bytes templatesNesting(const Bytes& original, int depth) {
    const int arrays = depth - 4;
    const Bytes deep = "{\"name\":\"Deep\",\"path\":[{\"x\":1,\"y\":2,\"z\":" + Bytes(arrays, '[') +
                       Bytes(arrays, ']') + "},{\"x\":3,\"y\":4}]},";
    return original.substr(0, 1) + deep + original.substr(1);
}

// The template file with its templates turned into 7,000 that cannot match any stroke (empty,
// one point, all one point, a level or an upright line, by turns), every one named "Star".
Bytes templatesUnmatchable() {
    const char* const kinds[] = {
        R"({"name":"Star","path":[]})",
        R"({"name":"Star","path":[{"x":5,"y":5}]})",
        R"({"name":"Star","path":[{"x":5,"y":5},{"x":5,"y":5},{"x":5,"y":5}]})",
        R"({"name":"Star","path":[{"x":1,"y":5},{"x":9,"y":5}]})",
        R"({"name":"Star","path":[{"x":3,"y":1},{"x":3,"y":9}]})",
    };
    Bytes out = "[";
    for (int i = 0; i < 7000; ++i) {
        if (i > 0)
            out += ',';
        out += kinds[i % 5];
    }
    return out + "]\n";
}

// A stroke file of the built-in "Star" template's points, moved into round 14's sky: what the
// recognizer knows as a star with no template file at all.
Bytes builtInStarStroke() {
    const Gesture::Path2D star = Gesture::SampleGestures::getGestureStar();
    double left = star.front().x, right = left, bottom = star.front().y, top = bottom;
    for (const Gesture::Point2D& p : star) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    Bytes out = "[";
    for (const Gesture::Point2D& p : star) {
        if (out.size() > 1)
            out += ',';
        out += "{\"x\":" + std::to_string(480 + p.x - (left + right) / 2) +
               ",\"y\":" + std::to_string(440 + p.y - (bottom + top) / 2) + "}";
    }
    return out + "]\n";
}

// The font with characters added after its own (code points past the Basic Multilingual Plane,
// which it does not have) up to `glyphs` in all.
Bytes fontWithGlyphs(const Bytes& original, int glyphs) {
    std::istringstream lines(original);
    int own = 0;
    for (std::string line; std::getline(lines, line);)
        own += line.rfind("char ", 0) == 0;
    Bytes out = original;
    if (!out.empty() && out.back() != '\n')
        out += '\n';
    for (int i = own; i < glyphs; ++i) {
        out += "char id=" + std::to_string(0x10000 + i) +
               " x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1 page=0\n";
    }
    return out;
}

// The font with kerning pairs added after its own up to `pairs` in all.
Bytes fontWithKernings(const Bytes& original, int pairs) {
    std::istringstream lines(original);
    int own = 0;
    for (std::string line; std::getline(lines, line);)
        own += line.rfind("kerning ", 0) == 0;
    Bytes out = original;
    if (!out.empty() && out.back() != '\n')
        out += '\n';
    for (int i = own; i < pairs; ++i)
        out += "kerning first=" + std::to_string(0x10000 + i) + " second=65 amount=1\n";
    return out;
}

// The particle file asking for `count` particles.
Bytes particlesAsking(const Bytes& original, int count) {
    const size_t key = original.find("<key>maxParticles</key>");
    const size_t open = original.find("<integer>", key);
    const size_t close = original.find("</integer>", open);
    if (key == Bytes::npos || open == Bytes::npos || close == Bytes::npos)
        return original;
    return original.substr(0, open) + "<integer>" + std::to_string(count) + original.substr(close);
}

// --- the store -----------------------------------------------------------------------------------

// The saved progress (a whole store: header, entries, the end line that counts them) with
// entries added until it is as near its size limit as one more line allows: readable, and past
// the limit once the game adds a win to it.
Bytes storeFull(const Bytes& original) {
    std::istringstream lines(original);
    Bytes out;
    int entries = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("# end ", 0) == 0)
            break;
        entries += line.rfind('#', 0) != 0;
        out += line + '\n';
    }
    for (int i = 0;; ++i) {
        const Bytes line = "filler" + std::to_string(i) + "=int:1\n";
        if (out.size() + line.size() + 16 > limits::kMostStoreBytes)
            return out + "# end " + std::to_string(entries) + '\n';
        out += line;
        ++entries;
    }
}

// --- layouts -------------------------------------------------------------------------------------

// The layout with forty sprites more behind its first node, all of one picture, the largest
// shipped (the double set's transition sheet, 20 MB of pixels), each spelling its path another
// way: "tps@2x/transition.png", "tps@2x/./transition.png", "tps@2x/././transition.png"...
// A cache keyed on the spelling decodes it forty times, 0.8 GB.
Bytes layoutSpellingOnePicture(const Bytes& original) {
    const size_t children = original.find("\"children\": [");
    if (children == Bytes::npos)
        return original;
    Bytes sprites;
    for (int i = 0; i < 40; ++i) {
        Bytes spelled = "tps@2x/";
        for (int j = 0; j < i; ++j)
            spelled += "./";
        sprites += "{\"type\": \"Sprite\", \"image\": \"" + spelled +
                   "transition.png\", \"position\": [480, 320], \"visible\": false},";
    }
    const size_t after = children + 13;
    return original.substr(0, after) + sprites + original.substr(after);
}

// The limit on the size of the file a reader reads, by the file's name.
std::uintmax_t sizeLimit(const std::string& name) {
    if (endsWith(name, ".png"))
        return limits::kMostPictureBytes;
    if (endsWith(name, ".plist"))
        return limits::kMostPropertyListBytes;
    if (endsWith(name, ".fnt"))
        return limits::kMostFontBytes;
    if (endsWith(name, ".mp3"))
        return limits::kMostSoundBytes;
    if (endsWith(name, ".json"))
        return Gesture::PathWriter::kMostFileBytes;
    if (endsWith(name, ".play"))
        return script::kMostScriptBytes;
    return limits::kMostStoreBytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make-hostile KIND ORIGINAL OUT\n");
        return 2;
    }
    // The file it stands in for tells its kind by its name.
    const std::string kind = argv[1], name = argv[3];
    std::ifstream in(argv[2], std::ios::binary);
    const Bytes original{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const int side = limits::kMostPictureSide;
    const auto pixelRows = static_cast<std::uint32_t>(limits::kMostPicturePixels / side);
    const std::map<std::string, std::function<Bytes()>> makers{
        // Any file one byte past its reader's size limit (what it holds is never read).
        {"past-size", [&] { return original + Bytes(sizeLimit(name) + 1 - original.size(), ' '); }},
        // A stroke file a play script plays, past the script's own limit (blanks after the
        // points: still a list of them).
        {"past-script-size",
         [&] { return original + Bytes(script::kMostScriptBytes + 1 - original.size(), ' '); }},
        // A sound effect past the tighter limit of effects (a track may be larger).
        {"past-effect-size",
         [&] { return original + Bytes(limits::kMostEffectBytes + 1 - original.size(), '\0'); }},
        // Pictures: a side, or the pixels in all, at or just past the limit; and the tester's
        // picture, which declares 20,000 x 20,000 over a short stream.
        {"past-side", [&] { return png(side + 1, 1, 1); }},
        {"at-pixels", [&] { return png(side, pixelRows, pixelRows); }},
        {"past-pixels", [&] { return png(side, pixelRows + 1, pixelRows + 1); }},
        {"bomb-picture", [&] { return png(20000, 20000, 64); }},
        // A picture of a format the game does not ship: a progressive JPEG (start of image,
        // JFIF header, a progressive frame header) whose scan is repeated to the size limit. Its
        // decoder worked 2.8 ms a scan.
        {"jpeg",
         [&] {
             Bytes out("\xff\xd8\xff\xe0\x00\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 20);
             out += Bytes("\xff\xc2\x00\x0b\x08\x00\x40\x00\x40\x01\x01\x11\x00", 13);
             const Bytes scan("\xff\xda\x00\x08\x01\x01\x00\x00\x3f\x00\x00\x00\x00\x00", 14);
             while (out.size() + scan.size() < (1u << 20))
                 out += scan;
             return out + "\xff\xd9";
         }},
        // Compressed text chunks: as many ancillary chunks as a picture may hold, and one more.
        {"at-text-chunks", [&] { return pngWithTextChunks(original, limits::kMostPictureChunks); }},
        {"past-chunks",
         [&] { return pngWithTextChunks(original, limits::kMostPictureChunks + 1); }},
        // Property lists and the template file: nesting at and just past the limit, and as
        // far past it as their size limits allow (tens of thousands of levels).
        {"at-depth",
         [&] {
             return endsWith(name, ".json")
                        ? templatesNesting(original, Gesture::PathWriter::kMostDepth)
                        : plistNesting(original, limits::kMostPropertyListDepth);
         }},
        {"past-depth",
         [&] {
             return endsWith(name, ".json")
                        ? templatesNesting(original, Gesture::PathWriter::kMostDepth + 1)
                        : plistNesting(original, limits::kMostPropertyListDepth + 1);
         }},
        {"deep",
         [&] {
             return endsWith(name, ".json") ? templatesNesting(original, 100000)
                                            : plistDeepest(original);
         }},
        {"unmatchable", templatesUnmatchable},
        {"at-spellings", [&] { return layoutSpellingOnePicture(original); }},
        // A sheet without the frames asked for (every transition of the route asks again).
        {"frames-renamed", [&] { return sheetFramesRenamed(original); }},
        {"built-in-star", builtInStarStroke},
        // Particle files: a pool at and just past the most particles a system keeps.
        {"at-particles", [&] { return particlesAsking(original, engine::kMostParticles); }},
        {"past-particles", [&] { return particlesAsking(original, engine::kMostParticles + 1); }},
        // Bitmap fonts: a page, a code point and kerning pairs past the limits; characters at
        // and just past theirs.
        {"past-pages",
         [&] {
             return original + "\npage id=" + std::to_string(limits::kMostFontPages) +
                    " file=\"over.png\"\n";
         }},
        {"past-code-point",
         [&] {
             return original + "\nchar id=" + std::to_string(limits::kMostCodePoint + 1) +
                    " x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1 page=0\n";
         }},
        {"past-kernings", [&] { return fontWithKernings(original, limits::kMostKernings + 1); }},
        {"at-glyphs", [&] { return fontWithGlyphs(original, limits::kMostGlyphs); }},
        {"past-glyphs", [&] { return fontWithGlyphs(original, limits::kMostGlyphs + 1); }},
        // Sound effects: a length just under and just past the limit, and a file of the most
        // sound per byte up to the size limit (twice the length limit, 46 MB once decoded).
        {"at-length", [&] { return mp3Playing(limits::kMostEffectSeconds - 0.2); }},
        {"past-length", [&] { return mp3Playing(limits::kMostEffectSeconds + 0.2); }},
        {"bomb-sound", [&] { return mp3Filling(limits::kMostEffectBytes - 1024); }},
        {"bomb-wav", wavDeclaringMore},
        {"two-formats", wavTwoFormats},
        {"module", moduleBehindMpegHeader},
        {"frame-stub", [&] { return firstFrameStub(original); }},
        {"bomb-free-frames", [&] { return freeBitRateFrames(original); }},
        // The store: whole, and so near its limit that one win takes it past.
        {"full", [&] { return storeFull(original); }},
    };
    const auto maker = makers.find(kind);
    if (maker == makers.end()) {
        std::fprintf(stderr, "make-hostile: unknown kind \"%s\"\n", kind.c_str());
        return 2;
    }
    const Bytes made = maker->second();
    if (made == original) {
        std::fprintf(stderr, "make-hostile: %s leaves %s as it is\n", kind.c_str(), argv[2]);
        return 1;
    }
    std::ofstream(argv[3], std::ios::binary) << made;
    return 0;
}
