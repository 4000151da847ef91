// The window run mode: a person plays in a desktop window with the mouse or a touch screen.
//
// open() makes the window (its size, the whole screen, its icon and the sound as the options
// and the store say; a recording of the session when asked) and launches the game; frame() is
// one turn of the loop (poll the window's events, which hand fingers and the back key to the
// engine's dispatchers, step the fixed 60 Hz clock and draw when the picture changed); run()
// repeats it, paced to the director's frame rate. A main loop that another system drives (a
// browser's) calls open() once and frame() on each of its turns.
#pragma once

#include <memory>

#include "shell/Notice.h"
#include "shell/SessionRecorder.h"
#include "shell/TargetView.h"

namespace engine {
class GlRenderer;
class WindowTarget;
}  // namespace engine

namespace shell {

class GameHost;

class WindowLoop {
  public:
    explicit WindowLoop(GameHost& host);
    ~WindowLoop();
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    /// Opens the window, readies its renderer and launches the game; false (after one error
    /// line) when there is no display or the game cannot start.
    bool open();
    /// One turn of the loop: the events, `steps` steps of the fixed clock (a browser turning
    /// slower than the clock owes several), and the picture drawn once if it changed; false once
    /// the window was closed or the game ended.
    bool frame(int steps = 1);
    /// Opens the window and runs frames until the game ends; returns the process status.
    int run();
    /// The M key: turns the sound off or on, keeps the choice in the store and says so.
    void toggleMute();
    /// The short notice over the game (the sound's state after M).
    const Notice& notice() const { return notice_; }
    /// The window, once open.
    engine::WindowTarget& window() { return *window_; }

  private:
    /// Pictures and text follow the drawable's pixels per design unit.
    void useDrawableScale();

    GameHost& host_;
    std::unique_ptr<engine::WindowTarget> window_;
    std::unique_ptr<TargetView> view_;
    std::unique_ptr<engine::GlRenderer> renderer_;
    Notice notice_;
    SessionRecorder recorder_;
};

}  // namespace shell
