/*
 * Holds the message box and the advertising bridge in use, starting with ones that show nothing.
 * silentAds_ is a second, non-owning pointer into ads_, so the two must change together.
 */
#include "engine/platform/Platform.h"

#include <cassert>

namespace engine {

Platform::Platform()
    : language_(languageFromEnvironment()), messageBox_(std::make_unique<HeadlessMessageBox>()) {
    auto silent = std::make_unique<SilentAdBridge>();
    silentAds_ = silent.get();
    ads_ = std::move(silent);
}

void Platform::showMessageBox(const std::string& message, const std::string& title) {
    // The observer hears of the message before the box is shown.
    if (messageBoxObserver_)
        messageBoxObserver_(message, title);
    messageBox_->show(message, title);
}

void Platform::setMessageBox(std::unique_ptr<MessageBox> box) {
    assert(box && "the platform always needs a message box");
    if (box)
        messageBox_ = std::move(box);
}

void Platform::setAdBridge(std::unique_ptr<AdBridge> bridge) {
    assert(bridge && "the platform always needs an advertising bridge");
    if (!bridge)
        return;
    ads_ = std::move(bridge);
    // A bridge of another kind leaves silentAds_ null, and setAdObserver then drops its observer.
    silentAds_ = dynamic_cast<SilentAdBridge*>(ads_.get());
}

void Platform::setAdObserver(SilentAdBridge::Observer observer) {
    if (silentAds_)
        silentAds_->setObserver(std::move(observer));
}

}  // namespace engine
