// A running scene with one node on the fixed 1/60 s clock, and helpers to count frames.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/Engine.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessClock.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

class ActionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scene = engine::Scene::create();
        engine.director().runWithScene(scene);
        clock.step();
        node = addNode();
    }

    /// A fresh node on the stage.
    engine::Ref<engine::Node> addNode() {
        auto fresh = engine::Node::create();
        scene->addChild(fresh);
        return fresh;
    }

    /// Frames an action of `seconds` spans after its first step (which is time 0).
    static int framesFor(double seconds) {
        return static_cast<int>(std::ceil(seconds * 60 - 0.01));
    }

    /// Steps until `target` runs no action; returns the frames stepped (-1 past `limit`).
    int stepUntilIdle(engine::Node* target, int limit = 6000) {
        for (int frames = 1; frames <= limit; ++frames) {
            clock.step();
            if (target->numberOfRunningActions() == 0) {
                return frames;
            }
        }
        return -1;
    }

    /// Frames run by the clock since `start`, for callbacks that record when they fire.
    std::int64_t since(std::uint64_t start) const {
        return static_cast<std::int64_t>(clock.frames() - start);
    }

    engine::Engine engine;
    engine::HeadlessClock clock;
    engine::Ref<engine::Scene> scene;
    engine::Ref<engine::Node> node;
};
