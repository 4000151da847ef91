// Animate: frame order, loops, the original frame coming back, and the screen transition's
// shape (eight frames of 0.05 s, then its callback).
#include <string>
#include <vector>

#include "ActionFixture.h"
#include "engine/core/Log.h"
#include "engine/media/Texture2D.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// Gives each frame its own small texture and sets the frame's name, which is how the tests
// recognise the picture a sprite shows.
Ref<SpriteFrame> frameNamed(const std::string& name) {
    auto texture = make<Texture2D>("image/" + name, 2, 2, std::vector<std::uint8_t>(16, 255));
    auto frame = SpriteFrame::create(texture, {0, 0, 2, 2});
    frame->setName(name);
    return frame;
}

Ref<Animation> animationOf(const std::vector<std::string>& names, float delay) {
    Animation::Frames frames;
    for (const auto& name : names) {
        frames.push_back(frameNamed(name));
    }
    return Animation::create(frames, delay);
}

}  // namespace

class AnimateTest : public ActionTest {
  protected:
    // The base set-up has to run first: it creates the scene that the sprite is added to.
    void SetUp() override {
        ActionTest::SetUp();
        sprite = Sprite::createWithSpriteFrame(frameNamed("idle.png"));
        scene->addChild(sprite);
    }
    /// The picture shown after each of `frames` steps.
    std::vector<std::string> watch(int frames) {
        std::vector<std::string> shown;
        for (int i = 0; i < frames; ++i) {
            // The step comes before the reading, so entry i holds the picture after i + 1 steps.
            // An action's first step is its time 0, which makes entry i the picture at i/60 s of
            // an action started just before the call.
            clock.step();
            shown.push_back(sprite->pictureName());
        }
        return shown;
    }
    Ref<Sprite> sprite;
};

TEST_F(AnimateTest, FramesShowInOrderForTheirDelayEach) {
    sprite->runAction(Animate::create(animationOf({"a", "b", "c", "d"}, 0.05f)));
    // 0.05 s is three frames; the last picture shows from 0.15 s to the end at 0.2 s.
    EXPECT_EQ(watch(15), (std::vector<std::string>{"a", "a", "a", "b", "b", "b", "c", "c", "c", "d",
                                                   "d", "d", "d", "d", "d"}));
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, LoopsRepeatTheFramesWithinOneAction) {
    auto animation = animationOf({"fire.png", "fire2.png"}, 0.05f);
    animation->setLoops(3);
    auto animate = Animate::create(animation);
    // The duration covers all loops: 2 pictures of 0.05 s, 3 times, make 0.3 s.
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.3f);
    sprite->runAction(animate);
    // 0.3 s is 18 frames, plus the first step at time 0. Each loop takes 6 entries, so loop 2
    // shows its first picture at entry 12 and its second at 15; entry 18 is the end of the action.
    const auto shown = watch(19);
    for (int loop = 0; loop < 3; ++loop) {
        EXPECT_EQ(shown[loop * 6], "fire.png") << loop;
        EXPECT_EQ(shown[loop * 6 + 3], "fire2.png") << loop;
    }
    EXPECT_EQ(shown.back(), "fire2.png");
}

TEST_F(AnimateTest, TheOriginalFrameComesBackOnlyWhenAsked) {
    struct Case {
        const char* what;
        bool restore;
        int framesBeforeStop;  // 0: let it finish
        const char* shownAfter;
    };
    const Case cases[] = {{"finished, restoring", true, 0, "idle.png"},
                          {"finished, keeping the last frame", false, 0, "b"},
                          {"stopped halfway, restoring", true, 4, "idle.png"},
                          {"stopped halfway, keeping", false, 4, "b"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one sprite, and an earlier case may have left "b" on it, so each one
        // begins from the idle picture again.
        sprite->setDisplayFrame(frameNamed("idle.png"));
        auto animation = animationOf({"a", "b"}, 0.05f);
        animation->setRestoreOriginalFrame(c.restore);
        Action* running = sprite->runAction(Animate::create(animation));
        if (c.framesBeforeStop > 0) {
            // The fourth step is at 3/60 = 0.05 s, just when the second picture takes over. That
            // is why the case that keeps its frame expects "b".
            clock.step(c.framesBeforeStop);
            sprite->stopAction(running);
        } else {
            stepUntilIdle(sprite.get());
        }
        EXPECT_EQ(sprite->pictureName(), c.shownAfter);
    }
}

TEST_F(AnimateTest, TransitionShapeRunsItsCallbackOnceAfterTheLastFrame) {
    std::vector<std::string> names;
    for (int i = 1; i <= 8; ++i) {
        names.push_back("transition" + std::to_string(i) + ".png");
    }
    for (bool reverse : {false, true}) {
        SCOPED_TRACE(reverse ? "opening (8 to 1)" : "closing (1 to 8)");
        Ref<FiniteTimeAction> animate = Animate::create(animationOf(names, 0.05f));
        if (reverse) {
            animate = animate->reverse();
        }
        std::vector<std::int64_t> calls;
        std::string shownAtCallback;
        const std::uint64_t start = clock.frames();
        // The callback reads the picture at the moment it runs, which shows that the animation has
        // already put up its last frame by then.
        sprite->runAction(Sequence::create(animate, CallFunc::create([&] {
                                               calls.push_back(since(start));
                                               shownAtCallback = sprite->pictureName();
                                           })));
        const auto shown = watch(40);
        EXPECT_EQ(shown.front(), reverse ? names.back() : names.front());
        // Seven pictures of three frames each come first, so the eighth begins at entry 21, which
        // is 0.35 s.
        EXPECT_EQ(shown[21], reverse ? names[0] : names[7]);
        // Eight pictures of 0.05 s last 0.4 s, or 24 frames. With the first step at time 0 the
        // callback falls in the 25th step, when 24 have been counted. The list holding a single
        // entry also proves that it ran once, though 40 frames were stepped.
        EXPECT_EQ(calls, std::vector<std::int64_t>{24});
        EXPECT_EQ(shownAtCallback, reverse ? names[0] : names[7]);
        EXPECT_EQ(shown.back(), shownAtCallback);  // the last frame stays shown
    }
}

TEST_F(AnimateTest, ANodeThatIsNotASpriteGetsOneErrorLineAndNoAnimation) {
    std::vector<std::string> errors;
    auto previous = setLogSink([&](LogPriority priority, std::string_view line) {
        if (priority == LogPriority::Error) {
            errors.emplace_back(line);
        }
    });
    setLogToStderr(false);
    node->setName("m_key");
    node->runAction(Animate::create(animationOf({"a", "b"}, 0.05f)));
    // The action still takes its full time on a node it cannot animate: 6 frames for 0.1 s, plus
    // the step at time 0.
    EXPECT_EQ(stepUntilIdle(node.get()), framesFor(0.1) + 1);
    setLogToStderr(true);
    // The sink writes into a local vector, so the previous one is put back before the ASSERT
    // below, which may leave the test early.
    setLogSink(previous);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("m_key"), std::string::npos);
}
