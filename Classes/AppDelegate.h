// The game's answers to the application's events: the launch builds the title scene.
#pragma once

#include <string>

#include "engine/app/Application.h"
#include "engine/core/Geometry.h"

namespace engine {
class Director;
}

class AppDelegate : public engine::Application {
  public:
    /// The design area every layout of the game is laid out in.
    static constexpr engine::Size kDesignSize{960, 640};

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    /// A designer's warp after the launch: "MainScene" (stay on the title), "SelectScene",
    /// "Finish", or "RoundN" pushed over the title as the game opens a round. False when the
    /// scene cannot be built (its error line is written).
    static bool startAt(const std::string& sceneName);
    /// Gives the director the game's design area, shown whole and letterboxed (the show-all
    /// policy). The launch does it; so does whatever builds the game's scenes without a launch
    /// (a preview).
    static void setDesignResolution(engine::Director& director);
};
