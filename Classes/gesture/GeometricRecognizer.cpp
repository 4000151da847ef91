#include "gesture/GeometricRecognizer.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <numbers>

#include "gesture/PathWriter.h"
#include "gesture/SampleGestures.h"

namespace Gesture {
namespace {

constexpr double kDegreesToRadians = std::numbers::pi / 180.0;

// Mean distance between the candidate, rotated by `radians` about `center`, and the template:
// exactly what rotateBy followed by pathDistance computes, without building the rotated copy.
double rotatedPathDistance(const Path2D& candidate, Point2D center, const Path2D& target,
                           double radians) {
    const size_t count = std::min(candidate.size(), target.size());
    if (count == 0)
        return std::numeric_limits<double>::quiet_NaN();
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    double sum = 0;
    for (size_t i = 0; i < count; ++i) {
        const double dx = candidate[i].x - center.x;
        const double dy = candidate[i].y - center.y;
        const double x = center.x + dx * cosine - dy * sine;
        const double y = center.y + dx * sine + dy * cosine;
        const double ex = x - target[i].x;
        const double ey = y - target[i].y;
        sum += std::sqrt(ex * ex + ey * ey);
    }
    return sum / static_cast<double>(count);
}

// A bound below the candidate's distance to a template at every rotation the search can try.
// Turning about the candidate's centroid m by at most the angle range W moves a point at offset
// v from m (length r) along an arc of radius r. Taken about the origin instead of m, which costs
// at most |m|, a template point t (length rho) is nearest that arc at |rho - r| when its
// direction lies within the arc's span (v.t >= rho r cos W), and otherwise at the arc's nearer
// end, sqrt(rho^2 + r^2 - 2 (v.t cos W + |v x t| sin W)). The mean of those, less |m|, bounds
// every distance the search computes; it costs one square root per point against eight.
struct ArcBoundInput {
    const double* dx;  // the candidate's offsets from its centroid, and their lengths
    const double* dy;
    const double* radii;
    const double* templateX;  // the template's points and their lengths
    const double* templateY;
    const double* templateRadii;
    size_t count;
    double cosRange;  // of the angle range W
    double sinRange;
    double centerOffset;  // |m|
};

// Taken off the squared distance to an arc's end so that its rounding can only lower the bound:
// far above the rounding of those few operations, far below any gap between two templates.
constexpr double kArcSlack = 1e-12;

// The bound described at ArcBoundInput.
double arcBound(const ArcBoundInput& in) {
    double sum = 0;
    for (size_t i = 0; i < in.count; ++i) {
        const double vx = in.dx[i], vy = in.dy[i], r = in.radii[i];
        const double tx = in.templateX[i], ty = in.templateY[i], rho = in.templateRadii[i];
        const double dot = vx * tx + vy * ty;
        const double cross = std::abs(vx * ty - vy * tx);
        const double squares = rho * rho + r * r;
        const double reach = dot * in.cosRange + cross * in.sinRange;
        sum += dot >= rho * r * in.cosRange
                   ? std::abs(rho - r)
                   : std::sqrt(std::max(0.0, squares - 2.0 * reach - kArcSlack * squares));
    }
    return sum / static_cast<double>(in.count) - in.centerOffset;
}

// True when every coordinate is a number: a path with a non-number or an infinity can only ever
// be at a non-number or infinite distance, which never wins.
bool isNumeric(const Path2D& path) {
    return std::all_of(path.begin(), path.end(),
                       [](const Point2D& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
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
    // An empty path has no distance to anything (its bound would be a non-number).
    TemplateProfile profile{!points.empty() && isNumeric(points), {}, {}, {}};
    for (const Point2D& p : points) {
        profile.xs.push_back(p.x);
        profile.ys.push_back(p.y);
        profile.radii.push_back(std::hypot(p.x, p.y));
    }
    profiles_.push_back(std::move(profile));
}

MatchResult GeometricRecognizer::recognize(const Path2D& path) const {
    if (templates_.empty()) {
        std::cout << "No templates loaded so no symbols to match.\n";
        return {"Unknown", 0.0};
    }
    const Path2D candidate = normalizePath(path);
    double bestDistance = std::numeric_limits<double>::max();
    int bestIndex = -1;
    // A stroke that is not numeric (a tap, a level line) or has no points is at a non-number
    // distance from every template, and a template that is not numeric from every stroke:
    // neither ever matches.
    if (!candidate.empty() && isNumeric(candidate)) {
        // Templates are tried nearest bound first, and once a bound exceeds the best distance
        // found, no template left can come closer. Ties still go to the template added first.
        const Point2D center = centroid(candidate);
        std::vector<double> dx(candidate.size());
        std::vector<double> dy(candidate.size());
        std::vector<double> radii(candidate.size());
        for (size_t i = 0; i < candidate.size(); ++i) {
            dx[i] = candidate[i].x - center.x;
            dy[i] = candidate[i].y - center.y;
            radii[i] = std::sqrt(dx[i] * dx[i] + dy[i] * dy[i]);
        }
        const double centerOffset = std::hypot(center.x, center.y);
        const double rangeRadians = angleRange_ * kDegreesToRadians;
        std::vector<std::pair<double, size_t>> order;
        order.reserve(templates_.size());
        for (size_t i = 0; i < templates_.size(); ++i) {
            const TemplateProfile& profile = profiles_[i];
            if (!profile.numeric)
                continue;
            const ArcBoundInput bound{dx.data(),
                                      dy.data(),
                                      radii.data(),
                                      profile.xs.data(),
                                      profile.ys.data(),
                                      profile.radii.data(),
                                      std::min(candidate.size(), profile.xs.size()),
                                      std::cos(rangeRadians),
                                      std::sin(rangeRadians),
                                      centerOffset};
            order.emplace_back(arcBound(bound), i);
        }
        std::sort(order.begin(), order.end());
        for (const auto& [bound, index] : order) {
            if (bound > bestDistance + kBoundMargin)
                break;
            const double distance = distanceAtBestAngle(candidate, templates_[index]);
            const bool earlier = bestIndex != -1 && index < static_cast<size_t>(bestIndex);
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
