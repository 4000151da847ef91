// Steps the director on a fixed 1/60 s clock with no window: tests and the play-script runner
// replay exactly.
#pragma once

#include <cstdint>

namespace engine {

class Renderer;

class HeadlessClock {
  public:
    static constexpr float kFrame = 1.0f / 60.0f;

    /// Frames are drawn into `renderer` when one is given (null: logic only).
    explicit HeadlessClock(Renderer* renderer = nullptr) : renderer_(renderer) {}

    /// Runs `frames` frames.
    void step(int frames = 1);
    /// Runs as many whole frames as fit in `seconds` (rounded to the nearest frame).
    void advance(double seconds);
    /// Frames run by this clock so far.
    std::uint64_t frames() const { return frames_; }
    /// Seconds of game time run by this clock so far (frames / 60).
    double now() const { return static_cast<double>(frames_) / 60.0; }

  private:
    Renderer* const renderer_;
    std::uint64_t frames_ = 0;
};

}  // namespace engine
