#include "engine/platform/Platform.h"

#include <cassert>

namespace engine {

Platform::Platform()
    : language_(languageFromEnvironment()),
      messageBox_(std::make_unique<HeadlessMessageBox>()),
      ads_(std::make_unique<SilentAdBridge>()) {}

void Platform::showMessageBox(const std::string& message, const std::string& title) {
    messageBox_->show(message, title);
}

void Platform::setMessageBox(std::unique_ptr<MessageBox> box) {
    assert(box && "the platform always needs a message box");
    if (box)
        messageBox_ = std::move(box);
}

void Platform::setAdBridge(std::unique_ptr<AdBridge> bridge) {
    assert(bridge && "the platform always needs an advertising bridge");
    if (bridge)
        ads_ = std::move(bridge);
}

}  // namespace engine
