/*
 * Owns the engine's services and publishes the single live instance through get(). The constructor
 * makes the services, sets current_, then creates the director; the destructor drops the director
 * and caches by hand and leaves the rest to member destruction.
 */
#include "engine/Engine.h"

#include <cassert>

#include "engine/actions/ActionManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Hooks.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/media/Font.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/media/TextureCache.h"
#include "engine/platform/Platform.h"
#include "engine/store/KeyValueStore.h"

namespace engine {
namespace {
// Never counted down, so a second Engine made after the first is destroyed gets serial 2, not 1.
std::uint64_t enginesMade = 0;
}  // namespace

Engine::Engine()
    : serial_(++enginesMade),
      hooks_(std::make_unique<Hooks>()),
      files_(std::make_unique<FileUtils>()),
      store_(std::make_unique<KeyValueStore>(*files_)),
      audio_(std::make_unique<AudioEngine>(*files_)),
      platform_(std::make_unique<Platform>()),
      scheduler_(std::make_unique<Scheduler>()),
      actions_(std::make_unique<ActionManager>()),
      touches_(std::make_unique<TouchDispatcher>()),
      backKey_(std::make_unique<BackKeyDispatcher>()),
      textures_(std::make_unique<TextureCache>()),
      spriteFrames_(std::make_unique<SpriteFrameCache>()),
      fonts_(std::make_unique<FontCache>()) {
    assert(!current_ && "only one Engine may exist at a time");
    current_ = this;
    // Made once current_ is set, so get() already works while the director is constructed.
    director_ = std::make_unique<Director>();
}

Engine::~Engine() {
    // Scenes and their nodes deregister from the services as they die, so they go first.
    director_.reset();
    spriteFrames_.reset();
    fonts_.reset();
    textures_.reset();
    // Cleared after the resets, whose destructors can still call get(); members destroyed after
    // this body cannot.
    current_ = nullptr;
}

Engine& Engine::get() {
    assert(current_ && "no Engine exists: create one before using nodes");
    return *current_;
}

}  // namespace engine
