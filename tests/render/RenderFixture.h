// A headless drawing bench for the renderer tests: an engine, the offscreen target and a
// GlRenderer, with helpers that make textures in code and read colours at design points.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/Engine.h"
#include "engine/director/Director.h"
#include "engine/media/Texture2D.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/scene/Node.h"

namespace render_test {

using engine::Color4B;

/// A texture of one colour (straight alpha in, premultiplied as textures keep it).
inline engine::Ref<engine::Texture2D> solidTexture(Color4B color, int width = 16, int height = 16) {
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = static_cast<std::uint8_t>(color.r * color.a / 255);
        rgba[i + 1] = static_cast<std::uint8_t>(color.g * color.a / 255);
        rgba[i + 2] = static_cast<std::uint8_t>(color.b * color.a / 255);
        rgba[i + 3] = color.a;
    }
    return engine::make<engine::Texture2D>("solid", width, height, std::move(rgba));
}

/// A texture whose left half is `left` and right half `right` (opaque colours or clear).
inline engine::Ref<engine::Texture2D> splitTexture(Color4B left, Color4B right, int width = 32,
                                                   int height = 16) {
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Color4B c = x < width / 2 ? left : right;
            std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = static_cast<std::uint8_t>(c.r * c.a / 255);
            p[1] = static_cast<std::uint8_t>(c.g * c.a / 255);
            p[2] = static_cast<std::uint8_t>(c.b * c.a / 255);
            p[3] = c.a;
        }
    }
    return engine::make<engine::Texture2D>("split", width, height, std::move(rgba));
}

constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kClear{0, 0, 0, 0};

class RenderTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { target_ = engine::OffscreenTarget::create(960, 640).release(); }
    static void TearDownTestSuite() {
        delete target_;
        target_ = nullptr;
    }

    void SetUp() override {
        if (!target_)
            GTEST_SKIP() << "EGL gives no OpenGL ES 2.0 context on this machine";
        // The design area is the target's frame, a unit to a pixel.
        engine_.director().setFrameSize(target_->pixelSize());
        engine_.director().setDesignResolutionSize(target_->pixelSize());
        target_->beginFrame();
        renderer_ = std::make_unique<engine::GlRenderer>();
        ASSERT_TRUE(renderer_->isReady());
    }
    void TearDown() override {
        if (target_)
            target_->beginFrame();  // the renderer frees its GL objects in the context
        renderer_.reset();
    }

    /// Draws one frame of `root` (as the director would draw its scene) and reads it back.
    engine::FramePixels drawFrame(engine::Node& root) {
        target_->beginFrame();
        renderer_->beginFrame(engine_.director());
        root.visit(*renderer_, engine::AffineTransform::identity(), {});
        renderer_->endFrame();
        target_->endFrame();
        return target_->readPixels();
    }

    engine::Engine engine_;
    std::unique_ptr<engine::GlRenderer> renderer_;
    static inline engine::OffscreenTarget* target_ = nullptr;
};

/// The colour of the pixel that covers design point (x, y) in a frame of the design size.
inline Color4B colorAt(const engine::FramePixels& frame, float x, float y) {
    const int column = static_cast<int>(x);
    const int row = frame.height - 1 - static_cast<int>(y);
    const std::uint32_t c = frame.rgbaAt(column, row);
    return {static_cast<std::uint8_t>(c >> 24), static_cast<std::uint8_t>(c >> 16),
            static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c)};
}

/// Passes when the colour at design point (x, y) is `expected` (each channel within 2).
inline ::testing::AssertionResult colorNear(const engine::FramePixels& frame, float x, float y,
                                            Color4B expected) {
    const Color4B actual = colorAt(frame, x, y);
    auto close = [](int a, int b) { return std::abs(a - b) <= 2; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b)) {
        return ::testing::AssertionSuccess();
    }
    char message[128];
    std::snprintf(message, sizeof message, "at (%g, %g): rgb(%d, %d, %d), expected rgb(%d, %d, %d)",
                  x, y, actual.r, actual.g, actual.b, expected.r, expected.g, expected.b);
    return ::testing::AssertionFailure() << message;
}

}  // namespace render_test
