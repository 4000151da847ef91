#include "StrokeFile.h"

#include <cmath>
#include <limits>

#include "engine/core/Json.h"

namespace script {
namespace {

// A list of points nests two deep; a deeper text is refused before it is parsed, so that a
// hostile file never becomes a deep tree.
constexpr int kMostDepth = 8;

// A coordinate that fits a float (the touch's own type), or nothing.
std::optional<float> coordinate(const engine::Json& value) {
    if (!value.is_number())
        return std::nullopt;
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(number);
}

}  // namespace

std::optional<std::vector<engine::Vec2>> parseStroke(std::string_view text, std::string* why) {
    if (engine::jsonNestsDeeperThan(text, kMostDepth)) {
        *why = "nests more than " + std::to_string(kMostDepth) + " deep, over the limit";
        return std::nullopt;
    }
    const engine::Json points = engine::Json::parse(text, nullptr, false);
    if (!points.is_array() || points.empty()) {
        *why = "is not a list of points";
        return std::nullopt;
    }
    std::vector<engine::Vec2> stroke;
    stroke.reserve(points.size());
    for (const engine::Json& p : points) {
        const auto x = p.is_object() ? p.find("x") : p.end();
        const auto y = p.is_object() ? p.find("y") : p.end();
        const std::optional<float> px = x != p.end() ? coordinate(*x) : std::nullopt;
        const std::optional<float> py = y != p.end() ? coordinate(*y) : std::nullopt;
        if (!px || !py) {
            *why = "has a point without numeric x and y";
            return std::nullopt;
        }
        stroke.push_back({*px, *py});
    }
    return stroke;
}

}  // namespace script
