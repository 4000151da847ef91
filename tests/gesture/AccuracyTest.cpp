// How often human-like strokes are taken for a star, with every template the game ships.
#include <gtest/gtest.h>

#include <iostream>
#include <map>

#include "HumanStrokes.h"
#include "engine/Engine.h"
#include "engine/core/FileUtils.h"
#include "gesture/GeometricRecognizer.h"

namespace {

// Five tips in two directions make 10 variants, so the star test draws 1000 strokes.
constexpr int kStrokesPerVariant = 100;

class StarAccuracy : public ::testing::Test {
  protected:
    StarAccuracy() {
        // The resource folder has to be searchable before the templates are loaded from it.
        engine_.files().addSearchPath(TT_SOURCE_DIR "/Resources");
        recognizer_.loadTemplates();
    }

    // Declared ahead of the recognizer, the engine is constructed first and destroyed last.
    engine::Engine engine_;
    Gesture::GeometricRecognizer recognizer_;
};

TEST_F(StarAccuracy, StarsFromEveryTipBothWaysAreRecognized) {
    HumanStrokes::Hand hand(20140);
    int stars = 0;
    int total = 0;
    std::map<std::string, int> mistakes;
    for (int tip = 0; tip < 5; ++tip) {
        for (bool clockwise : {true, false}) {
            for (int i = 0; i < kStrokesPerVariant; ++i) {
                const std::string name =
                    recognizer_.recognize(hand.star(tip, clockwise).points).name;
                ++total;
                if (name == "Star") {
                    ++stars;
                } else {
                    // Misses are grouped by starting tip, direction and the name given instead,
                    // for example "tip 0 cw as " followed by that name, so the printout shows
                    // which variant is weak.
                    ++mistakes["tip " + std::to_string(tip) + (clockwise ? " cw as " : " ccw as ") +
                               name];
                }
            }
        }
    }
    const double rate = static_cast<double>(stars) / total;
    // The figures are printed before the check, so they appear on a pass as well as on a failure.
    std::cout << "stars recognized as Star: " << stars << " of " << total << " (" << rate * 100
              << "%)\n";
    for (const auto& [mistake, count] : mistakes)
        std::cout << "  " << mistake << ": " << count << "\n";
    // Of 1000 strokes at least 990 must be named Star; ten misses still pass and eleven fail.
    EXPECT_GE(rate, 0.99);
}

TEST_F(StarAccuracy, OtherShapesAreRarelyTakenForStars) {
    HumanStrokes::Hand hand(20141);
    int stars = 0;
    int total = 0;
    std::map<std::string, int> starsByShape;
    for (int kind = 0; kind < HumanStrokes::Hand::shapeKinds(); ++kind) {
        for (int i = 0; i < kStrokesPerVariant; ++i) {
            const HumanStrokes::DrawnStroke stroke = hand.otherShape(kind);
            ++total;
            // Only a false Star counts here. A circle taken for some other shape, for instance,
            // would not be a mistake in this test.
            if (recognizer_.recognize(stroke.points).name == "Star") {
                ++stars;
                ++starsByShape[stroke.shape];
            }
        }
    }
    // The division is done in double; two integers would give 0 for every rate below one.
    const double rate = static_cast<double>(stars) / total;
    std::cout << "other shapes recognized as Star: " << stars << " of " << total << " ("
              << rate * 100 << "%)\n";
    for (const auto& [shape, count] : starsByShape)
        std::cout << "  " << shape << ": " << count << "\n";
    // With 100 strokes per kind, the limit allows on average one false star for each kind, and one
    // kind may use up the share of others.
    EXPECT_LE(rate, 0.01);
}

}  // namespace
