// The bunnymark: many small sprites that fly, fall, bounce off the edges of the screen and spin,
// each a node of the scene graph moved by the engine's frame update and drawn through
// GlRenderer. It times frames of update + draw + present, in a window or offscreen, so that our
// engine can be set beside others (bench/peers/ runs the same benchmark on LOVE and SFML).
#pragma once

#include "shell/Options.h"

namespace shell {

/// Runs the bunnymark that `options` asks for (an Engine must exist); returns the process status.
int runBunnymark(const Options& options);

}  // namespace shell
