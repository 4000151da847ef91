// Strokes drawn the way people draw them, for measuring how well the recognizer does.
//
// Every shape starts as a few control points; the drawing then gets a random tilt within 15
// degrees, a different stretch in x and y, moved and irregular corners, overshoot past corners,
// rounded corners, a wobbling hand, a finger that speeds up and slows down, touch jitter, and
// 60 Hz touch sampling. A seed makes every run draw the same strokes.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "gesture/GestureTypes.h"

namespace HumanStrokes {

/// A drawn stroke and what the person meant to draw.
struct DrawnStroke {
    std::string shape;
    Gesture::Path2D points;
};

/// Draws human-like strokes from a fixed seed.
class Hand {
  public:
    /// A hand whose strokes depend only on `seed`.
    explicit Hand(std::uint32_t seed) : random_(seed) {}

    /// A five-pointed star started at tip `startTip` (0 is the top, counted counter-clockwise),
    /// clockwise or counter-clockwise.
    DrawnStroke star(int startTip, bool clockwise);
    /// One of the non-star shapes, chosen by `kind` (0 to shapeKinds() - 1), in a random variant.
    DrawnStroke otherShape(int kind);
    /// How many non-star shapes otherShape() knows.
    static int shapeKinds();

  private:
    double uniform(double low, double high);
    bool chance(double probability);
    Gesture::Path2D draw(Gesture::Path2D controls, bool curved);
    Gesture::Path2D cornerPath(const Gesture::Path2D& corners);

    std::mt19937 random_;
};

}  // namespace HumanStrokes
