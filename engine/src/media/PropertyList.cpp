/*
 * Turns the XML text of a property list into a tree of PlistValue nodes and answers lookups by key
 * on that tree. A path goes through readAsset to the parser, which takes the first element under
 * <plist> and lets readValue descend from it recursively. A failure at any depth fills `error` and
 * unwinds the whole walk, so a caller gets the complete tree or nothing. The typed getters share
 * one lookup, find, and convert only between some kinds. The helpers for geometry strings and
 * asset folders work on plain text, apart from the tree.
 */
#include "media/PropertyList.h"

#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

#include "engine/Engine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/InputLimits.h"

namespace engine {
namespace {

// The whole text must be one number: strtod skips leading blanks and the loop allows trailing
// ones, so " 12\n" gives 12 while "12px" and "" fail. `out` is written even on failure, so only
// the result tells whether it counts.
bool parseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    if (end == text)
        return false;
    while (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r')
        ++end;
    return *end == '\0';
}

// `depth` counts the containers around `node`: the walk stops at the limit, so a hostile file
// cannot take the stack.
bool readValue(const pugi::xml_node& node, PlistValue& out, std::string& error, int depth) {
    const std::string_view tag = node.name();
    // The top value has depth 0: with a limit of 3, three nested containers would pass and a
    // fourth, at depth 3, would be refused. Scalars are not limited, since they do not recurse.
    if ((tag == "dict" || tag == "array") && depth >= limits::kMostPropertyListDepth) {
        error = "nested more than " + std::to_string(limits::kMostPropertyListDepth) +
                " levels deep, over the limit";
        return false;
    }
    if (tag == "string" || tag == "date" || tag == "data") {
        out.kind = PlistValue::Kind::String;
        out.text = node.child_value();
    } else if (tag == "integer" || tag == "real") {
        out.kind = PlistValue::Kind::Number;
        out.text = node.child_value();
        if (!parseNumber(out.text.c_str(), out.number)) {
            error = "<" + std::string(tag) + "> holds \"" + out.text + "\", not a number";
            return false;
        }
    } else if (tag == "true" || tag == "false") {
        out.kind = PlistValue::Kind::Boolean;
        out.boolean = tag == "true";
    } else if (tag == "dict") {
        out.kind = PlistValue::Kind::Dictionary;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element)
                continue;
            if (std::string_view(child.name()) != "key") {
                error = "a dictionary entry <" + std::string(child.name()) + "> has no <key>";
                return false;
            }
            // Nodes that are not elements, such as text, may stand between a key and its value.
            pugi::xml_node valueNode = child.next_sibling();
            while (valueNode && valueNode.type() != pugi::node_element)
                valueNode = valueNode.next_sibling();
            if (!valueNode) {
                error = "the key \"" + std::string(child.child_value()) + "\" has no value";
                return false;
            }
            PlistValue value;
            if (!readValue(valueNode, value, error, depth + 1))
                return false;
            // The key is added only once its value has been read, so keys[i] belongs to values[i];
            // find relies on the two lists running in step.
            out.keys.emplace_back(child.child_value());
            out.values.push_back(std::move(value));
            // Resumes from the value, so that the loop's own step lands on the next key: after
            // <key>a</key><true/> comes <key>b</key>, not <true/>.
            child = valueNode;
        }
    } else if (tag == "array") {
        out.kind = PlistValue::Kind::Array;
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element)
                continue;
            PlistValue value;
            if (!readValue(child, value, error, depth + 1))
                return false;
            out.values.push_back(std::move(value));
        }
    } else {
        error = "unknown element <" + std::string(tag) + ">";
        return false;
    }
    return true;
}

}  // namespace

const PlistValue* PlistValue::find(std::string_view key) const {
    if (kind != Kind::Dictionary)
        return nullptr;
    // A key that occurs twice gives its first value. The pointer leads into `values` and holds
    // only while that vector is unchanged.
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == key)
            return &values[i];
    }
    return nullptr;
}

double PlistValue::numberAt(std::string_view key, double fallback) const {
    const PlistValue* value = find(key);
    if (!value)
        return fallback;
    if (value->kind == Kind::Number)
        return value->number;
    if (value->kind == Kind::Boolean)
        return value->boolean ? 1 : 0;
    // A string counts only if all of it is a number: "12.5" gives 12.5, "{1,2}" gives the
    // fallback.
    double parsed = 0;
    if (value->kind == Kind::String && parseNumber(value->text.c_str(), parsed))
        return parsed;
    return fallback;
}

bool PlistValue::booleanAt(std::string_view key, bool fallback) const {
    const PlistValue* value = find(key);
    if (!value)
        return fallback;
    if (value->kind == Kind::Boolean)
        return value->boolean;
    // A stored 0 means false, not the fallback. Strings are not interpreted, so even "true" as a
    // <string> gives the fallback.
    if (value->kind == Kind::Number)
        return value->number != 0;
    return fallback;
}

std::string PlistValue::stringAt(std::string_view key) const {
    const PlistValue* value = find(key);
    // A number keeps its source text too, but the check of the kind makes it come back empty here.
    return value && value->kind == Kind::String ? value->text : std::string();
}

std::optional<PlistValue> parsePropertyList(std::string_view xml, std::string& error) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        error = std::string("not well-formed XML (") + parsed.description() + " at byte " +
                std::to_string(parsed.offset) + ")";
        return std::nullopt;
    }
    const pugi::xml_node plist = document.child("plist");
    if (!plist) {
        error = "no <plist> element";
        return std::nullopt;
    }
    pugi::xml_node top = plist.first_child();
    while (top && top.type() != pugi::node_element)
        top = top.next_sibling();
    if (!top) {
        error = "the <plist> element is empty";
        return std::nullopt;
    }
    PlistValue value;
    if (!readValue(top, value, error, 0))
        return std::nullopt;
    return value;
}

std::optional<PlistValue> loadPropertyList(const std::string& path, std::string& error) {
    const FileUtils& files = Engine::get().files();
    const FileRead read = files.readAsset(path, limits::kMostPropertyListBytes);
    if (!read) {
        error = read.why();
        return std::nullopt;
    }
    std::optional<PlistValue> value = parsePropertyList(read.bytes, error);
    if (!value)
        error = "is malformed: " + error;
    return value;
}

std::vector<float> numbersInString(std::string_view text) {
    std::vector<float> numbers;
    // strtof needs a terminating zero, which a string_view does not promise.
    const std::string copy(text);
    const char* at = copy.c_str();
    while (*at) {
        // strchr would also match the terminating zero; the loop condition keeps that case out.
        if (std::strchr("+-.0123456789", *at)) {
            char* end = nullptr;
            const float value = std::strtof(at, &end);
            // A sign or dot with no digits after it is no number; stepping over it keeps the loop
            // moving.
            if (end == at) {
                ++at;
                continue;
            }
            numbers.push_back(value);
            at = end;
        } else {
            ++at;
        }
    }
    return numbers;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // "image/ui/a.plist" gives "image/ui/", and "a.plist" gives an empty string, so a file name
    // can be appended directly in both cases.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace engine
