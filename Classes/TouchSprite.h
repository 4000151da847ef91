// Whether a touch lands on a node: inside its content rectangle centred on its anchor point,
// edges included, in the node's own (scaled, rotated) space.
#pragma once

#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

class TouchSprite {
  public:
    static bool IsTouchSprite(const engine::Node* node, const engine::Touch& touch);
    static bool IsTouchSprite(const engine::Node* node, engine::Vec2 worldPoint);
};
