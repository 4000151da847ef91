#include "gesture/GeometricRecognizer.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <numbers>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TT_GESTURE_X86 1
#endif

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

// Templates matched side by side: one lane of a vector register each.
constexpr size_t kLanes = 4;

// What the point-distance sums of one step of a group search need. The candidate is given as
// offsets from its centroid; the templates' points are interleaved, x of point i of lane l at
// [i * kLanes + l], so one load fetches point i of every lane.
struct LaneSums {
    const double* dx;
    const double* dy;
    size_t count;
    Point2D center;
    const double* templateX;
    const double* templateY;
    const double* cosines;  // per lane
    const double* sines;    // per lane
    double* sums;           // per lane, out
};

// Each lane's sum runs point by point in order with the very operations of rotatedPathDistance,
// so every lane's mean is that function's result to the last bit, on every code path below.
// (A sum split into several running sums would be faster and differ in the last bits, which is
// enough to change a close call between two templates.)
void sumLanesPortable(const LaneSums& job) {
    for (size_t lane = 0; lane < kLanes; ++lane) {
        const double cosine = job.cosines[lane];
        const double sine = job.sines[lane];
        double sum = 0;
        for (size_t i = 0; i < job.count; ++i) {
            const double x = job.center.x + job.dx[i] * cosine - job.dy[i] * sine;
            const double y = job.center.y + job.dx[i] * sine + job.dy[i] * cosine;
            const double ex = x - job.templateX[i * kLanes + lane];
            const double ey = y - job.templateY[i * kLanes + lane];
            sum += std::sqrt(ex * ex + ey * ey);
        }
        job.sums[lane] = sum;
    }
}

#if defined(TT_GESTURE_X86)
// All four lanes in one register, four square roots per instruction. Built for AVX alone, never
// FMA, since a fused multiply-add rounds differently from the plain computation.
__attribute__((target("avx"))) void sumLanesAvx(const LaneSums& job) {
    const __m256d cx = _mm256_set1_pd(job.center.x);
    const __m256d cy = _mm256_set1_pd(job.center.y);
    const __m256d cosine = _mm256_loadu_pd(job.cosines);
    const __m256d sine = _mm256_loadu_pd(job.sines);
    __m256d sum = _mm256_setzero_pd();
    for (size_t i = 0; i < job.count; ++i) {
        const __m256d px = _mm256_broadcast_sd(job.dx + i);
        const __m256d py = _mm256_broadcast_sd(job.dy + i);
        const __m256d x =
            _mm256_sub_pd(_mm256_add_pd(cx, _mm256_mul_pd(px, cosine)), _mm256_mul_pd(py, sine));
        const __m256d y =
            _mm256_add_pd(_mm256_add_pd(cy, _mm256_mul_pd(px, sine)), _mm256_mul_pd(py, cosine));
        const __m256d ex = _mm256_sub_pd(x, _mm256_loadu_pd(job.templateX + i * kLanes));
        const __m256d ey = _mm256_sub_pd(y, _mm256_loadu_pd(job.templateY + i * kLanes));
        sum = _mm256_add_pd(
            sum, _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(ex, ex), _mm256_mul_pd(ey, ey))));
    }
    _mm256_storeu_pd(job.sums, sum);
}
#endif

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

