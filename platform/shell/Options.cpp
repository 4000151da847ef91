/*
 * Turns a list of words, from the command line or from a script's options line, into one Options
 * value or one error text. A single table drives it: each row joins an option's name and help to
 * the function that checks and stores its value, and both the parser and the usage text read those
 * rows. parseOptions stops at the first mistake and then returns no options at all.
 * takeScriptOptions merges a script's options into the command line's, which win wherever they
 * were given.
 */
#include "shell/Options.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <sstream>

#include "RoundCount.h"

namespace shell {

namespace {
// The scenes --start may name: the screens around the rounds, then every round of the table.
const char* const kStartScreens[] = {"MainScene", "Welcom", "Welcom2", "SelectScene", "Finish"};

// Lists the accepted scenes for the usage text and for the --start error. The last screen is found
// by comparing pointers with the array's final element, so it gets " or " where the others get a
// comma.
std::string startScenesText() {
    std::string text;
    for (const char* screen : kStartScreens)
        text += std::string(screen) + (screen == std::end(kStartScreens)[-1] ? " or " : ", ");
    return text + "Round1..Round" + std::to_string(kTableRoundCount);
}

bool isStartClass(const std::string& name) {
    for (const char* screen : kStartScreens) {
        if (name == screen)
            return true;
    }
    const std::string digits = name.rfind("Round", 0) == 0 ? name.substr(5) : "";
    // One spelling per round: "Round7" passes, while "Round07", "Round" and "Round7a" do not. The
    // limit of four digits also keeps atoi within the range of int.
    if (digits.empty() || digits.size() > 4 || digits[0] == '0' ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int round = std::atoi(digits.c_str());
    return round >= 1 && round <= kTableRoundCount;
}

// "1280x720", at least the smallest window that keeps the game usable.
bool parseSize(const std::string& text, int* width, int* height) {
    // Both sides of the x must be there, so "x720" and "1280x" fail here.
    const size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size())
        return false;
    // Takes digits only, so signs and spaces are refused, and five digits at most, which atoi can
    // always hold. A second x, as in "640x480x2", fails here too, because it ends up in the
    // height's text.
    auto whole = [](const std::string& digits, int* out) {
        if (digits.empty() || digits.size() > 5 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        *out = std::atoi(digits.c_str());
        return true;
    };
    int w = 0, h = 0;
    if (!whole(text.substr(0, x), &w) || !whole(text.substr(x + 1), &h) || w < kMinimumWidth ||
        h < kMinimumHeight)
        return false;
    *width = w;
    *height = h;
    return true;
}

// Each option's reading of its value into the options: "" when it took it, else the mistake.
using Apply = std::string (*)(Options& options, const std::string& value);

std::string setSize(Options& options, const std::string& text) {
    int width = 0, height = 0;
    if (!parseSize(text, &width, &height))
        return "--size takes WIDTHxHEIGHT of at least " + std::to_string(kMinimumWidth) + "x" +
               std::to_string(kMinimumHeight) + ", not \"" + text + "\"";
    // Sizes of up to five digits reach this check and get their own message: "20000x600" is
    // reported as too large, but "100000x600" has already failed in parseSize with the general
    // one.
    if (width > kLargestWindowSide || height > kLargestWindowSide)
        return "--size " + text + " is too large: a window is at most " +
               std::to_string(kLargestWindowSide) + " pixels a side";
    options.width = width;
    options.height = height;
    return "";
}

// The field is written before the check. That value goes no further on a mistake, because
// parseOptions then drops the whole Options.
std::string setPreviewTime(Options& options, const std::string& text) {
    char* end = nullptr;
    options.previewTime = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || options.previewTime < 0)
        return "--at needs seconds, not \"" + text + "\"";
    return "";
}

std::string setMonkey(Options& options, const std::string& text) {
    char* end = nullptr;
    const long events = std::strtol(text.c_str(), &end, 10);
    // The end check refuses trailing text such as "50x". A number too big for long comes back from
    // strtol as its limit, which the range test refuses, so errno is not needed here. Zero is
    // refused because it is the field's default, meaning no storm.
    if (end != text.c_str() + text.size() || events < 1 || events > 10000000)
        return "--monkey needs a number of events, not \"" + text + "\"";
    options.monkey = static_cast<int>(events);
    return "";
}

std::string setLanguage(Options& options, const std::string& text) {
    if (text != "en" && text != "zh")
        return "--lang takes en or zh, not \"" + text + "\"";
    options.language = text;
    return "";
}

std::string setSeed(Options& options, const std::string& text) {
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise spoil a good seed. Any long is a valid seed, its limits included, so only errno
    // can tell an overflow from a real value.
    errno = 0;
    const long seed = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size())
        return "--seed needs a whole number, not \"" + text + "\"";
    options.seed = seed;
    return "";
}

std::string setStart(Options& options, const std::string& text) {
    if (!isStartClass(text))
        return "--start takes " + startScenesText() + ", not \"" + text + "\"";
    options.start = text;
    return "";
}

// An option that stores its value as it is.
template <std::string Options::*field>
std::string setText(Options& options, const std::string& text) {
    options.*field = text;
    return "";
}

// A flag: it takes no value.
template <bool Options::*field>
std::string setFlag(Options& options, const std::string&) {
    options.*field = true;
    return "";
}

// A non-null value does more than fill the usage text: it makes parseOptions take the next
// argument as this option's value. A row whose apply function reads its value therefore needs one.
struct OptionRow {
    const char* name;
    const char* value;  // the value's name in the usage text; null for a flag
    const char* help;   // the usage text's line ("" for the scenes --start takes)
    Apply apply;
};

// Every option, in the order the usage text lists them.
const OptionRow kOptionRows[] = {
    {"--headless", nullptr, "no window: fixed 1/60 s clock, silent audio",
     setFlag<&Options::headless>},
    {"--render", nullptr, "(headless) draw every frame offscreen too", setFlag<&Options::render>},
    {"--script", "FILE", "run a play script, then exit (0 passed, 1 failed, 2 bad)",
     setText<&Options::script>},
    {"--events", "FILE", "write the event log as JSON lines", setText<&Options::events>},
    {"--save-dir", "DIR", "where saved progress lives", setText<&Options::saveDir>},
    {"--lang", "en|zh", "the device language", setLanguage},
    {"--seed", "N", "seed the game's random draws", setSeed},
    {"--start", "CLASS", "", setStart},
    {"--resources", "DIR", "the asset folder", setText<&Options::resources>},
    {"--preview", "LAYOUT", "draw a layout file to a PNG (with --output FILE)",
     setText<&Options::preview>},
    {"--timeline", "NAME", "(preview) run this timeline first", setText<&Options::previewTimeline>},
    {"--at", "SECONDS", "(preview) ... for this long", setPreviewTime},
    {"--output", "PATH", "(preview) the PNG; (headless demo) the screenshot folder",
     setText<&Options::output>},
    {"--monkey", "EVENTS", "(headless) a seeded random storm of input (--seed)", setMonkey},
    {"--fullscreen", nullptr, "(window) start on the whole screen (F11, Alt+Enter)",
     setFlag<&Options::fullscreen>},
    {"--size", "WxH",
     "the window's size (at least 480x320); headless, the size screenshots and previews are drawn "
     "at",
     setSize},
    {"--mute", nullptr, "(window) start with the sound off (M)", setFlag<&Options::mute>},
    {"--record", "FILE.play", "(window) write what the player does as a play script",
     setText<&Options::record>},
    {"--help", nullptr, "this text", setFlag<&Options::help>},
};

const OptionRow* findOption(const std::string& arg) {
    // The short form is mapped here rather than given a row, so the usage text lists help once.
    const std::string name = arg == "-h" ? "--help" : arg;
    for (const OptionRow& row : kOptionRows) {
        if (name == row.name)
            return &row;
    }
    return nullptr;
}
}  // namespace

