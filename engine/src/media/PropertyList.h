// A small reader of XML property lists: the sprite sheets and particle files are written in it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One value of a property list: a dictionary, an array or a scalar.
struct PlistValue {
    enum class Kind { String, Number, Boolean, Dictionary, Array };

    Kind kind = Kind::String;
    std::string text;      // strings (and the source text of numbers)
    double number = 0;     // <integer> and <real>
    bool boolean = false;  // <true/> and <false/>
    // Dictionaries keep their keys beside their values, in file order.
    std::vector<std::string> keys;
    std::vector<PlistValue> values;  // dictionary values or array items

    /// The value under `key` of a dictionary, or null.
    const PlistValue* find(std::string_view key) const;
    /// The value under `key` as a number (strings that hold numbers count), or `fallback`.
    double numberAt(std::string_view key, double fallback) const;
    /// The value under `key` as a Boolean (<true/>, or a non-zero number), or `fallback`.
    bool booleanAt(std::string_view key, bool fallback) const;
    /// The string under `key`, or empty.
    std::string stringAt(std::string_view key) const;
};

/// Parses the text of a property list into its top-level value; on failure, nothing, with the
/// reason in `error`. Containers nest at most limits::kMostPropertyListDepth deep.
std::optional<PlistValue> parsePropertyList(std::string_view xml, std::string& error);

/// Reads and parses the property list file `path`; on failure, nothing, with `error` the end of
/// a sentence about the file: "cannot be read", "is malformed: ..." or, past
/// limits::kMostPropertyListBytes, its size and the limit.
std::optional<PlistValue> loadPropertyList(const std::string& path, std::string& error);

/// The numbers of a geometry string such as "{{1,2},{3,4}}" or "{5,6}", in order.
std::vector<float> numbersInString(std::string_view text);

/// The folder part of an asset path, with its trailing '/', or empty.
std::string folderOf(const std::string& path);

}  // namespace engine
