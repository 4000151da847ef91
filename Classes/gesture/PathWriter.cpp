/*
 * Turns gesture template files into named raw paths and turns such paths back into compact JSON
 * text. Both loaders settle on a full path, read the file under a size cap and hand its first word
 * to the parser, which checks nesting, builds a JSON document and validates it element by element.
 * Accepted templates are appended to the caller's vector, so entries already there stay. Failures
 * end in a log line and a return value, and no state is kept between calls.
 */
#include "gesture/PathWriter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <sstream>
#include <string_view>

#include "engine/Engine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace Gesture {
namespace {

// Reads the first whitespace-delimited word of the file at `fullPath` into the templates.
int loadFromPath(std::vector<JsonGestureObject>& objects, const std::string& fullPath) {
    const engine::FileRead read = engine::readRegularFile(fullPath, PathWriter::kMostFileBytes);
    if (read.fault == engine::FileRead::Fault::TooLarge) {
        engine::logError("%s: the gesture template file is %ju bytes, over the limit of %ju",
                         fullPath.c_str(), read.size, PathWriter::kMostFileBytes);
        return 0;
    }
    if (read.fault == engine::FileRead::Fault::NotRegular) {
        engine::logError("%s: the gesture template file is not a regular file", fullPath.c_str());
        return 0;
    }
    // The two faults tested above have messages of their own, so they must come before this
    // general test, which catches whatever else made the read fail.
    if (!read) {
        engine::logError("%s: cannot open the gesture template file", fullPath.c_str());
        return 0;
    }
    std::string word;
    // Extraction skips leading whitespace and stops at the next one. A file holding [{"name":"a
    // b",... yields only [{"name":"a, which then fails to parse as JSON.
    std::istringstream(read.bytes) >> word;
    if (word.empty()) {
        engine::logError("%s: the gesture template file is empty", fullPath.c_str());
        return 0;
    }
    // The parser's verdict is not passed on: 1 means only that there was text to parse, even if no
    // template came out of it.
    PathWriter::parseTemplates(word, fullPath, objects);
    return 1;
}

// A coordinate as the file format stores it: a number that fits a float, widened to double.
std::optional<double> readCoordinate(const engine::Json& value) {
    if (!value.is_number())
        return std::nullopt;
    const double number = value.get<double>();
    // The range test must precede the cast, because converting a double beyond float's range is
    // undefined. 1e39 is refused here, while 0.1 passes and comes back as roughly 0.100000001.
    if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max()) {
        return std::nullopt;
    }
    return static_cast<double>(static_cast<float>(number));
}

// Why `element` is not a template, or nothing when it is one (then `object` holds it).
const char* readTemplate(const engine::Json& element, JsonGestureObject& object) {
    // Each returned text is a string literal phrased to follow "gesture template N", so the
    // pointer stays valid after the element is gone. On a fault `object` may be half filled and
    // must be dropped.
    if (!element.is_object())
        return "is not an object";
    const auto name = element.find("name");
    if (name == element.end() || !name->is_string())
        return "has no text \"name\"";
    const auto path = element.find("path");
    if (path == element.end() || !path->is_array())
        return "has no array \"path\"";
    object.name = name->get<std::string>();
    object.path.clear();
    object.path.reserve(path->size());
    for (const engine::Json& entry : *path) {
        if (!entry.is_object())
            return "has a path entry that is not a point";
        const auto x = entry.find("x");
        const auto y = entry.find("y");
        if (x == entry.end() || y == entry.end())
            return "has a point without \"x\" or \"y\"";
        const std::optional<double> px = readCoordinate(*x);
        const std::optional<double> py = readCoordinate(*y);
        if (!px || !py)
            return "has a point whose \"x\" or \"y\" is not a float number";
        object.path.push_back({*px, *py});
    }
    // Scaled to the square, a path without width or height has no numbers left: it would never
    // match, and a file of nothing else left round 14 without its star.
    const auto [left, right] =
        std::minmax_element(object.path.begin(), object.path.end(),
                            [](const Point2D& a, const Point2D& b) { return a.x < b.x; });
    const auto [bottom, top] =
        std::minmax_element(object.path.begin(), object.path.end(),
                            [](const Point2D& a, const Point2D& b) { return a.y < b.y; });
    // The size test comes first because an empty path leaves all four iterators at end(), which
    // must not be dereferenced. Points (0,0) and (5,0) are refused for equal y; (0,0) and (5,1)
    // pass.
    if (object.path.size() < 2 || left->x == right->x || bottom->y == top->y)
        return "cannot match any stroke (it is empty, one point, or has no width or height)";
    return nullptr;
}

