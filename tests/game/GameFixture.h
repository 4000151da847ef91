// The real game on a fresh engine: the shipped assets, an empty save folder, a fixed clock, and
// every log line kept, so a test can say that nothing went wrong.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/ScratchFolder.h"
#include "AppDelegate.h"
#include "VisibleRect.h"
#include "engine/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessClock.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/scene/Scene.h"

class GameTest : public ::testing::Test {
  protected:
    GameTest() {
        engine::setLogToStderr(false);
        engine::setLogSink([this](engine::LogPriority priority, std::string_view line) {
            if (priority == engine::LogPriority::Error)
                errors.emplace_back(line);
        });
        AppDelegate::setDesignResolution(engine.director());
        engine.files().setSearchPaths({TT_SOURCE_DIR "/Resources"});
        engine.files().setWritablePath(save.path.string());
        engine.audio().setOutput(engine::AudioOutput::Silent);
        engine.spriteFrames().addSpriteFramesWithFile("tps/transition.plist");
        VisibleRect::reset();
    }
    ~GameTest() override {
        engine::setLogSink({});
        engine::setLogToStderr(true);
    }

    /// The root of the running scene (the layer its layout built), or null.
    engine::Node* runningRoot() {
        engine::Scene* scene = engine.director().getRunningScene();
        return scene && scene->getChildrenCount() > 0 ? scene->getChildren().front().get()
                                                      : nullptr;
    }
    /// The class of the running scene's root ("MainScene", "Round7"), or "".
    std::string runningClass() {
        engine::Node* root = runningRoot();
        return root ? std::string(root->className()) : std::string();
    }

    /// The save folder, removed when the test is over (after the engine wrote its last).
    test_support::ScratchFolder save{"twenty-game-test"};
    engine::Engine engine;
    engine::HeadlessClock clock;
    std::vector<std::string> errors;
};