const char* usageText() {
    // Built on the first call and kept for the rest of the program, so the returned pointer stays
    // valid.
    static const std::string text = [] {
        constexpr size_t kHelpColumn = 22;
        std::string usage = "usage: twenty-tricks [options]\n";
        for (const OptionRow& row : kOptionRows) {
            std::string left = row.name;
            if (row.value)
                left += std::string(" ") + row.value;
            // Pads the left part to 22 characters, or by one space if it is longer, so name and
            // help never touch. "--record FILE.play" has 18 characters and gets 4 spaces.
            left.resize(std::max(left.size() + 1, kHelpColumn), ' ');
            usage += "  " + left + (*row.help ? row.help : startScenesText()) + "\n";
        }
        return usage;
    }();
    return text.c_str();
}

// Arguments apply in order, so when an option is repeated the later value replaces the earlier
// one.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string* error) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const OptionRow* row = findOption(args[i]);
        if (!row) {
            *error = "unknown option \"" + args[i] + "\" (try --help)";
            return std::nullopt;
        }
        std::string value;
        if (row->value) {
            // An empty value is refused like a missing one, so an empty string field in Options
            // can be read as not given.
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                *error = args[i] + " needs a value";
                return std::nullopt;
            }
            // Steps past the value so that the loop does not read it as an option. It is taken
            // whatever it looks like: after --script, the word "--mute" is a file name.
            value = args[++i];
        }
        if (std::string mistake = row->apply(options, value); !mistake.empty()) {
            *error = std::move(mistake);
            return std::nullopt;
        }
    }
    return options;
}

std::optional<Options> parseScriptOptions(const std::string& script, std::string* error) {
    const std::string marker = "# options:";
    const size_t line = script.find(marker);
    if (line == std::string::npos)
        return Options{};
    const size_t from = line + marker.size();
    // Without a newline after the marker, the count passed to substr is far too large and is cut
    // to the end of the text. Words are split at whitespace with no quoting, so a value in a
    // script cannot contain a space.
    std::istringstream words(script.substr(from, script.find('\n', from) - from));
    std::vector<std::string> args;
    for (std::string word; words >> word;)
        args.push_back(word);
    return parseOptions(args, error);
}

// Moves end from line start to line start while lines are blank or begin with '#', after any
// indentation. For "# a\n\ntap" it goes from 0 to 4 to 5, stops at the 't' and returns the first
// five characters. A text with no commands is returned whole.
std::string scriptHeader(const std::string& script) {
    size_t end = 0;
    while (end < script.size()) {
        const size_t first = script.find_first_not_of(" \t\r", end);
        if (first != std::string::npos && script[first] != '#' && script[first] != '\n')
            break;
        const size_t next = script.find('\n', end);
        end = next == std::string::npos ? script.size() : next + 1;
    }
    return script.substr(0, end);
}

void takeScriptOptions(Options& options, const Options& fromScript) {
    // The seed is an optional, so a seed of 0 on the command line counts as given and is kept. The
    // fields not named in this function are ignored when they come from a script.
    if (!options.seed)
        options.seed = fromScript.seed;
    if (options.language.empty())
        options.language = fromScript.language;
    if (options.start.empty())
        options.start = fromScript.start;
}

}  // namespace shell
