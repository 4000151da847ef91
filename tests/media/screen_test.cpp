// What a player sees: the title font, a Chinese tip and a particle trail drawn by the GL
// renderer into an offscreen frame.
#include <cstdlib>

#include "MediaFixture.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"

namespace {

struct Rgb {
    int r, g, b;
};

Rgb colourAt(const engine::FramePixels& frame, float x, float y) {
    const std::uint32_t c =
        frame.rgbaAt(static_cast<int>(x), frame.height - 1 - static_cast<int>(y));
    return {static_cast<int>(c >> 24), static_cast<int>((c >> 16) & 255),
            static_cast<int>((c >> 8) & 255)};
}

/// Counts the pixels of a design rectangle whose colour passes `test`.
template <class Test>
int countIn(const engine::FramePixels& frame, engine::Rect area, Test test) {
    int count = 0;
    for (int y = static_cast<int>(area.minY()); y < static_cast<int>(area.maxY()); ++y) {
        for (int x = static_cast<int>(area.minX()); x < static_cast<int>(area.maxX()); ++x)
            count += test(colourAt(frame, x, y));
    }
    return count;
}

}  // namespace

class ScreenTest : public MediaTest {};

TEST_F(ScreenTest, TitleTipAndTrailShowOnScreen) {
    auto target = engine::OffscreenTarget::create(960, 640);
    if (!target)
        GTEST_SKIP() << "EGL gives no OpenGL ES 2.0 context on this machine";
    engine.director().setFrameSize(target->pixelSize());  // the design area follows the frame
    target->beginFrame();
    auto renderer = std::make_unique<engine::GlRenderer>();
    ASSERT_TRUE(renderer->isReady());

    auto scene = runScene();
    auto backdrop = engine::LayerColor::create({40, 70, 120, 255});
    scene->addChild(backdrop);
    auto title = engine::LabelBMFont::create("Level Completed!", "fonts/over.fnt");
    title->setPosition(480, 540);
    scene->addChild(title);
    auto tip =
        engine::LabelTTF::create("点击中上的嘴巴", "", 24, {300, 100}, engine::TextAlignment::Left);
    tip->setAnchorPoint({0, 0});
    tip->setPosition(40, 300);
    scene->addChild(tip);
    auto trail = engine::ParticleSystem::create("burst.plist");
    trail->setPosition(700, 200);
    scene->addChild(trail);
    clock.step(20);

    target->beginFrame();
    renderer->beginFrame(engine.director());
    scene->visit(*renderer, engine::AffineTransform::identity(), {});
    renderer->endFrame();
    target->endFrame();
    const engine::FramePixels frame = target->readPixels();
    if (const char* path = std::getenv("TT_MEDIA_SCREENSHOT"))
        target->saveScreenshot(path);

    const auto light = [](Rgb c) { return c.r > 230 && c.g > 225 && c.b > 180; };
    const auto dark = [](Rgb c) { return c.r < 80 && c.g < 60 && c.b < 40; };
    const auto backdropColour = [](Rgb c) { return c.r == 40 && c.g == 70 && c.b == 120; };
    const engine::Rect titleBox{480 - title->getContentSize().width / 2,
                                540 - title->getContentSize().height / 2,
                                title->getContentSize().width, title->getContentSize().height};
    EXPECT_GT(countIn(frame, titleBox, light), 2000);        // the fill of the letters
    EXPECT_GT(countIn(frame, titleBox, dark), 2000);         // their outline
    EXPECT_TRUE(backdropColour(colourAt(frame, 480, 620)));  // above the title: nothing drawn
    const auto white = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    EXPECT_GT(countIn(frame, {40, 370, 7 * 24, 30}, white), 300);  // the tip's first line
    EXPECT_EQ(countIn(frame, {40, 300, 300, 40}, white), 0);       // the box below it is empty
    // The trail glows around its emitter with additive blending.
    const auto warm = [](Rgb c) { return c.r > 120 && c.r > c.b + 60; };
    EXPECT_GT(countIn(frame, {650, 150, 100, 130}, warm), 30);

    target->beginFrame();  // the renderer frees its GL objects in the context
    renderer.reset();
}
