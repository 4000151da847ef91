// The matcher, which rules templates out by a bound, against matching done the plain way: every
// template in order, each rotation built with rotateBy and compared with pathDistance. Name and
// score must agree to the last bit, so no shortcut in recognize() can pick another template or
// move a score by rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "HumanStrokes.h"
#include "engine/Engine.h"
#include "engine/core/FileUtils.h"
#include "gesture/GeometricRecognizer.h"
#include "gesture/SampleGestures.h"

namespace {

using Gesture::GeometricRecognizer;
using Gesture::GestureTemplate;
using Gesture::MatchResult;
using Gesture::Path2D;
using Gesture::Point2D;

// Silences what the recognizer writes to standard output while it lives, keeping the lines.
class QuietCout {
  public:
    QuietCout() : previous_(std::cout.rdbuf(buffer_.rdbuf())) {}
    ~QuietCout() { std::cout.rdbuf(previous_); }
    std::string text() const { return buffer_.str(); }

  private:
    std::ostringstream buffer_;
    std::streambuf* previous_;
};

// Golden-section search over rotations, written out with no shortcut at all.
double plainBestAngleDistance(const GeometricRecognizer& recognizer, const Path2D& candidate,
                              const Path2D& target, double range) {
    auto distanceAt = [&](double degrees) {
        const Path2D turned = recognizer.rotateBy(candidate, degrees * (std::numbers::pi / 180.0));
        return recognizer.pathDistance(turned, target);
    };
    const double phi = 0.5 * (-1.0 + std::sqrt(5.0));
    double a = -range;
    double b = range;
    double x1 = phi * a + (1.0 - phi) * b;
    double f1 = distanceAt(x1);
    double x2 = (1.0 - phi) * a + phi * b;
    double f2 = distanceAt(x2);
    while (std::abs(b - a) > 2.0) {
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

// recognize() the plain way: every template in order, the first of equal distances kept.
MatchResult plainRecognize(const GeometricRecognizer& recognizer, const Path2D& stroke,
                           double range) {
    const Path2D candidate = recognizer.normalizePath(stroke);
    double best = std::numeric_limits<double>::max();
    std::string name = "Unknown";
    for (const GestureTemplate& t : recognizer.templates()) {
        const double distance = plainBestAngleDistance(recognizer, candidate, t.points, range);
        if (distance < best) {
            best = distance;
            name = t.name;
        }
    }
    if (name == "Unknown")
        return {name, 1.0};
    return {name, 1.0 - best / (0.5 * std::sqrt(250.0 * 250.0 + 250.0 * 250.0))};
}

// The bench's star: 128 touches along a wobbly star from tip `startTip`.
Path2D wobblyStar(int startTip) {
    auto tip = [startTip](int k) {
        const double angle = (90.0 + 72.0 * ((startTip - 2 * k + 10) % 5)) * M_PI / 180.0;
        return Point2D{480 + 120 * std::cos(angle), 320 + 120 * std::sin(angle)};
    };
    Path2D stroke;
    for (int i = 0; i < 128; ++i) {
        const double t = 5.0 * i / 127.0;
        const int edge = std::min(4, static_cast<int>(t));
        const double f = t - edge;
        stroke.push_back(
            {tip(edge).x + (tip(edge + 1).x - tip(edge).x) * f + 2 * std::sin(i * 0.3),
             tip(edge).y + (tip(edge + 1).y - tip(edge).y) * f + 2 * std::cos(i * 0.2)});
    }
    return stroke;
}

Path2D turned(const Path2D& path, double degrees) {
    const double r = degrees * M_PI / 180.0;
    Path2D out;
    for (const Point2D& p : path)
        out.push_back(
            {p.x * std::cos(r) - p.y * std::sin(r), p.x * std::sin(r) + p.y * std::cos(r)});
    return out;
}

// Strokes of every kind: human stars and other shapes, the templates themselves, turned
// templates, strokes far from everything, short ones, and ones that cannot match at all.
std::vector<Path2D> variedStrokes() {
    std::vector<Path2D> strokes;
    HumanStrokes::Hand hand(77);
    for (int i = 0; i < 400; ++i) {
        strokes.push_back(i % 4 == 0
                              ? hand.star(i % 5, i % 8 == 0).points
                              : hand.otherShape(i % HumanStrokes::Hand::shapeKinds()).points);
    }
    for (const Gesture::SampleGestures::Entry& entry : Gesture::SampleGestures::catalogue()) {
        strokes.push_back(entry.makePath());
        strokes.push_back(turned(entry.makePath(), 11));
        strokes.push_back(turned(entry.makePath(), -35));
    }
    for (int tip = 0; tip < 5; ++tip)
        strokes.push_back(wobblyStar(tip));
    strokes.push_back({{0, 0}, {127, 254}});
    strokes.push_back({{10, 10}, {200, 40}, {30, 220}});
    strokes.push_back({{300, 200}});
    strokes.push_back({{100, 160}, {140, 160}, {260, 160}});
    return strokes;
}

void expectSameAsPlain(const GeometricRecognizer& recognizer, double range) {
    const std::vector<Path2D> strokes = variedStrokes();
    int unknown = 0;
    for (size_t i = 0; i < strokes.size(); ++i) {
        SCOPED_TRACE("stroke " + std::to_string(i));
        QuietCout quiet;
        const MatchResult expected = plainRecognize(recognizer, strokes[i], range);
        const MatchResult match = recognizer.recognize(strokes[i]);
        EXPECT_EQ(match.name, expected.name);
        EXPECT_EQ(match.score, expected.score);  // bit for bit, not nearly
        unknown += expected.name == "Unknown";
    }
    EXPECT_EQ(unknown, 4);  // the tap, the level stroke and the two level line templates
}

TEST(FastMatching, AgreesBitForBitWithThePlainWayOverEveryShippedTemplate) {
    engine::Engine engine;
    engine.files().addSearchPath(TT_SOURCE_DIR "/Resources");
    GeometricRecognizer recognizer;
    recognizer.loadTemplates();
    expectSameAsPlain(recognizer, 15.0);
}

TEST(FastMatching, AgreesBitForBitWithTheWiderSearchOfRotationInvariance) {
    GeometricRecognizer recognizer;
    recognizer.setRotationInvariance(true);
    recognizer.addBuiltInTemplates();
    expectSameAsPlain(recognizer, 45.0);
}

TEST(FastMatching, AgreesWithThePlainWayForFewOrRepeatedTemplates) {
    // One to six templates, some repeated and some unable to match, so that equal distances and
    // templates ruled out by their bound meet in every order.
    const auto catalogue = Gesture::SampleGestures::catalogue();
    const char* const picks[] = {"Star", "LeftToRightLine", "Star", "Circle", "X", "Star"};
    HumanStrokes::Hand hand(99);
    for (size_t count = 1; count <= std::size(picks); ++count) {
        GeometricRecognizer recognizer;
        for (size_t k = 0; k < count; ++k) {
            for (const auto& entry : catalogue) {
                if (std::string(entry.name) == picks[k])
                    recognizer.addTemplate(std::string(picks[k]) + std::to_string(k),
                                           entry.makePath());
            }
        }
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE("templates " + std::to_string(count) + ", stroke " + std::to_string(i));
            const Path2D stroke =
                i % 2 ? hand.star(i % 5, true).points
                      : hand.otherShape(i % HumanStrokes::Hand::shapeKinds()).points;
            QuietCout quiet;
            const MatchResult expected = plainRecognize(recognizer, stroke, 15.0);
            const MatchResult match = recognizer.recognize(stroke);
            EXPECT_EQ(match.name, expected.name);
            EXPECT_EQ(match.score, expected.score);
        }
    }
}

}  // namespace
