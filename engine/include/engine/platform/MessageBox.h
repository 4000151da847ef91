// The platform's one-button alert with a text and a title. The game installs its own, drawn in
// its scenes with its fonts (a system alert cannot draw every language the game speaks).
#pragma once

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

}  // namespace engine
