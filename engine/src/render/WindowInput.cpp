/*
 * Turns mouse, finger and back-key reports into touches and key events for the engine. Reports are
 * queued in pending_ as they come, and deliverNext dispatches one of them per call. A finger's
 * down flag changes when the report is queued, while its Touch changes only on delivery, so the
 * flag can run ahead of what the game has seen.
 */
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

// The queue keeps a pointer to the finger, which must therefore stay at its address until
// delivery. The position is converted now, with the view as it is at the press.
void WindowInput::press(Finger& finger, int id, Vec2 windowPixel) {
    finger.down = true;
    pending_.push_back({Kind::Press, &finger, id, toDesign(windowPixel)});
}

void WindowInput::move(Finger& finger, Vec2 windowPixel) {
    if (!finger.down)
        return;
    const Vec2 at = toDesign(windowPixel);
    // Looks back for this finger's newest entry. A waiting move takes the new position, so Press,
    // Move 10, then 20 becomes Press, Move 20. Any other kind ends the search, so that a move
    // never slips in ahead of its own press.
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
        if (it->finger != &finger)
            continue;
        if (it->kind == Kind::Move) {
            it->at = at;
            return;
        }
        break;
    }
    pending_.push_back({Kind::Move, &finger, 0, at});
}

void WindowInput::lift(Finger& finger, Vec2 windowPixel) {
    if (!finger.down)
        return;
    finger.down = false;
    pending_.push_back({Kind::Lift, &finger, 0, toDesign(windowPixel)});
}

void WindowInput::deliverNext() {
    if (pending_.empty())
        return;
    // The entry is copied and removed before the dispatch, so the queue is already consistent if a
    // handler adds to it.
    const Pending next = pending_.front();
    pending_.pop_front();
    auto& touches = Engine::get().touches();
    switch (next.kind) {
        case Kind::Press:
            next.finger->touch = Touch(next.id, next.at);
            touches.dispatch(TouchPhase::Began, next.finger->touch);
            break;
        case Kind::Move:
            next.finger->touch.moveTo(next.at);
            touches.dispatch(TouchPhase::Moved, next.finger->touch);
            break;
        case Kind::Lift:
            // A lift at a new place moves the touch without a Moved dispatch; Ended alone carries
            // the new position.
            if (!(next.at == next.finger->touch.getLocation()))
                next.finger->touch.moveTo(next.at);
            touches.dispatch(TouchPhase::Ended, next.finger->touch);
            break;
        case Kind::Cancel:
            touches.dispatch(TouchPhase::Cancelled, next.finger->touch);
            break;
        case Kind::Back:
            Engine::get().backKey().dispatchBackKey();
            break;
    }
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

// Only fingers that are down count, as a free slot still holds the id of its last user.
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
    // Takes the lowest free slot, and the touch id is the slot plus 1: with slot 0 held, the next
    // finger gets id 2. When all slots are held the press is dropped, and its later moves and lift
    // find no finger.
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

// Entries already queued are still delivered before the cancels. A release that arrives later is
// ignored, because the finger is no longer down.
void WindowInput::cancelAll() {
    auto cancel = [this](Finger& finger) {
        if (!finger.down)
            return;
        finger.down = false;
        pending_.push_back({Kind::Cancel, &finger, 0, {}});
    };
    cancel(mouse_);
    for (Finger& finger : fingers_)
        cancel(finger);
}

void WindowInput::backKey() {
    pending_.push_back({Kind::Back, nullptr, 0, {}});
}

int WindowInput::fingersDown() const {
    int count = mouse_.down ? 1 : 0;
    for (const Finger& finger : fingers_)
        count += finger.down ? 1 : 0;
    return count;
}

}  // namespace engine