engine::Json pathToJson(const Path2D& path) {
    // Starting from an explicit array makes an empty path come out as [] instead of null.
    engine::Json points = engine::Json::array();
    for (const Point2D& p : path)
        points.push_back({{"x", p.x}, {"y", p.y}});
    return points;
}

}  // namespace

int PathWriter::loadFromJson(std::vector<JsonGestureObject>& objects, const std::string& fileName) {
    return loadFromPath(objects, engine::Engine::get().files().fullPathForFilename(fileName));
}

int PathWriter::loadFromJson(std::vector<JsonGestureObject>& objects) {
    // No separator is added here, so the writable path has to end with one.
    return loadFromPath(objects, engine::Engine::get().files().writablePath() + "gesture.json");
}

bool PathWriter::parseTemplates(const std::string& text, const std::string& origin,
                                std::vector<JsonGestureObject>& objects) {
    // Depth is judged on the raw text, before any document is built from it.
    if (engine::jsonNestsDeeperThan(text, kMostDepth)) {
        engine::logError(
            "%s: nested more than %d levels deep, over the limit; no gesture "
            "templates read",
            origin.c_str(), kMostDepth);
        return false;
    }
    // The false argument turns exceptions off, so a syntax error gives a discarded value to test
    // for.
    const engine::Json document = engine::Json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        engine::logError("%s: not valid compact JSON, no gesture templates read", origin.c_str());
        return false;
    }
    // A lone template object, as the single-object toJson writes it, is refused here; it must be
    // wrapped in an array.
    if (!document.is_array()) {
        engine::logError("%s: expected an array of gesture templates", origin.c_str());
        return false;
    }
    // One line for the file however many of its templates are skipped, naming the first.
    size_t index = 0, skipped = 0, firstSkipped = 0;
    const char* firstFault = nullptr;
    for (const engine::Json& element : document) {
        // A fresh object for each element keeps a rejected one's partial data out of the next.
        JsonGestureObject object;
        if (const char* fault = readTemplate(element, object)) {
            if (skipped++ == 0) {
                firstSkipped = index;
                firstFault = fault;
            }
        } else {
            objects.push_back(std::move(object));
        }
        // Skipped elements count too, so the logged number is the zero-based position in the file.
        // With one good element followed by two bad ones, the line reports 2 skipped, the first
        // being template 1.
        ++index;
    }
    if (skipped == 1) {
        engine::logError("%s: gesture template %zu %s; skipped", origin.c_str(), firstSkipped,
                         firstFault);
    } else if (skipped > 1) {
        engine::logError("%s: %zu gesture templates skipped, the first (template %zu) %s",
                         origin.c_str(), skipped, firstSkipped, firstFault);
    }
    // True even when the array was empty or every element was skipped; only the growth of
    // `objects` shows what was read.
    return true;
}

std::string PathWriter::toJson(const JsonGestureObject& object) {
    const engine::Json element = {{"name", object.name}, {"path", pathToJson(object.path)}};
    // Indent -1 keeps everything on one line without spaces between tokens, as the file loader
    // needs. The replace handler substitutes invalid UTF-8 in a name, where the default would
    // throw.
    return element.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

std::string PathWriter::toJson(const std::vector<JsonGestureObject>& objects) {
    engine::Json document = engine::Json::array();
    for (const JsonGestureObject& object : objects) {
        document.push_back({{"name", object.name}, {"path", pathToJson(object.path)}});
    }
    return document.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

}  // namespace Gesture
