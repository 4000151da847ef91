// The level registry: round number to the function that builds its scene.
#pragma once

#include "engine/scene/Scene.h"

class RoundSceneMgr {
  public:
    /// The number of rounds, for the tables that hold one entry per round.
    static constexpr int kRoundCount = 20;

    /// A new scene of round `index` + 1 (index 0 to 19).
    static engine::Ref<engine::Scene> GetRoundScene(int index);
    /// The number of rounds: kRoundCount (20).
    static int GetRoundNum();
};
