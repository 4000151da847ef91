// The recognizer: its built-in templates, matching, and the strokes that cannot match.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <sstream>

#include "engine/Engine.h"
#include "engine/core/FileUtils.h"
#include "gesture/GeometricRecognizer.h"
#include "gesture/SampleGestures.h"

namespace {

using Gesture::GeometricRecognizer;
using Gesture::Path2D;
using Gesture::Point2D;
using Gesture::SampleGestures;

// Collects what the recognizer writes to standard output while it lives.
class CoutCapture {
  public:
    // rdbuf() installs the new buffer and returns the old one, which is kept for the destructor.
    CoutCapture() : previous_(std::cout.rdbuf(buffer_.rdbuf())) {}
    // Runs before `buffer_` is destroyed, so std::cout is never left pointing at a dead buffer.
    ~CoutCapture() { std::cout.rdbuf(previous_); }
    std::string text() const { return buffer_.str(); }

  private:
    // Must stay declared before `previous_`: members are built in this order, and the initializer
    // of `previous_` already uses this buffer.
    std::ostringstream buffer_;
    std::streambuf* previous_;
};

GeometricRecognizer builtInRecognizer() {
    GeometricRecognizer recognizer;
    recognizer.addBuiltInTemplates();
    return recognizer;
}

// Turns about the origin, not about the path's middle, so the path also moves. NormalizePath below
// expects the centroid at the origin, so that shift does not matter to a match.
Path2D rotated(const Path2D& path, double degrees) {
    const double r = degrees * M_PI / 180.0;
    Path2D out;
    for (const Point2D& p : path) {
        out.push_back(
            {p.x * std::cos(r) - p.y * std::sin(r), p.x * std::sin(r) + p.y * std::cos(r)});
    }
    return out;
}

TEST(BuiltInTemplates, HaveTheirNamesPointCountsAndFirstPointsInOrder) {
    struct Expected {
        const char* name;
        size_t points;
        Point2D first;
    };
    // Rows are paired with the catalogue by index, so a new or moved template needs its row in the
    // same place.
    const Expected table[] = {
        {"Arrow", 66, {68, 222}},
        {"Caret", 54, {79, 245}},
        {"CheckMark", 49, {91, 185}},
        {"Circle", 44, {127, 141}},
        {"Delete", 53, {123, 129}},
        {"Diamond", 150, {312, 205}},
        {"LeftSquareBracket", 76, {140, 124}},
        {"LeftToRightLine", 31, {80, 160}},
        {"LineDownDiagonal", 28, {45, 215}},
        {"Pigtail", 65, {81, 219}},
        {"QuestionMark", 63, {104, 145}},
        {"Rectangle", 82, {78, 149}},
        {"RightSquareBracket", 45, {112, 138}},
        {"RightToLeftLine", 30, {200, 160}},
        {"RightToLeftLine2", 30, {200, 160}},
        {"RightToLeftSlashDown", 30, {200, 170}},
        {"Spiral", 154, {636, 414}},
        {"Star", 109, {75, 250}},
        {"Triangle", 66, {137, 139}},
        {"V", 47, {89, 164}},
        {"X", 51, {87, 142}},
    };
    const auto catalogue = SampleGestures::catalogue();
    // Stops the test on a mismatch, because the loop would otherwise read past the end of the
    // table.
    ASSERT_EQ(catalogue.size(), std::size(table));
    for (size_t i = 0; i < catalogue.size(); ++i) {
        SCOPED_TRACE(table[i].name);
        const Path2D path = catalogue[i].makePath();
        EXPECT_STREQ(catalogue[i].name, table[i].name);
        EXPECT_EQ(path.size(), table[i].points);
        EXPECT_EQ(path.front().x, table[i].first.x);
        EXPECT_EQ(path.front().y, table[i].first.y);
    }
    // Two more points fix the direction in which the star starts, which its first point alone does
    // not show.
    const Path2D star = SampleGestures::getGestureStar();
    EXPECT_EQ(star[1].x, 75);
    EXPECT_EQ(star[1].y, 247);
    EXPECT_EQ(star[2].x, 77);
    EXPECT_EQ(star[2].y, 244);
}

// The exact comparison matters: with y at 160 throughout, these paths have no height at all, and
// the tests below count on that when they expect no match.
TEST(BuiltInTemplates, LevelLinesAreExactlyHorizontalBetweenTheirEnds) {
    struct Line {
        Path2D path;
        double fromX;
        double toX;
    };
    const Line lines[] = {{SampleGestures::getGestureLeftToRightLine(), 80, 202},
                          {SampleGestures::getGestureRightToLeftLine(), 200, 70}};
    for (const Line& line : lines) {
        EXPECT_EQ(line.path.front().x, line.fromX);
        EXPECT_EQ(line.path.back().x, line.toX);
        for (const Point2D& p : line.path)
            EXPECT_EQ(p.y, 160);
    }
}

TEST(Recognize, WithoutTemplatesAnswersUnknownWithScoreZero) {
    GeometricRecognizer recognizer;
    // Has to exist before recognize() runs, or the message would go to the real output.
    CoutCapture out;
    const Gesture::MatchResult result = recognizer.recognize(SampleGestures::getGestureStar());
    EXPECT_EQ(result.name, "Unknown");
    // Score 0 belongs to a recognizer without templates. When there are templates but none fits,
    // the score is 1.0, as a later test shows.
    EXPECT_EQ(result.score, 0.0);
    EXPECT_EQ(out.text(), "No templates loaded so no symbols to match.\n");
}

TEST(Recognize, TheStarTemplatesOwnPointsAreAStarScoringNearOne) {
    engine::Engine engine;
    // TT_SOURCE_DIR must be a macro for a string literal, since it is joined to the path at
    // compile time. The search path is added before loadTemplates() is called.
    engine.files().addSearchPath(TT_SOURCE_DIR "/Resources");
    GeometricRecognizer recognizer;
    recognizer.loadTemplates();
    const Gesture::MatchResult result = recognizer.recognize(SampleGestures::getGestureStar());
    EXPECT_EQ(result.name, "Star");
    // Not exactly 1, because the search tries a few angles and need not hit 0 degrees. By the
    // formula in ReferenceMatchTest.cpp a distance of about 1.77 costs 0.01, one percent of half
    // the diagonal of a 250 square.
    EXPECT_GT(result.score, 0.99);
    EXPECT_LE(result.score, 1.0);
}

TEST(Recognize, EveryBuiltInTemplateButTheLevelLinesRecognizesItself) {
    const GeometricRecognizer recognizer = builtInRecognizer();
    for (const SampleGestures::Entry& entry : SampleGestures::catalogue()) {
        const std::string name = entry.name;
        // These two have no height and cannot win even against themselves. RightToLeftLine2 starts
        // at the same point as RightToLeftLine but is not skipped.
        if (name == "LeftToRightLine" || name == "RightToLeftLine")
            continue;
        SCOPED_TRACE(name);
        EXPECT_EQ(recognizer.recognize(entry.makePath()).name, name);
    }
}

// Unknown comes with score 1.0 here, so a caller must look at the name before it trusts the score.
TEST(Recognize, StrokesWithoutWidthOrHeightAreUnknownWithScoreOne) {
    const struct {
        const char* what;
        Path2D stroke;
    } cases[] = {
        {"a tap", {{300, 200}}},
        {"a tap reported twice", {{300, 200}, {300, 200}}},
        {"no points at all", {}},
        {"a horizontal stroke", {{100, 160}, {140, 160}, {150, 160}, {260, 160}}},
        {"a vertical stroke", {{100, 40}, {100, 90}, {100, 300}}},
        {"the left-to-right line template", SampleGestures::getGestureLeftToRightLine()},
        {"the right-to-left line template", SampleGestures::getGestureRightToLeftLine()},
    };
    const GeometricRecognizer recognizer = builtInRecognizer();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so the text compared below comes from this stroke alone.
        CoutCapture out;
        const Gesture::MatchResult result = recognizer.recognize(c.stroke);
        EXPECT_EQ(result.name, "Unknown");
        EXPECT_EQ(result.score, 1.0);
        EXPECT_EQ(out.text(), "Couldn't find a good match.\n");
    }
}

