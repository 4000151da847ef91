// What a game gives the platform shell: its answers to the application's three events.
#pragma once

namespace engine {

class Application {
  public:
    virtual ~Application() = default;
    /// The shell has started the engine; build the first scene. False aborts the start.
    virtual bool applicationDidFinishLaunching() = 0;
    /// The application went to the background (minimised, another app in front).
    virtual void applicationDidEnterBackground() = 0;
    /// The application came back to the foreground.
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
