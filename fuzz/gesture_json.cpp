// "gesture.json": templates read from the file, then used for a recognition.
#include "FuzzSupport.h"
#include "Mutations.h"
#include "gesture/GeometricRecognizer.h"
#include "gesture/PathWriter.h"

// Nests of arrays and objects, and coordinates at the limits.
extern "C" size_t LLVMFuzzerCustomMutator(std::uint8_t* data, size_t size, size_t maxSize,
                                          unsigned seed) {
    return fuzz::mutateText(data, size, maxSize, seed, {{"[", "]"}, {"{\"k\":", "}"}});
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    fuzz::quietEngine();
    const std::string path = fuzz::writeInput("gesture.json", data, size);
    std::vector<Gesture::JsonGestureObject> objects;
    Gesture::PathWriter::loadFromJson(objects, path);
    Gesture::GeometricRecognizer recognizer;
    for (const auto& object : objects)
        recognizer.addTemplate(object.name, object.path);
    Gesture::Path2D stroke;
    for (int i = 0; i < 20; ++i)
        stroke.push_back({100.0 + 10 * i, 100.0 + (i % 5) * 20.0});
    recognizer.recognize(stroke);
    return 0;
}
