// Sharp at twice the size: the level select drawn offscreen at 1920 x 1280 with the double
// picture set and text rasterised at that scale has detail that a plain enlargement of the
// 960 x 640 frame lacks: its edges are steeper, and the two pictures differ measurably.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "../game/GameFixture.h"
#include "AppDelegate.h"
#include "engine/director/Director.h"
#include "engine/media/TextureCache.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/OffscreenTarget.h"

namespace {

constexpr int kDesignWidth = 960;
constexpr int kDesignHeight = 640;

/// Grey levels (0..255) of a frame, top row first.
struct Grey {
    int width = 0;
    int height = 0;
    std::vector<float> level;
    float at(int x, int y) const { return level[static_cast<size_t>(y) * width + x]; }
};

Grey toGrey(const engine::FramePixels& frame) {
    Grey grey{frame.width, frame.height, {}};
    grey.level.resize(static_cast<size_t>(frame.width) * frame.height);
    for (size_t i = 0; i < grey.level.size(); ++i) {
        const std::uint8_t* p = &frame.rgba[i * 4];
        grey.level[i] = 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
    }
    return grey;
}

/// The frame enlarged to twice its size with bilinear filtering, as a plain upscale does.
Grey upscaleTwice(const Grey& small) {
    Grey big{small.width * 2, small.height * 2, {}};
    big.level.resize(static_cast<size_t>(big.width) * big.height);
    for (int y = 0; y < big.height; ++y) {
        const float sy = std::clamp((static_cast<float>(y) + 0.5f) / 2 - 0.5f, 0.f,
                                    static_cast<float>(small.height - 1));
        const int y0 = static_cast<int>(sy), y1 = std::min(y0 + 1, small.height - 1);
        const float fy = sy - static_cast<float>(y0);
        for (int x = 0; x < big.width; ++x) {
            const float sx = std::clamp((static_cast<float>(x) + 0.5f) / 2 - 0.5f, 0.f,
                                        static_cast<float>(small.width - 1));
            const int x0 = static_cast<int>(sx), x1 = std::min(x0 + 1, small.width - 1);
            const float fx = sx - static_cast<float>(x0);
            const float top = small.at(x0, y0) * (1 - fx) + small.at(x1, y0) * fx;
            const float bottom = small.at(x0, y1) * (1 - fx) + small.at(x1, y1) * fx;
            big.level[static_cast<size_t>(y) * big.width + x] = top * (1 - fy) + bottom * fy;
        }
    }
    return big;
}

/// Mean squared step between neighbouring pixels: a blurred edge spreads its step over more
/// pixels and so counts for less.
double edgeEnergy(const Grey& grey) {
    double sum = 0;
    for (int y = 0; y + 1 < grey.height; ++y) {
        for (int x = 0; x + 1 < grey.width; ++x) {
            const double dx = grey.at(x + 1, y) - grey.at(x, y);
            const double dy = grey.at(x, y + 1) - grey.at(x, y);
            sum += dx * dx + dy * dy;
        }
    }
    return sum / (static_cast<double>(grey.width) * grey.height);
}

double meanDifference(const Grey& a, const Grey& b) {
    double sum = 0;
    for (size_t i = 0; i < a.level.size(); ++i)
        sum += std::fabs(a.level[i] - b.level[i]);
    return sum / static_cast<double>(a.level.size());
}

class SharpnessTest : public GameTest {
  protected:
    /// The running scene drawn on an offscreen frame of `scale` times the design size, with the
    /// content scale the window would set for it.
    std::optional<engine::FramePixels> capture(int scale) {
        auto target = engine::OffscreenTarget::create(kDesignWidth * scale, kDesignHeight * scale);
        if (!target)
            return std::nullopt;
        auto& director = engine.director();
        director.setFrameSize(target->pixelSize());
        director.setContentScaleFactor(director.framePixelsPerDesignUnit());
        target->beginFrame();
        engine::FramePixels pixels;
        {
            engine::GlRenderer renderer;
            if (!renderer.isReady())
                return std::nullopt;
            renderer.beginFrame(director);
            director.renderFrame(renderer);
            renderer.endFrame();
            pixels = target->readPixels();
            target->endFrame();
            target->beginFrame();  // the renderer frees its GL objects in its context
        }
        return pixels;
    }

    AppDelegate app_;
};

TEST_F(SharpnessTest, TheLevelSelectAtTwiceTheSizeIsSharperThanTheSmallFrameEnlarged) {
    ASSERT_TRUE(app_.applicationDidFinishLaunching());
    ASSERT_TRUE(AppDelegate::startAt("SelectScene"));
    clock.advance(1.0);

    const auto small = capture(1);
    if (!small)
        GTEST_SKIP() << "EGL gives no OpenGL ES 2.0 context on this machine";
    const auto large = capture(2);
    ASSERT_TRUE(large);
    ASSERT_EQ(large->width, 2 * kDesignWidth);
    ASSERT_EQ(large->height, 2 * kDesignHeight);
    EXPECT_EQ(engine.textures().pictureScale(), 2);

    const Grey enlarged = upscaleTwice(toGrey(*small));
    const Grey sharp = toGrey(*large);
    const double enlargedEnergy = edgeEnergy(enlarged);
    const double sharpEnergy = edgeEnergy(sharp);
    const double difference = meanDifference(enlarged, sharp);
    RecordProperty("edge_energy_enlarged", std::to_string(enlargedEnergy));
    RecordProperty("edge_energy_sharp", std::to_string(sharpEnergy));
    RecordProperty("mean_difference", std::to_string(difference));
    EXPECT_GT(sharpEnergy, 2 * enlargedEnergy);
    EXPECT_GT(difference, 1.0);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
