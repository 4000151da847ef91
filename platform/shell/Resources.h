// Where the game's assets are.
#pragma once

#include <string>

namespace shell {

/// The asset folder: `requested` when given, else $TWENTY_TRICKS_RESOURCES, else the installed
/// one (share/twenty-tricks beside the executable's bin/), else a Resources/ folder beside or
/// above the executable, else the source tree's. Empty when none exists.
std::string findResources(const std::string& requested);

}  // namespace shell
