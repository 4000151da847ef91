// The first choice wins on a screen whose buttons lead away from it.
//
// A button that starts the way out (most often the closing transition, which takes 0.4 s before
// the next scene comes) makes the screen's choice. From then on, later presses and the back key
// on that screen do nothing, so a double click cannot skip a round, push a round twice or open
// a covered one. The screen reopens its choice when it is on the stage again (a pushed scene
// was popped); a screen that was replaced never comes back.
#pragma once

class FirstChoice {
  public:
    /// True while no choice has been made: a press may still do something.
    bool isOpen() const { return open_; }
    /// Makes the screen's choice: true the first time, false once one was made (then the
    /// caller does nothing).
    bool take() {
        const bool first = open_;
        open_ = false;
        return first;
    }
    /// The screen is on the stage again: the next press chooses anew.
    void reopen() { open_ = true; }

  private:
    bool open_ = true;
};
