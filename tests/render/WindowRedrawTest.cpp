// The window draws only when its picture changed: the real window loop (SDL's offscreen video
// driver, no display needed) on a still level select presents nothing while its clock runs,
// and draws again when the window is exposed or resized; a window of twice the design size
// shows the double picture set.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "../support/ScratchFolder.h"
#include "engine/Engine.h"
#include "engine/director/Director.h"
#include "engine/media/TextureCache.h"
#include "engine/render/OffscreenTarget.h"
#include "shell/GameHost.h"
#include "shell/WindowLoop.h"

namespace {

class WindowRedrawTest : public ::testing::Test {
  protected:
    // SDL unloads the GL driver when its window closes, and the driver leaves a few bytes
    // behind in the unloaded module; a drawing surface held for the whole program keeps it.
    static void SetUpTestSuite() {
        static engine::OffscreenTarget* const driverKeeper =
            engine::OffscreenTarget::create(960, 640).release();
        (void)driverKeeper;
    }
    WindowRedrawTest() {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        options_.saveDir = save_.path.string();
        options_.start = "SelectScene";
    }

    /// Runs `frames` turns of the loop; returns how many of them drew a picture.
    int run(shell::WindowLoop& loop, shell::GameHost& host, int frames) {
        const std::uint64_t before = host.engine().director().drawnFrames();
        for (int i = 0; i < frames; ++i)
            EXPECT_TRUE(loop.frame());
        return static_cast<int>(host.engine().director().drawnFrames() - before);
    }

    test_support::ScratchFolder save_{"twenty-redraw-test"};
    shell::Options options_;
};

TEST_F(WindowRedrawTest, AStillWindowPresentsNothingUntilExposedOrResized) {
    shell::GameHost host(options_);
    ASSERT_TRUE(host.setUp());
    shell::WindowLoop loop(host);
    if (!loop.open())
        GTEST_SKIP() << "SDL gives no window with an OpenGL ES 2.0 context on this machine";
    auto& director = host.engine().director();
    EXPECT_GT(run(loop, host, 60), 0);
    const std::uint64_t clock = director.totalFrames();
    EXPECT_EQ(run(loop, host, 60), 0);
    EXPECT_EQ(director.totalFrames() - clock, 60u);

    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    ASSERT_EQ(SDL_PushEvent(&exposed), 1) << SDL_GetError();
    EXPECT_EQ(run(loop, host, 10), 1);

    // Twice the design size: drawn again, from the double set.
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 1920, 1280);
    EXPECT_EQ(run(loop, host, 10), 1);
    EXPECT_EQ(director.getFrameSize(), (engine::Size{1920, 1280}));
    EXPECT_EQ(director.getContentScaleFactor(), 2);
    EXPECT_EQ(host.engine().textures().pictureScale(), 2);
    EXPECT_EQ(run(loop, host, 30), 0);
}

}  // namespace
