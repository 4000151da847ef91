// Plain data of the gesture recognizer: points, strokes, templates and results.
#pragma once

#include <string>
#include <vector>

namespace Gesture {

/// One sampled touch position in design units (y grows upward).
struct Point2D {
    double x = 0;
    double y = 0;
};

/// A stroke: touch positions in the order they were drawn.
using Path2D = std::vector<Point2D>;

/// An axis-aligned box: lower-left corner and extent.
struct Rectangle {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

/// A named template, its path already normalized for matching.
struct GestureTemplate {
    std::string name;
    Path2D points;
};

/// A named template as read from a template file, path still raw.
struct JsonGestureObject {
    std::string name;
    Path2D path;
};

/// The nearest template's name and how similar the stroke is (1 means identical).
struct MatchResult {
    std::string name;
    double score = 0;
};

}  // namespace Gesture
