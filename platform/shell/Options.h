// The command line of the game's executable.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace shell {

/// The smallest window that keeps the game usable: half the design size, where the smallest
/// buttons are still 30 pixels across.
inline constexpr int kMinimumWidth = 480;
inline constexpr int kMinimumHeight = 320;
/// The largest window side: what OpenGL ES drivers draw at the most.
inline constexpr int kLargestWindowSide = 16384;

struct Options {
    bool headless = false;        // no window, fixed 1/60 s clock, silent audio
    bool render = false;          // headless: draw every frame offscreen as well
    std::string script;           // play script to run, then exit
    std::string events;           // event log to write (JSON lines)
    std::string saveDir;          // where the key-value store lives
    std::string language;         // "en" or "zh"; empty: the environment's locale
    std::optional<long> seed;     // seeds the game's random draws
    std::string start;            // MainScene, SelectScene, Finish or RoundN
    std::string resources;        // asset root
    std::string preview;          // layout preview: the layout to draw
    std::string previewTimeline;  // ... a timeline to run first
    double previewTime = 0;       // ... for this many seconds
    std::string output;           // preview / demo: where pictures go
    int monkey = 0;               // headless: a random storm of this many events
    bool fullscreen = false;      // window: start on the whole screen
    int width = 960;              // window: its size in points
    int height = 640;
    bool mute = false;   // window: start with the sound off
    std::string record;  // window: write the session as a play script here
    bool help = false;
};

/// Parses the arguments after the program name; on a mistake returns nothing and sets `error`.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string* error);

/// The options a play script asks for in its "# options: ..." line (the first such line), read
/// by the same rules as the command line; all defaults when it has none.
std::optional<Options> parseScriptOptions(const std::string& script, std::string* error);

/// The comment lines a script opens with, before its first command: where the options of the
/// script as a whole belong (a script joined from others carries theirs further down).
std::string scriptHeader(const std::string& script);

/// Fills what the command line left open (the seed, the language, the first scene) from a
/// script's options line, so that a recorded session replays with nothing but --script.
void takeScriptOptions(Options& options, const Options& fromScript);

/// The usage text printed by --help.
const char* usageText();

}  // namespace shell
