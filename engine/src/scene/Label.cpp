#include "engine/scene/Label.h"

namespace engine {
namespace {
Label::TextObserver textObserver = nullptr;
}

void Label::setTextObserver(TextObserver observer) {
    textObserver = observer;
}

void Label::setString(const std::string& text) {
    text_ = text;
    textChanged();
    if (textObserver)
        textObserver(*this, text_);
}

}  // namespace engine
