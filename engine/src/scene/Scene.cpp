/*
 * Sizes a scene to the director's window, falling back to a default `Size` when no engine exists.
 */
#include "engine/scene/Scene.h"

#include "engine/Engine.h"
#include "engine/director/Director.h"

namespace engine {

Ref<Scene> Scene::create() {
    return make<Scene>();
}

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Engine::exists() ? Engine::get().director().getWinSize() : Size{});
}

}  // namespace engine