#if defined(TT_GESTURE_X86)
// The sum of the bound's point distances, four points at a time, in any order: it is a bound,
// not a result. Returns the sum of the first `done` points.
__attribute__((target("avx"))) double arcBoundSumAvx(const ArcBoundInput& in, size_t& done) {
    const __m256d cosW = _mm256_set1_pd(in.cosRange);
    const __m256d sinW = _mm256_set1_pd(in.sinRange);
    const __m256d slack = _mm256_set1_pd(kArcSlack);
    const __m256d two = _mm256_set1_pd(2.0);
    const __m256d zero = _mm256_setzero_pd();
    const __m256d signBit = _mm256_set1_pd(-0.0);
    __m256d sum = _mm256_setzero_pd();
    size_t i = 0;
    for (; i + 4 <= in.count; i += 4) {
        const __m256d vx = _mm256_loadu_pd(in.dx + i), vy = _mm256_loadu_pd(in.dy + i);
        const __m256d r = _mm256_loadu_pd(in.radii + i);
        const __m256d tx = _mm256_loadu_pd(in.templateX + i);
        const __m256d ty = _mm256_loadu_pd(in.templateY + i);
        const __m256d rho = _mm256_loadu_pd(in.templateRadii + i);
        const __m256d dot = _mm256_add_pd(_mm256_mul_pd(vx, tx), _mm256_mul_pd(vy, ty));
        const __m256d cross =
            _mm256_andnot_pd(signBit, _mm256_sub_pd(_mm256_mul_pd(vx, ty), _mm256_mul_pd(vy, tx)));
        const __m256d within =
            _mm256_cmp_pd(dot, _mm256_mul_pd(_mm256_mul_pd(rho, r), cosW), _CMP_GE_OQ);
        const __m256d squares = _mm256_add_pd(_mm256_mul_pd(rho, rho), _mm256_mul_pd(r, r));
        const __m256d reach = _mm256_add_pd(_mm256_mul_pd(dot, cosW), _mm256_mul_pd(cross, sinW));
        const __m256d toEnd = _mm256_sqrt_pd(
            _mm256_max_pd(zero, _mm256_sub_pd(_mm256_sub_pd(squares, _mm256_mul_pd(two, reach)),
                                              _mm256_mul_pd(slack, squares))));
        const __m256d across = _mm256_andnot_pd(signBit, _mm256_sub_pd(rho, r));
        // A mask select: GCC turns a blend of a comparison into a branch per lane.
        sum = _mm256_add_pd(
            sum, _mm256_or_pd(_mm256_and_pd(within, across), _mm256_andnot_pd(within, toEnd)));
    }
    alignas(32) double parts[4];
    _mm256_store_pd(parts, sum);
    done = i;
    return (parts[0] + parts[1]) + (parts[2] + parts[3]);
}

// Whether this processor runs the AVX forms above, asked once. Only x86 has them to ask for.
bool useAvx() {
    static const bool hasAvx = __builtin_cpu_supports("avx");
    return hasAvx;
}
#endif

// The point-distance sums of one step, in the fastest form this processor runs.
void sumLanes(const LaneSums& job) {
#if defined(TT_GESTURE_X86)
    if (useAvx()) {
        sumLanesAvx(job);
        return;
    }
#endif
    sumLanesPortable(job);
}

