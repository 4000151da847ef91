// Shared set-up of the layout tests: an engine, a quiet log that keeps the error lines,
// pictures already in the texture cache, and recording stand-ins for the game's classes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/layout/AnimationManager.h"
#include "engine/layout/LayoutReader.h"
#include "engine/media/TextureCache.h"
#include "engine/scene/Layer.h"

namespace layouttest {

inline constexpr float kFrame = 1.0f / 60;

/// What the recording classes and hooks saw, in order.
using EventLog = std::vector<std::string>;

/// A game-style layer that binds every member it is offered, answers the selectors it knows
/// and records everything into the shared event log.
class RecordingLayer : public engine::Layer,
                       public engine::LayoutMemberBinder,
                       public engine::LayoutSelectorResolver,
                       public engine::LayoutLoadedListener,
                       public engine::AnimationManagerDelegate {
  public:
    static EventLog* events;  // set by the fixture
    static engine::Ref<RecordingLayer> create() { return engine::make<RecordingLayer>(); }

    /// Selector names this class answers (menu items and timeline callbacks).
    std::vector<std::string> knownSelectors{"menuPlay", "callBack", "onHit"};
    /// When false the binder declines every member.
    bool takesMembers = true;
    std::vector<engine::Ref<engine::Node>> members;

    bool onAssignLayoutMember(engine::Object* target, const std::string& memberName,
                              engine::Node* node) override {
        if (target != this || !takesMembers)
            return false;
        record("bind " + memberName + " to " + label());
        members.emplace_back(node);
        return true;
    }
    engine::MenuCallback resolveMenuSelector(engine::Object* target,
                                             const std::string& name) override {
        if (target != this || !knows(name))
            return {};
        return [this, name](engine::MenuItem*) { record("menu " + name + " on " + label()); };
    }
    engine::TimelineCallback resolveTimelineCallback(engine::Object* target,
                                                     const std::string& name) override {
        if (target != this || !knows(name))
            return {};
        return [this, name](engine::Node*) { record("callback " + name + " on " + label()); };
    }
    void onLayoutLoaded(engine::Node* node) override {
        EXPECT_EQ(node, this);
        record("loaded " + label());
    }
    void completedAnimationSequenceNamed(const std::string& name) override {
        record("completed " + name + " on " + label());
    }

    std::string label() const {
        return std::string(className()) + (getName().empty() ? "" : ":" + getName());
    }

  private:
    bool knows(const std::string& name) const {
        for (const auto& known : knownSelectors) {
            if (known == name)
                return true;
        }
        return false;
    }
    void record(const std::string& line) const {
        if (events)
            events->push_back(line);
    }
};
inline EventLog* RecordingLayer::events = nullptr;

/// Engine, quiet log and a loader library with the engine's loaders plus "Scene" and
/// "Custom" (both RecordingLayer).
class LayoutTest : public ::testing::Test {
  protected:
    LayoutTest() {
        engine::setLogToStderr(false);
        engine::setLogSink([this](engine::LogPriority priority, std::string_view line) {
            if (priority == engine::LogPriority::Error)
                errors.emplace_back(line);
        });
        RecordingLayer::events = &events;
        library->registerDefaultNodeLoaders();
        library->registerNodeLoader("Scene",
                                    engine::make<engine::CreateFunctionLoader<RecordingLayer>>());
        library->registerNodeLoader("Custom",
                                    engine::make<engine::CreateFunctionLoader<RecordingLayer>>());
        // The game's own assets stand behind the fixtures (the bitmap font of the labels).
        runtime.files().setSearchPaths(
            {std::string(TT_TEST_DIR) + "/fixtures/", std::string(TT_SOURCE_DIR) + "/Resources/"});
        addPicture("image/boy.png", 40, 80);
        addPicture("image/boy2.png", 50, 90);
        addPicture("image/button.png", 100, 40);
        addPicture("image/button_down.png", 100, 40);
    }
    ~LayoutTest() override {
        RecordingLayer::events = nullptr;
        engine::setLogSink({});
        engine::setLogToStderr(true);
    }

    /// Puts a blank picture of that size into the texture cache under `path`.
    void addPicture(const std::string& path, int width, int height) {
        runtime.textures().addTexture(
            path, engine::make<engine::Texture2D>(
                      path, width, height, std::vector<std::uint8_t>(width * height * 4, 255)));
    }

    /// Reads layout text as the game does: no binder, resolver or listener of the reader's own.
    engine::Ref<engine::Node> read(const std::string& text, const std::string& name = "test.ccbi",
                                   engine::Object* owner = nullptr) {
        reader = engine::make<engine::LayoutReader>(library);
        auto root = reader->readNodeGraphFromText(text, name, owner);
        manager = reader->getAnimationManager();
        return root;
    }

    /// Puts a node on the stage so that its actions run.
    static void enterStage(engine::Node& node) { node.onEnter(); }

    /// Runs `count` frames of the fixed clock.
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            runtime.director().drawFrame(kFrame, nullptr);
    }

    engine::Engine runtime;
    EventLog events;
    std::vector<std::string> errors;
    engine::Ref<engine::NodeLoaderLibrary> library = engine::NodeLoaderLibrary::create();
    engine::Ref<engine::LayoutReader> reader;
    engine::Ref<engine::AnimationManager> manager;
};

}  // namespace layouttest
