#include "engine/render/WindowInput.h"

#include "engine/Engine.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"

namespace engine {
namespace {
Vec2 toDesign(Vec2 windowPixel) {
    return Engine::get().director().convertToGL(windowPixel);
}
}  // namespace

void WindowInput::press(Finger& finger, int id, Vec2 windowPixel) {
    finger.down = true;
    finger.touch = Touch(id, toDesign(windowPixel));
    Engine::get().touches().dispatch(TouchPhase::Began, finger.touch);
}

void WindowInput::move(Finger& finger, Vec2 windowPixel) {
    if (!finger.down)
        return;
    finger.touch.moveTo(toDesign(windowPixel));
    Engine::get().touches().dispatch(TouchPhase::Moved, finger.touch);
}

void WindowInput::lift(Finger& finger, Vec2 windowPixel) {
    if (!finger.down)
        return;
    const Vec2 at = toDesign(windowPixel);
    if (!(at == finger.touch.getLocation()))
        finger.touch.moveTo(at);
    finger.down = false;
    Engine::get().touches().dispatch(TouchPhase::Ended, finger.touch);
}

void WindowInput::mouseDown(Vec2 windowPixel) {
    // A press while already down (a lost release) starts the finger afresh.
    if (mouse_.down)
        lift(mouse_, windowPixel);
    press(mouse_, kMouseFinger, windowPixel);
}

void WindowInput::mouseMove(Vec2 windowPixel) {
    move(mouse_, windowPixel);
}

void WindowInput::mouseUp(Vec2 windowPixel) {
    lift(mouse_, windowPixel);
}

WindowInput::Finger* WindowInput::findFinger(std::int64_t systemId) {
    for (Finger& finger : fingers_) {
        if (finger.down && finger.systemId == systemId)
            return &finger;
    }
    return nullptr;
}

void WindowInput::fingerDown(std::int64_t systemId, Vec2 windowPixel) {
    if (Finger* again = findFinger(systemId))
        lift(*again, windowPixel);
    for (size_t slot = 0; slot < fingers_.size(); ++slot) {
        if (fingers_[slot].down)
            continue;
        fingers_[slot].systemId = systemId;
        press(fingers_[slot], static_cast<int>(slot) + 1, windowPixel);
        return;
    }
}

void WindowInput::fingerMove(std::int64_t systemId, Vec2 windowPixel) {
    if (Finger* finger = findFinger(systemId))
        move(*finger, windowPixel);
}

void WindowInput::fingerUp(std::int64_t systemId, Vec2 windowPixel) {
    if (Finger* finger = findFinger(systemId))
        lift(*finger, windowPixel);
}

void WindowInput::cancelAll() {
    auto cancel = [](Finger& finger) {
        if (!finger.down)
            return;
        finger.down = false;
        Engine::get().touches().dispatch(TouchPhase::Cancelled, finger.touch);
    };
    cancel(mouse_);
    for (Finger& finger : fingers_)
        cancel(finger);
}

void WindowInput::backKey() {
    Engine::get().backKey().dispatchBackKey();
}

int WindowInput::fingersDown() const {
    int count = mouse_.down ? 1 : 0;
    for (const Finger& finger : fingers_)
        count += finger.down ? 1 : 0;
    return count;
}

}  // namespace engine
