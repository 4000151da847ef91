/*
 * Maps a zero-based round index to the static scene() function of its round class through a
 * constant table, so a round's scene is built only when asked for.
 */
#include "RoundSceneMgr.h"

#include "Round1.h"
#include "Round10.h"
#include "Round11.h"
#include "Round12.h"
#include "Round13.h"
#include "Round14.h"
#include "Round15.h"
#include "Round16.h"
#include "Round17.h"
#include "Round18.h"
#include "Round19.h"
#include "Round2.h"
#include "Round20.h"
#include "Round3.h"
#include "Round4.h"
#include "Round5.h"
#include "Round6.h"
#include "Round7.h"
#include "Round8.h"
#include "Round9.h"

namespace {
using SceneCreate = engine::Ref<engine::Scene> (*)();

// Position is the key: entry i must be round i + 1, because SelectScene subtracts one from the
// button's tag, so tag 9 reads entry 8, Round9::scene.
const SceneCreate sceneCreate[RoundSceneMgr::kRoundCount] = {
    Round1::scene,  Round2::scene,  Round3::scene,  Round4::scene,  Round5::scene,
    Round6::scene,  Round7::scene,  Round8::scene,  Round9::scene,  Round10::scene,
    Round11::scene, Round12::scene, Round13::scene, Round14::scene, Round15::scene,
    Round16::scene, Round17::scene, Round18::scene, Round19::scene, Round20::scene,
};
}  // namespace

engine::Ref<engine::Scene> RoundSceneMgr::GetRoundScene(int index) {
    return sceneCreate[index]();
}

int RoundSceneMgr::GetRoundNum() {
    return kRoundCount;
}