// The bound described at ArcBoundInput.
double arcBound(const ArcBoundInput& in) {
    size_t i = 0;
    double sum = 0;
#if defined(TT_GESTURE_X86)
    if (useAvx())
        sum = arcBoundSumAvx(in, i);
#endif
    for (; i < in.count; ++i) {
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
      shouldIgnoreRotation_(false) {
    planRotationSearch();
}

void GeometricRecognizer::setRotationInvariance(bool enabled) {
    shouldIgnoreRotation_ = enabled;
    angleRange_ = enabled ? 45.0 : 15.0;
    planRotationSearch();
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
    TemplateProfile profile{isNumeric(points), {}, {}, {}};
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
                                      rangeTurn_.cosine,
                                      rangeTurn_.sine,
                                      centerOffset};
            order.emplace_back(arcBound(bound), i);
        }
        std::sort(order.begin(), order.end());
        auto consider = [&](size_t index, double distance) {
            const bool earlier = bestIndex != -1 && index < static_cast<size_t>(bestIndex);
            if (distance < bestDistance || (distance == bestDistance && earlier)) {
                bestDistance = distance;
                bestIndex = static_cast<int>(index);
            }
        };
        // Up to four templates are matched at once; the best distance, and with it the cut-off,
        // is brought up to date after each group.
        std::vector<double> packed;
        size_t next = 0;
        while (next < order.size()) {
            const Path2D* group[kLanes];
            size_t groupIndices[kLanes];
            size_t groupSize = 0;
            for (; next < order.size() && groupSize < kLanes; ++next) {
                const auto [bound, index] = order[next];
                if (bound > bestDistance + kBoundMargin) {
                    next = order.size();
                    break;
                }
                const Path2D& points = templates_[index].points;
                if (points.size() < candidate.size()) {
                    // Shorter than the stroke (never seen from resampling): compared alone.
                    consider(index, distanceAtBestAngle(candidate, templates_[index]));
                    continue;
                }
                group[groupSize] = &points;
                groupIndices[groupSize] = index;
                ++groupSize;
            }
            if (groupSize == 0)
                break;
            double distances[kLanes];
            bestAngleDistances(dx, dy, center, group, groupSize, packed, distances);
            for (size_t lane = 0; lane < groupSize; ++lane)
                consider(groupIndices[lane], distances[lane]);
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

GeometricRecognizer::Probe GeometricRecognizer::probeAt(double degrees) {
    const double radians = degrees * kDegreesToRadians;
    return {std::cos(radians), std::sin(radians)};
}

void GeometricRecognizer::planRotationSearch() {
    const double phi = goldenRatio_;
    const double a = -angleRange_;
    const double b = angleRange_;
    const double x1 = phi * a + (1.0 - phi) * b;
    const double x2 = (1.0 - phi) * a + phi * b;
    openingProbes_[0] = probeAt(x1);
    openingProbes_[1] = probeAt(x2);
    rangeTurn_ = probeAt(angleRange_);
    searchPlan_.clear();
    planSearchState(a, b, x1, x2, {}, false);
}

int GeometricRecognizer::planSearchState(double a, double b, double x1, double x2, Probe probe,
                                         bool probeIsFirst) {
    // The same arithmetic as the loop in distanceAtBestAngle, so the same angles to the bit.
    const int index = static_cast<int>(searchPlan_.size());
    searchPlan_.push_back({probe, probeIsFirst, {-1, -1}});
    if (std::abs(b - a) > anglePrecision_) {
        const double phi = goldenRatio_;
        const double lowerX1 = phi * a + (1.0 - phi) * x2;
        const int lower = planSearchState(a, x2, lowerX1, x1, probeAt(lowerX1), true);
        const double upperX2 = (1.0 - phi) * x1 + phi * b;
        const int upper = planSearchState(x1, b, x2, upperX2, probeAt(upperX2), false);
        searchPlan_[static_cast<size_t>(index)].next[0] = lower;
        searchPlan_[static_cast<size_t>(index)].next[1] = upper;
    }
    return index;
}

// The golden-section search of distanceAtBestAngle, run for a group of templates in step: every
// step tries one rotation per template, each template following its own path through the
// planned states, and all their point distances are summed together by sumLanes. A template
// whose search has ended idles in its lane until the longest search ends.
void GeometricRecognizer::bestAngleDistances(const std::vector<double>& dx,
                                             const std::vector<double>& dy, Point2D center,
                                             const Path2D* const* group, size_t groupSize,
                                             std::vector<double>& packed, double* distances) const {
    const size_t count = dx.size();
    // Lanes left empty in a last group keep what they held: their sums are never read.
    packed.resize(2 * count * kLanes);
    double* templateX = packed.data();
    double* templateY = packed.data() + count * kLanes;
    for (size_t lane = 0; lane < groupSize; ++lane) {
        const Path2D& points = *group[lane];
        for (size_t i = 0; i < count; ++i) {
            templateX[i * kLanes + lane] = points[i].x;
            templateY[i * kLanes + lane] = points[i].y;
        }
    }
    double cosines[kLanes];
    double sines[kLanes];
    double sums[kLanes];
    const LaneSums job{dx.data(), dy.data(), count, center, templateX,
                       templateY, cosines,   sines, sums};
    const double pointCount = static_cast<double>(count);
    auto tryInEveryLane = [&](Probe probe, double* means) {
        std::fill(std::begin(cosines), std::end(cosines), probe.cosine);
        std::fill(std::begin(sines), std::end(sines), probe.sine);
        sumLanes(job);
        for (size_t lane = 0; lane < kLanes; ++lane)
            means[lane] = sums[lane] / pointCount;
    };
    double f1[kLanes];
    double f2[kLanes];
    tryInEveryLane(openingProbes_[0], f1);
    tryInEveryLane(openingProbes_[1], f2);
    int state[kLanes];
    std::fill(std::begin(state), std::end(state), 0);
    for (;;) {
        bool searching = false;
        for (size_t lane = 0; lane < groupSize; ++lane) {
            if (state[lane] == -1)
                continue;
            const SearchState& current = searchPlan_[static_cast<size_t>(state[lane])];
            const int next = current.next[f1[lane] < f2[lane] ? 0 : 1];
            if (next == -1) {
                distances[lane] = std::min(f1[lane], f2[lane]);
                state[lane] = -1;
                continue;
            }
            const Probe& probe = searchPlan_[static_cast<size_t>(next)].probe;
            cosines[lane] = probe.cosine;
            sines[lane] = probe.sine;
            state[lane] = next;
            searching = true;
        }
        if (!searching)
            return;
        sumLanes(job);
        for (size_t lane = 0; lane < groupSize; ++lane) {
            if (state[lane] == -1)
                continue;
            const double mean = sums[lane] / pointCount;
            if (searchPlan_[static_cast<size_t>(state[lane])].probeIsFirst) {
                f2[lane] = f1[lane];
                f1[lane] = mean;
            } else {
                f1[lane] = f2[lane];
                f2[lane] = mean;
            }
        }
    }
}

}  // namespace Gesture
