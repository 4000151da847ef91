// One finger on the screen, in design coordinates.
#pragma once

#include "engine/core/Geometry.h"

namespace engine {

class Touch {
  public:
    Touch() = default;
    Touch(int id, Vec2 location)
        : id_(id), location_(location), previous_(location), start_(location) {}

    /// The finger's id, stable from touch-down to touch-up.
    int getId() const { return id_; }
    /// Where the finger is now, in world (design) coordinates.
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    /// Moves the finger; the old location becomes the previous one.
    void moveTo(Vec2 location) {
        previous_ = location_;
        location_ = location;
    }

  private:
    int id_ = 0;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

}  // namespace engine
