// Stroke files: the finger's path a play script's "stroke FILE" draws, a JSON list of points
// ([{"x": 120, "y": 300}, ...]) in design coordinates.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"

namespace script {

/// The points of a stroke file's text, or nothing with `why` (the end of a sentence about the
/// file) when it is not a list of points whose x and y are numbers that fit a float.
std::optional<std::vector<engine::Vec2>> parseStroke(std::string_view text, std::string* why);

}  // namespace script
