// The 21 built-in templates: hand-drawn strokes in touch coordinates (design units, y up).
//
// The point data lives in SampleGestures.cpp, written by tools/gesture/make_templates.py.
#pragma once

#include <span>

#include "gesture/GestureTypes.h"

namespace Gesture {

class SampleGestures {
  public:
    /// A built-in template: its name and the function that returns its raw path.
    struct Entry {
        const char* name;
        Path2D (*makePath)();
    };
    /// Every built-in template, in the order the recognizer adds them.
    static std::span<const Entry> catalogue();

    /// An arrow pointing right: shaft, then both barbs from the tip.
    static Path2D getGestureArrow();
    /// A caret (^) drawn from its lower left.
    static Path2D getGestureCaret();
    /// A check mark: short stroke down, long stroke up to the right.
    static Path2D getGestureCheckMark();
    /// A circle drawn counter-clockwise from its top.
    static Path2D getGestureCircle();
    /// A delete mark: down-right diagonal, back along the bottom, up-right diagonal.
    static Path2D getGestureDelete();
    /// A diamond drawn counter-clockwise from its top corner.
    static Path2D getGestureDiamond();
    /// A left square bracket ([) from its top end.
    static Path2D getGestureLeftSquareBracket();
    /// An exactly horizontal line drawn left to right.
    static Path2D getGestureLeftToRightLine();
    /// A diagonal line drawn down to the right.
    static Path2D getGestureLineDownDiagonal();
    /// A pigtail: up to the right, a loop over the top, down to the right.
    static Path2D getGesturePigtail();
    /// A question mark, hook first, without its dot.
    static Path2D getGestureQuestionMark();
    /// A rectangle drawn counter-clockwise from its top left corner.
    static Path2D getGestureRectangle();
    /// A right square bracket (]) from its top end.
    static Path2D getGestureRightSquareBracket();
    /// An exactly horizontal line drawn right to left.
    static Path2D getGestureRightToLeftLine();
    /// A nearly horizontal line drawn right to left.
    static Path2D getGestureRightToLeftLine2();
    /// A shallow slash drawn right to left and down.
    static Path2D getGestureRightToLeftSlashDown();
    /// A spiral winding outward counter-clockwise from its centre.
    static Path2D getGestureSpiral();
    /// A five-pointed star in one stroke, from the top tip down to the lower right tip.
    static Path2D getGestureStar();
    /// A triangle drawn counter-clockwise from its top corner.
    static Path2D getGestureTriangle();
    /// A V drawn from its left arm.
    static Path2D getGestureV();
    /// An X in one stroke: down-right diagonal, up the right side, down-left diagonal.
    static Path2D getGestureX();
};

}  // namespace Gesture
