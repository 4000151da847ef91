// The window's alert in the browser: SDL's message box there is the page's blocking alert(),
// which would freeze the game behind it, so the alert only reaches the log (the game draws its
// own boxes).
#include "engine/platform/MessageBox.h"

namespace engine {

std::unique_ptr<MessageBox> makeWindowMessageBox() {
    return std::make_unique<HeadlessMessageBox>();
}

}  // namespace engine
