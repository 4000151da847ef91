// The real game on a fresh engine: the shipped assets, an empty save folder, a fixed clock, and
// every log line kept, so a test can say that nothing went wrong.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "VisibleRect.h"
#include "engine/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/director/HeadlessClock.h"
#include "engine/media/SpriteFrameCache.h"

/// A save folder of its own, removed when the test is over (after the engine wrote its last).
struct ScratchFolder {
    ScratchFolder()
        : path(std::filesystem::temp_directory_path() /
               ("twenty-game-test-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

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

    ScratchFolder save;
    engine::Engine engine;
    engine::HeadlessClock clock;
    std::vector<std::string> errors;
};
