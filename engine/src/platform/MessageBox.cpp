#include "engine/platform/MessageBox.h"

#include <SDL.h>

#include "engine/core/Log.h"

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

void HeadlessMessageBox::show(const std::string& message, const std::string& title) {
    logDebug("messagebox: \"%s\" titled \"%s\"", message.c_str(), title.c_str());
}

std::unique_ptr<MessageBox> makeWindowMessageBox() {
    return std::make_unique<WindowMessageBox>();
}

}  // namespace engine
