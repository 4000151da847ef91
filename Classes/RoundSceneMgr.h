// The level registry: round number to the function that builds its scene.
#pragma once

#include "engine/scene/Scene.h"

class RoundSceneMgr {
  public:
    /// A new scene of round `index` + 1 (index 0 to 19).
    static engine::Ref<engine::Scene> GetRoundScene(int index);
    /// The number of rounds: 20.
    static int GetRoundNum();
};
