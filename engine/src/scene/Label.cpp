#include "engine/scene/Label.h"

#include "engine/Engine.h"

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
    Engine::notePictureChange();
    if (textObserver)
        textObserver(*this, text_);
}

}  // namespace engine
