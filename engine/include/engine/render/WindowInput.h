// Turns a window's pointer and key events into the engine's input: fingers in design
// coordinates for the touch dispatcher, and the back key.
//
// The mouse's left button is finger 0; each finger of a touch screen gets its own id from 1 up
// for as long as it is down. Positions are window pixels with the origin at the top-left, as the
// director's convertToGL expects.
//
// The game is handed one finger event or back key per frame, the oldest first, as a play script
// hands them: so a session recorded in the window replays frame for frame. Moves of a finger
// that are still waiting merge into the newest, so a queue never builds up behind a drag.
#pragma once

#include <array>
#include <cstdint>
#include <deque>

#include "engine/input/Touch.h"

namespace engine {

class WindowInput {
  public:
    /// The id of the finger that the mouse's left button plays.
    static constexpr int kMouseFinger = 0;
    /// Fingers of a touch screen followed at once; more are ignored until one lifts.
    static constexpr int kMaxFingers = 10;

    void mouseDown(Vec2 windowPixel);
    /// Moves finger 0 while the button is down; plain hovering is ignored.
    void mouseMove(Vec2 windowPixel);
    void mouseUp(Vec2 windowPixel);

    /// A touch-screen finger, by the window system's id for it.
    void fingerDown(std::int64_t systemId, Vec2 windowPixel);
    void fingerMove(std::int64_t systemId, Vec2 windowPixel);
    void fingerUp(std::int64_t systemId, Vec2 windowPixel);

    /// Ends every finger that is down with a cancel (the window lost the fingers).
    void cancelAll();
    /// The back key (Escape, Backspace or the system's back button).
    void backKey();

    /// Hands the game the oldest waiting finger event or back key, if any (once a frame).
    void deliverNext();
    /// True while input waits for the next frames.
    bool hasPending() const { return !pending_.empty(); }

    /// Fingers down now, the mouse's included.
    int fingersDown() const;

  private:
    struct Finger {
        bool down = false;
        std::int64_t systemId = 0;
        Touch touch;  // as the game last saw it
    };
    enum class Kind { Press, Move, Lift, Cancel, Back };
    struct Pending {
        Kind kind;
        Finger* finger;  // null for the back key
        int id;
        Vec2 at;  // design coordinates
    };
    void press(Finger& finger, int id, Vec2 windowPixel);
    void move(Finger& finger, Vec2 windowPixel);
    void lift(Finger& finger, Vec2 windowPixel);
    Finger* findFinger(std::int64_t systemId);

    Finger mouse_;
    std::array<Finger, kMaxFingers> fingers_;  // slot i is engine finger i + 1
    std::deque<Pending> pending_;
};

}  // namespace engine
