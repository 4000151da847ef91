// The scene stack: which scenes enter and leave the stage, in what order, and when.
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/director/Transition.h"
#include "engine/scene/Layer.h"

using engine::Ref;
using engine::Scene;

namespace {
// Scenes write here from their destructors too, so the journal sits at file scope, where it
// outlives the engine of each test. A scene that is still on the stack when a test ends may add
// entries after the body; SetUp drops them.
std::vector<std::string> journal;

/// A scene that writes its stage events into the journal.
class NamedScene : public Scene {
  public:
    explicit NamedScene(std::string name) : name_(std::move(name)) {}
    ~NamedScene() override { journal.push_back(name_ + " destroyed"); }
    void onEnter() override {
        // The base call comes first in the three stage overrides, so an entry appears only after
        // the engine's own handling of that event has returned.
        Scene::onEnter();
        journal.push_back(name_ + " enter");
    }
    void onExit() override {
        Scene::onExit();
        journal.push_back(name_ + " exit");
    }
    void cleanup() override {
        Scene::cleanup();
        journal.push_back(name_ + " cleanup");
    }

  private:
    std::string name_;
};

// The returned handle is the only owner. A scene passed straight to the director is destroyed, and
// says so in the journal, as soon as the director lets go of it.
Ref<Scene> named(const std::string& name) {
    return Ref<Scene>(new NamedScene(name));
}
}  // namespace

class DirectorTest : public EngineTest {
  protected:
    void SetUp() override { journal.clear(); }
    // Hands the entries over and leaves the journal empty, so each expectation sees only what
    // happened since the last call. Called for its effect alone, it discards the entries of the
    // preparation.
    std::vector<std::string> takeJournal() { return std::exchange(journal, {}); }
};

TEST_F(DirectorTest, PushPopAndReplaceMoveTheStageBetweenFrames) {
    director().runWithScene(named("title"));
    EXPECT_TRUE(takeJournal().empty()) << "nothing enters before the first frame";
    clock.step();
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"title enter"}));

    director().pushScene(named("intro"));
    EXPECT_EQ(director().getRunningScene()->getChildrenCount(), 0u);
    clock.step();
    // A push keeps title on the stack, so it exits without cleanup and can enter again later.
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"title exit", "intro enter"}));
    EXPECT_EQ(director().sceneStackSize(), 2u);

    director().replaceScene(named("round1"));
    clock.step();
    // Only the top of the stack is swapped: intro is gone completely before round1 enters, and
    // title below it hears nothing.
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"intro exit", "intro cleanup",
                                                       "intro destroyed", "round1 enter"}));

    director().popScene();
    clock.step();
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"round1 exit", "round1 cleanup",
                                                       "round1 destroyed", "title enter"}));
    EXPECT_EQ(director().sceneStackSize(), 1u);

    director().popScene();  // popping the last scene ends the application
    clock.step();
    EXPECT_TRUE(director().isEnded());
    EXPECT_EQ(takeJournal(),
              (std::vector<std::string>{"title exit", "title cleanup", "title destroyed"}));
}

TEST_F(DirectorTest, AReplaceAskedByTheRunningSceneWaitsForTheFrameToEnd) {
    director().runWithScene(named("first"));
    clock.step();
    takeJournal();
    Scene* first = director().getRunningScene();
    first->scheduleOnce(
        "leave",
        [&](float) {
            director().replaceScene(named("second"));
            journal.push_back("callback done");  // the first scene is still alive here
        },
        0.1f);
    clock.step(10);
    // replaceScene only books the change. Had it acted at once, the exit of first would come
    // before the callback's own entry, and the scene could die under its running callback.
    EXPECT_EQ(takeJournal(),
              (std::vector<std::string>{"callback done", "first exit", "first cleanup",
                                        "first destroyed", "second enter"}));
}

TEST_F(DirectorTest, SlideInTransitionLastsItsDurationThenHandsOver) {
    director().runWithScene(named("title"));
    clock.step();
    takeJournal();
    auto select = named("select");
    director().replaceScene(
        engine::TransitionSlideIn::create(0.5f, select, engine::TransitionSlideIn::From::Right));
    clock.step();
    // title has no exit entry yet, because both scenes are on the stage while the slide runs.
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"select enter"}));
    EXPECT_FALSE(engine.touches().isDispatchEvents());
    EXPECT_FALSE(engine.backKey().isDispatchEvents()) << "both scenes would hear the back key";
    EXPECT_GT(select->getPositionX(), 900);  // starts off the right edge

    clock.step(16);  // a quarter of a second after the first frame of the slide: half-way
    // Half of the 0.5 s slide is 15 frames at 60 per second, and half of the 960-wide design area
    // is 480.
    EXPECT_NEAR(select->getPositionX(), 480, 1);
    clock.step(15);  // the slide ends and hands over within that frame
    EXPECT_EQ(takeJournal(),
              (std::vector<std::string>{"title exit", "title cleanup", "title destroyed"}));
    // The transition was itself the running scene; at its end it puts select in its own place, so
    // the stack still holds one scene.
    EXPECT_EQ(director().getRunningScene(), select.get());
    EXPECT_EQ(select->getPositionX(), 0);
    EXPECT_TRUE(engine.touches().isDispatchEvents());
    EXPECT_TRUE(engine.backKey().isDispatchEvents());
    EXPECT_EQ(director().sceneStackSize(), 1u);
}

