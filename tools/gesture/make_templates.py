#!/usr/bin/env python3
"""Makes the gesture templates of Twenty Tricks.

Writes the 21 built-in strokes to Classes/gesture/SampleGestures.cpp and the shipped extra
templates to Resources/gesture.json. Every shape is a handful of control points; the stroke then
gets what a finger gives it: a slow start and end, slowing down in the corners, slightly rounded
corners, a gentle wobble, and whole-unit touch positions. Coordinates are design units with y
growing upward, like the game's touches. Seeded, so every run writes the same files.

Usage: python3 tools/gesture/make_templates.py [repository root]
"""

import json
import math
import os
import random
import shutil
import subprocess
import sys

# ---------------------------------------------------------------------------------------------
# Shape outlines: dense point lists, about one unit apart.


def polyline(corners, rounding=0.0):
    """Straight segments through `corners`; each inner corner cut by a short curve."""
    points = [corners[0]]
    for i in range(1, len(corners)):
        a, b = corners[i - 1], corners[i]
        start = _towards(a, b, rounding if i > 1 else 0.0)
        end = _towards(b, a, rounding if i < len(corners) - 1 else 0.0)
        points += _segment(start, end)
        if i < len(corners) - 1:
            after = _towards(b, corners[i + 1], rounding)
            points += _quadratic(end, b, after)
    return points


