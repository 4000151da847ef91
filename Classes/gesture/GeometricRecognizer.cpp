#include "gesture/GeometricRecognizer.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "gesture/PathWriter.h"
#include "gesture/SampleGestures.h"

namespace Gesture {
namespace {

constexpr double kDegreesToRadians = std::numbers::pi / 180.0;

// Mean distance between the candidate, rotated by `radians` about `center`, and the template.
// Computes exactly what rotateBy followed by pathDistance computes, without building the rotated
// copy: this runs eight times per template for every stroke. Where the processor has square
// roots two at a time they are taken two at a time, and the points are added in four running
// sums (the same mean, to rounding).
double rotatedPathDistance(const Path2D& candidate, Point2D center, const Path2D& target,
                           double radians) {
    const size_t count = std::min(candidate.size(), target.size());
    if (count == 0)
        return std::numeric_limits<double>::quiet_NaN();
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    auto squaredDistance = [&](size_t i) {
        const double dx = candidate[i].x - center.x;
        const double dy = candidate[i].y - center.y;
        const double x = center.x + dx * cosine - dy * sine;
        const double y = center.y + dx * sine + dy * cosine;
        const double ex = x - target[i].x;
        const double ey = y - target[i].y;
        return ex * ex + ey * ey;
    };
    double sum = 0;
    size_t i = 0;
#if defined(__SSE2__)
    // The same operations on (x, y) pairs; a + b * -s equals a - b * s exactly.
    static_assert(sizeof(Point2D) == 2 * sizeof(double), "a point loads as one (x, y) pair");
    const __m128d centerXY = _mm_loadu_pd(&center.x);
    const __m128d cosSin = _mm_set_pd(sine, cosine);
    const __m128d minusSinCos = _mm_set_pd(cosine, -sine);
    auto squaredPair = [&](size_t k) {
        const __m128d d = _mm_sub_pd(_mm_loadu_pd(&candidate[k].x), centerXY);
        const __m128d turned =
            _mm_add_pd(_mm_add_pd(centerXY, _mm_mul_pd(_mm_unpacklo_pd(d, d), cosSin)),
                       _mm_mul_pd(_mm_unpackhi_pd(d, d), minusSinCos));
        const __m128d e = _mm_sub_pd(turned, _mm_loadu_pd(&target[k].x));
        return _mm_mul_pd(e, e);
    };
    // Two running sums of pairs: the adds no longer wait for each other, which is what bounds
    // the speed of a mean over 128 points.
    __m128d sumsA = _mm_setzero_pd();
    __m128d sumsB = _mm_setzero_pd();
    for (; i + 3 < count; i += 4) {
        const __m128d p0 = squaredPair(i), p1 = squaredPair(i + 1);
        const __m128d p2 = squaredPair(i + 2), p3 = squaredPair(i + 3);
        sumsA = _mm_add_pd(sumsA, _mm_sqrt_pd(_mm_add_pd(_mm_unpacklo_pd(p0, p1),
                                                         _mm_unpackhi_pd(p0, p1))));
        sumsB = _mm_add_pd(sumsB, _mm_sqrt_pd(_mm_add_pd(_mm_unpacklo_pd(p2, p3),
                                                         _mm_unpackhi_pd(p2, p3))));
    }
    alignas(16) double partial[2];
    _mm_store_pd(partial, _mm_add_pd(sumsA, sumsB));
    sum = partial[0] + partial[1];
#endif
    for (; i < count; ++i)
        sum += std::sqrt(squaredDistance(i));
    return sum / static_cast<double>(count);
}

// True when every coordinate is a number: a path with a non-number or an infinity can only ever
// be at a non-number or infinite distance, which never wins.
bool isNumeric(const Path2D& path) {
    return std::all_of(path.begin(), path.end(),
                       [](const Point2D& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

// Distance of every point from `center`.
std::vector<double> radiiAbout(const Path2D& path, Point2D center) {
    std::vector<double> radii;
    radii.reserve(path.size());
    for (const Point2D& p : path)
        radii.push_back(std::hypot(p.x - center.x, p.y - center.y));
    return radii;
}

// A bound below the candidate's distance to a template at every rotation. Rotating about the
// candidate's centroid m keeps each |c - m|, so |c' - t| >= | |c - m| - |t| | - |m| by the
// triangle inequality; the mean of that is the bound. It costs no square root per template.
double lowerBound(const std::vector<double>& candidateRadii, double candidateOffset,
                  const std::vector<double>& templateRadii) {
    const size_t count = std::min(candidateRadii.size(), templateRadii.size());
    double sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += std::abs(candidateRadii[i] - templateRadii[i]);
    return sum / static_cast<double>(count) - candidateOffset;
}

// Far above the rounding error of a mean distance, far below any difference that matters.
constexpr double kBoundMargin = 1e-6;

}  // namespace

GeometricRecognizer::GeometricRecognizer()
    : halfDiagonal_(0.5 * std::sqrt(250.0 * 250.0 + 250.0 * 250.0)),
      angleRange_(15.0),
      anglePrecision_(2.0),
      goldenRatio_(0.5 * (-1.0 + std::sqrt(5.0))),
      numPointsInGesture_(128),
      squareSize_(250),
      shouldIgnoreRotation_(false) {}

void GeometricRecognizer::setRotationInvariance(bool enabled) {
    shouldIgnoreRotation_ = enabled;
    angleRange_ = enabled ? 45.0 : 15.0;
}

void GeometricRecognizer::loadTemplates() {
    addBuiltInTemplates();
    std::vector<JsonGestureObject> objects;
    PathWriter::loadFromJson(objects, "gesture.json");
    for (const JsonGestureObject& object : objects)
        addTemplate(object.name, object.path);
}

void GeometricRecognizer::addBuiltInTemplates() {
    for (const SampleGestures::Entry& entry : SampleGestures::catalogue()) {
        addTemplate(entry.name, entry.makePath());
    }
}

void GeometricRecognizer::addTemplate(const std::string& name, const Path2D& path) {
    templates_.push_back({name, normalizePath(path)});
    const Path2D& points = templates_.back().points;
    profiles_.push_back({isNumeric(points), radiiAbout(points, {0, 0})});
}

MatchResult GeometricRecognizer::recognize(const Path2D& path) const {
    if (templates_.empty()) {
        std::cout << "No templates loaded so no symbols to match.\n";
        return {"Unknown", 0.0};
    }
    const Path2D candidate = normalizePath(path);
    double bestDistance = std::numeric_limits<double>::max();
    int bestIndex = -1;
    // A stroke that is not numeric (a tap, a level line) is at a non-number distance from every
    // template, and a template that is not numeric from every stroke: neither ever matches.
    if (isNumeric(candidate)) {
        // Templates are tried nearest bound first, and once a bound exceeds the best distance
        // found, no template left can come closer. Ties still go to the template added first.
        const Point2D center = centroid(candidate);
        const std::vector<double> radii = radiiAbout(candidate, center);
        const double offset = std::hypot(center.x, center.y);
        std::vector<std::pair<double, size_t>> order;
        order.reserve(templates_.size());
        for (size_t i = 0; i < templates_.size(); ++i) {
            if (profiles_[i].numeric) {
                order.emplace_back(lowerBound(radii, offset, profiles_[i].radii), i);
            }
        }
        std::sort(order.begin(), order.end());
        for (const auto& [bound, index] : order) {
            if (bound > bestDistance + kBoundMargin)
                break;
            const double distance = distanceAtBestAngle(candidate, templates_[index]);
            const bool earlier = bestIndex == -1 || index < static_cast<size_t>(bestIndex);
            if (distance < bestDistance || (distance == bestDistance && earlier)) {
                bestDistance = distance;
                bestIndex = static_cast<int>(index);
            }
        }
    }
    if (bestIndex == -1) {
        std::cout << "Couldn't find a good match.\n";
        return {"Unknown", 1.0};
    }
    return {templates_[static_cast<size_t>(bestIndex)].name, 1.0 - bestDistance / halfDiagonal_};
}

Path2D GeometricRecognizer::normalizePath(const Path2D& path) const {
    Path2D points = resample(path);
    if (shouldIgnoreRotation_)
        points = rotateToZero(points);
    points = scaleToSquare(points);
    return translateToOrigin(points);
}

Path2D GeometricRecognizer::resample(const Path2D& path) const {
    if (path.empty())
        return {};
    const size_t target = static_cast<size_t>(numPointsInGesture_);
    const double interval = pathLength(path) / static_cast<double>(target - 1);
    double accumulated = 0;
    Path2D output;
    output.reserve(target);
    output.push_back(path.front());
    // `segmentStart` plays the part of a point inserted into the stroke: after each new sample
    // the next segment starts there. The size check bounds the loop when rounding makes a
    // sample land where it started (huge coordinates, tiny strokes).
    Point2D segmentStart = path.front();
    size_t i = 1;
    while (i < path.size() && output.size() < target) {
        const Point2D& end = path[i];
        const double d = getDistance(segmentStart, end);
        if (accumulated + d >= interval) {
            const double t = (interval - accumulated) / d;
            const Point2D q{segmentStart.x + t * (end.x - segmentStart.x),
                            segmentStart.y + t * (end.y - segmentStart.y)};
            output.push_back(q);
            segmentStart = q;
            accumulated = 0;
        } else {
            accumulated += d;
            segmentStart = end;
            ++i;
        }
    }
    if (output.size() == target - 1)
        output.push_back(path.back());
    return output;
}

Path2D GeometricRecognizer::rotateToZero(const Path2D& path) const {
    if (path.empty())
        return {};
    const Point2D c = centroid(path);
    const double angle = std::atan2(c.y - path.front().y, c.x - path.front().x);
    return rotateBy(path, -angle);
}

Path2D GeometricRecognizer::rotateBy(const Path2D& path, double radians) const {
    const Point2D c = centroid(path);
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    Path2D rotated;
    rotated.reserve(path.size());
    for (const Point2D& p : path) {
        const double dx = p.x - c.x;
        const double dy = p.y - c.y;
        rotated.push_back({c.x + dx * cosine - dy * sine, c.y + dx * sine + dy * cosine});
    }
    return rotated;
}

Path2D GeometricRecognizer::scaleToSquare(const Path2D& path) const {
    // A zero width or height gives infinite or non-number coordinates on purpose: such a stroke
    // has no shape to compare and so never matches.
    const Rectangle box = boundingBox(path);
    const double scaleX = squareSize_ / box.width;
    const double scaleY = squareSize_ / box.height;
    Path2D scaled;
    scaled.reserve(path.size());
    for (const Point2D& p : path)
        scaled.push_back({p.x * scaleX, p.y * scaleY});
    return scaled;
}

Path2D GeometricRecognizer::translateToOrigin(const Path2D& path) const {
    const Point2D c = centroid(path);
    Path2D moved;
    moved.reserve(path.size());
    for (const Point2D& p : path)
        moved.push_back({p.x - c.x, p.y - c.y});
    return moved;
}

Point2D GeometricRecognizer::centroid(const Path2D& path) const {
    double x = 0;
    double y = 0;
    for (const Point2D& p : path) {
        x += p.x;
        y += p.y;
    }
    const double count = static_cast<double>(path.size());
    return {x / count, y / count};
}

Rectangle GeometricRecognizer::boundingBox(const Path2D& path) const {
    double minX = std::numeric_limits<double>::max();
    double minY = std::numeric_limits<double>::max();
    double maxX = -std::numeric_limits<double>::max();
    double maxY = -std::numeric_limits<double>::max();
    for (const Point2D& p : path) {
        if (p.x < minX)
            minX = p.x;
        if (p.y < minY)
            minY = p.y;
        if (p.x > maxX)
            maxX = p.x;
        if (p.y > maxY)
            maxY = p.y;
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

double GeometricRecognizer::pathLength(const Path2D& path) const {
    double length = 0;
    for (size_t i = 1; i < path.size(); ++i)
        length += getDistance(path[i - 1], path[i]);
    return length;
}

double GeometricRecognizer::pathDistance(const Path2D& a, const Path2D& b) const {
    // Paths of different lengths are compared over their common part.
    const size_t count = std::min(a.size(), b.size());
    if (count == 0)
        return std::numeric_limits<double>::quiet_NaN();
    double sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += getDistance(a[i], b[i]);
    return sum / static_cast<double>(count);
}

double GeometricRecognizer::getDistance(const Point2D& a, const Point2D& b) const {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

double GeometricRecognizer::distanceAtAngle(const Path2D& candidate,
                                            const GestureTemplate& gestureTemplate,
                                            double degrees) const {
    return rotatedPathDistance(candidate, centroid(candidate), gestureTemplate.points,
                               degrees * kDegreesToRadians);
}

double GeometricRecognizer::distanceAtBestAngle(const Path2D& candidate,
                                                const GestureTemplate& gestureTemplate) const {
    const Point2D center = centroid(candidate);
    const Path2D& target = gestureTemplate.points;
    const double phi = goldenRatio_;
    auto distanceAt = [&](double degrees) {
        return rotatedPathDistance(candidate, center, target, degrees * kDegreesToRadians);
    };
    double a = -angleRange_;
    double b = angleRange_;
    double x1 = phi * a + (1.0 - phi) * b;
    double f1 = distanceAt(x1);
    double x2 = (1.0 - phi) * a + phi * b;
    double f2 = distanceAt(x2);
    while (std::abs(b - a) > anglePrecision_) {
        if (f1 < f2) {
            b = x2;
            x2 = x1;
            f2 = f1;
            x1 = phi * a + (1.0 - phi) * b;
            f1 = distanceAt(x1);
        } else {
            a = x1;
            x1 = x2;
            f1 = f2;
            x2 = (1.0 - phi) * a + phi * b;
            f2 = distanceAt(x2);
        }
    }
    return std::min(f1, f2);
}

}  // namespace Gesture
