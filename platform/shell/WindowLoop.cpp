/*
 * Ties a window, its renderer and a session recorder to the engine that a GameHost owns, and
 * drives that engine one turn at a time. open() has to succeed before frame() is called, because
 * frame() uses the window and the renderer without checking them. Within a turn, input is polled
 * first, then the clock steps, then a changed picture is drawn. The window's handlers and the
 * event listener capture this object, so it must stay at one address while they are set.
 */
#include "shell/WindowLoop.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/platform/Platform.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/WindowTarget.h"
#include "engine/store/KeyValueStore.h"
#include "shell/GameHost.h"

namespace shell {

namespace {
// The store's key for the player's choice of sound (M): kept across runs.
constexpr const char* kMutedKey = "muted";
}  // namespace

WindowLoop::WindowLoop(GameHost& host) : host_(host) {}

WindowLoop::~WindowLoop() {
    // The listener set in open() captures this loop, while the event log belongs to the host,
    // which outlives it.
    host_.events().setListener({});
}

bool WindowLoop::open() {
    const Options& options = host_.options();
    window_ = engine::WindowTarget::create("Twenty Tricks", options.width, options.height);
    if (!window_) {
        std::fprintf(stderr,
                     "twenty-tricks: cannot open a window (no display?). Try ./play --headless\n");
        return false;
    }
#ifndef __EMSCRIPTEN__
    // A page's canvas is the size the browser gives it: a floor there would stretch the
    // picture on a narrow page instead of letterboxing it.
    window_->setMinimumSize(kMinimumWidth, kMinimumHeight);
#endif
    window_->setIcon("icon.png");
    if (options.fullscreen)
        window_->setFullscreen(true);
    auto& engine = host_.engine();
    // Either source is enough to mute. The option is not written to the store, so it holds for
    // this run unless M is pressed.
    engine.audio().setMuted(options.mute || engine.store().getBool(kMutedKey, false));
    window_->setLetterKeyHandler([this](char key) {
        if (key == 'm')
            toggleMute();
    });
    // Listening starts before the launch below, so the game's first events are heard too. A file
    // that cannot be opened costs only the recording: play goes on.
    if (!options.record.empty()) {
        const bool chinese = engine.platform().currentLanguage() == engine::Chinese;
        if (recorder_.open(options.record,
                           recordingOptions(host_.seed(), chinese, options.start))) {
            host_.events().setListener(
                [this](const script::Event& event) { recorder_.onEvent(event); });
        } else {
            std::fprintf(stderr, "twenty-tricks: cannot write the recording \"%s\"\n",
                         options.record.c_str());
        }
    }
    // The view holds a bare pointer to the window. Being declared after window_, it is destroyed
    // first.
    view_ = std::make_unique<TargetView>(window_.get());
    engine.platform().setGLView(view_.get());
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
                // Flushed after the game's own handler, so that whatever it stores on leaving is
                // included.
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

bool WindowLoop::frame(int steps) {
    auto& director = host_.engine().director();
    window_->pollEvents();
    useDrawableScale();
    // Runs all steps but the last without drawing: with steps = 3, two run here and the third
    // below, before the one draw. With steps = 1 the loop is skipped.
    for (int step = 1; step < steps && !director.isEnded(); ++step) {
        director.stepFrame(kFrameSeconds);
        host_.countFrame();
        notice_.frame();
    }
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
    notice_.frame();
    return !window_->isQuitRequested() && !director.isEnded();
}

void WindowLoop::toggleMute() {
    auto& engine = host_.engine();
    // Flips the live state, not the stored one: after a start muted by the option, the first M
    // turns the sound on and stores false.
    const bool muted = !engine.audio().isMuted();
    engine.audio().setMuted(muted);
    engine.store().setBool(kMutedKey, muted);
    engine.store().flush();
    const bool chinese = engine.platform().currentLanguage() == engine::Chinese;
    if (chinese) {
        notice_.show(muted ? "声音：关" : "声音：开");
    } else {
        notice_.show(muted ? "Sound off" : "Sound on");
    }
}

int WindowLoop::run() {
    if (!open())
        return 2;
    using Clock = std::chrono::steady_clock;
    const auto interval = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(host_.engine().director().getAnimationInterval()));
    auto nextFrame = Clock::now();
    while (frame()) {
        // Advances from the previous deadline, not from now, so a frame that ends 3 ms late
        // shortens the next wait and the average rate holds.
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
