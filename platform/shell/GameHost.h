// The start-up every run mode shares: sets up the engine's services from the command line,
// connects the event log and launches the game. The run modes (WindowLoop, HeadlessRunner,
// Demo, Preview, Monkey) then drive it, each in its own unit, through the frame steps here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "script/EventLog.h"
#include "shell/HostLog.h"
#include "shell/Options.h"
#include "shell/TargetView.h"

namespace engine {
class Application;
class Engine;
class GlRenderer;
class OffscreenTarget;
}  // namespace engine

namespace shell {

/// One frame of the game's fixed clock, in seconds.
inline constexpr float kFrameSeconds = 1.0f / 60.0f;

class GameHost {
  public:
    explicit GameHost(Options options);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    /// Creates the engine from the options and connects the event log; false (after one error
    /// line) when the resources or the event log's file are missing.
    bool setUp();
    /// Creates the game and enters the options' first scene; false (after one line) when it
    /// cannot.
    bool launch();

    /// Headless frame step: one frame of the fixed clock, drawn offscreen with --render.
    void headlessFrame();
    /// Counts one frame of any run mode (the event log's clock).
    void countFrame() { ++frames_; }
    std::uint64_t frames() const { return frames_; }

    /// Draws the running scene as it is now offscreen and saves it as a PNG.
    bool screenshot(const std::string& path, std::string* error);
    /// Creates the offscreen surface and its renderer once; false when there is no EGL.
    bool ensureOffscreen();
    /// The director draws for a window-less frame of the design size (headless modes and the
    /// preview).
    void useHeadlessView();

    const Options& options() const { return options_; }
    /// The seed of the game's random draws: --seed's, or the clock's at the start.
    long seed() const { return seed_; }
    engine::Engine& engine() { return *engine_; }
    engine::Application& app() { return *app_; }
    script::EventLog& events() { return events_; }
    HostLog& log() { return *log_; }

  private:
    Options options_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::Application> app_;
    std::unique_ptr<engine::OffscreenTarget> offscreen_;
    std::unique_ptr<engine::GlRenderer> offscreenRenderer_;
    TargetView headlessView_;  // the size of --size: screenshots and previews are drawn at it
    script::EventLog events_;
    std::unique_ptr<HostLog> log_;
    std::uint64_t frames_ = 0;
    long seed_ = 0;
};

}  // namespace shell
