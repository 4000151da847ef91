// Runs the game: sets up the engine's services from the command line, connects the event log,
// launches the game, then drives it either in a window (a person plays) or headless on the
// fixed clock (a play script or the built-in demo plays).
#pragma once

#include <memory>

#include "script/EventLog.h"
#include "shell/Options.h"

namespace engine {
class Application;
class Engine;
class GlRenderer;
class OffscreenTarget;
}  // namespace engine

namespace shell {

class GameHost {
public:
    explicit GameHost(Options options);
    ~GameHost();

    /// Runs until the game ends or the script finishes; returns the process status.
    int run();

private:
    bool setUpEngine();
    void connectEventLog();
    bool launch();
    int runWindow();
    int runHeadless();
    int runScript(const std::string& path, const std::string& screenshotFolder);
    int runPreview();
    int runMonkey();
    /// Draws the current state of the running scene offscreen and saves it.
    bool screenshot(const std::string& path, std::string* error);
    bool ensureOffscreen();
    void headlessFrame();

    Options options_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::Application> app_;
    std::unique_ptr<engine::OffscreenTarget> offscreen_;
    std::unique_ptr<engine::GlRenderer> offscreenRenderer_;
    script::EventLog events_;
    std::uint64_t frames_ = 0;
};

}  // namespace shell
