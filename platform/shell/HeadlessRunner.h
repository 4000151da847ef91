// The headless runner: plays a play script against the game on the fixed clock, then exits
// with the script's status (0 passed, 1 failed, 2 a broken script).
#pragma once

#include <optional>
#include <string>

namespace shell {

class GameHost;

/// The whole text of a file, or nothing when it cannot be read.
std::optional<std::string> readTextFile(const std::string& path);

/// Launches the game without a window and plays the options' script.
int runHeadless(GameHost& host);

/// Plays the script at `path` in the running game; screenshots named by a relative path go
/// under `screenshotFolder` when it is given. Returns the script's status.
int runPlayScript(GameHost& host, const std::string& path, const std::string& screenshotFolder);

}  // namespace shell
