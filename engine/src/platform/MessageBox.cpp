/*
 * Writes the message and its title to the debug log and shows nothing.
 */
#include "engine/platform/MessageBox.h"

#include "engine/core/Log.h"

namespace engine {

void HeadlessMessageBox::show(const std::string& message, const std::string& title) {
    logDebug("messagebox: \"%s\" titled \"%s\"", message.c_str(), title.c_str());
}

}  // namespace engine
