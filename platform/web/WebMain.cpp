// Twenty Tricks in the browser. The page (page/page.js) hands its query in as the command line.
// A play script runs headless at once, as it does natively. Otherwise the window loop opens on
// the page's canvas and its frames are handed to the browser's main loop; the page's back
// gesture and its hidden tab reach the game through the functions the page calls. The page
// streams the game's files after the title; the engine learns of them from PageFileArrivals.
#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/core/FileArrivals.h"
#include "engine/core/FileUtils.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/media/TextureCache.h"
#include "engine/store/KeyValueStore.h"
#include "shell/GameHost.h"
#include "shell/HeadlessRunner.h"
#include "shell/Options.h"
#include "shell/WindowLoop.h"

namespace {

constexpr double kStepMilliseconds = 1000.0 * shell::kFrameSeconds;
/// The most steps one turn takes: a display down to 15 Hz keeps the game's pace.
constexpr int kMostStepsPerTurn = 4;

/// The game of the page: it lives as long as the page does.
struct WebGame {
    explicit WebGame(shell::Options options) : host(std::move(options)), loop(host) {}
    shell::GameHost host;
    shell::WindowLoop loop;
    bool backPending = false;
    bool hidden = false;
    double lastTurn = 0;
    double owed = 0;  // milliseconds of the game's clock not yet stepped
};
WebGame* game = nullptr;

/// The files the page (page/page.js) streams while the game runs.
class PageFileArrivals : public engine::FileArrivals {
  public:
    float shareArrived(const std::string& screen) const override {
        return static_cast<float>(
            EM_ASM_DOUBLE({ return Module.shareArrived(UTF8ToString($0)); }, screen.c_str()));
    }
    void hurry(const std::string& screen) override {
        EM_ASM({ Module.hurryFiles(UTF8ToString($0)); }, screen.c_str());
    }
    bool isOnItsWay(const std::string& name) const override {
        return EM_ASM_INT({ return Module.isOnItsWay(UTF8ToString($0)) ? 1 : 0; }, name.c_str()) !=
               0;
    }
};

// The host's set-up; the page downloads the picture set its screen shows, so the double set
// may be there alone, and the game's files arrive while it runs.
bool setUpForThePage(shell::GameHost& host) {
    if (!host.setUp())
        return false;
    host.engine().files().setArrivals(std::make_unique<PageFileArrivals>());
    host.engine().textures().allowDoubleSetAlone(true);
    return true;
}

void tellPageCannotStart(int status) {
    EM_ASM({ Module.cannotStart($0); }, status);
}

// One turn of the browser's main loop. Browsers turn at the display's rate (60, 90, 120 Hz, or
// 30 on a phone saving power); the game's clock steps 60 times a second, so a turn takes the
// steps the time since the last owes: none on some turns of a fast display, two at 30 Hz. A
// long stall (a tab in the background, a slow phone's hiccup) is dropped, not replayed.
void browserTurn() {
    const double now = emscripten_get_now();
    game->owed += now - game->lastTurn;
    game->lastTurn = now;
    int steps = 0;
    while (game->owed >= 0.9 * kStepMilliseconds && steps < kMostStepsPerTurn) {
        game->owed -= kStepMilliseconds;
        ++steps;
    }
    if (steps == kMostStepsPerTurn || game->owed < 0)
        game->owed = 0;
    if (steps == 0)
        return;
    if (game->backPending) {
        game->backPending = false;
        game->host.engine().backKey().dispatchBackKey();
    }
    const bool running = game->loop.frame(steps);
    EM_ASM({ Module.frameDrawn($0, $1); }, emscripten_get_now() - now, steps);
    if (!running) {
        // The title's back key ends the game: the page says so instead of going blank.
        emscripten_cancel_main_loop();
        game->host.engine().store().flushPending();
        EM_ASM({ Module.gameEnded(); });
    }
}

}  // namespace

/// The page's back gesture (or its history's back): the game's back key, on the next frame.
extern "C" EMSCRIPTEN_KEEPALIVE void tt_web_back() {
    if (game)
        game->backPending = true;
}

/// The tab hidden or shown again: the game goes to the background or comes back.
extern "C" EMSCRIPTEN_KEEPALIVE void tt_web_visibility(int hidden) {
    if (!game || game->hidden == (hidden != 0))
        return;
    game->hidden = hidden != 0;
    if (game->hidden) {
        game->host.app().applicationDidEnterBackground();
        game->host.engine().store().flushPending();
    } else {
        game->host.app().applicationWillEnterForeground();
        game->lastTurn = emscripten_get_now();
        game->owed = 0;
    }
}

/// Pictures of the double set have arrived after the page grew past the plain set.
extern "C" EMSCRIPTEN_KEEPALIVE void tt_web_pictures_arrived() {
    if (game)
        game->host.engine().textures().reloadPictures();
}

int main(int argc, char** argv) {
    std::string error;
    auto options = shell::parseOptions(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!options) {
        std::fprintf(stderr, "twenty-tricks: %s\n", error.c_str());
        tellPageCannotStart(2);
        return 2;
    }
    if (!options->script.empty()) {
        shell::GameHost host(*options);
        const int status = setUpForThePage(host) ? shell::runHeadless(host) : 2;
        EM_ASM({ Module.scriptFinished($0); }, status);
        return status;
    }
    game = new WebGame(*options);
    if (!setUpForThePage(game->host) || !game->loop.open()) {
        tellPageCannotStart(2);
        return 2;
    }
    game->lastTurn = emscripten_get_now();
    game->owed = kStepMilliseconds;  // the first turn draws
    emscripten_set_main_loop(browserTurn, 0, false);
    return 0;
}