TEST(Recognize, TheLevelLineTemplatesNeverWin) {
    GeometricRecognizer recognizer;
    recognizer.addTemplate("LeftToRightLine", SampleGestures::getGestureLeftToRightLine());
    recognizer.addTemplate("RightToLeftLine", SampleGestures::getGestureRightToLeftLine());
    CoutCapture out;
    // Two units high and 122 wide: it has both dimensions and runs close to the left-to-right
    // template, so a failure to match is due to the templates.
    const Path2D nearlyLevel{{80, 160}, {120, 161}, {160, 160}, {202, 162}};
    EXPECT_EQ(recognizer.recognize(nearlyLevel).name, "Unknown");
    EXPECT_NE(builtInRecognizer().recognize(nearlyLevel).name, "LeftToRightLine");
}

// Both templates hold the same points, so their distances are equal. Running both name orders
// rules out a choice made by name instead of by position.
TEST(Recognize, EqualDistancesKeepTheTemplateAddedFirst) {
    const Path2D check = SampleGestures::getGestureCheckMark();
    for (const auto& [first, second] : {std::pair{"early", "late"}, std::pair{"late", "early"}}) {
        GeometricRecognizer recognizer;
        recognizer.addTemplate(first, check);
        recognizer.addTemplate(second, check);
        EXPECT_EQ(recognizer.recognize(check).name, first);
    }
}

