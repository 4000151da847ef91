/*
 * Stores a label's text, lets textChanged() rebuild what depends on it, then tells an observer if
 * one is set.
 */
#include "engine/scene/Label.h"

#include "engine/Engine.h"
#include "engine/core/Hooks.h"

namespace engine {

void Label::setString(const std::string& text) {
    text_ = text;
    textChanged();
    Engine::notePictureChange();
    if (!Engine::exists())
        return;
    if (const Hooks::LabelObserver& observer = Engine::get().hooks().labelObserver())
        observer(*this, text_);
}

}  // namespace engine
