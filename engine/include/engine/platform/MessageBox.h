// The platform's one-button alert with a text and a title.
#pragma once

#include <memory>
#include <string>

namespace engine {

/// Shows an alert to the player.
class MessageBox {
  public:
    virtual ~MessageBox() = default;
    /// Shows `message` under `title` (which may be empty) with one button to close it.
    virtual void show(const std::string& message, const std::string& title) = 0;
};

/// The alert of runs without a window: shows nothing and writes the alert to the debug log
/// (the platform's observer records it for the event log).
class HeadlessMessageBox : public MessageBox {
  public:
    void show(const std::string& message, const std::string& title) override;
};

/// The window's alert: a system dialog over the game's window on the desktop (SDL's simple
/// message box); in the browser only the log, never the page's blocking alert.
std::unique_ptr<MessageBox> makeWindowMessageBox();

}  // namespace engine
