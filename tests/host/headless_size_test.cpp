// Headless, --size is the size screenshots are drawn at, with the picture set a window of that
// size shows: the double set from 1.5 pixels per design unit, so crispness can be checked
// without a display.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "../support/ScratchFolder.h"
#include "engine/Engine.h"
#include "engine/media/TextureCache.h"
#include "shell/GameHost.h"
#include "shell/Options.h"

namespace {
struct SizeCase {
    int width;
    int height;
    float pictureScale;
};

// A PNG's width and height: the big-endian words at bytes 16 and 20 of its header.
std::pair<std::uint32_t, std::uint32_t> pngSize(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    unsigned char header[24] = {};
    file.read(reinterpret_cast<char*>(header), sizeof header);
    auto word = [&header](int at) {
        return std::uint32_t{header[at]} << 24 | std::uint32_t{header[at + 1]} << 16 |
               std::uint32_t{header[at + 2]} << 8 | header[at + 3];
    };
    return {word(16), word(20)};
}
}  // namespace

class HeadlessSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(HeadlessSizeTest, ScreenshotsAreDrawnAtTheSizeInItsPictureSet) {
    test_support::ScratchFolder save{"twenty-headless-size"};
    shell::Options options;
    options.headless = true;
    options.width = GetParam().width;
    options.height = GetParam().height;
    options.saveDir = save.path.string();
    options.resources = TT_SOURCE_DIR "/Resources";
    shell::GameHost host(options);
    ASSERT_TRUE(host.setUp());
    host.useHeadlessView();
    ASSERT_TRUE(host.launch());
    for (int frame = 0; frame < 30; ++frame)
        host.headlessFrame();
    EXPECT_EQ(host.engine().textures().pictureScale(), GetParam().pictureScale);
    const std::string shot = (save.path / "title.png").string();
    std::string why;
    ASSERT_TRUE(host.screenshot(shot, &why)) << why;
    const auto [width, height] = pngSize(shot);
    EXPECT_EQ(width, static_cast<std::uint32_t>(GetParam().width));
    EXPECT_EQ(height, static_cast<std::uint32_t>(GetParam().height));
}

INSTANTIATE_TEST_SUITE_P(Sizes, HeadlessSizeTest,
                         testing::Values(SizeCase{960, 640, 1}, SizeCase{1200, 800, 1},
                                         SizeCase{1440, 960, 2}, SizeCase{1920, 1280, 2}),
                         [](const testing::TestParamInfo<SizeCase>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });
