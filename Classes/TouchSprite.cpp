/*
 * The touch overload passes its location to the point overload, which does the hit test.
 */
#include "TouchSprite.h"

bool TouchSprite::IsTouchSprite(const engine::Node* node, const engine::Touch& touch) {
    return IsTouchSprite(node, touch.getLocation());
}

bool TouchSprite::IsTouchSprite(const engine::Node* node, engine::Vec2 worldPoint) {
    if (!node)
        return false;
    const engine::Vec2 local = node->convertToNodeSpaceAR(worldPoint);
    const engine::Size size = node->getContentSize();
    // A 100 by 40 node spans -50 to 50 by -20 to 20 around its anchor.
    const engine::Rect box{-size.width / 2, -size.height / 2, size.width, size.height};
    return box.containsPoint(local);
}
