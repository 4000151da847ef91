// Stroke files, as a play script's "stroke FILE" reads them, and the recognizer on what they
// draw, as round 14 hands it a finished stroke: any bytes give a list of points or a reason, and
// any list a template's name, or "Unknown"; a name is never given a score that is no number.
// The mutator nests brackets, writes boundary numbers and repeats points (long strokes).
#include <cmath>

#include "FuzzSupport.h"
#include "Mutations.h"
#include "gesture/GeometricRecognizer.h"
#include "script/StrokeFile.h"

extern "C" size_t LLVMFuzzerCustomMutator(std::uint8_t* data, size_t size, size_t maxSize,
                                          unsigned seed) {
    return fuzz::mutateText(data, size, maxSize, seed,
                            {{"[", "]"}, {"{\"x\":", "}"}, {"[{\"x\":1,\"y\":2},", "]"}});
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    fuzz::quietEngine();
    std::string why;
    const auto stroke =
        script::parseStroke(std::string_view(reinterpret_cast<const char*>(data), size), &why);
    if (!stroke) {
        if (why.empty())
            __builtin_trap();  // a refusal always says why
        return 0;
    }
    static const Gesture::GeometricRecognizer recognizer = [] {
        Gesture::GeometricRecognizer builtIn;
        builtIn.addBuiltInTemplates();
        return builtIn;
    }();
    Gesture::Path2D path;
    path.reserve(stroke->size());
    for (const engine::Vec2& point : *stroke)
        path.push_back({point.x, point.y});
    const Gesture::MatchResult match = recognizer.recognize(path);
    if (match.name.empty() || (match.name != "Unknown" && !std::isfinite(match.score)))
        __builtin_trap();
    return 0;
}
