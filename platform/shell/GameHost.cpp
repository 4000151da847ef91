/*
 * Owns the engine, the app, the event log and an optional offscreen surface for one run of the
 * game. setUp() must succeed first, since it creates the engine that the rest uses;
 * useHeadlessView(), if wanted, comes before launch(), and then headlessFrame() is called once per
 * frame. The frame count is also the event log's clock. Rendered frames and screenshots share one
 * surface, made when first needed.
 */
#include "shell/GameHost.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "AppDelegate.h"
#include "engine/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/FileUtils.h"
#include "engine/director/Director.h"
#include "engine/platform/Platform.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/store/KeyValueStore.h"
#include "shell/Resources.h"

namespace shell {
namespace fs = std::filesystem;

// The view's size is read from options_, because the parameter has already been moved from.
GameHost::GameHost(Options options)
    : options_(std::move(options)),
      headlessView_(nullptr,
                    {static_cast<float>(options_.width), static_cast<float>(options_.height)}) {}

GameHost::~GameHost() {
    // There is no engine if setUp() was not called or found no resources.
    if (engine_) {
        // Quitting right after a win must not lose it: write what is still pending.
        engine_->store().flushPending();
    }
    // Users go before what they use: the log was built on the engine, and the renderer on the
    // offscreen surface. The engine goes last.
    log_.reset();
    offscreenRenderer_.reset();
    offscreen_.reset();
    app_.reset();
    engine_.reset();
}

bool GameHost::setUp() {
    const std::string resources = findResources(options_.resources);
    if (resources.empty()) {
        std::fprintf(stderr, "twenty-tricks: cannot find the game's Resources folder%s%s\n",
                     options_.resources.empty() ? "" : ": ", options_.resources.c_str());
        return false;
    }
    engine_ = std::make_unique<engine::Engine>();
    engine_->files().setSearchPaths({resources});
    if (!options_.saveDir.empty())
        engine_->files().setWritablePath(options_.saveDir);
    if (!options_.language.empty()) {
        // An unknown code is passed over without a message, and the platform's language stays.
        if (auto language = engine::languageFromCode(options_.language)) {
            engine_->platform().setLanguage(*language);
        }
    }
    // The shooting range's holes are drawn from lrand48: seeded from the clock, or fixed.
    seed_ = options_.seed ? *options_.seed : static_cast<long>(std::time(nullptr));
    srand48(seed_);
    if (options_.headless)
        engine_->audio().setOutput(engine::AudioOutput::Silent);
    if (!options_.events.empty() && !events_.openFile(options_.events)) {
        std::fprintf(stderr, "twenty-tricks: cannot write the event log \"%s\"\n",
                     options_.events.c_str());
        return false;
    }
    // Events are stamped in game time, not wall time: after 90 frames the clock says 1.5 s. The
    // lambda holds `this`, so the host must stay where it is in memory.
    events_.setClock([this] { return static_cast<double>(frames_) / 60.0; });
    log_ = std::make_unique<HostLog>(*engine_, events_);
    return true;
}

bool GameHost::launch() {
    app_ = std::make_unique<AppDelegate>();
    if (!app_->applicationDidFinishLaunching())
        return false;
    // Headless, the frame is the size asked for, and pictures come from the set it shows: the
    // double set from 1.5 pixels per design unit, as in a window of that size.
    auto& director = engine_->director();
    // True only if useHeadlessView() was called before launch().
    if (engine_->platform().glView() == &headlessView_)
        director.setContentScaleFactor(director.framePixelsPerDesignUnit());
    if (!AppDelegate::startAt(options_.start)) {
        std::fprintf(stderr, "twenty-tricks: cannot start at %s\n", options_.start.c_str());
        return false;
    }
    return true;
}

// The engine gets a pointer to a member of the host; the destructor drops the engine before that
// member goes.
void GameHost::useHeadlessView() {
    engine_->platform().setGLView(&headlessView_);
}

bool GameHost::ensureOffscreen() {
    if (offscreenRenderer_)
        return true;
    offscreen_ = engine::OffscreenTarget::create(options_.width, options_.height);
    if (!offscreen_)
        return false;
    // GL calls need a current context, so the surface is begun before the renderer is built.
    offscreen_->beginFrame();
    offscreenRenderer_ = std::make_unique<engine::GlRenderer>();
    offscreenRenderer_->setReleasePixelsOnUpload(true);  // it lives as long as the game
    return offscreenRenderer_->isReady();
}

// Draws the present state once more without advancing the game or frames_, so it also works when
// frames run undrawn.
bool GameHost::screenshot(const std::string& path, std::string* error) {
    if (!ensureOffscreen()) {
        *error = "no offscreen drawing surface (EGL) is available";
        return false;
    }
    // A folder that cannot be created is not reported here; the save then fails and gives the
    // error.
    std::error_code ignored;
    if (fs::path(path).has_parent_path())
        fs::create_directories(fs::path(path).parent_path(), ignored);
    auto& director = engine_->director();
    offscreen_->beginFrame();
    offscreenRenderer_->beginFrame(director);
    director.renderFrame(*offscreenRenderer_);
    offscreenRenderer_->endFrame();
    const bool saved = offscreen_->saveScreenshot(path);
    offscreen_->endFrame();
    if (!saved)
        *error = "cannot write the screenshot \"" + path + "\"";
    return saved;
}

// Both branches advance the game by the same fixed step, so drawing does not change its timing. If
// no surface can be made, the frame runs undrawn.
void GameHost::headlessFrame() {
    auto& director = engine_->director();
    if (options_.render && ensureOffscreen()) {
        offscreen_->beginFrame();
        offscreenRenderer_->beginFrame(director);
        director.drawFrame(kFrameSeconds, offscreenRenderer_.get());
        offscreenRenderer_->endFrame();
        offscreen_->endFrame();
    } else {
        director.drawFrame(kFrameSeconds, nullptr);
    }
    // Counted after the frame, so events of the first frame are stamped 0 s.
    ++frames_;
}

}  // namespace shell
