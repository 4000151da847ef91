// The engine's context: every service of the platform in one object.
//
// A program (the game, a test, a benchmark) creates one Engine and keeps it for as long as it
// uses nodes. Services reach each other through Engine::get(); nothing else is global.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class ActionManager;
class AudioEngine;
class Director;
class FileUtils;
class FontCache;
class Hooks;
class KeyValueStore;
class Platform;
class Scheduler;
class SpriteFrameCache;
class TextureCache;
class TouchDispatcher;
class BackKeyDispatcher;

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine of this process; asserts that one exists.
    static Engine& get();
    /// True while an engine exists (nodes destroyed after it skip their deregistration).
    static bool exists() { return current_ != nullptr; }
    /// A number no other engine of this process had: tells engines apart where one may be made
    /// at the address of one gone before.
    std::uint64_t serial() const { return serial_; }

    /// Notes that something on screen changed, so that the next frame is drawn (node setters
    /// call it; see Director::needsRedraw). Does nothing without an engine.
    static void notePictureChange() {
        if (current_)
            current_->pictureChanged_ = true;
    }
    /// True when something on screen changed since clearPictureChange().
    bool hasPictureChanged() const { return pictureChanged_; }
    void clearPictureChange() { pictureChanged_ = false; }

    FileUtils& files() { return *files_; }
    Scheduler& scheduler() { return *scheduler_; }
    ActionManager& actions() { return *actions_; }
    TouchDispatcher& touches() { return *touches_; }
    BackKeyDispatcher& backKey() { return *backKey_; }
    TextureCache& textures() { return *textures_; }
    SpriteFrameCache& spriteFrames() { return *spriteFrames_; }
    FontCache& fonts() { return *fonts_; }
    Director& director() { return *director_; }
    /// The persistent key-value store (the player's progress).
    KeyValueStore& store() { return *store_; }
    /// Background music and sound effects.
    AudioEngine& audio() { return *audio_; }
    /// Language, message box, advertising bridge and drawing surface of the device.
    Platform& platform() { return *platform_; }
    /// The observers of labels and timelines, and the timelines' sound keyframes.
    Hooks& hooks() { return *hooks_; }

  private:
    static inline Engine* current_ = nullptr;
    bool pictureChanged_ = true;  // nothing was drawn yet

    // Declared in construction order; destroyed in reverse, so scenes go before the caches.
    std::uint64_t serial_;
    std::unique_ptr<Hooks> hooks_;
    std::unique_ptr<FileUtils> files_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<AudioEngine> audio_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<TouchDispatcher> touches_;
    std::unique_ptr<BackKeyDispatcher> backKey_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<SpriteFrameCache> spriteFrames_;
    std::unique_ptr<FontCache> fonts_;
    std::unique_ptr<Director> director_;
};

}  // namespace engine
