// Where frames are drawn: a window on screen or an offscreen framebuffer, each with its own GL
// context. Both can read back the frame and save it as a PNG screenshot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

/// Pixels of a frame read back from a target: RGBA, top row first.
struct FramePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    /// The colour at (x, y) counted from the top-left corner; black outside the frame.
    std::uint32_t rgbaAt(int x, int y) const;
};

class RenderTarget {
  public:
    virtual ~RenderTarget() = default;

    /// Makes the target's context current and binds its framebuffer for drawing.
    virtual void beginFrame() = 0;
    /// Ends the frame: a window shows it; an offscreen target keeps it for reading.
    virtual void endFrame() = 0;
    /// The framebuffer's size in pixels.
    virtual Size pixelSize() const = 0;

    /// Reads the frame in the framebuffer (for a window, call before endFrame presents it).
    FramePixels readPixels();
    /// Writes the frame in the framebuffer to a PNG file; false, with one error line, on failure.
    bool saveScreenshot(const std::string& path);

  protected:
    /// Makes the context current and binds the framebuffer that holds the frame.
    virtual void bindForReading() = 0;
};

/// Writes RGBA pixels (top row first) to a PNG file; false, with one error line, on failure.
bool savePng(const FramePixels& pixels, const std::string& path);
/// Reads a PNG file into RGBA pixels (top row first); empty, with one error line, on failure.
FramePixels loadPng(const std::string& path);

}  // namespace engine
