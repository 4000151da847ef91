// The shipped pictures: every path the game loads exists at the size its code assumes, the
// inventory that layouts are written from matches the files, and the transition sheet is whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;

// Root that the picture paths below are joined to. TT_SOURCE_DIR must be defined by the build as a
// string, and it points the tests at the source tree.
const fs::path kResources = fs::path(TT_SOURCE_DIR) / "Resources";

// Both sides default to 0, so an empty pair of braces in the table below means a minimum of 0 x 0,
// which any PNG meets.
struct PixelSize {
    int width = 0;
    int height = 0;
};

// A file that cannot be opened gives an empty string and no exception, so callers detect it by
// emptiness. Binary mode matters because a PNG signature holds line-end bytes that a text mode
// could translate, shifting everything after them.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Width and height from the PNG header, or nothing when the file is no PNG.
std::optional<PixelSize> pngSize(const fs::path& path) {
    const std::string bytes = readFile(path);
    // The size check keeps the reads below in bounds: the last one takes bytes 20 to 23. A missing
    // file arrives here as an empty string and so counts as no PNG.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return std::nullopt;
    // PNG stores numbers with the highest byte first. Bytes 00 00 04 70 build up as 0, 0, 4, then
    // 4 * 256 + 112 = 1136. The cast to unsigned char keeps a byte of 0x80 or more from turning
    // negative and filling the upper bits with ones.
    auto bigEndian = [&](size_t at) {
        std::uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i)
            value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return static_cast<int>(value);
    };
    // The header's width sits at byte 16 and its height at byte 20, after the 8-byte signature and
    // the length and type of the first chunk.
    return PixelSize{bigEndian(16), bigEndian(20)};
}

// The path is relative to kResources and uses forward slashes.
struct LoadedPicture {
    const char* path;
    PixelSize minimum;  // the code cuts or scales by these sizes; 0 means any size
};

// Paths fixed in the game's code, with the sizes the code relies on.
const LoadedPicture kLoadedPictures[] = {
    {"image/overback.png", {}},
    {"image/overback2.png", {1136, 640}},
    {"image/next_up.png", {}},
    {"image/next_down.png", {}},
    {"image/restart_up.png", {}},
    {"image/restart_down.png", {}},
    {"image/star.png", {}},
    {"image/close.png", {}},
    {"image/round1/fire_a_1.png", {}},
    {"image/round1/fire_a_2.png", {}},
    {"image/round1/fire_a_3.png", {}},
    {"image/round1/fire_b_2.png", {}},
    {"image/round1/fire_b_3.png", {}},
    {"image/round1/fire.png", {320, 107}},
    {"image/round1/fire2.png", {320, 107}},
    {"image/round5/boy2.png", {}},
    {"image/round5/boy2_1.png", {}},
    {"image/round5/boy2_2.png", {}},
    {"image/round5/boy1_2.png", {}},
    {"image/round5/hole.png", {}},
};

TEST(ShippedPictures, EveryPathTheCodeLoadsIsAPngOfUsableSize) {
    for (const auto& picture : kLoadedPictures) {
        SCOPED_TRACE(picture.path);
        const auto size = pngSize(kResources / picture.path);
        // Stops the whole test at the first unreadable picture, because the two lines below
        // dereference the size.
        ASSERT_TRUE(size.has_value());
        // A larger picture passes: the table gives lower bounds, not exact sizes.
        EXPECT_GE(size->width, picture.minimum.width);
        EXPECT_GE(size->height, picture.minimum.height);
    }
}

TEST(ShippedPictures, FlameFramesOfOneAnimationShareTheirSize) {
    // Frames of different sizes would make the flame jump while it animates.
    for (const char* family : {"fire_a_", "fire_b_"}) {
        const std::string stem = std::string("image/round1/") + family;
        // Frame 1 is the yardstick for frames 2 and 3. The table above does not list fire_b_1.png,
        // so this is where that file is required to exist.
        const auto first = pngSize(kResources / (stem + "1.png"));
        ASSERT_TRUE(first.has_value()) << stem;
        // The range is fixed, so a fourth frame would go unchecked until this bound is raised.
        for (int frame = 2; frame <= 3; ++frame) {
            const auto size = pngSize(kResources / (stem + std::to_string(frame) + ".png"));
            ASSERT_TRUE(size.has_value()) << stem << frame;
            EXPECT_EQ(size->width, first->width) << stem << frame;
            EXPECT_EQ(size->height, first->height) << stem << frame;
        }
    }
}

