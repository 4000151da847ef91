// The window loop as a player drives it: mouse and touch-screen events pushed into SDL (its
// offscreen video driver, no display needed) reach the game and the event log exactly as a
// play script's fingers do.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../support/ScratchFolder.h"
#include "../support/SdlEvents.h"
#include "engine/core/Json.h"
#include "engine/render/OffscreenTarget.h"
#include "script/EventLog.h"
#include "script/ScriptRunner.h"
#include "shell/GameHost.h"
#include "shell/WindowLoop.h"

namespace {
using test_support::push;

SDL_Event mouseButton(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.button.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event event{};
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

SDL_Event finger(Uint32 type, float x, float y) {
    SDL_Event event{};
    event.tfinger.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = 42;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// The event log's touch lines as "phase finger x,y", each checked to carry just those fields.
std::vector<std::string> touchLines(const script::EventLog& log) {
    std::vector<std::string> lines;
    for (const script::Event& event : log.events()) {
        if (event.type != "touch")
            continue;
        EXPECT_EQ(event.fields.size(), 4u) << event.fields.dump();
        lines.push_back(event.fields["phase"].get<std::string>() + " " +
                        std::to_string(event.fields["finger"].get<int>()) + " " +
                        std::to_string(event.fields["x"].get<int>()) + "," +
                        std::to_string(event.fields["y"].get<int>()));
    }
    return lines;
}

class WindowLoopTest : public ::testing::Test {
  protected:
    // SDL unloads the GL driver when its window closes, and the driver leaves a few bytes
    // behind in the unloaded module, out of the leak checker's reach; a drawing surface of our
    // own, held for the whole program, keeps the driver loaded.
    static void SetUpTestSuite() {
        static engine::OffscreenTarget* const driverKeeper =
            engine::OffscreenTarget::create(960, 640).release();
        (void)driverKeeper;
    }
    WindowLoopTest() {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        options_.saveDir = save_.path.string();
    }

    test_support::ScratchFolder save_{"twenty-host-test"};
    shell::Options options_;
};

TEST_F(WindowLoopTest, WindowFingersAreLoggedAsAScriptsAre) {
    shell::GameHost host(options_);
    ASSERT_TRUE(host.setUp());
    shell::WindowLoop loop(host);
    if (!loop.open())
        GTEST_SKIP() << "SDL gives no window with an OpenGL ES 2.0 context on this machine";
    ASSERT_TRUE(loop.frame());

    // The 960 x 640 window shows the design area one to one; window rows run downwards.
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 600));
    push(mouseMotion(200, 500));
    push(mouseButton(SDL_MOUSEBUTTONUP, 200, 500));
    ASSERT_TRUE(loop.frame());
    push(finger(SDL_FINGERDOWN, 0.5f, 0.25f));
    ASSERT_TRUE(loop.frame());
    push(finger(SDL_FINGERUP, 0.5f, 0.25f));
    // The window hands the game one event a frame: the click's three take three frames.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(loop.frame());

    // A play script's tap on the same host goes into the same log the same way.
    script::RunnerServices services;
    services.stepFrame = [&loop] { loop.frame(); };
    script::ScriptRunner runner(services, host.events(), ".");
    script::ParseError error;
    auto tap = script::parsePlayScript("tap 300,320\n", &error);
    ASSERT_TRUE(tap);
    EXPECT_EQ(runner.run(*tap), script::ScriptStatus::Passed) << runner.message();

    EXPECT_EQ(touchLines(host.events()),
              (std::vector<std::string>{"begin 0 100,40", "move 0 200,140", "end 0 200,140",
                                        "begin 1 480,480", "end 1 480,480", "begin 0 300,320",
                                        "end 0 300,320"}));

    // Closing the window ends the loop.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_FALSE(loop.frame());
}

}  // namespace
