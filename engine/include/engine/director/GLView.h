// The surface the shell draws the game into (a window or an offscreen target), as the director
// sees it.
#pragma once

#include "engine/core/Geometry.h"

namespace engine {

class GLView {
  public:
    virtual ~GLView() = default;
    /// The surface's size in pixels.
    virtual Size frameSize() const = 0;
};

}  // namespace engine
