// The level registry: round number to the function that builds its scene, from the round table
// (RoundTable.h).
#pragma once

#include "RoundCount.h"
#include "engine/scene/Scene.h"

class RoundSceneMgr {
  public:
    /// The number of rounds: the rows of the round table.
    static constexpr int kRoundCount = kTableRoundCount;

    /// A new scene of round `index` + 1 (index 0 to kRoundCount - 1).
    static engine::Ref<engine::Scene> GetRoundScene(int index);
    /// The number of rounds: kRoundCount.
    static int GetRoundNum();
};
