// The window on a real X server with no window manager (Xvfb, which CTest starts for the entry
// "host.x11_without_window_manager"; elsewhere these tests skip). There SDL takes a switch to
// the whole screen as done at once while the window keeps its size, and a window manager
// resizes the window later to the size SDL already believed: the game's picture and its hit
// tests follow the window the screen shows, and a change of its size draws again.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "../support/ScratchFolder.h"
#include "../support/SdlEvents.h"
#include "engine/Engine.h"
#include "engine/director/Director.h"
#include "engine/render/WindowTarget.h"
#include "engine/scene/Scene.h"
#include "script/NodeQuery.h"
#include "shell/GameHost.h"
#include "shell/Options.h"
#include "shell/WindowLoop.h"
// Last: Xlib's macros would clash with the names above.
#include <SDL_syswm.h>

namespace {
using test_support::push;
using test_support::pushKey;
using test_support::pushMouse;

class X11WindowTest : public ::testing::Test {
  protected:
    static bool onXvfb() { return std::getenv("TT_X11_TESTS") && std::getenv("DISPLAY"); }
    // SDL's video and its GL driver stay loaded for the whole program: a driver unloaded when
    // its window closes leaves its allocations out of the leak checker's reach.
    static void SetUpTestSuite() {
        if (!onXvfb())
            return;
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
            SDL_GL_LoadLibrary(nullptr);
        }
    }
    void SetUp() override {
        if (!onXvfb())
            GTEST_SKIP() << "runs under Xvfb, as host.x11_without_window_manager";
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        options_.saveDir = save_.path.string();
    }
    void TearDown() override {
        loop_.reset();
        host_.reset();
    }

    void openWindow() {
        host_.emplace(options_);
        ASSERT_TRUE(host_->setUp());
        loop_.emplace(*host_);
        ASSERT_TRUE(loop_->open()) << "Xvfb gives no window with an OpenGL ES 2.0 context";
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(loop_->frame());
    }
    engine::Director& director() { return engine::Engine::get().director(); }
    std::string runningClass() {
        engine::Scene* scene = director().getRunningScene();
        if (!scene || scene->getChildrenCount() == 0)
            return "";
        return std::string(scene->getChildren().front()->className());
    }
    SDL_Window* sdlWindow() const { return SDL_GL_GetCurrentWindow(); }
    // The window's size as the X server has it, and a resize there behind SDL's back, as a
    // window manager does it.
    SDL_SysWMinfo x11() const {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        EXPECT_TRUE(SDL_GetWindowWMInfo(sdlWindow(), &info)) << SDL_GetError();
        return info;
    }
    engine::Size serverSize() const {
        const SDL_SysWMinfo info = x11();
        XWindowAttributes attributes;
        XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes);
        return {static_cast<float>(attributes.width), static_cast<float>(attributes.height)};
    }
    void resizeOnServer(int width, int height) const {
        const SDL_SysWMinfo info = x11();
        XMoveResizeWindow(info.info.x11.display, info.info.x11.window, 0, 0,
                          static_cast<unsigned>(width), static_cast<unsigned>(height));
        XSync(info.info.x11.display, False);
    }
    // Where a node of the running scene shows in the window the server has: the design area
    // letterboxed into it, in window points (rows downwards).
    std::pair<int, int> windowPointOf(const std::string& name) {
        std::string failed;
        engine::Node* node = script::findPath(director().getRunningScene(), {name}, &failed);
        EXPECT_NE(node, nullptr) << "nothing answers to " << failed;
        if (!node)
            return {0, 0};
        const engine::Vec2 design = script::anchorInWorld(*node);
        const engine::Size window = serverSize();
        const float scale = std::min(window.width / 960, window.height / 640);
        const float left = (window.width - 960 * scale) / 2;
        const float bottom = (window.height - 640 * scale) / 2;
        return {static_cast<int>(left + design.x * scale),
                static_cast<int>(window.height - (bottom + design.y * scale))};
    }

    test_support::ScratchFolder save_{"twenty-x11-test"};
    shell::Options options_;
    std::optional<shell::GameHost> host_;
    std::optional<shell::WindowLoop> loop_;
};

TEST_F(X11WindowTest, F11WithoutAWindowManagerLeavesTheGameAtTheWindowsSize) {
    openWindow();
    frames(60);
    pushKey(SDLK_F11);
    frames(30);
    ASSERT_TRUE(loop_->window().isFullscreen()) << "SDL believes the switch";
    const engine::Size real = serverSize();
    EXPECT_EQ(real.width, 960) << "nobody granted the whole screen";
    EXPECT_EQ(director().getFrameSize().width, real.width);
    EXPECT_EQ(director().getFrameSize().height, real.height);

    // A click where the window shows the select button lands on it.
    const auto [x, y] = windowPointOf("menuSelect");
    pushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    pushMouse(SDL_MOUSEBUTTONUP, x, y);
    frames(60);
    EXPECT_EQ(runningClass(), "SelectScene");
}

TEST_F(X11WindowTest, AResizeToTheSizeSdlBelievesDrawsTheStillScreenAgain) {
    options_.fullscreen = true;
    options_.start = "SelectScene";
    openWindow();
    frames(60);
    ASSERT_FALSE(director().needsRedraw()) << "the level select is a still screen";
    EXPECT_EQ(director().getFrameSize().width, serverSize().width);

    // The window manager's resize comes late, to the size SDL took at the switch.
    int width = 0, height = 0;
    SDL_GetWindowSize(sdlWindow(), &width, &height);
    resizeOnServer(width, height);
    loop_->window().pollEvents();
    EXPECT_TRUE(director().needsRedraw());
    EXPECT_EQ(director().getFrameSize().width, static_cast<float>(width));
    EXPECT_EQ(director().getFrameSize().height, static_cast<float>(height));
}

}  // namespace
