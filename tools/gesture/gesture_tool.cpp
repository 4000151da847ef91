// gesture-tool: recognizes strokes from a file and records strokes as new gesture templates.
//
//   gesture-tool recognize STROKES.json [--templates FILE] [--built-in-only]
//   gesture-tool record NAME STROKES.json [--into FILE]
//
// STROKES.json holds either one stroke, a list of points [{"x":..,"y":..},...], or a list of named
// strokes in the template-file format. See docs/gesture-tool.md.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "gesture/GeometricRecognizer.h"
#include "gesture/PathWriter.h"

namespace {

namespace fs = std::filesystem;
using Gesture::JsonGestureObject;

constexpr const char* kUsage =
    "usage:\n"
    "  gesture-tool recognize STROKES.json [--templates FILE] [--built-in-only]\n"
    "      prints, for every stroke, its label, the recognized name and the score\n"
    "  gesture-tool record NAME STROKES.json [--into FILE]\n"
    "      prints every stroke as a template element named NAME; with --into, adds them\n"
    "      to that template file (created when missing), kept as one compact line\n";

// A file of strokes or templates, held to the template file's limit.
std::optional<std::string> readWholeFile(const std::string& path) {
    engine::FileRead read = engine::readRegularFile(path, Gesture::PathWriter::kMostFileBytes);
    if (!read) {
        engine::logError("%s: %s", path.c_str(), read.why().c_str());
        return std::nullopt;
    }
    // `bytes` is a member of a local, which a plain return would copy; the move hands the buffer
    // over instead.
    return std::move(read.bytes);
}

// The strokes of a stroke file: a bare point list becomes one stroke named after the file.
std::optional<std::vector<JsonGestureObject>> readStrokes(const std::string& path) {
    const std::optional<std::string> text = readWholeFile(path);
    if (!text)
        return std::nullopt;
    // With exceptions off, malformed text yields a discarded value, which the check below turns
    // into the same error as valid JSON that is no list.
    engine::Json document = engine::Json::parse(*text, nullptr, false);
    if (document.is_discarded() || !document.is_array()) {
        engine::logError("%s: expected a JSON list of points or of named strokes", path.c_str());
        return std::nullopt;
    }
    // The first element alone decides the format. The empty test has to come first: indexing a
    // non-const empty array would insert a null element into it.
    const bool pointList =
        !document.empty() && document[0].is_object() && document[0].contains("x");
    // An empty list counts as one stroke without points. For example, `wave.json` holding
    // [{"x":1,"y":2}] becomes [{"name":"wave","path":[{"x":1,"y":2}]}], so both formats go through
    // the same parser below.
    if (pointList || document.empty()) {
        document = engine::Json::array(
            {{{"name", fs::path(path).stem().string()}, {"path", std::move(document)}}});
    }
    std::vector<JsonGestureObject> strokes;
    // The parser takes text, so the document is written out again. The name may come from a file
    // name that is not valid UTF-8; `replace` substitutes such bytes where the default handler
    // would throw.
    Gesture::PathWriter::parseTemplates(
        document.dump(-1, ' ', false, engine::Json::error_handler_t::replace), path, strokes);
    return strokes;
}

// Returns the exit code: 1 when the stroke file cannot be read, otherwise 0, however low the
// scores are.
int recognize(const std::string& strokeFile, const std::optional<std::string>& templateFile,
              bool builtInOnly) {
    const auto strokes = readStrokes(strokeFile);
    if (!strokes)
        return 1;
    Gesture::GeometricRecognizer recognizer;
    recognizer.addBuiltInTemplates();
    if (!builtInOnly) {
        // A path given on the command line is taken from the working directory, while the default
        // is looked up through the engine's search paths, to which main adds the resources folder.
        // With `builtInOnly` set, neither is read, even if a template file was named.
        const std::string file =
            templateFile ? fs::absolute(*templateFile).string()
                         : engine::Engine::get().files().fullPathForFilename("gesture.json");
        std::vector<JsonGestureObject> extra;
        Gesture::PathWriter::loadFromJson(extra, file);
        for (const JsonGestureObject& object : extra)
            recognizer.addTemplate(object.name, object.path);
    }
    for (const JsonGestureObject& stroke : *strokes) {
        const Gesture::MatchResult match = recognizer.recognize(stroke.path);
        std::printf("%s\t%s\t%.4f\n", stroke.name.c_str(), match.name.c_str(), match.score);
        // Piped output is normally buffered in blocks; flushing passes each result on before the
        // next stroke is matched.
        std::fflush(stdout);
    }
    return 0;
}

// Touch positions are floats; a tenth of a design unit is finer than any finger.
Gesture::Path2D rounded(const Gesture::Path2D& path) {
    Gesture::Path2D out;
    for (const Gesture::Point2D& p : path) {
        // For example, 12.34 becomes 123.4, then 123, then 12.3, while 12.37 becomes 12.4.
        out.push_back({std::round(p.x * 10) / 10, std::round(p.y * 10) / 10});
    }
    return out;
}

int record(const std::string& name, const std::string& strokeFile,
           const std::optional<std::string>& into) {
    // Checked before any file is read, so a name such as "swipe left" leaves no output and no
    // change behind.
    if (name.empty() || name.find_first_of(" \t\r\n") != std::string::npos) {
        engine::logError(
            "template name \"%s\" must be one word: the game reads the template "
            "file only up to the first space",
            name.c_str());
        return 1;
    }
    const auto strokes = readStrokes(strokeFile);
    if (!strokes)
        return 1;
    std::vector<JsonGestureObject> recorded;
    for (const JsonGestureObject& stroke : *strokes) {
        // The stroke's own label is dropped: a file of three strokes gives three templates, all
        // called `name`.
        recorded.push_back({name, rounded(stroke.path)});
        std::cout << Gesture::PathWriter::toJson(recorded.back()) << "\n";
    }
    if (!into)
        return 0;

    // Existing entries are carried over as they stand, so their numbers keep their spelling.
    engine::Json document = engine::Json::array();
    // A missing file leaves the array empty, and opening the stream below creates it.
    if (fs::exists(*into)) {
        const std::optional<std::string> text = readWholeFile(*into);
        if (!text)
            return 1;
        document = engine::Json::parse(*text, nullptr, false);
        // This has to come before the stream is opened, since opening with `trunc` empties the
        // file at once.
        if (document.is_discarded() || !document.is_array()) {
            engine::logError("%s: not a template file, left unchanged", into->c_str());
            return 1;
        }
    }
    for (const JsonGestureObject& object : recorded) {
        // Parsed back into an object; pushing the text itself would add a quoted string to the
        // list.
        document.push_back(engine::Json::parse(Gesture::PathWriter::toJson(object)));
    }
    std::ofstream out(*into, std::ios::binary | std::ios::trunc);
    out << document.dump(-1, ' ', false, engine::Json::error_handler_t::replace) << "\n";
    if (!out) {
        engine::logError("%s: cannot write", into->c_str());
        return 1;
    }
    // The summary goes to stderr, so stdout carries just the template elements. Three strokes
    // added to a file of 12 report 3 added and 15 in all.
    std::cerr << "added " << recorded.size() << " template(s) to " << *into << " ("
              << document.size() << " in all)\n";
    return 0;
}

}  // namespace

// Exit code 2 means a wrong command line; 1 comes from a command that failed. Options may stand
// before, between or after the words.
int main(int argc, char** argv) {
    std::vector<std::string> words;
    std::optional<std::string> templateFile;
    std::optional<std::string> into;
    bool builtInOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that ends the line has no value, fails this test and is reported as unknown
        // below. When an option is repeated, the last value wins.
        if ((arg == "--templates" || arg == "--into") && i + 1 < argc) {
            (arg == "--templates" ? templateFile : into) = argv[++i];
        } else if (arg == "--built-in-only") {
            builtInOnly = true;
        } else if (arg.starts_with("--")) {
            std::cerr << "unknown option " << arg << "\n" << kUsage;
            return 2;
        } else {
            words.push_back(arg);
        }
    }
    // Created before either command runs and alive until it returns, because recognize reaches the
    // engine through `Engine::get()`.
    engine::Engine engine;
    engine.files().addSearchPath(TT_RESOURCES_DIR);
    if (words.size() == 2 && words[0] == "recognize") {
        return recognize(words[1], templateFile, builtInOnly);
    }
    if (words.size() == 3 && words[0] == "record")
        return record(words[1], words[2], into);
    std::cerr << kUsage;
    return 2;
}
