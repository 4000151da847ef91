// The JSON reader the engine and the game share.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {
using Json = nlohmann::json;

/// The document `text` holds, or nothing with the parser's own words on what is wrong and where
/// in `error`. It throws nothing, so the browser build needs no exceptions.
std::optional<Json> parseJson(std::string_view text, std::string* error);

/// True when brackets ('{', '[') outside strings open more than `most` deep anywhere in the
/// text: a reader checks it before parsing, so that a hostile file never becomes a deep tree.
bool jsonNestsDeeperThan(std::string_view text, int most);
}  // namespace engine
