// The built-in demo: every play script of the demo folder in name order (the title and intro
// first, then one per round), headless, with a screenshot of each screen and a line per scene.
#pragma once

namespace shell {

class GameHost;

/// Plays the demo; returns the process status (the first failing script's).
int runDemo(GameHost& host);

}  // namespace shell
