// Small lenient readers of layout JSON values (layout-internal).
#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Json.h"

namespace engine::layoutjson {

/// The string at `key`, or `fallback` when it is absent or not a string.
inline std::string stringOr(const Json& object, const char* key, const std::string& fallback) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : fallback;
}

/// The number at `key`, or `fallback` when it is absent or not a number.
inline float numberOr(const Json& object, const char* key, float fallback) {
    auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<float>() : fallback;
}

/// True when `value` is an array of `count` numbers.
inline bool isNumberArray(const Json& value, size_t count) {
    if (!value.is_array() || value.size() != count)
        return false;
    for (const auto& item : value) {
        if (!item.is_number())
            return false;
    }
    return true;
}

/// The [w, h] at `key`, or an empty size.
inline Size sizeOr(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !isNumberArray(*it, 2))
        return {};
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

}  // namespace engine::layoutjson
