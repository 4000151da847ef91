// Every sound the game plays must exist under Resources/ as a readable MP3, and no stray file may
// sit beside them: a renamed, missing or broken sound fails here instead of going silent in a
// round. The list is the audio catalogue's own (MusicManager), and every sound the game's code
// names by path must be in it.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "MusicManager.h"

namespace {

const std::filesystem::path kResources = std::filesystem::path(TT_SOURCE_DIR) / "Resources";

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Length in bytes of the MPEG audio Layer III frame whose header starts at `at`, if it is one.
std::optional<std::size_t> layer3FrameLength(const std::vector<std::uint8_t>& data,
                                             std::size_t at) {
    if (at + 4 > data.size())
        return std::nullopt;
    const std::uint8_t* h = &data[at];
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0)
        return std::nullopt;
    const int version = (h[1] >> 3) & 3;  // 0: MPEG 2.5, 1: reserved, 2: MPEG 2, 3: MPEG 1
    const int layer = (h[1] >> 1) & 3;    // 1: Layer III
    const int bitrateIndex = h[2] >> 4;
    const int rateIndex = (h[2] >> 2) & 3;
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
        return std::nullopt;
    }
    static constexpr int kMpeg1Kbps[] = {0,   32,  40,  48,  56,  64,  80, 96,
                                         112, 128, 160, 192, 224, 256, 320};
    static constexpr int kMpeg2Kbps[] = {0,  8,  16, 24,  32,  40,  48, 56,
                                         64, 80, 96, 112, 128, 144, 160};
    static constexpr int kRates[3][3] = {
        {11025, 12000, 8000}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    const bool mpeg1 = version == 3;
    const int kbps = mpeg1 ? kMpeg1Kbps[bitrateIndex] : kMpeg2Kbps[bitrateIndex];
    const int rate = kRates[version == 0 ? 0 : version - 1][rateIndex];
    const int padding = (h[2] >> 1) & 1;
    return static_cast<std::size_t>((mpeg1 ? 144 : 72) * kbps * 1000 / rate + padding);
}

// Offset of the first audio frame: just past an ID3v2 tag when the file opens with one.
std::size_t firstFrameOffset(const std::vector<std::uint8_t>& data) {
    if (data.size() < 10 || data[0] != 'I' || data[1] != 'D' || data[2] != '3')
        return 0;
    const std::size_t size =
        (data[6] & 0x7F) << 21 | (data[7] & 0x7F) << 14 | (data[8] & 0x7F) << 7 | (data[9] & 0x7F);
    const bool footer = (data[5] & 0x10) != 0;
    return 10 + size + (footer ? 10 : 0);
}

TEST(SoundCatalogue, EveryFileOpensWithTwoChainedMp3Frames) {
    const std::vector<std::string> catalogue = MusicManager::catalogue();
    EXPECT_GT(catalogue.size(), 90u);
    for (const std::string& name : catalogue) {
        SCOPED_TRACE(std::string(name));
        const std::vector<std::uint8_t> data = readFile(kResources / name);
        ASSERT_FALSE(data.empty()) << "missing or empty";
        const std::size_t first = firstFrameOffset(data);
        const std::optional<std::size_t> length = layer3FrameLength(data, first);
        ASSERT_TRUE(length.has_value()) << "no MP3 frame header at byte " << first;
        // A second header exactly one frame later tells a real stream from a lucky pair of bytes.
        EXPECT_TRUE(layer3FrameLength(data, first + *length).has_value())
            << "frame at byte " << first << " is not followed by another";
    }
}

TEST(SoundCatalogue, ListsEachFileOnceAndEverySoundTheCodeNames) {
    const std::vector<std::string> catalogue = MusicManager::catalogue();
    const std::set<std::string> known(catalogue.begin(), catalogue.end());
    EXPECT_EQ(known.size(), catalogue.size());
    // Rounds play most of their sounds by path: each path in the game's code is a known sound.
    const std::regex soundPath(R"re("(wav/[^"]+\.mp3)")re");
    int named = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(TT_SOURCE_DIR) / "Classes")) {
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h")
            continue;
        std::ifstream in(entry.path());
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        for (std::sregex_iterator it(text.begin(), text.end(), soundPath), end; it != end; ++it) {
            ++named;
            EXPECT_TRUE(known.count((*it)[1].str()))
                << entry.path().filename().string() << " names " << (*it)[1].str()
                << ", which is not in the catalogue";
        }
    }
    EXPECT_GT(named, 90);
}

TEST(SoundCatalogue, SoundFolderHoldsNoFileOutsideTheCatalogue) {
    const std::vector<std::string> catalogue = MusicManager::catalogue();
    const std::set<std::string> known(catalogue.begin(), catalogue.end());
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kResources / "wav")) {
        if (!entry.is_regular_file())
            continue;
        const std::string name = entry.path().lexically_relative(kResources).generic_string();
        EXPECT_TRUE(known.count(name)) << name << " is not a sound the game plays";
    }
}

// The frame parser is what the other tests lean on; it must refuse what is not Layer III.
TEST(Mp3FrameHeader, AcceptsLayer3AndRefusesOtherHeaders) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::optional<std::size_t> length;
    };
    const std::vector<Case> cases = {
        {{0xFF, 0xFB, 0x90, 0x00}, 417},  // MPEG 1, 128 kbit/s, 44.1 kHz
        {{0xFF, 0xFB, 0x92, 0x00}, 418},  // the same with a padding byte
        {{0xFF, 0xF3, 0x80, 0xC4}, 208},  // MPEG 2, 64 kbit/s, 22.05 kHz
        {{0xFF, 0xFD, 0x90, 0x00}, {}},   // Layer II
        {{0xFF, 0xEB, 0x90, 0x00}, {}},   // reserved version
        {{0xFF, 0xFB, 0xF0, 0x00}, {}},   // bad bitrate
        {{0xFF, 0xFB, 0x9C, 0x00}, {}},   // reserved sample rate
        {{0x49, 0x44, 0x33, 0x04}, {}},   // an ID3 tag is not a frame
        {{0xFF, 0xFB, 0x90}, {}},         // cut short
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layer3FrameLength(c.bytes, 0), c.length);
    }
}

TEST(Mp3FrameHeader, FirstFrameComesAfterAnId3Tag) {
    std::vector<std::uint8_t> tagged = {'I', 'D', '3', 4, 0, 0, 0, 0, 0x02, 0x01};
    EXPECT_EQ(firstFrameOffset(tagged), 10u + 257u);  // sizes count 7 bits a byte
    tagged[5] = 0x10;                                 // a footer follows the tag
    EXPECT_EQ(firstFrameOffset(tagged), 10u + 257u + 10u);
    EXPECT_EQ(firstFrameOffset({0xFF, 0xFB, 0x90, 0x00}), 0u);
}

}  // namespace
