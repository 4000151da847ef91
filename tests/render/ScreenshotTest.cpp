// Screenshots: the frame read back and written as a PNG keeps the top of the screen on top.
#include <gtest/gtest.h>

#include <string>

#include "../support/ScratchFolder.h"
#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/scene/Layer.h"

namespace render_test {
namespace {

TEST_F(RenderTest, ScreenshotPngReadsBackWithTheTopOfTheScreenFirst) {
    auto root = engine::Node::create();
    auto top = engine::LayerColor::create(kRed, 960, 320);
    top->setPosition(0, 320);
    auto corner = engine::LayerColor::create(kGreen, 10, 10);  // bottom-left corner
    // Blue goes in first because later children are drawn over earlier ones; added last, it would
    // hide the green corner.
    root->addChild(engine::LayerColor::create(kBlue, 960, 320));
    root->addChild(top);
    root->addChild(corner);
    // The returned pixels are dropped: saveScreenshot below works from the target, which still
    // holds this frame.
    drawFrame(*root);

    const test_support::ScratchFolder folder("twenty-screenshot");
    const std::string path = (folder.path / "shot.png").string();
    ASSERT_TRUE(target_->saveScreenshot(path));
    const engine::FramePixels image = engine::loadPng(path);
    ASSERT_EQ(image.width, 960);
    ASSERT_EQ(image.height, 640);
    EXPECT_EQ(image.rgbaAt(0, 0), 0xff0000ffu);
    // Image row is 639 - y, so row 319 is design y 320, the lowest red row, and row 320 is y 319,
    // the highest blue one.
    EXPECT_EQ(image.rgbaAt(959, 319), 0xff0000ffu);
    EXPECT_EQ(image.rgbaAt(959, 320), 0x0000ffffu);
    EXPECT_EQ(image.rgbaAt(0, 639), 0x00ff00ffu);
    // Green covers columns 0 to 9, so column 10 is already blue.
    EXPECT_EQ(image.rgbaAt(10, 639), 0x0000ffffu);
}

TEST_F(RenderTest, ScreenshotIntoAMissingFolderFailsWithOneErrorLine) {
    int errors = 0;
    auto previous = engine::setLogSink([&](engine::LogPriority priority, std::string_view line) {
        if (priority == engine::LogPriority::Error) {
            ++errors;
            EXPECT_NE(line.find("no/such/folder/shot.png"), std::string_view::npos);
        }
    });
    EXPECT_FALSE(target_->saveScreenshot("/no/such/folder/shot.png"));
    // The sink captures the local errors by reference, so the previous one must be back before
    // this test returns.
    engine::setLogSink(previous);
    EXPECT_EQ(errors, 1);
}

}  // namespace
}  // namespace render_test
