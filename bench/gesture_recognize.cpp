// Cost of recognizing one finished stroke of 128 touches: against the 21 built-in templates, and
// against every template the game loads (built-in ones and those shipped in gesture.json).
//
// Two strokes: a star drawn from its top tip clockwise, the way the built-in "Star" goes, and a
// star started at its lower left tip, which no built-in template is near, so that no template
// can be ruled out early (the worst case for the built-in set).
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/core/FileUtils.h"
#include "gesture/GeometricRecognizer.h"

namespace {

// A wobbly five-pointed star of 128 touches, from tip `startTip` (0 is the top) clockwise.
Gesture::Path2D drawnStar(int startTip) {
    auto tip = [startTip](int k) {
        const double angle = (90.0 + 72.0 * ((startTip - 2 * k + 10) % 5)) * M_PI / 180.0;
        return Gesture::Point2D{480 + 120 * std::cos(angle), 320 + 120 * std::sin(angle)};
    };
    Gesture::Path2D stroke;
    for (int i = 0; i < 128; ++i) {
        const double t = 5.0 * i / 127.0;
        const int edge = std::min(4, static_cast<int>(t));
        const Gesture::Point2D a = tip(edge);
        const Gesture::Point2D b = tip(edge + 1);
        const double f = t - edge;
        stroke.push_back({a.x + (b.x - a.x) * f + 2 * std::sin(i * 0.3),
                          a.y + (b.y - a.y) * f + 2 * std::cos(i * 0.2)});
    }
    return stroke;
}

void recognizeLoop(benchmark::State& state, const Gesture::GeometricRecognizer& recognizer,
                   int startTip) {
    const Gesture::Path2D stroke = drawnStar(startTip);
    Gesture::MatchResult match;
    for (auto _ : state) {
        match = recognizer.recognize(stroke);
        benchmark::DoNotOptimize(match);
    }
    state.SetLabel(match.name);
    state.counters["templates"] = static_cast<double>(recognizer.templates().size());
}

void recognizeAgainstBuiltIns(benchmark::State& state, int startTip) {
    Gesture::GeometricRecognizer recognizer;
    recognizer.addBuiltInTemplates();
    recognizeLoop(state, recognizer, startTip);
}

void recognizeAgainstAllShipped(benchmark::State& state, int startTip) {
    engine::Engine engine;
    engine.files().addSearchPath(TT_SOURCE_DIR "/Resources");
    Gesture::GeometricRecognizer recognizer;
    recognizer.loadTemplates();
    recognizeLoop(state, recognizer, startTip);
}

// Stable names: "near" is the star drawn like the built-in one (from tip 0), "worst" the one
// started at another tip (tip 2).
const bool registered = [] {
    const struct {
        const char* name;
        void (*run)(benchmark::State&, int);
        int startTip;
    } cases[] = {
        {"gesture/builtin_near", recognizeAgainstBuiltIns, 0},
        {"gesture/builtin_worst", recognizeAgainstBuiltIns, 2},
        {"gesture/all_near", recognizeAgainstAllShipped, 0},
        {"gesture/all_worst", recognizeAgainstAllShipped, 2},
    };
    for (const auto& c : cases)
        benchmark::RegisterBenchmark(c.name, c.run, c.startTip)->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
