#include "shell/WindowLoop.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/director/Director.h"
#include "engine/platform/Platform.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/WindowTarget.h"
#include "engine/store/KeyValueStore.h"
#include "shell/GameHost.h"

namespace shell {

WindowLoop::WindowLoop(GameHost& host) : host_(host) {}

WindowLoop::~WindowLoop() = default;

bool WindowLoop::open() {
    window_ = engine::WindowTarget::create("Twenty Tricks", 960, 640);
    if (!window_) {
        std::fprintf(stderr,
                     "twenty-tricks: cannot open a window (no display?). Try ./play --headless\n");
        return false;
    }
    auto& engine = host_.engine();
    view_ = std::make_unique<TargetView>(window_.get());
    engine.platform().setGLView(view_.get());
    engine.platform().useWindowMessageBox();
    window_->beginFrame();
    renderer_ = std::make_unique<engine::GlRenderer>();
    if (!renderer_->isReady())
        return false;
    renderer_->setReleasePixelsOnUpload(true);  // it lives as long as the game
    useDrawableScale();
    window_->setAppEventHandler([this](engine::AppEvent event) {
        auto& engine = host_.engine();
        switch (event) {
            case engine::AppEvent::Background:
                host_.app().applicationDidEnterBackground();
                engine.store().flushPending();
                break;
            case engine::AppEvent::Foreground:
                host_.app().applicationWillEnterForeground();
                break;
            case engine::AppEvent::Quit:
                engine.store().flushPending();
                break;
        }
    });
    return host_.launch();
}

void WindowLoop::useDrawableScale() {
    auto& director = host_.engine().director();
    director.setContentScaleFactor(director.framePixelsPerDesignUnit());
}

bool WindowLoop::frame() {
    auto& director = host_.engine().director();
    window_->pollEvents();
    useDrawableScale();
    director.stepFrame(kFrameSeconds);
    // A frame in which nothing on screen changed is not drawn: the last picture stays.
    if (director.needsRedraw() && !director.isEnded()) {
        window_->beginFrame();
        renderer_->beginFrame(director);
        director.renderFrame(*renderer_);
        renderer_->endFrame();
        window_->endFrame();
    }
    host_.countFrame();
    return !window_->isQuitRequested() && !director.isEnded();
}

int WindowLoop::run() {
    if (!open())
        return 2;
    using Clock = std::chrono::steady_clock;
    const auto interval = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(host_.engine().director().getAnimationInterval()));
    auto nextFrame = Clock::now();
    while (frame()) {
        nextFrame += interval;
        const auto now = Clock::now();
        if (nextFrame > now) {
            std::this_thread::sleep_until(nextFrame);
        } else if (now - nextFrame > interval * 4) {
            nextFrame = now;  // a long stall (a dragged window): do not rush to catch up
        }
    }
    return 0;
}

}  // namespace shell
