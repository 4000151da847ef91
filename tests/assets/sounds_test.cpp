// Every sound the game plays must exist under Resources/ as a readable MP3, and no stray file may
// sit beside them: a renamed, missing or broken sound fails here instead of going silent in a
// round.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Every sound file of the game: background tracks, the always-loaded effects, then effect sets
// 0 to 21 (a file shared by several sets is listed once).
constexpr std::array<std::string_view, 93> kSoundCatalogue = {
    "wav/welback.mp3",
    "wav/welback_over.mp3",
    "wav/round1_7_18_20/back.mp3",
    "wav/round2_10_12_16/back.mp3",
    "wav/round3_6_13_17/back.mp3",
    "wav/round4_9_15_19/back.mp3",
    "wav/round5_8_11_14/back.mp3",
    "wav/round13/back.mp3",
    "wav/menuSelect.mp3",
    "wav/win.mp3",
    "wav/failed.mp3",
    "wav/laugh2.mp3",
    "wav/poof.mp3",
    "wav/round1/dahuoji.mp3",
    "wav/round1/fire.mp3",
    "wav/round1/huochai.mp3",
    "wav/round1/lighting.mp3",
    "wav/round2/ok.mp3",
    "wav/round2/shot.mp3",
    "wav/round3/click.mp3",
    "wav/round3/failed.mp3",
    "wav/round3/laugh.mp3",
    "wav/round4/click.mp3",
    "wav/round4/dead.mp3",
    "wav/round4/ok.mp3",
    "wav/round5/ok.mp3",
    "wav/round5/skate.mp3",
    "wav/round5/zhuandong.mp3",
    "wav/round6/fly.mp3",
    "wav/round6/dead.mp3",
    "wav/round7/jump.mp3",
    "wav/round7/flyover.mp3",
    "wav/round7/fly.mp3",
    "wav/round7/click.mp3",
    "wav/round7/guzhang.mp3",
    "wav/round8/laugh.mp3",
    "wav/round8/failed.mp3",
    "wav/round8/chang2.mp3",
    "wav/round8/chang1.mp3",
    "wav/round8/open.mp3",
    "wav/round9/click.mp3",
    "wav/round9/dead.mp3",
    "wav/round9/eat.mp3",
    "wav/round9/fall.mp3",
    "wav/round9/laugh.mp3",
    "wav/round9/change.mp3",
    "wav/round10/jump.mp3",
    "wav/round10/guzhang.mp3",
    "wav/round10/fly.mp3",
    "wav/round10/click.mp3",
    "wav/round10/raise.mp3",
    "wav/round11/fail.mp3",
    "wav/round11/win.mp3",
    "wav/round11/click.mp3",
    "wav/round12/count.mp3",
    "wav/round12/kiss.mp3",
    "wav/round12/shot1.mp3",
    "wav/round12/shot2.mp3",
    "wav/round13/limbo.mp3",
    "wav/round13/move.mp3",
    "wav/round13/yeah.mp3",
    "wav/round14/laugh.mp3",
    "wav/round14/dead.mp3",
    "wav/round14/change.mp3",
    "wav/round14/click.mp3",
    "wav/round15/ok.mp3",
    "wav/round15/failed.mp3",
    "wav/round15/daqi.mp3",
    "wav/round16/click.mp3",
    "wav/round16/destory.mp3",
    "wav/round16/fall.mp3",
    "wav/round16/laugh.mp3",
    "wav/round17/win.mp3",
    "wav/round17/skate2.mp3",
    "wav/round17/skate1.mp3",
    "wav/round17/jump.mp3",
    "wav/round17/dead.mp3",
    "wav/round17/click.mp3",
    "wav/round18/laugh.mp3",
    "wav/round18/jump3.mp3",
    "wav/round18/jump2.mp3",
    "wav/round18/jump1.mp3",
    "wav/round18/click.mp3",
    "wav/round19/burn.mp3",
    "wav/round19/dead.mp3",
    "wav/round19/win.mp3",
    "wav/round19/click.mp3",
    "wav/round20/water.mp3",
    "wav/round20/tu.mp3",
    "wav/round20/ok.mp3",
    "wav/round20/laugh.mp3",
    "wav/round20/fengshan.mp3",
    "wav/enemyko.mp3",
};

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
    for (const std::string_view name : kSoundCatalogue) {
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

TEST(SoundCatalogue, ListsEachFileOnce) {
    const std::set<std::string_view> unique(kSoundCatalogue.begin(), kSoundCatalogue.end());
    EXPECT_EQ(unique.size(), kSoundCatalogue.size());
}

TEST(SoundCatalogue, SoundFolderHoldsNoFileOutsideTheCatalogue) {
    const std::set<std::string_view> known(kSoundCatalogue.begin(), kSoundCatalogue.end());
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
