/*
 * Derives the centre and edge midpoints from one rectangle, read from the director on first use
 * and kept in a file-wide cache until reset() clears it.
 */
#include "VisibleRect.h"

#include "engine/Engine.h"
#include "engine/director/Director.h"

namespace {
engine::Rect cached;
}

engine::Rect VisibleRect::rect() {
    // A zero width and height marks the cache as empty; a changed view shows up only after
    // reset().
    if (cached.size.width == 0 && cached.size.height == 0) {
        const auto& director = engine::Engine::get().director();
        cached = {director.getVisibleOrigin(), director.getVisibleSize()};
    }
    return cached;
}

void VisibleRect::reset() {
    cached = {};
}

engine::Vec2 VisibleRect::center() {
    const engine::Rect r = rect();
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

engine::Vec2 VisibleRect::left() {
    const engine::Rect r = rect();
    return {r.origin.x, r.origin.y + r.size.height / 2};
}

engine::Vec2 VisibleRect::right() {
    const engine::Rect r = rect();
    return {r.origin.x + r.size.width, r.origin.y + r.size.height / 2};
}

engine::Vec2 VisibleRect::top() {
    const engine::Rect r = rect();
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height};
}
