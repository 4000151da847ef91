/*
 * Turns zero-based level indexes into freshly built round scenes.
 */
#include "RoundSceneMgr.h"

#include "RoundTable.h"

engine::Ref<engine::Scene> RoundSceneMgr::GetRoundScene(int index) {
    // Index 19 gives round 20, the last row.
    return roundRow(index + 1).scene();
}

int RoundSceneMgr::GetRoundNum() {
    return kRoundCount;
}
