// The game's answers to the application's events: the launch builds the title scene.
#pragma once

#include <string>

#include "engine/app/Application.h"

class AppDelegate : public engine::Application {
  public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    /// A designer's warp after the launch: "MainScene" (stay on the title), "SelectScene",
    /// "Finish", or "RoundN" pushed over the title as the game opens a round. False when the
    /// scene cannot be built (its error line is written).
    static bool startAt(const std::string& sceneName);
};
