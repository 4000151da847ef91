// Points on the edges of the visible part of the design area.
#pragma once

#include "engine/core/Geometry.h"

class VisibleRect {
  public:
    static engine::Vec2 center();
    static engine::Vec2 left();
    static engine::Vec2 right();
    static engine::Vec2 top();
    /// The cached visible rectangle (read from the view on first use).
    static engine::Rect rect();
    /// Forgets the cached rectangle (a new engine, a new view).
    static void reset();
};