def spline(controls, steps=40):
    """A Catmull-Rom curve through `controls`."""
    padded = [controls[0]] + list(controls) + [controls[-1]]
    points = []
    for i in range(1, len(padded) - 2):
        p0, p1, p2, p3 = padded[i - 1], padded[i], padded[i + 1], padded[i + 2]
        for step in range(steps):
            t = step / steps
            points.append(tuple(
                0.5 * (2 * p1[k] + (-p0[k] + p2[k]) * t
                       + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t * t
                       + (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t * t * t)
                for k in range(2)))
    points.append(controls[-1])
    return points


def ellipse(cx, cy, rx, ry, start_degrees, sweep_degrees):
    """An elliptic arc; a positive sweep runs counter-clockwise."""
    steps = max(8, int(abs(sweep_degrees) * max(rx, ry) / 57.0))
    return [(cx + rx * math.cos(math.radians(start_degrees + sweep_degrees * i / steps)),
             cy + ry * math.sin(math.radians(start_degrees + sweep_degrees * i / steps)))
            for i in range(steps + 1)]


def spiral(turns, inner, outer):
    """An outward spiral, counter-clockwise from its centre."""
    steps = int(turns * 120)
    points = []
    for i in range(steps + 1):
        t = i / steps
        angle = 2 * math.pi * turns * t
        radius = inner + (outer - inner) * t
        points.append((radius * math.cos(angle), radius * math.sin(angle)))
    return points


def star_tips(radius, start_tip, step):
    """The tips of a five-pointed star in drawing order: from `start_tip` (0 is the top, counted
    counter-clockwise), skipping one tip each time; `step` -2 turns clockwise, +2 the other way."""
    tips = []
    for i in range(6):
        index = (start_tip + step * i) % 5
        angle = math.radians(90 + 72 * index)
        tips.append((radius * math.cos(angle), radius * math.sin(angle)))
    return tips


def _towards(a, b, distance):
    length = math.dist(a, b)
    if length == 0 or distance == 0:
        return a
    t = min(0.45, distance / length)
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def _segment(a, b):
    steps = max(1, int(math.dist(a, b)))
    return [(a[0] + (b[0] - a[0]) * i / steps, a[1] + (b[1] - a[1]) * i / steps)
            for i in range(1, steps + 1)]


def _quadratic(a, control, b):
    steps = max(2, int(math.dist(a, control) + math.dist(control, b)))
    return [((1 - t) ** 2 * a[0] + 2 * (1 - t) * t * control[0] + t * t * b[0],
             (1 - t) ** 2 * a[1] + 2 * (1 - t) * t * control[1] + t * t * b[1])
            for t in (i / steps for i in range(1, steps + 1))]


# ---------------------------------------------------------------------------------------------
# The finger: wobble and uneven speed, then the touch samples.


def arc_lengths(points):
    lengths = [0.0]
    for i in range(1, len(points)):
        lengths.append(lengths[-1] + math.dist(points[i - 1], points[i]))
    return lengths


def wobble(points, rng, amplitude):
    """Shifts the outline by two slow waves, as an unsteady hand does."""
    lengths = arc_lengths(points)
    total = lengths[-1] or 1.0
    waves = [(rng.uniform(0.6, 1.8), rng.uniform(0, 2 * math.pi), rng.uniform(0, 2 * math.pi))
             for _ in range(2)]
    moved = []
    for (x, y), s in zip(points, lengths):
        dx = dy = 0.0
        for weight, (cycles, phase_x, phase_y) in zip((1.0, 0.5), waves):
            dx += weight * math.sin(2 * math.pi * cycles * s / total + phase_x)
            dy += weight * math.sin(2 * math.pi * cycles * s / total + phase_y)
        moved.append((x + amplitude * dx, y + amplitude * dy))
    return moved


def turning(points, i, reach=6):
    """How sharply the outline turns at point i, 0 (straight) to 1 (reverses)."""
    a = points[max(0, i - reach)]
    b = points[i]
    c = points[min(len(points) - 1, i + reach)]
    u = (b[0] - a[0], b[1] - a[1])
    v = (c[0] - b[0], c[1] - b[1])
    nu, nv = math.hypot(*u), math.hypot(*v)
    if nu == 0 or nv == 0:
        return 0.0
    cosine = (u[0] * v[0] + u[1] * v[1]) / (nu * nv)
    return (1 - max(-1.0, min(1.0, cosine))) / 2


def sample(points, count, rng):
    """Takes `count` touch samples at even time steps of a finger whose speed varies: slow at
    both ends and in the corners, a little uneven elsewhere."""
    lengths = arc_lengths(points)
    total = lengths[-1]
    cycles, phase = rng.uniform(1, 3), rng.uniform(0, 2 * math.pi)
    times = [0.0]
    for i in range(1, len(points)):
        s = lengths[i] / total
        speed = 1 + 0.25 * math.sin(2 * math.pi * cycles * s + phase)
        speed *= 0.35 + 0.65 * min(1.0, s / 0.08, (1 - s) / 0.08 + 0.3)
        speed *= 1 - 0.6 * turning(points, i)
        times.append(times[-1] + (lengths[i] - lengths[i - 1]) / max(0.1, speed))
    samples, j = [], 0
    for k in range(count):
        t = times[-1] * k / (count - 1)
        while j < len(times) - 2 and times[j + 1] < t:
            j += 1
        span = times[j + 1] - times[j]
        f = 0.0 if span == 0 else min(1.0, max(0.0, (t - times[j]) / span))
        a, b = points[j], points[j + 1]
        samples.append((a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f))
    return samples


def stroke(outline, count, first, rng, amplitude=1.5):
    """The touch samples of `outline`, moved to start at `first` and rounded to whole units."""
    touches = sample(wobble(outline, rng, amplitude), count, rng)
    dx, dy = first[0] - touches[0][0], first[1] - touches[0][1]
    return [(round(x + dx), round(y + dy)) for x, y in touches]


def level_line(x_from, x_to, y, count, rng):
    """A dead level line: uneven steps along x, every point at the same y."""
    steps = [rng.uniform(0.6, 1.4) for _ in range(count - 1)]
    scale = (x_to - x_from) / sum(steps)
    xs, x = [x_from], float(x_from)
    for step in steps[:-1]:
        x += step * scale
        xs.append(round(x))
    xs.append(x_to)
    return [(x, y) for x in xs]


# ---------------------------------------------------------------------------------------------
# The built-in templates: name, point count, first point, outline.


def built_in_templates():
    def arrow():
        tip = (120.0, 40.0)
        back = math.atan2(-40.0, -120.0)
        barb = [(tip[0] + 35 * math.cos(back + s), tip[1] + 35 * math.sin(back + s))
                for s in (math.radians(32), math.radians(-32))]
        return polyline([(0, 0), tip, barb[0], tip, barb[1]], rounding=3)

    return [
        ("Arrow", 66, (68, 222), arrow()),
        ("Caret", 54, (79, 245), polyline([(0, 0), (48, 85), (96, 2)], rounding=4)),
        ("CheckMark", 49, (91, 185), polyline([(0, 0), (28, -38), (100, 62)], rounding=4)),
        ("Circle", 44, (127, 141), ellipse(0, -50, 52, 49, 90, 368)),
        ("Delete", 53, (123, 129),
         polyline([(0, 0), (70, -75), (2, -73), (72, 2)], rounding=4)),
        ("Diamond", 150, (312, 205),
         polyline([(0, 0), (-50, -65), (0, -130), (50, -65), (2, 2)], rounding=4)),
        ("LeftSquareBracket", 76, (140, 124),
         polyline([(0, 0), (-40, 0), (-42, -110), (0, -112)], rounding=3)),
        ("LeftToRightLine", 31, (80, 160), None),
        ("LineDownDiagonal", 28, (45, 215), polyline([(0, 0), (100, -100)])),
        ("Pigtail", 65, (81, 219),
         spline([(0, 0), (40, 40), (68, 80), (62, 108), (38, 104), (34, 78), (62, 40),
                 (120, 0)])),
        ("QuestionMark", 63, (104, 145),
         spline([(0, 0), (6, 22), (26, 38), (50, 35), (62, 15), (55, -8), (35, -24), (32, -48),
                 (32, -78)])),
        ("Rectangle", 82, (78, 149),
         polyline([(0, 0), (0, -100), (120, -100), (120, 0), (2, 2)], rounding=4)),
        ("RightSquareBracket", 45, (112, 138),
         polyline([(0, 0), (38, 0), (40, -110), (0, -110)], rounding=3)),
        ("RightToLeftLine", 30, (200, 160), None),
        ("RightToLeftLine2", 30, (200, 160), polyline([(0, 0), (-125, 6)])),
        ("RightToLeftSlashDown", 30, (200, 170), polyline([(0, 0), (-120, -40)])),
        ("Spiral", 154, (636, 414), spiral(2.6, 4, 120)),
        ("Star", 109, (75, 250), polyline(star_tips(75, 0, -2), rounding=2)),
        ("Triangle", 66, (137, 139),
         polyline([(0, 0), (-50, -90), (50, -90), (2, 2)], rounding=4)),
        ("V", 47, (89, 164), polyline([(0, 0), (40, -100), (80, 0)], rounding=4)),
        ("X", 51, (87, 142), polyline([(0, 0), (80, -90), (80, 0), (0, -90)], rounding=4)),
    ]


def make_built_ins():
    rng = random.Random(1402)
    templates = []
    for name, count, first, outline in built_in_templates():
        if name == "LeftToRightLine":
            points = level_line(80, 202, 160, count, rng)
        elif name == "RightToLeftLine":
            points = level_line(200, 70, 160, count, rng)
        else:
            points = stroke(outline, count, first, rng)
        if name == "Star":
            # The pen lands with a small hook before it runs down to the lower right tip.
            points[1:3] = [(75, 247), (77, 244)]
        assert len(points) == count and points[0] == first, name
        templates.append((name, points))
    return templates


# ---------------------------------------------------------------------------------------------
# The shipped extra templates: the star from every tip, both ways round.


def make_extra_templates():
    rng = random.Random(1403)
    templates = []
    for start_tip in range(5):
        for step in (-2, 2):
            outline = polyline(star_tips(rng.uniform(70, 90), start_tip, step), rounding=2)
            templates.append(("Star", stroke(outline, 64, (400, 300), rng)))
    # Shapes that, drawn another way than their built-in template, came nearest to a star.
    # An X started at its top right corner:
    templates.append(("X", stroke(polyline([(0, 0), (-80, -90), (-80, 0), (0, -90)], rounding=4),
                                  51, (400, 300), rng)))
    # Spirals of fewer and more turns: they end at other angles than the built-in one.
    for turns in (2.0, 2.3, 2.9):
        templates.append(("Spiral", stroke(spiral(turns, 4, 120), 96, (400, 300), rng)))
    return templates


# ---------------------------------------------------------------------------------------------
# Output.


def function_name(name):
    return "getGesture" + name


def constant_name(name):
    return "k" + name


def format_points(points, indent="    ", width=100):
    lines, line = [], indent
    for i, (x, y) in enumerate(points):
        item = "{%d, %d}" % (x, y) + ("," if i < len(points) - 1 else "")
        if len(line) + len(item) + 1 > width:
            lines.append(line.rstrip())
            line = indent
        line += item + " "
    lines.append(line.rstrip())
    return "\n".join(lines)


def write_sample_gestures(path, templates):
    out = [
        "// The built-in gesture templates. Written by tools/gesture/make_templates.py: change the",
        "// script and run it again rather than editing the points here.",
        '#include "gesture/SampleGestures.h"',
        "",
        "#include <cstddef>",
        "",
        "namespace Gesture {",
        "namespace {",
        "",
        "template <std::size_t N>",
        "Path2D toPath(const Point2D (&points)[N]) {",
        "    return Path2D(points, points + N);",
        "}",
        "",
    ]
    for name, points in templates:
        out.append("constexpr Point2D %s[] = {" % constant_name(name))
        out.append(format_points(points))
        out.append("};")
        out.append("")
    out.append("constexpr SampleGestures::Entry kCatalogue[] = {")
    for name, _ in templates:
        out.append('    {"%s", &SampleGestures::%s},' % (name, function_name(name)))
    out.append("};")
    out.append("")
    out.append("}  // namespace")
    out.append("")
    out.append("std::span<const SampleGestures::Entry> SampleGestures::catalogue() "
               "{ return kCatalogue; }")
    out.append("")
    for name, _ in templates:
        out.append("Path2D SampleGestures::%s() { return toPath(%s); }"
                   % (function_name(name), constant_name(name)))
    out.append("")
    out.append("}  // namespace Gesture")
    with open(path, "w") as file:
        file.write("\n".join(out) + "\n")
    # The repository's layout for C++ (aligned columns of points) comes from its .clang-format.
    if shutil.which("clang-format"):
        subprocess.run(["clang-format", "-i", path], check=True)


def write_template_file(path, templates):
    document = [{"name": name, "path": [{"x": x, "y": y} for x, y in points]}
                for name, points in templates]
    with open(path, "w") as file:
        file.write(json.dumps(document, separators=(",", ":")) + "\n")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    write_sample_gestures(os.path.join(root, "Classes", "gesture", "SampleGestures.cpp"),
                          make_built_ins())
    write_template_file(os.path.join(root, "Resources", "gesture.json"), make_extra_templates())


if __name__ == "__main__":
    main()
