// The window's alert on the desktop: SDL's simple message box over the game's window.
#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/platform/MessageBox.h"

namespace engine {
namespace {

class WindowMessageBox : public MessageBox {
  public:
    void show(const std::string& message, const std::string& title) override {
        // The game's window is the one whose GL context is current; null shows a free dialog.
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(),
                                     SDL_GL_GetCurrentWindow()) != 0) {
            logError("messagebox: cannot show \"%s\": %s", message.c_str(), SDL_GetError());
        }
    }
};

}  // namespace

std::unique_ptr<MessageBox> makeWindowMessageBox() {
    return std::make_unique<WindowMessageBox>();
}

}  // namespace engine
