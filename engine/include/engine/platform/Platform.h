// The services of the device around the game: its language, its alert, its advertising and
// the surface the shell draws into.
//
// Headless by default (alerts and advertisements recorded, not shown); the window shell
// installs the window's alert, a mobile shell its advertising bridge.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/AdBridge.h"
#include "engine/platform/Language.h"
#include "engine/platform/MessageBox.h"

namespace engine {

class GLView;

class Platform {
  public:
    /// Reads the language from the environment; headless alert, silent advertising.
    Platform();

    /// The current language (code 1 is Chinese).
    Language currentLanguage() const { return language_; }
    /// Overrides the language (the game's --lang option).
    void setLanguage(Language language) { language_ = language; }

    /// Shows an alert through the installed message box.
    void showMessageBox(const std::string& message, const std::string& title);
    /// Replaces the message box (the window shell installs the window's one).
    void setMessageBox(std::unique_ptr<MessageBox> box);

    /// The advertising bridge.
    AdBridge& ads() { return *ads_; }
    /// Replaces the advertising bridge.
    void setAdBridge(std::unique_ptr<AdBridge> bridge);

    /// The surface the shell draws into (window or offscreen), or null before the shell sets it.
    GLView* glView() const { return glView_; }
    /// The shell's surface, handed to the director at launch (not owned).
    void setGLView(GLView* view) { glView_ = view; }

  private:
    Language language_;
    GLView* glView_ = nullptr;
    std::unique_ptr<MessageBox> messageBox_;
    std::unique_ptr<AdBridge> ads_;
};

}  // namespace engine
