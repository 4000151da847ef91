// The headless runner: plays a play script against the game on the fixed clock, then exits
// with the script's status (0 passed, 1 failed, 2 a broken script).
#pragma once

#include <optional>
#include <string>

namespace shell {

class GameHost;

/// The whole text of a play script, or nothing when it is no regular file, cannot be read or
/// is past script::kMostScriptBytes; then `why` is the line that says so (without the
/// program's name).
std::optional<std::string> readPlayScript(const std::string& path, std::string* why);

/// Launches the game without a window and plays the options' script.
int runHeadless(GameHost& host);

/// Plays the script at `path` in the running game; screenshots named by a relative path go
/// under `screenshotFolder` when it is given. Returns the script's status.
int runPlayScript(GameHost& host, const std::string& path, const std::string& screenshotFolder);

}  // namespace shell
