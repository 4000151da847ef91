// Reading and writing template files ("gesture.json").
//
// A template file is one line of compact JSON, an array of {"name":..., "path":[{"x":..,"y":..},
// ...]}. Only the first whitespace-delimited word of the file is read, so the JSON must have no
// whitespace between its tokens and names no spaces.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gesture/GestureTypes.h"

namespace Gesture {

class PathWriter {
  public:
    /// A template file past either limit is refused with one error line (the shipped one is
    /// 18 KB and nests four levels: array, template, path, point).
    static constexpr std::uintmax_t kMostFileBytes = 1u << 20;
    static constexpr int kMostDepth = 16;

    /// Appends the templates of the asset `fileName` to `objects`; 1 when the file had content.
    static int loadFromJson(std::vector<JsonGestureObject>& objects, const std::string& fileName);
    /// Same, for "gesture.json" in the writable directory (templates recorded on this device).
    static int loadFromJson(std::vector<JsonGestureObject>& objects);

    /// Parses template-file text into `objects`; skips bad entries (and templates that cannot
    /// match any stroke) with one error line for them all.
    /// Returns false when the text is not JSON or not an array. `origin` names it in errors.
    static bool parseTemplates(const std::string& text, const std::string& origin,
                               std::vector<JsonGestureObject>& objects);
    /// One template as compact JSON, the way an element of a template file is written.
    static std::string toJson(const JsonGestureObject& object);
    /// A whole template file: the compact array of `objects`, without a line end.
    static std::string toJson(const std::vector<JsonGestureObject>& objects);
};

}  // namespace Gesture
