// Filled polygons drawn in code (clipping stencils, simple shapes).
#pragma once

#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Renderer.h"

namespace engine {

class DrawNode : public Node {
  public:
    static Ref<DrawNode> create();
    std::string_view typeName() const override { return "DrawNode"; }

    /// Adds a convex polygon (node coordinates) with a fill and an optional border.
    void drawPolygon(std::vector<Vec2> points, Color4F fill, float borderWidth, Color4F border);
    void clear();

    void draw(Renderer& renderer, const AffineTransform& world, Color4B color) override;

  private:
    struct Polygon {
        std::vector<Vec2> points;
        Color4F fill;
        float borderWidth;
        Color4F border;
    };
    std::vector<Polygon> polygons_;
    std::vector<Vec2> scratch_;
};

}  // namespace engine
