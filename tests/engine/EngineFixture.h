// A fresh engine and a fixed clock for each test.
#pragma once

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessClock.h"
#include "engine/scene/Scene.h"

class EngineTest : public ::testing::Test {
  protected:
    EngineTest() { director().setDesignResolutionSize({960, 640}); }

    engine::Engine engine;
    engine::HeadlessClock clock;

    engine::Director& director() { return engine.director(); }
    /// Runs a scene and lets it enter the stage.
    void runScene(const engine::Ref<engine::Scene>& scene) {
        director().runWithScene(scene);
        clock.step();
    }
};
