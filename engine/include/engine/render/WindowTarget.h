// The desktop window: an SDL2 window with an OpenGL ES 2.0 context, resizable, keeping the
// design area letterboxed. Its events become engine input (through WindowInput), frame-size
// changes for the director, and life-cycle reports for the game's frame loop. F11 and
// Alt+Enter switch between the window and the whole screen.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/RenderTarget.h"
#include "engine/render/WindowInput.h"

namespace engine {

/// What happens to the application as a whole.
enum class AppEvent {
    Background,  // minimised or sent to the background: stop the frame loop
    Foreground,  // restored or back in the foreground: start it again
    Quit,        // the window was closed
};

class WindowTarget final : public RenderTarget {
  public:
    /// Opens a window of `width` x `height` pixels; null (with one error line) when SDL cannot
    /// give a window with an OpenGL ES 2.0 context. Needs an Engine (for the director).
    static std::unique_ptr<WindowTarget> create(const std::string& title, int width, int height);
    ~WindowTarget() override;

    void beginFrame() override;
    /// Presents the frame.
    void endFrame() override;
    /// The drawable's size in pixels as the window really has it on the screen (which on an
    /// X server without a window manager is not the size SDL believes after F11).
    Size pixelSize() const override { return pixels_; }
    /// Turns waiting for the display's refresh on presenting on (the default) or off.
    void setVsync(bool enabled);

    /// Fills the whole screen (at the desktop's resolution) or goes back to the window.
    void setFullscreen(bool fullscreen);
    bool isFullscreen() const;
    /// The smallest size, in points, the window can be made.
    void setMinimumSize(int width, int height);
    /// Shows the picture at `assetPath` (found through FileUtils) as the window's icon; false,
    /// after one error line naming it, when it cannot be read.
    bool setIcon(const std::string& assetPath);
    /// Receives the letter keys ('a' to 'z') pressed without Ctrl, Alt or the system key.
    void setLetterKeyHandler(std::function<void(char)> handler) {
        letterKeys_ = std::move(handler);
    }

    /// Handles every pending event: resizes, fingers, keys, life cycle and quit; the game gets
    /// one finger event or back key of them (see WindowInput).
    void pollEvents();
    /// Receives background, foreground and quit reports.
    void setAppEventHandler(std::function<void(AppEvent)> handler) {
        appEvents_ = std::move(handler);
    }
    /// True once the window was asked to close.
    bool isQuitRequested() const { return quitRequested_; }

  protected:
    void bindForReading() override;

  private:
    struct Window;
    explicit WindowTarget(std::unique_ptr<Window> window);
    /// Asks the window's real size; when it changed, the director's frame follows and the
    /// next frame is drawn.
    void updateFrameSize();
    void report(AppEvent event);
    /// Converts a position in window points to framebuffer pixels (they differ on HiDPI).
    Vec2 toPixels(float x, float y) const;

    std::unique_ptr<Window> window_;
    WindowInput input_;
    std::function<void(AppEvent)> appEvents_;
    std::function<void(char)> letterKeys_;
    Size pixels_;
    /// Polls left in which the size is asked again after a switch of the whole screen: the
    /// window manager resizes the window a moment later, not always with an event SDL reports.
    int sizeChecksLeft_ = 0;
    bool inBackground_ = false;
    bool quitRequested_ = false;
};

}  // namespace engine
