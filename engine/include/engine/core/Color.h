// Colours: 3 bytes (tint) and 4 bytes (tint with opacity), plus the float form the renderer uses.
#pragma once

#include <cstdint>

namespace engine {

// Colours are kept as bytes and widened step by step: a Color3B gains an opacity to become a
// Color4B, which Color4F::from turns into floats. Default values are white, opaque where there is
// an alpha.
struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;

    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    // Needed because the constructors below suppress the implicit default one.
    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color4B(Color3B c, std::uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr bool operator==(const Color4B&) const = default;
    constexpr Color3B rgb() const { return {r, g, b}; }
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    // Maps 0..255 onto 0..1, so 255 gives exactly 1 and 51 gives 0.2; r, g and b are not
    // multiplied by the alpha.
    static constexpr Color4F from(Color4B c) {
        return {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f};
    }
    constexpr bool operator==(const Color4F&) const = default;
};

}  // namespace engine