TEST(ShippedPictures, SkaterAndBoyOfRound5KeepTheirSizeAcrossPictures) {
    // The skater sinks by his own height, measured after his picture changed; the boy's second
    // picture replaces the first in place.
    const std::pair<const char*, const char*> samePictureSize[] = {
        {"image/round5/boy2.png", "image/round5/boy2_1.png"},
        {"image/round5/boy2.png", "image/round5/boy2_2.png"},
        {"image/round5/boy1_1.png", "image/round5/boy1_2.png"},
    };
    // Each pair is compared for exact equality. The trace names the second picture, the one that
    // takes the other's place.
    for (const auto& [first, second] : samePictureSize) {
        SCOPED_TRACE(second);
        const auto a = pngSize(kResources / first);
        const auto b = pngSize(kResources / second);
        ASSERT_TRUE(a.has_value() && b.has_value());
        EXPECT_EQ(a->width, b->width);
        EXPECT_EQ(a->height, b->height);
    }
}

// The check runs from the files to the inventory: each PNG found under image must be mentioned in
// the text.
TEST(ShippedPictures, InventoryListsEveryPictureWithItsTrueSize) {
    const std::string inventory = readFile(fs::path(TT_SOURCE_DIR) / "docs" / "art-inventory.md");
    ASSERT_FALSE(inventory.empty());
    int pictures = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kResources / "image")) {
        if (entry.path().extension() != ".png")
            continue;
        ++pictures;
        // The path keeps its image/ prefix, and generic_string writes forward slashes on every
        // platform, as the inventory does.
        const std::string path = fs::relative(entry.path(), kResources).generic_string();
        const std::string stem = entry.path().stem().string();
        // Pressed pictures are named beside their normal one instead of in a row of their own.
        const bool pressed = stem.ends_with("_pressed") || stem.ends_with("_down");
        // A pressed picture is searched by bare file name, such as next_down.png. Any other is
        // searched by its full path between backticks, so a longer path that merely contains it
        // does not match.
        const std::string named = pressed ? entry.path().filename().string() : "`" + path + "`";
        SCOPED_TRACE(path);
        ASSERT_NE(inventory.find(named), std::string::npos);
        if (pressed)
            continue;
        const auto size = pngSize(entry.path());
        ASSERT_TRUE(size.has_value());
        // Spacing and separators must match the table exactly: a picture of 1136 x 640 needs its
        // quoted path, a space, a bar, a space and then 1136 x 640.
        const std::string row = "`" + path + "` | " + std::to_string(size->width) + " x " +
                                std::to_string(size->height);
        EXPECT_NE(inventory.find(row), std::string::npos) << "expected the row: " << row;
    }
    // Guards against a walk that finds few or no pictures and would otherwise pass without
    // checking much.
    EXPECT_GT(pictures, 60);
}

TEST(ShippedPictures, FullScreenBackgroundsStaySmall) {
    // The walk starts at Resources itself, so the doubled sets are measured too: the twin of a 480
    // x 320 picture already counts as full screen.
    for (const auto& entry : fs::recursive_directory_iterator(kResources)) {
        if (entry.path().extension() != ".png")
            continue;
        const auto size = pngSize(entry.path());
        ASSERT_TRUE(size.has_value()) << entry.path();
        // Both sides must reach the limit for the weight rule to apply; a picture of 1136 x 600 is
        // skipped.
        if (size->width < 960 || size->height < 640)
            continue;
        // The limit is 300 * 1024 = 307200 bytes, and a file of exactly that size fails.
        EXPECT_LT(fs::file_size(entry.path()), 300u * 1024) << entry.path();
    }
}

