// The game's answers to the application's events: the launch builds the title scene.
#pragma once

#include <string>

#include "engine/app/Application.h"

namespace engine {
class Director;
}

class AppDelegate : public engine::Application {
  public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    /// A designer's warp after the launch: "MainScene" (stay on the title), "SelectScene",
    /// "Finish", or "RoundN" pushed over the title as the game opens a round. False when the
    /// scene cannot be built (its error line is written).
    static bool startAt(const std::string& sceneName);
    /// Gives the director the game's design area, 960 x 640 shown whole and letterboxed. The
    /// launch does it; so does whatever builds the game's scenes without a launch (a preview).
    static void setDesignResolution(engine::Director& director);
};
