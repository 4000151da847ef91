// The bunnymark's world, the same for our program (bunnymark.cpp) and its SFML peer
// (bench/peers/sfml/; the LOVE peer states it again in Lua): the screen, the warm-up, the motion
// and where every bunny starts. Plain C++17, so that the peer builds with it too.
#pragma once

#include <cmath>
#include <cstdint>

namespace bunnyworld {

constexpr int kWidth = 960;
constexpr int kHeight = 640;
constexpr int kWarmUpFrames = 60;

// The classic motion, in screen units per frame: gravity pulls down, the floor bounces with a
// little loss and sometimes a kick, the ceiling stops the climb, the walls turn round.
constexpr float kGravity = 0.5f;
constexpr float kFloorBounce = 0.85f;
constexpr float kMaxKick = 6.0f;

// The starting spread: bunny i takes the fractional part of i times an irrational step for
// each quantity, so every run, seed and peer program starts from the same picture.
inline float spread(int index, double step) {
    const double value = index * step;
    return static_cast<float>(value - std::floor(value));
}

/// Where bunny `index` starts, as each program places it on its own axes.
struct Start {
    float across;      // share of the way from the left wall to the right one
    float belowTop;    // share of the way from the ceiling down to the floor (the upper half)
    float degrees;     // its turn, clockwise
    float velocityX;   // to the right
    float velocityUp;  // upwards
    float spin;        // degrees a frame, clockwise
};

inline Start startOf(int index) {
    return {spread(index, 0.6180339887),          spread(index, 0.7320508076) / 2,
            spread(index, 0.2247448714) * 360,    spread(index, 0.4142135624) * 10 - 5,
            spread(index, 0.2360679775) * 10 - 5, (spread(index, 0.1415926536) - 0.5f) * 10};
}

/// The random draws of the floor's kicks: a 32-bit linear congruential generator, which the
/// peers (Lua's doubles included) compute exactly alike.
class KickRandom {
  public:
    explicit KickRandom(std::uint32_t seed) : state_(seed) {}
    /// A number in [0, 1).
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / 16777216.0f;
    }

  private:
    std::uint32_t state_;
};

}  // namespace bunnyworld