TEST(DoublePictureSet, EveryPictureHasATwinOfExactlyTwiceItsSizeAndNoTwinIsAlone) {
    // A screen of two pixels per design unit draws the twin over the plain picture's size:
    // anything but exactly twice would stretch it.
    const std::pair<fs::path, fs::path> sets[] = {
        {"image", "image@2x"}, {"tps", "tps@2x"}, {"fonts", "fonts@2x"}};
    int twins = 0;
    for (const auto& [plainFolder, doubleFolder] : sets) {
        for (const auto& entry : fs::recursive_directory_iterator(kResources / plainFolder)) {
            if (entry.path().extension() != ".png")
                continue;
            // The path inside the set's folder is the key that pairs the files: round1/fire.png
            // under image is matched with round1/fire.png under image@2x.
            const fs::path relative = fs::relative(entry.path(), kResources / plainFolder);
            SCOPED_TRACE(relative.string());
            const auto plain = pngSize(entry.path());
            const auto twice = pngSize(kResources / doubleFolder / relative);
            ASSERT_TRUE(plain.has_value());
            ASSERT_TRUE(twice.has_value()) << "no twin in " << doubleFolder;
            EXPECT_EQ(twice->width, 2 * plain->width);
            EXPECT_EQ(twice->height, 2 * plain->height);
            ++twins;
        }
        // The way back looks for twins without a plain picture. It has no extension filter, so
        // folders and other files in the doubled set need a counterpart as well.
        for (const auto& entry : fs::recursive_directory_iterator(kResources / doubleFolder)) {
            const fs::path relative = fs::relative(entry.path(), kResources / doubleFolder);
            EXPECT_TRUE(fs::exists(kResources / plainFolder / relative))
                << entry.path() << " has no plain picture";
        }
    }
    EXPECT_GT(twins, 300);
}

// Filled by position from the first four captures of the frame pattern, so the member order must
// stay as it is.
struct SheetFrame {
    int x, y, w, h;
};

TEST(TransitionSheet, EightFramesInsideTheirSheet) {
    const std::string plist = readFile(kResources / "tps" / "transition.plist");
    ASSERT_FALSE(plist.empty());
    // The plist is matched as plain text with no white space between its tags, so a reformatted
    // file fails even when its values are unchanged.
    const std::regex sheetSize(
        R"(<key>textureFileName</key><string>transition\.png</string><key>size</key><string>\{(\d+),(\d+)\}</string>)");
    // Holds iterators into plist, which must therefore stay alive and unchanged. The loop below
    // reuses it, so the sheet size is converted to numbers first.
    std::smatch match;
    ASSERT_TRUE(std::regex_search(plist, match, sheetSize));
    const int sheetWidth = std::stoi(match[1]);
    const int sheetHeight = std::stoi(match[2]);
    const auto png = pngSize(kResources / "tps" / "transition.png");
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->width, sheetWidth);
    EXPECT_EQ(png->height, sheetHeight);

    for (int number = 1; number <= 8; ++number) {
        // The pattern also demands a zero offset and no rotation, so a sheet packed with trimmed
        // or turned frames does not match.
        const std::regex frameEntry(
            "<key>transition" + std::to_string(number) +
            R"(\.png</key><dict><key>frame</key><string>\{\{(\d+),(\d+)\},\{(\d+),(\d+)\}\}</string>)"
            R"(<key>offset</key><string>\{0,0\}</string><key>rotated</key><false/>)"
            R"(<key>sourceSize</key><string>\{(\d+),(\d+)\}</string></dict>)");
        SCOPED_TRACE(number);
        // Must stop the test on failure, since std::stoi throws on the empty captures of a failed
        // match.
        ASSERT_TRUE(std::regex_search(plist, match, frameEntry));
        const SheetFrame frame{std::stoi(match[1]), std::stoi(match[2]), std::stoi(match[3]),
                               std::stoi(match[4])};
        // Frame and source size must agree, meaning that nothing was trimmed from the picture.
        EXPECT_EQ(frame.w, std::stoi(match[5]));
        EXPECT_EQ(frame.h, std::stoi(match[6]));
        // Twice the frame must cover the 960 x 640 screen.
        EXPECT_GE(frame.w * 2, 960);
        // A frame of 480 x 320 passes exactly, as 480 * 2 = 960 and 320 * 2 = 640.
        EXPECT_GE(frame.h * 2, 640);
        // The far edge may touch the sheet's border: a frame at x 960 that is 480 wide needs a
        // sheet at least 1440 wide.
        EXPECT_LE(frame.x + frame.w, sheetWidth);
        EXPECT_LE(frame.y + frame.h, sheetHeight);
    }
    // The loop proves frames 1 to 8 exist; this proves the numbering does not go on to 9.
    EXPECT_EQ(plist.find("transition9.png"), std::string::npos);
}

}  // namespace