TEST_F(DirectorTest, ASceneChangeDuringATransitionTakesBothOfItsScenesOffTheStage) {
    director().runWithScene(named("select"));
    clock.step();
    director().replaceScene(engine::TransitionSlideIn::create(
        0.5f, named("title"), engine::TransitionSlideIn::From::Left));
    clock.step(5);
    takeJournal();
    director().pushScene(named("round1"));  // pushed before the slide has ended
    clock.step();
    // title exits without cleanup because it takes the transition's place on the stack, under
    // round1. select has no place left there, so it is cleaned up and destroyed.
    EXPECT_EQ(takeJournal(),
              (std::vector<std::string>{"select exit", "select cleanup", "title exit",
                                        "select destroyed", "round1 enter"}));
    EXPECT_EQ(director().sceneStackSize(), 2u);
    // The slide was cut short after 5 of its 30 frames, yet input must come back on, or round1
    // would never hear the back key.
    EXPECT_TRUE(engine.backKey().isDispatchEvents());

    director().popScene();  // back on the title the slide brought in, not on the slide
    clock.step();
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"round1 exit", "round1 cleanup",
                                                       "round1 destroyed", "title enter"}));
}

TEST_F(DirectorTest, BackgroundStopsTheFrameLoopWithoutRestartingTheScene) {
    director().runWithScene(named("title"));
    clock.step();
    int ticks = 0;
    director().getRunningScene()->schedule(
        "tick", [&](float) { ++ticks; }, 0);
    clock.step(5);
    director().stopAnimation();
    clock.step(5);
    director().startAnimation();
    clock.step(5);
    // The first frame after scheduling counts as time 0 and does not tick: 4 ticks come from the
    // first five frames, 0 while stopped and 5 after the restart.
    EXPECT_EQ(ticks, 9);
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"title enter"}));
}

TEST_F(DirectorTest, ShowAllLetterboxesAndConvertsWindowPoints) {
    director().setDesignResolutionSize({960, 640});
    director().setFrameSize({1920, 1080});  // wider than 3:2: borders left and right
    const engine::Rect viewport = director().getViewport();
    // The smaller scale wins: 1920 / 960 = 2, 1080 / 640 = 1.6875. The width becomes 960 * 1.6875
    // = 1620, and the 300 left over is split into two borders of 150.
    EXPECT_FLOAT_EQ(viewport.size.width, 1620);
    EXPECT_FLOAT_EQ(viewport.size.height, 1080);
    EXPECT_FLOAT_EQ(viewport.origin.x, 150);
    // Window points count y downwards from the top, design points upwards from the bottom, so the
    // viewport's top left corner is (0, 640).
    const engine::Vec2 topLeft = director().convertToGL({150, 0});
    EXPECT_NEAR(topLeft.x, 0, 1e-3);
    EXPECT_NEAR(topLeft.y, 640, 1e-3);
    const engine::Vec2 centre = director().convertToGL({960, 540});
    EXPECT_NEAR(centre.x, 480, 1e-3);
    EXPECT_NEAR(centre.y, 320, 1e-3);
}

// The engine has no design area of its own: until the game gives one, it is the frame.
TEST(DirectorDesignArea, IsTheFrameUntilTheGameGivesOne) {
    // A bare engine instead of the fixture, whose constructor would already have set a design
    // size.
    engine::Engine runtime;
    engine::Director& director = runtime.director();
    director.setFrameSize({800, 600});
    EXPECT_EQ(director.getWinSize(), (engine::Size{800, 600}));
    EXPECT_FLOAT_EQ(director.getViewport().size.width, 800);
    EXPECT_EQ(engine::Scene::create()->getContentSize(), (engine::Size{800, 600}));
    director.setDesignResolutionSize({400, 200});
    director.setFrameSize({1000, 1000});  // the game's area now stays when the frame changes
    EXPECT_EQ(director.getWinSize(), (engine::Size{400, 200}));
    // The scale is the smaller of 1000 / 400 = 2.5 and 1000 / 200 = 5, so the height is 200 * 2.5
    // = 500.
    EXPECT_FLOAT_EQ(director.getViewport().size.height, 500);
}
