// Files that come after the game has started. On a disk every file is there from the start; a
// page downloads the title's files first and streams the others while the player plays, so a
// screen may have to wait for its files, and a file asked for early is not an error.
#pragma once

#include <string>

namespace engine {

class FileArrivals {
  public:
    virtual ~FileArrivals() = default;

    /// The share, from 0 to 1, of the files that the screen named `screen` (a scene class such
    /// as "Round7") needs that have arrived; 1 when all of them are here.
    virtual float shareArrived(const std::string& screen) const = 0;
    /// Asks for the files of `screen` before the others still to come.
    virtual void hurry(const std::string& screen) = 0;
    /// True while the asset `name` is still on its way.
    virtual bool isOnItsWay(const std::string& name) const = 0;
};

}  // namespace engine
