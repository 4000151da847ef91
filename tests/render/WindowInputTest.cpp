// Window input: the mouse and touch-screen fingers become engine touches in design
// coordinates, each finger with its own id, and the back keys reach the back-key delegates;
// the game gets one of them a frame, as a play script gives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/WindowInput.h"
#include "engine/scene/Layer.h"

namespace {

using engine::Vec2;

// Writes down every touch it sees, as "began 0 (x, y)".
class RecordingLayer : public engine::Layer {
  public:
    bool onTouchBegan(const engine::Touch& touch) override { return note("began", touch); }
    void onTouchMoved(const engine::Touch& touch) override { note("moved", touch); }
    void onTouchEnded(const engine::Touch& touch) override { note("ended", touch); }
    void onTouchCancelled(const engine::Touch& touch) override { note("cancelled", touch); }
    void onBackKey() override { events.push_back("back"); }

    std::vector<std::string> events;

  private:
    bool note(const char* phase, const engine::Touch& touch) {
        char line[64];
        std::snprintf(line, sizeof line, "%s %d (%g, %g)", phase, touch.getId(),
                      touch.getLocation().x, touch.getLocation().y);
        events.push_back(line);
        return true;
    }
};

class WindowInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A 1920 x 1080 window: the design area is scaled by 1.6875 and letterboxed at the
        // sides (viewport x from 150 to 1770).
        engine_.director().setFrameSize({1920, 1080});
        engine_.director().setDesignResolutionSize({960, 640});
        layer_ = engine::make<RecordingLayer>();
        layer_->setTouchEnabled(true);
        layer_->setBackKeyEnabled(true);
        layer_->onEnter();
    }
    void TearDown() override { layer_->onExit(); }
    // Frames go by until every waiting event was handed over; returns how many it took.
    int deliverAll() {
        int frames = 0;
        for (; input_.hasPending(); ++frames)
            input_.deliverNext();
        return frames;
    }

    engine::Engine engine_;
    engine::Ref<RecordingLayer> layer_;
    engine::WindowInput input_;
};

TEST_F(WindowInputTest, MouseLeftButtonIsFingerZeroInDesignCoordinates) {
    input_.mouseMove({500, 500});   // hovering: no finger
    input_.mouseDown({150, 1080});  // the design area's bottom-left corner
    input_.mouseMove({960, 540});   // the centre
    input_.mouseUp({1770, 0});      // the top-right corner
    input_.mouseMove({900, 900});
    deliverAll();
    EXPECT_EQ(layer_->events, (std::vector<std::string>{"began 0 (0, 0)", "moved 0 (480, 320)",
                                                        "ended 0 (960, 640)"}));
    EXPECT_EQ(input_.fingersDown(), 0);
}

TEST_F(WindowInputTest, EachTouchScreenFingerHasItsOwnIdWhileItIsDown) {
    input_.fingerDown(7001, {960, 540});
    input_.fingerDown(7002, {150, 1080});
    input_.fingerMove(7002, {1770, 0});
    input_.fingerUp(7001, {960, 540});
    input_.fingerDown(7003, {960, 540});  // takes the id that finger 7001 gave back
    input_.fingerMove(9999, {1, 1});      // a finger never pressed: nothing
    input_.fingerUp(7002, {1770, 0});
    deliverAll();
    EXPECT_EQ(layer_->events,
              (std::vector<std::string>{"began 1 (480, 320)", "began 2 (0, 0)",
                                        "moved 2 (960, 640)", "ended 1 (480, 320)",
                                        "began 1 (480, 320)", "ended 2 (960, 640)"}));
    EXPECT_EQ(input_.fingersDown(), 1);
}

TEST_F(WindowInputTest, CancelAllEndsEveryFingerDownAndOnlyThose) {
    input_.mouseDown({960, 540});
    input_.fingerDown(5, {960, 540});
    input_.fingerDown(6, {960, 540});
    input_.fingerUp(6, {960, 540});
    deliverAll();
    layer_->events.clear();
    input_.cancelAll();
    deliverAll();
    EXPECT_EQ(layer_->events,
              (std::vector<std::string>{"cancelled 0 (480, 320)", "cancelled 1 (480, 320)"}));
    EXPECT_EQ(input_.fingersDown(), 0);
}

TEST_F(WindowInputTest, BackKeyReachesTheBackKeyDelegates) {
    input_.backKey();
    deliverAll();
    EXPECT_EQ(layer_->events, (std::vector<std::string>{"back"}));
}

// A click whose press and release come in one poll, a drag's many motions and a back key: the
// game sees one event a frame, in order, and the motions that waited merge into the newest.
TEST_F(WindowInputTest, OneEventAFrameWithWaitingMovesMerged) {
    input_.mouseDown({960, 540});
    input_.mouseUp({960, 540});
    input_.backKey();
    input_.deliverNext();
    EXPECT_EQ(layer_->events, (std::vector<std::string>{"began 0 (480, 320)"}));
    input_.deliverNext();
    input_.deliverNext();
    EXPECT_EQ(layer_->events.back(), "back");
    EXPECT_FALSE(input_.hasPending());

    layer_->events.clear();
    input_.fingerDown(1, {150, 1080});
    input_.fingerDown(2, {1770, 0});
    for (int step = 1; step <= 20; ++step) {  // both fingers move in the same polls
        input_.fingerMove(1, {150.0f + 16.875f * static_cast<float>(step), 1080});
        input_.fingerMove(2, {1770, 54.0f * static_cast<float>(step)});
    }
    input_.fingerUp(1, {487.5f, 1080});
    EXPECT_EQ(deliverAll(), 5);
    EXPECT_EQ(layer_->events,
              (std::vector<std::string>{"began 1 (0, 0)", "began 2 (960, 640)", "moved 1 (200, 0)",
                                        "moved 2 (960, 0)", "ended 1 (200, 0)"}));
}

}  // namespace
