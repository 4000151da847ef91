// A framebuffer in memory through EGL, with no window and no display: tests, CI and the
// headless runner draw here. Mesa's software rasterizer serves where there is no GPU. In the
// browser it is a framebuffer in a WebGL context of the page's canvas (OffscreenTargetWeb.cpp).
#pragma once

#include <memory>

#include "engine/render/RenderTarget.h"

namespace engine {

class OffscreenTarget final : public RenderTarget {
  public:
    /// Makes an OpenGL ES 2.0 context and a framebuffer of the size in pixels; null (with one
    /// error line) when EGL cannot give one.
    static std::unique_ptr<OffscreenTarget> create(int width, int height);
    ~OffscreenTarget() override;

    void beginFrame() override;
    void endFrame() override;
    Size pixelSize() const override;
    /// Waits until the GL has drawn everything sent so far (endFrame only sends it on).
    void waitUntilDrawn();
    /// The GL renderer and version string of the context ("llvmpipe ..." in software).
    const char* rendererName() const;

  protected:
    void bindForReading() override;

  private:
    // The platform's GL context: EGL (OffscreenTargetEgl.cpp) or the page's WebGL
    // (OffscreenTargetWeb.cpp). What the frame needs of it is the same (OffscreenTarget.cpp).
    struct Context;
    explicit OffscreenTarget(std::unique_ptr<Context> context);
    /// Makes the platform's context current.
    void makeCurrent() const;
    /// Makes the framebuffer of the size in the current context: a colour texture with a stencil
    /// buffer beside it for the clipping nodes, depth packed into it when `packDepth`. False when
    /// GL refuses it.
    bool makeFrame(int width, int height, bool packDepth);
    /// Deletes what makeFrame made, in the current context.
    void deleteFrame();

    std::unique_ptr<Context> context_;
    unsigned framebuffer_ = 0;
    unsigned colorTexture_ = 0;
    unsigned stencilBuffer_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
