// A round opened the way the game opens it: the game launched on the shipped assets, the round
// pushed over the title, and half a second of the fixed clock for its opening.
#pragma once

#include <string>

#include "../game/GameFixture.h"
#include "AppDelegate.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace testing_support {

template <class RoundClass>
class RoundOnStage : public GameTest {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    /// Opens round `number`; `round_` is its layer. Call with ASSERT_NO_FATAL_FAILURE.
    void openRound(int number) {
        const std::string name = "Round" + std::to_string(number);
        ASSERT_TRUE(app_.applicationDidFinishLaunching());
        ASSERT_TRUE(AppDelegate::startAt(name));
        wait(0.5f);
        engine::Scene* scene = engine.director().getRunningScene();
        ASSERT_NE(scene, nullptr);
        ASSERT_FALSE(scene->getChildren().empty());
        round_ = dynamic_cast<RoundClass*>(scene->getChildren().front().get());
        ASSERT_NE(round_, nullptr) << name << " is not the running scene";
    }

    /// Runs the fixed clock for whole frames.
    void wait(float seconds) { clock.advance(seconds); }

    AppDelegate app_;
    RoundClass* round_ = nullptr;
};

}  // namespace testing_support
