/*
 * Drives the director by hand in frames of fixed length, so a run does not depend on real time.
 */
#include "engine/director/HeadlessClock.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/director/Director.h"

namespace engine {

void HeadlessClock::step(int frames) {
    Director& director = Engine::get().director();
    for (int i = 0; i < frames && !director.isEnded(); ++i) {
        director.drawFrame(kFrame, renderer_);
        ++frames_;
    }
}

void HeadlessClock::advance(double seconds) {
    // Rounds to whole frames at 60 a second: 0.5 gives 30, 0.01 gives 1 and 0.008 gives none.
    step(static_cast<int>(std::lround(seconds * 60.0)));
}

}  // namespace engine
