// Drawing only what changed: the real game run the way the window runs it, every frame stepped
// on the fixed clock, and drawn only when the director says the picture may differ.
#include <gtest/gtest.h>

#include <string>

#include "../game/GameFixture.h"
#include "AppDelegate.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class RedrawTest : public GameTest {
  protected:
    void start(const std::string& scene) {
        ASSERT_TRUE(app_.applicationDidFinishLaunching());
        ASSERT_TRUE(AppDelegate::startAt(scene));
    }

    /// Runs `frames` frames as the window does; returns how many of them were drawn.
    int run(int frames) {
        auto& director = engine.director();
        const std::uint64_t before = director.drawnFrames();
        for (int i = 0; i < frames; ++i) {
            director.stepFrame(kFrame);
            if (director.needsRedraw())
                director.renderFrame(renderer_);
        }
        return static_cast<int>(director.drawnFrames() - before);
    }

    engine::Node* root() {
        return engine.director().getRunningScene()->getChildren().front().get();
    }

    void touch(engine::TouchPhase phase, engine::Vec2 at) {
        engine.touches().dispatch(phase, engine::Touch(1, at));
    }

    AppDelegate app_;
    engine::NullRenderer renderer_;
};

TEST_F(RedrawTest, AStillLevelSelectDrawsNothingOnceSettledWhileTheClockRuns) {
    ASSERT_NO_FATAL_FAILURE(start("SelectScene"));
    EXPECT_GT(run(60), 0);  // it comes in and settles
    const std::uint64_t clockBefore = engine.director().totalFrames();
    EXPECT_EQ(run(120), 0);
    // The game's own clock has not stopped: every frame ran.
    EXPECT_EQ(engine.director().totalFrames() - clockBefore, 120u);
}

TEST_F(RedrawTest, AnAnimatingRoundDrawsEveryFrame) {
    // Round 3's snowman sways on a looping timeline for as long as the round waits.
    ASSERT_NO_FATAL_FAILURE(start("Round3"));
    run(60);
    EXPECT_EQ(run(120), 120);
}

TEST_F(RedrawTest, ALabelChangeATouchAndTheWindowEachDrawOneFrameAgain) {
    ASSERT_NO_FATAL_FAILURE(start("SelectScene"));
    run(120);
    ASSERT_EQ(run(10), 0);

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    auto* director = &engine.director();
    const Case cases[] = {
        {"a label shows another text",
         [this] {
             auto label = engine::LabelTTF::create("1", "", 20);
             root()->addChild(label);
             run(1);
             ASSERT_EQ(run(10), 0);
             label->setString("2");
         }},
        {"the window was exposed", [director] { director->setNeedsRedraw(); }},
        {"the window was resized",
         [director] {
             director->setFrameSize({1200, 700});
         }},
        {"the drawable's scale changed", [director] { director->setContentScaleFactor(2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(run(1), 1);
        EXPECT_EQ(run(30), 0);
    }
}

TEST_F(RedrawTest, PressingALevelButtonDrawsItPressed) {
    ASSERT_NO_FATAL_FAILURE(start("SelectScene"));
    run(120);
    engine::Node* button = root()->findDescendantByName("m_menu")->getChildByTag(1);
    ASSERT_TRUE(button);
    const engine::Vec2 at = button->convertToWorldSpaceAR({});
    touch(engine::TouchPhase::Began, at);
    EXPECT_EQ(run(1), 1);
    EXPECT_EQ(run(10), 0);
    // A finger that rests or moves off nothing draws nothing.
    touch(engine::TouchPhase::Moved, at);
    EXPECT_EQ(run(10), 0);
}

}  // namespace
