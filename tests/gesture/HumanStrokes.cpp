/*
 * Turns a few control points in a space of about -1 to 1 into touch positions that look like a
 * finger stroke. Hand::star() and Hand::otherShape() choose the controls and pass them to
 * Hand::draw(), which shifts them and builds a dense outline, with cornerPath() for sharp shapes
 * or catmullRom() for smooth ones. It then stretches, wobbles, tilts and places the outline, gives
 * each point a time, and samples it at even times, so touches crowd where the finger is slow. All
 * randomness comes from one generator, so a stroke depends on the seed and on every random call
 * made before it.
 */
#include "HumanStrokes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace HumanStrokes {
namespace {

using Gesture::Path2D;
using Gesture::Point2D;

constexpr double kPi = std::numbers::pi;

Point2D lerp(Point2D a, Point2D b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

double distance(Point2D a, Point2D b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The point `length` away from `from` on the way to `to`, but at most 0.45 of the way, so two cuts
// from both ends of one segment cannot meet. Coinciding points give `from`, which avoids dividing
// by zero.
Point2D towards(Point2D from, Point2D to, double length) {
    const double d = distance(from, to);
    return d == 0 ? from : lerp(from, to, std::min(0.45, length / d));
}

// Appends the straight run from `a` to `b` in steps of about 0.01 shape units.
void appendLine(Path2D& out, Point2D a, Point2D b) {
    // At least one step, so `b` is appended even when it equals `a`. `a` itself is left out
    // because the caller's path already ends there. The count is rounded down: a length of 0.057
    // gives 5 steps of 0.0114.
    const int steps = std::max(1, static_cast<int>(distance(a, b) / 0.01));
    for (int i = 1; i <= steps; ++i)
        out.push_back(lerp(a, b, static_cast<double>(i) / steps));
}

// A quadratic Bezier curve that leaves `a` towards `control` and arrives at `b`. Like appendLine()
// it leaves out `a`, which must already be the last point.
void appendQuadratic(Path2D& out, Point2D a, Point2D control, Point2D b) {
    // The two control legs are never shorter than the curve, so the steps along it average about
    // 0.01 or less.
    const int steps =
        std::max(2, static_cast<int>((distance(a, control) + distance(control, b)) / 0.01));
    for (int i = 1; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        out.push_back(lerp(lerp(a, control, t), lerp(control, b, t), t));
    }
}

// A smooth curve through every control point, which must number at least one. Both end points are
// doubled, so the first and last segments also have the four neighbours the formula needs.
Path2D catmullRom(const Path2D& controls) {
    Path2D padded;
    padded.push_back(controls.front());
    padded.insert(padded.end(), controls.begin(), controls.end());
    padded.push_back(controls.back());
    Path2D out{controls.front()};
    // One pass for each segment from p1 to p2: 8 controls make 10 padded points and 7 segments.
    for (size_t i = 1; i + 2 < padded.size(); ++i) {
        const Point2D p0 = padded[i - 1], p1 = padded[i], p2 = padded[i + 1], p3 = padded[i + 2];
        const int steps = std::max(4, static_cast<int>(distance(p1, p2) / 0.01));
        for (int step = 1; step <= steps; ++step) {
            const double t = static_cast<double>(step) / steps;
            auto blend = [t](double a, double b, double c, double d) {
                // At t = 0 this is b and at t = 1 it is c, so neighbouring segments meet exactly
                // at the controls; a and d only shape the bend.
                return 0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t * t +
                              (-a + 3 * b - 3 * c + d) * t * t * t);
            };
            out.push_back({blend(p0.x, p1.x, p2.x, p3.x), blend(p0.y, p1.y, p2.y, p3.y)});
        }
    }
    return out;
}

// Returns count + 1 points on the unit circle, both ends included. A positive sweep goes
// counter-clockwise with y up.
Path2D ellipseControls(double startDegrees, double sweepDegrees, int count) {
    Path2D controls;
    for (int i = 0; i <= count; ++i) {
        const double angle = (startDegrees + sweepDegrees * i / count) * kPi / 180.0;
        controls.push_back({std::cos(angle), std::sin(angle)});
    }
    return controls;
}

// The corners of a closed polygon from corner `start`, going either way round, back to start.
Path2D closedFrom(const Path2D& corners, int start, bool forward) {
    Path2D path;
    const int n = static_cast<int>(corners.size());
    for (int i = 0; i <= n; ++i) {
        // The remainder of a negative number is negative in C++, hence the second `+ n) % n`.
        // Backwards from corner 0 of a triangle, i = 1 gives -1, then 2, so the order is 0, 2, 1,
        // 0.
        const int index = ((start + (forward ? i : -i)) % n + n) % n;
        path.push_back(corners[static_cast<size_t>(index)]);
    }
    return path;
}

Path2D reversed(Path2D path) {
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace

// The generator yields 0 to 2^32 - 1, so the fraction is at least 0 and below 1. Each call takes
// exactly one number from it.
double Hand::uniform(double low, double high) {
    return low + (high - low) * (static_cast<double>(random_()) / 4294967296.0);
}

// Since uniform(0, 1) stays below 1, probability 0 never succeeds and 1 always does.
bool Hand::chance(double probability) {
    return uniform(0, 1) < probability;
}

// Must match the switch in otherShape(): cases 0 to 15 and the default, which draws kind 16.
// Callers take their index modulo this, so a new case is not drawn by them until the number grows.
int Hand::shapeKinds() {
    return 17;
}

DrawnStroke Hand::star(int startTip, bool clockwise) {
    Path2D tips;
    // Going on by two tips each time draws the star's crossing edges; steps of one would draw a
    // pentagon. From tip 0 the order is 0, 2, 4, 1, 3, 0, or clockwise 0, 3, 1, 4, 2, 0.
    const int step = clockwise ? -2 : 2;
    for (int i = 0; i <= 5; ++i) {
        const int index = ((startTip + step * i) % 5 + 5) % 5;
        const double angle = (90.0 + 72.0 * index) * kPi / 180.0;
        tips.push_back({std::cos(angle), std::sin(angle)});
    }
    return {"Star", draw(tips, false)};
}

// Controls are listed in drawing order with y up. The last argument of draw() picks a smooth curve
// (true) or straight runs with corners (false).
DrawnStroke Hand::otherShape(int kind) {
    switch (kind) {
        case 0: {
            // In five of the six the middle control is moved 0.03 aside, so the smooth curve bends
            // slightly; in the falling diagonal it stays on the line.
            static const Path2D lines[] = {{{-1, 0}, {0, 0.03}, {1, 0}},
                                           {{1, 0}, {0, -0.03}, {-1, 0}},
                                           {{0, 1}, {0.03, 0}, {0, -1}},
                                           {{0, -1}, {-0.03, 0}, {0, 1}},
                                           {{-0.7, 0.7}, {0.02, -0.02}, {0.7, -0.7}},
                                           {{-0.7, -0.7}, {0, 0.03}, {0.7, 0.7}}};
            return {"line", draw(lines[random_() % 6], true)};
        }
        case 1: {
            // The sign sets the direction. A sweep of 350 leaves a gap of 10 degrees, while 380
            // runs 20 degrees over the start.
            const double sweep = uniform(350, 380) * (chance(0.5) ? 1 : -1);
            return {"circle", draw(ellipseControls(uniform(0, 360), sweep, 12), true)};
        }
        case 2:
            return {"check mark", draw({{-0.6, 0.1}, {-0.2, -0.4}, {0.8, 0.7}}, false)};
        case 3:
            return {"caret", draw({{-0.7, -0.6}, {0, 0.7}, {0.7, -0.6}}, false)};
        case 4:
            return {"V", draw({{-0.6, 0.7}, {0, -0.7}, {0.6, 0.7}}, false)};
        case 5: {
            // One stroke without lifting: both diagonals, joined by a vertical run along one side.
            const Path2D fromLeft{{-0.7, 0.7}, {0.7, -0.7}, {0.7, 0.7}, {-0.7, -0.7}};
            const Path2D fromRight{{0.7, 0.7}, {-0.7, -0.7}, {-0.7, 0.7}, {0.7, -0.7}};
            return {"X", draw(chance(0.5) ? fromLeft : fromRight, false)};
        }
        case 6: {
            Path2D zigzag;
            if (chance(0.3)) {
                zigzag = {{-0.7, 0.6}, {0.7, 0.6}, {-0.7, -0.6}, {0.7, -0.6}};
            } else {
                // 3 to 5 segments spread over x from -0.8 to 0.8, with y changing sign at each
                // point. Four segments put the points at -0.8, -0.4, 0, 0.4 and 0.8.
                const int segments = 3 + static_cast<int>(random_() % 3);
                const double firstY = chance(0.5) ? 0.5 : -0.5;
                for (int i = 0; i <= segments; ++i) {
                    zigzag.push_back({-0.8 + 1.6 * i / segments, i % 2 == 0 ? firstY : -firstY});
                }
            }
            return {"zig-zag", draw(chance(0.5) ? zigzag : reversed(zigzag), false)};
        }
        case 7: {
            const Point2D tail{-0.8, chance(0.5) ? -0.3 : 0.0};
            const Point2D tip{0.7, 0.2};
            // The direction from the tip back along the shaft. Each barb leaves the tip 0.55
            // radians, about 31.5 degrees, to one side of it.
            const double back = std::atan2(tail.y - tip.y, tail.x - tip.x);
            const double barb = uniform(0.25, 0.4);
            const Point2D up{tip.x + barb * std::cos(back - 0.55),
                             tip.y + barb * std::sin(back - 0.55)};
            const Point2D down{tip.x + barb * std::cos(back + 0.55),
                               tip.y + barb * std::sin(back + 0.55)};
            // The tip comes twice because the finger returns to it between the barbs.
            return {"arrow", draw({tail, tip, up, tip, down}, false)};
        }
        case 8: {
            const Path2D corners{{0, 0.8}, {-0.8, -0.6}, {0.8, -0.6}};
            return {"triangle",
                    draw(closedFrom(corners, static_cast<int>(random_() % 3), chance(0.5)), false)};
        }
        case 9: {
            const Path2D corners{{-0.8, 0.6}, {-0.8, -0.6}, {0.8, -0.6}, {0.8, 0.6}};
            return {"rectangle",
                    draw(closedFrom(corners, static_cast<int>(random_() % 4), chance(0.5)), false)};
        }
        case 10:
            return {"left bracket",
                    draw({{0.4, 0.8}, {-0.4, 0.8}, {-0.4, -0.8}, {0.4, -0.8}}, false)};
        case 11:
            return {"right bracket",
                    draw({{-0.4, 0.8}, {0.4, 0.8}, {0.4, -0.8}, {-0.4, -0.8}}, false)};
        case 12:
            return {"question mark", draw({{-0.5, 0.4},
                                           {-0.35, 0.75},
                                           {0, 0.9},
                                           {0.4, 0.7},
                                           {0.45, 0.3},
                                           {0.1, 0},
                                           {0, -0.3},
                                           {0, -0.9}},
                                          true)};
        case 13: {
            Path2D spiral;
            // With 48 intervals even three turns keep 16 controls to a turn, 22.5 degrees apart,
            // close enough for the curve to stay round.
            const double turns = uniform(2.0, 3.0);
            for (int i = 0; i <= 48; ++i) {
                const double t = i / 48.0;
                const double angle = 2 * kPi * turns * t;
                spiral.push_back(
                    {(0.05 + 0.95 * t) * std::cos(angle), (0.05 + 0.95 * t) * std::sin(angle)});
            }
            return {"spiral", draw(spiral, true)};
        }
        case 14:
            return {"pigtail", draw({{-1, -0.9},
                                     {-0.3, -0.2},
                                     {0.1, 0.5},
                                     {0, 0.9},
                                     {-0.35, 0.85},
                                     {-0.4, 0.4},
                                     {0.1, -0.2},
                                     {1, -0.9}},
                                    true)};
        case 15:
            // The diagonals of the X again, but joined along the bottom instead of a side.
            return {"delete", draw({{-0.7, 0.7}, {0.7, -0.7}, {-0.7, -0.7}, {0.7, 0.7}}, false)};
        default:
            return {"diamond", draw({{0, 0.9}, {-0.6, 0}, {0, -0.9}, {0.6, 0}, {0, 0.9}}, false)};
    }
}

// Joins the corners with straight runs and rounded turns, keeping the first and last points exact.
// `segmentStart` is where the finger really is after the last turn, which is not the corner itself
// if it overshot or rounded it. Needs at least one corner.
Path2D Hand::cornerPath(const Path2D& corners) {
    Path2D out{corners.front()};
    Point2D segmentStart = corners.front();
    for (size_t i = 1; i + 1 < corners.size(); ++i) {
        const Point2D before = corners[i - 1];
        const Point2D corner = corners[i];
        const Point2D after = corners[i + 1];
        const double incoming = distance(before, corner);
        // Past the corner a little, then off towards the next one from where the finger is.
        Point2D turn = corner;
        // The length check guards the divisions below; when it fails, no random number is used for
        // the chance.
        if (incoming > 0 && chance(0.5)) {
            // Going on 2 to 10 percent of the side's length: from (0, 0) to a corner at (1, 0), 10
            // percent puts the turn at (1.1, 0).
            const double overshoot = uniform(0.02, 0.10) * incoming;
            turn = {corner.x + (corner.x - before.x) / incoming * overshoot,
                    corner.y + (corner.y - before.y) / incoming * overshoot};
        }
        // At most 0.12 of the shorter side, so sides of 1.0 and 0.5 allow 0.06. The cap in
        // towards() is therefore not reached here.
        const double radius =
            uniform(0.0, 0.12) * std::min(distance(segmentStart, turn), distance(turn, after));
        const Point2D curveIn = towards(turn, segmentStart, radius);
        const Point2D curveOut = towards(turn, after, radius);
        appendLine(out, segmentStart, curveIn);
        appendQuadratic(out, curveIn, turn, curveOut);
        segmentStart = curveOut;
    }
    appendLine(out, segmentStart, corners.back());
    return out;
}

// Takes the controls by value because it moves them. They must give an outline with some length,
// as `total` is a divisor below.
Path2D Hand::draw(Path2D controls, bool curved) {
    // A shape is never drawn quite as meant: every control point lands a little off.
    for (Point2D& p : controls) {
        // The first and last controls of a closed shape move separately, so its ends can lie up to
        // about 0.1 apart on each axis.
        p.x += uniform(-0.05, 0.05);
        p.y += uniform(-0.05, 0.05);
    }
    const Path2D outline = curved ? catmullRom(controls) : cornerPath(controls);

    // Controls reach about 1 from the middle, so this is roughly half the width: 100 gives a shape
    // about 200 wide before stretching.
    const double size = uniform(50, 160);
    const double scaleX = size * uniform(0.8, 1.25);
    const double scaleY = size * uniform(0.8, 1.25);
    const double tilt = uniform(-15, 15) * kPi / 180.0;
    const Point2D place{uniform(250, 710), uniform(200, 440)};
    const double wobble = size * uniform(0.01, 0.025);
    const double waveX = uniform(0.5, 2.0), waveY = uniform(0.5, 2.0);
    const double phaseX = uniform(0, 2 * kPi), phaseY = uniform(0, 2 * kPi);

    // Running length along the outline in shape units. Divided by the total it gives s, from 0 at
    // the start to 1 at the end, which drives both the wobble and the speed.
    std::vector<double> lengths{0};
    for (size_t i = 1; i < outline.size(); ++i) {
        lengths.push_back(lengths.back() + distance(outline[i - 1], outline[i]));
    }
    const double total = lengths.back();
    Path2D drawn;
    for (size_t i = 0; i < outline.size(); ++i) {
        const double s = lengths[i] / total;
        const double x = outline[i].x * scaleX + wobble * std::sin(2 * kPi * waveX * s + phaseX);
        const double y = outline[i].y * scaleY + wobble * std::sin(2 * kPi * waveY * s + phaseY);
        // The tilt comes after the stretch, so the stretch follows the shape's own axes.
        drawn.push_back({place.x + x * std::cos(tilt) - y * std::sin(tilt),
                         place.y + x * std::sin(tilt) + y * std::cos(tilt)});
    }

    // The finger: slow off the mark and at the end, slower where the outline turns, uneven in
    // between; the screen samples it sixty times a second.
    std::vector<double> times{0};
    const double speedWave = uniform(1, 3), speedPhase = uniform(0, 2 * kPi);
    const size_t reach = 8;
    for (size_t i = 1; i < drawn.size(); ++i) {
        const double s = lengths[i] / total;
        double speed = 1 + 0.3 * std::sin(2 * kPi * speedWave * s + speedPhase);
        // Full speed between s = 0.08 and about 0.94. The factor starts at 0.35, is 0.675 at s =
        // 0.04, and ends at 0.35 + 0.65 * 0.3 = 0.545.
        speed *= 0.35 + 0.65 * std::min({1.0, s / 0.08, (1 - s) / 0.08 + 0.3});
        // The direction is compared over 8 points each way, cut off at the ends, because single
        // steps are too short to show a rounded corner.
        const Point2D a = drawn[i >= reach ? i - reach : 0];
        const Point2D c = drawn[std::min(drawn.size() - 1, i + reach)];
        const double ux = drawn[i].x - a.x, uy = drawn[i].y - a.y;
        const double vx = c.x - drawn[i].x, vy = c.y - drawn[i].y;
        const double norms = std::hypot(ux, uy) * std::hypot(vx, vy);
        // The cosine between both directions: straight on keeps the speed, a right angle or
        // sharper halves it. At the last point `c` is the point itself, so the norm is 0 and the
        // step is skipped.
        if (norms > 0)
            speed *= 0.5 + 0.5 * std::max(0.0, (ux * vx + uy * vy) / norms);
        // The unit of time does not matter, since only shares of the total are used below. The
        // factors above go no lower than 0.7 * 0.35 * 0.5 = 0.1225, so the floor of 0.1 is a
        // safeguard.
        times.push_back(times.back() + distance(drawn[i - 1], drawn[i]) / std::max(0.1, speed));
    }
    const double frames = uniform(30, 100);
    const double jitter = uniform(0.3, 1.2);
    Path2D touches;
    size_t j = 0;
    for (int frame = 0; frame <= static_cast<int>(frames); ++frame) {
        // Frame 0 falls on the start and the last frame on the end, which gives 31 to 100 touches.
        const double t = times.back() * frame / std::floor(frames);
        // Time only grows, so `j` never has to go back. The bound keeps j + 1 a valid index.
        while (j + 2 < times.size() && times[j + 1] < t)
            ++j;
        const double span = times[j + 1] - times[j];
        // Repeated outline points, as from a corner with radius 0, take no time, and the check
        // avoids dividing by that zero.
        const double f = span == 0 ? 0 : std::clamp((t - times[j]) / span, 0.0, 1.0);
        const Point2D p = lerp(drawn[j], drawn[j + 1], f);
        // Touch positions arrive as floats.
        touches.push_back({static_cast<float>(p.x + uniform(-jitter, jitter)),
                           static_cast<float>(p.y + uniform(-jitter, jitter))});
    }
    return touches;
}

}  // namespace HumanStrokes
