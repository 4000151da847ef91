// A seeded random storm of input for one scene: taps, long holds, drags, strokes, two fingers at
// once and back keys at random moments, as frantic players give it. Run through the play-script
// runner, so the same seed gives the same storm.
#pragma once

#include <cstdint>

#include "script/PlayScript.h"

namespace shell {

class GameHost;

/// `events` random commands from `seed`; `allowBack` lets the storm press the back key.
script::Script makeMonkeyScript(std::uint32_t seed, int events, bool allowBack);

/// Launches the game without a window at the options' scene and plays the options' storm on
/// it; 1 when the game wrote an error line, lost its scene or quit before the storm ended.
int runMonkey(GameHost& host);

}  // namespace shell
