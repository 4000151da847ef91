// Unistroke recognizer: matches one finger stroke against named template strokes.
//
// A stroke is resampled to a fixed number of points, scaled to a square, moved to the origin and
// compared point by point with every template over a small range of rotations (golden-section
// search). The nearest template wins; its score is 1 minus the mean point distance over half the
// square's diagonal.
//
// Two quirks are part of the behaviour: scaling divides by the bounding box's width and height, so
// a stroke (or template) that is a single point or exactly horizontal or vertical turns into
// non-numbers and never matches; and equal distances keep the template added first.
#pragma once

#include <string>
#include <vector>

#include "gesture/GestureTypes.h"

namespace Gesture {

class GeometricRecognizer {
  public:
    /// Sets the matching constants; rotation invariance off, no templates.
    GeometricRecognizer();

    /// Turns rotation invariance on (45 degree search) or off (15 degrees); affects later adds.
    void setRotationInvariance(bool enabled);
    /// Adds the built-in templates, then those of "gesture.json" in the asset search paths.
    void loadTemplates();
    /// Adds only the 21 built-in templates, in their fixed order.
    void addBuiltInTemplates();
    /// Normalizes `path` and appends it as a template called `name`.
    void addTemplate(const std::string& name, const Path2D& path);
    /// The templates in the order they were added.
    const std::vector<GestureTemplate>& templates() const { return templates_; }

    /// Name and score of the nearest template; "Unknown" when nothing can match.
    MatchResult recognize(const Path2D& path) const;

    /// Resamples, optionally rotates to zero, scales to the square and centres on the origin.
    Path2D normalizePath(const Path2D& path) const;
    /// Resamples to evenly spaced points along the stroke (128 for any stroke with length).
    Path2D resample(const Path2D& path) const;
    /// Rotates so the line from the first point to the centroid points along +x.
    Path2D rotateToZero(const Path2D& path) const;
    /// Rotates every point by `radians` about the path's centroid.
    Path2D rotateBy(const Path2D& path, double radians) const;
    /// Stretches x and y independently so the bounding box becomes the square.
    Path2D scaleToSquare(const Path2D& path) const;
    /// Moves the path so its centroid is at the origin.
    Path2D translateToOrigin(const Path2D& path) const;
    /// Mean of the points.
    Point2D centroid(const Path2D& path) const;
    /// Smallest box holding every point.
    Rectangle boundingBox(const Path2D& path) const;
    /// Sum of the distances between consecutive points.
    double pathLength(const Path2D& path) const;
    /// Mean distance between corresponding points, driven by the candidate `a`.
    double pathDistance(const Path2D& a, const Path2D& b) const;
    /// Euclidean distance.
    double getDistance(const Point2D& a, const Point2D& b) const;
    /// Path distance after rotating the candidate by `degrees`.
    double distanceAtAngle(const Path2D& candidate, const GestureTemplate& gestureTemplate,
                           double degrees) const;
    /// Smallest path distance over the rotation range, by golden-section search.
    double distanceAtBestAngle(const Path2D& candidate,
                               const GestureTemplate& gestureTemplate) const;

  private:
    double halfDiagonal_;
    double angleRange_;
    double anglePrecision_;
    double goldenRatio_;
    int numPointsInGesture_;
    int squareSize_;
    bool shouldIgnoreRotation_;
    std::vector<GestureTemplate> templates_;
    // What matching needs to know of each template beyond its points, whose x, y and distance
    // from the origin (its centroid) lie here in arrays of their own, ready for the bound that
    // rules templates out.
    struct TemplateProfile {
        bool numeric;  // false when its path holds a non-number: it never matches
        std::vector<double> xs;
        std::vector<double> ys;
        std::vector<double> radii;
    };
    std::vector<TemplateProfile> profiles_;
};

}  // namespace Gesture
