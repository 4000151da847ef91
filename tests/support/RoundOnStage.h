// A round opened the way the game opens it (launched, the round pushed over the title, half a
// second of the fixed clock for its opening), in a save folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "AppDelegate.h"
#include "engine/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/FileUtils.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace testing_support {

template <class RoundClass>
class RoundOnStage : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    /// Opens round `number`; `round_` is its layer. Call with ASSERT_NO_FATAL_FAILURE.
    void openRound(int number) {
        const std::string name = "Round" + std::to_string(number);
        // Each test is its own process under CTest, run side by side: one folder each.
        saveDir_ = std::filesystem::path(TT_BINARY_DIR) /
                   ("round" + std::to_string(number) + "-test-save") /
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(saveDir_);
        std::filesystem::create_directories(saveDir_);
        runtime_.files().setSearchPaths({std::string(TT_SOURCE_DIR) + "/Resources/"});
        runtime_.files().setWritablePath(saveDir_.string());
        runtime_.audio().setOutput(engine::AudioOutput::Silent);
        ASSERT_TRUE(app_.applicationDidFinishLaunching());
        ASSERT_TRUE(AppDelegate::startAt(name));
        wait(0.5f);
        engine::Scene* scene = runtime_.director().getRunningScene();
        ASSERT_NE(scene, nullptr);
        ASSERT_FALSE(scene->getChildren().empty());
        round_ = dynamic_cast<RoundClass*>(scene->getChildren().front().get());
        ASSERT_NE(round_, nullptr) << name << " is not the running scene";
    }

    /// Runs the fixed clock for whole frames.
    void wait(float seconds) {
        for (int frame = static_cast<int>(seconds * 60 + 0.5f); frame > 0; --frame)
            runtime_.director().drawFrame(kFrame, nullptr);
    }

    engine::Engine runtime_;
    AppDelegate app_;
    std::filesystem::path saveDir_;
    RoundClass* round_ = nullptr;
};

}  // namespace testing_support
