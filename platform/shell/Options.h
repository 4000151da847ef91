// The command line of the game's executable.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace shell {

/// The bunnymark's count that asks for the most bunnies still drawn at 60 frames a second.
inline constexpr int kMaxBunnies = -1;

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
    int bunnymark = 0;            // bunnies of the bunnymark (0: none; kMaxBunnies: find it)
    int frames = 600;             // (bunnymark) frames timed
    std::string json;             // (bunnymark) where the figures go as JSON
    bool help = false;
};

/// Parses the arguments after the program name; on a mistake returns nothing and sets `error`.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string* error);

/// The usage text printed by --help.
const char* usageText();

}  // namespace shell
