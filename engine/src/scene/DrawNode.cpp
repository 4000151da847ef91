/*
 * Keeps a list of filled, bordered polygons in node space and hands them to the renderer in the
 * order they were added. Adding or clearing polygons notes a picture change; drawing leaves the
 * stored shapes as they are.
 */
#include "engine/scene/DrawNode.h"

#include "engine/Engine.h"

namespace engine {

Ref<DrawNode> DrawNode::create() {
    return make<DrawNode>();
}

void DrawNode::drawPolygon(std::vector<Vec2> points, Color4F fill, float borderWidth,
                           Color4F border) {
    polygons_.push_back({std::move(points), fill, borderWidth, border});
    Engine::notePictureChange();
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& world, Color4B color) {
    const Color4F tint = Color4F::from(color);
    for (const Polygon& polygon : polygons_) {
        // One buffer serves each polygon in turn and keeps its capacity between frames. The next
        // polygon overwrites it, so the pointer given to the renderer holds these points only
        // during the call.
        scratch_.resize(polygon.points.size());
        for (size_t i = 0; i < polygon.points.size(); ++i) {
            scratch_[i] = world.apply(polygon.points[i]);
        }
        // The node's colour multiplies the stored one per channel: a fill red of 0.5 under a tint
        // red of 0.5 gives 0.25.
        const Color4F fill{polygon.fill.r * tint.r, polygon.fill.g * tint.g,
                           polygon.fill.b * tint.b, polygon.fill.a * tint.a};
        const Color4F border{polygon.border.r * tint.r, polygon.border.g * tint.g,
                             polygon.border.b * tint.b, polygon.border.a * tint.a};
        renderer.drawPolygon(scratch_.data(), static_cast<int>(scratch_.size()), fill,
                             polygon.borderWidth, border);
    }
}

void DrawNode::clear() {
    polygons_.clear();
    Engine::notePictureChange();
}

}  // namespace engine
