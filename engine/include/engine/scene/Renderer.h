// What nodes draw into. The OpenGL ES backend implements it; a null renderer that draws
// nothing serves headless runs that take no pictures.
#pragma once

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

namespace engine {

class Texture2D;

enum class BlendMode : std::uint8_t {
    Normal,    // premultiplied-alpha "over"
    Additive,  // glowing particles
};

/// One corner of a textured quad, in world (design) coordinates.
struct QuadVertex {
    Vec2 position;
    Vec2 texCoord;
    Color4B color;
};

class Renderer {
  public:
    virtual ~Renderer() = default;
    /// Draws a textured quad (corners: bottom-left, bottom-right, top-left, top-right).
    virtual void drawQuad(const Texture2D& texture, const QuadVertex (&corners)[4],
                          BlendMode blend) = 0;
    /// Draws a convex filled polygon with an optional border, in world coordinates.
    virtual void drawPolygon(const Vec2* points, int count, Color4F fill, float borderWidth,
                             Color4F border) = 0;
    /// Starts drawing a clipping stencil: what is drawn until endStencil() shapes the mask.
    virtual void beginStencil(bool inverted, float alphaThreshold) = 0;
    /// Ends the stencil shape; what follows is drawn inside it (or outside when inverted).
    virtual void endStencil() = 0;
    /// Ends the clipped part; the mask of the clipping node is dropped.
    virtual void popStencil() = 0;
};

/// Draws nothing; for headless runs that take no pictures and for tests of the scene graph.
class NullRenderer final : public Renderer {
  public:
    void drawQuad(const Texture2D&, const QuadVertex (&)[4], BlendMode) override {}
    void drawPolygon(const Vec2*, int, Color4F, float, Color4F) override {}
    void beginStencil(bool, float) override {}
    void endStencil() override {}
    void popStencil() override {}
};

}  // namespace engine
