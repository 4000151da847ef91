/*
 * Maps rectangles through an affine transform and inverts such transforms, so points can be taken
 * there and back.
 */
#include "engine/core/Geometry.h"

#include <algorithm>

namespace engine {

// The result is the upright box around the four mapped corners, so under rotation it is larger
// than the shape: a square of side 2 turned by 45 degrees gives a side of about 2.83.
Rect AffineTransform::apply(const Rect& r) const {
    const Vec2 corners[4] = {apply(Vec2{r.minX(), r.minY()}), apply(Vec2{r.maxX(), r.minY()}),
                             apply(Vec2{r.minX(), r.maxY()}), apply(Vec2{r.maxX(), r.maxY()})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::inverse() const {
    const float det = a * d - b * c;
    if (det == 0)
        return identity();  // a zero scale has no inverse; treat the point as unmoved
    const float inv = 1.0f / det;
    // Scaling by 2 and moving x by 10 has determinant 4; the inverse scales by 0.5 and moves x by
    // -5, so 3 goes to 16 and back to 3.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

}  // namespace engine
