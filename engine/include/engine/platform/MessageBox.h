// The platform's one-button alert with a text and a title.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// Shows an alert to the player.
class MessageBox {
  public:
    virtual ~MessageBox() = default;
    /// Shows `message` under `title` (which may be empty) with one button to close it.
    virtual void show(const std::string& message, const std::string& title) = 0;
};

/// The alert of runs without a window: shows nothing, tells its observer and the debug log.
class HeadlessMessageBox : public MessageBox {
  public:
    using Observer = std::function<void(std::string_view message, std::string_view title)>;

    /// Tells `observer` (may be empty) of every alert.
    explicit HeadlessMessageBox(Observer observer = {}) : observer_(std::move(observer)) {}
    void show(const std::string& message, const std::string& title) override;

  private:
    Observer observer_;
};

/// The desktop alert, a system dialog over the game's window (SDL's simple message box).
std::unique_ptr<MessageBox> makeWindowMessageBox();

}  // namespace engine