TEST(Recognize, RotationInvarianceFindsATurnedStar) {
    // 40 degrees lies outside the 15 degrees searched normally but inside the 45 searched with
    // rotation invariance, the ranges ReferenceMatchTest.cpp uses.
    const Path2D turnedStar = rotated(SampleGestures::getGestureStar(), 40);
    GeometricRecognizer invariant;
    invariant.setRotationInvariance(true);
    invariant.addBuiltInTemplates();
    const Gesture::MatchResult turned = invariant.recognize(turnedStar);
    EXPECT_EQ(turned.name, "Star");
    // The name alone could be right without the wider search; the higher score shows that it found
    // a better angle.
    EXPECT_GT(turned.score, builtInRecognizer().recognize(turnedStar).score);
}

// 128 points make 127 intervals, so the segment to (127, 254) is cut into steps of (1, 2) and
// point i lies at (i, 2i).
TEST(Resample, TwoPointsBecomeEvenStepsAlongTheSegment) {
    const GeometricRecognizer recognizer;
    const Path2D points = recognizer.resample({{0, 0}, {127, 254}});
    ASSERT_EQ(points.size(), 128u);
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].x, static_cast<double>(i), 1e-9);
        EXPECT_NEAR(points[i].y, 2.0 * static_cast<double>(i), 1e-9);
    }
}

TEST(Resample, UnevenTouchesBecomeEvenSpacing) {
    const GeometricRecognizer recognizer;
    // A straight stroke sampled by a finger that speeds up and slows down.
    Path2D stroke;
    double x = 10;
    // Gaps from 0.25 to 70 in x, with y three times x so that all points lie on one line.
    for (double step : {0.5, 9.0, 1.0, 33.0, 2.0, 0.25, 70.0, 4.0, 12.0}) {
        stroke.push_back({x, 3 * x});
        x += step;
    }
    const Path2D points = recognizer.resample(stroke);
    ASSERT_EQ(points.size(), 128u);
    // On a straight stroke the distance between neighbours equals the length along the path; at a
    // bend it would be shorter and this check would fail. Here the length is 119.75 * sqrt(10),
    // about 378.7, so the interval is about 2.98.
    const double interval = recognizer.pathLength(stroke) / 127.0;
    for (size_t i = 1; i < points.size(); ++i) {
        EXPECT_NEAR(recognizer.getDistance(points[i - 1], points[i]), interval, 1e-9);
    }
    // Even spacing does not say where the points lie; this ties their end to the end of the
    // stroke.
    EXPECT_NEAR(points.back().x, stroke.back().x, 1e-9);
}

TEST(NormalizePath, FillsTheSquareAroundTheOrigin) {
    const GeometricRecognizer recognizer;
    const Path2D points = recognizer.normalizePath(SampleGestures::getGestureQuestionMark());
    const Gesture::Rectangle box = recognizer.boundingBox(points);
    const Point2D center = recognizer.centroid(points);
    EXPECT_EQ(points.size(), 128u);
    // Width and height are both expected to be 250, so a stroke that is not square loses its
    // proportions.
    EXPECT_NEAR(box.width, 250, 1e-9);
    EXPECT_NEAR(box.height, 250, 1e-9);
    // It is the centroid that sits at the origin, not the middle of the box.
    EXPECT_NEAR(center.x, 0, 1e-9);
    EXPECT_NEAR(center.y, 0, 1e-9);
}

TEST(DistanceAtAngle, EqualsThePathDistanceOfTheRotatedCandidate) {
    // The matcher rotates on the fly; it must agree with rotating first and comparing after.
    const GeometricRecognizer recognizer;
    const Path2D candidate = recognizer.normalizePath(SampleGestures::getGestureTriangle());
    // Both paths go through normalizePath(), so they have 128 points each and can be compared
    // point by point.
    const Gesture::GestureTemplate diamond{
        "Diamond", recognizer.normalizePath(SampleGestures::getGestureDiamond())};
    // Both ends of the normal search range, zero, and fractional angles between them.
    for (double degrees : {-15.0, -3.5, 0.0, 7.25, 15.0}) {
        // rotateBy() takes radians, while distanceAtAngle() takes degrees.
        const Path2D turned = recognizer.rotateBy(candidate, degrees * M_PI / 180.0);
        EXPECT_DOUBLE_EQ(recognizer.distanceAtAngle(candidate, diamond, degrees),
                         recognizer.pathDistance(turned, diamond.points));
    }
}

}  // namespace
