// The services of the device around the game: its language, its alert, its advertising and
// the surface the shell draws into.
//
// Headless by default (alerts and advertisements recorded, not shown); the game installs its
// own alert, a mobile shell its advertising bridge.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/AdBridge.h"
#include "engine/platform/Language.h"
#include "engine/platform/MessageBox.h"

namespace engine {

class GLView;

class Platform {
  public:
    /// Told of every alert shown, whichever message box shows it.
    using MessageBoxObserver =
        std::function<void(std::string_view message, std::string_view title)>;

    /// Reads the language from the environment; headless alert, silent advertising.
    Platform();

    /// The current language (code 1 is Chinese).
    Language currentLanguage() const { return language_; }
    /// Overrides the language (the game's --lang option).
    void setLanguage(Language language) { language_ = language; }

    /// Shows an alert through the installed message box and tells the observer.
    void showMessageBox(const std::string& message, const std::string& title);
    /// Replaces the message box (the game installs its own when it starts).
    void setMessageBox(std::unique_ptr<MessageBox> box);
    /// Installs the observer of alerts (may be empty).
    void setMessageBoxObserver(MessageBoxObserver observer) {
        messageBoxObserver_ = std::move(observer);
    }

    /// The advertising bridge.
    AdBridge& ads() { return *ads_; }
    /// Replaces the advertising bridge.
    void setAdBridge(std::unique_ptr<AdBridge> bridge);
    /// Installs the observer of the silent bridge's requests (no effect once a real bridge is in).
    void setAdObserver(SilentAdBridge::Observer observer);

    /// The surface the shell draws into (window or offscreen), or null before the shell sets it.
    GLView* glView() const { return glView_; }
    /// The shell's surface, handed to the director at launch (not owned).
    void setGLView(GLView* view) { glView_ = view; }

  private:
    Language language_;
    std::unique_ptr<MessageBox> messageBox_;
    MessageBoxObserver messageBoxObserver_;
    std::unique_ptr<AdBridge> ads_;
    // The default bridge while it is installed, so that its observer can be set.
    SilentAdBridge* silentAds_ = nullptr;
    GLView* glView_ = nullptr;
};

}  // namespace engine
