/*
 * Turns argument lists into Options and lets a play script supply some of them. parseOptions walks
 * the arguments once, left to right, and gives up at the first mistake with a message in error.
 * parseScriptOptions cuts a script's options line into words and hands them to the same parser.
 * scriptHeader yields the leading comment part of a script, and takeScriptOptions fills chosen
 * gaps, so values from the command line win.
 */
#include "shell/Options.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace shell {

// Nothing ties this text to parseOptions, so a new option has to be added in both; the start
// classes also stand in isStartClass and in the --start message.
const char* usageText() {
    return "usage: twenty-tricks [options]\n"
           "  --headless            no window: fixed 1/60 s clock, silent audio\n"
           "  --render              (headless) draw every frame offscreen too\n"
           "  --script FILE         run a play script, then exit (0 passed, 1 failed, 2 bad)\n"
           "  --events FILE         write the event log as JSON lines\n"
           "  --save-dir DIR        where saved progress lives\n"
           "  --lang en|zh          the device language\n"
           "  --seed N              seed the game's random draws\n"
           "  --start CLASS         MainScene, Welcom, Welcom2, SelectScene, Finish or "
           "Round1..Round20\n"
           "  --resources DIR       the asset folder\n"
           "  --preview LAYOUT      draw a layout file to a PNG (with --output FILE)\n"
           "  --timeline NAME       (preview) run this timeline first\n"
           "  --at SECONDS          (preview) ... for this long\n"
           "  --output PATH         (preview) the PNG; (headless demo) the screenshot folder\n"
           "  --monkey EVENTS       (headless) a seeded random storm of input (--seed)\n"
           "  --fullscreen          (window) start on the whole screen (F11, Alt+Enter)\n"
           "  --size WxH            (window) open the window at this size (at least 480x320)\n"
           "  --mute                (window) start with the sound off (M)\n"
           "  --record FILE.play    (window) write what the player does as a play script\n"
           "  --help                this text\n";
}

namespace {
bool isStartClass(const std::string& name) {
    if (name == "MainScene" || name == "Welcom" || name == "Welcom2" || name == "SelectScene" ||
        name == "Finish")
        return true;
    // rfind at position 0 is a prefix test. The length leaves one or two digits after the name, so
    // atoi below cannot overflow.
    if (name.rfind("Round", 0) != 0 || name.size() < 6 || name.size() > 7)
        return false;
    const std::string digits = name.substr(5);
    // Gives each round a single spelling: Round7 passes, Round07 and Round0 do not.
    if (digits[0] == '0')
        return false;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
    }
    const int round = std::atoi(digits.c_str());
    return round >= 1 && round <= 20;
}

// "1280x720", at least the smallest window that keeps the game usable.
bool parseSize(const std::string& text, int* width, int* height) {
    // Splits at the first x: "1280x720" gives 1280 and 720, while "x720" and "1280x" stop here. A
    // second x lands in the height and fails the digit check.
    const size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size())
        return false;
    auto whole = [](const std::string& digits, int* out) {
        // At most five digits keep atoi within int, up to 99999; signs and spaces are refused too.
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

}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string* error) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument and moves i past it, so the loop does not read it as an option.
        // It may begin with a dash, which lets --seed -5 through; an empty one counts as missing.
        auto value = [&](std::string* out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                *error = arg + " needs a value";
                return false;
            }
            *out = args[++i];
            return true;
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--render") {
            options.render = true;
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--mute") {
            options.mute = true;
        } else if (arg == "--record") {
            if (!value(&options.record))
                return std::nullopt;
        } else if (arg == "--size") {
            std::string text;
            if (!value(&text))
                return std::nullopt;
            if (!parseSize(text, &options.width, &options.height)) {
                *error = "--size takes WIDTHxHEIGHT of at least " + std::to_string(kMinimumWidth) +
                         "x" + std::to_string(kMinimumHeight) + ", not \"" + text + "\"";
                return std::nullopt;
            }
        } else if (arg == "--help" || arg == "-h") {
            // Only noted: parsing goes on, so a mistake in a later argument still fails.
            options.help = true;
        } else if (arg == "--script") {
            if (!value(&options.script))
                return std::nullopt;
        } else if (arg == "--events") {
            if (!value(&options.events))
                return std::nullopt;
        } else if (arg == "--save-dir") {
            if (!value(&options.saveDir))
                return std::nullopt;
        } else if (arg == "--resources") {
            if (!value(&options.resources))
                return std::nullopt;
        } else if (arg == "--output") {
            if (!value(&options.output))
                return std::nullopt;
        } else if (arg == "--preview") {
            if (!value(&options.preview))
                return std::nullopt;
        } else if (arg == "--timeline") {
            if (!value(&options.previewTimeline))
                return std::nullopt;
        } else if (arg == "--at") {
            std::string text;
            if (!value(&text))
                return std::nullopt;
            char* end = nullptr;
            options.previewTime = std::strtod(text.c_str(), &end);
            // strtod stops at the first character it cannot use. The text is not empty, so
            // reaching its end means all of it was read; "1.5s" is refused.
            if (end != text.c_str() + text.size() || options.previewTime < 0) {
                *error = "--at needs seconds, not \"" + text + "\"";
                return std::nullopt;
            }
        } else if (arg == "--monkey") {
            std::string text;
            if (!value(&text))
                return std::nullopt;
            char* end = nullptr;
            const long events = std::strtol(text.c_str(), &end, 10);
            // Overflow needs no errno check here, because strtol clamps to the largest long, which
            // is above the limit. The limit also makes the cast to int fit.
            if (end != text.c_str() + text.size() || events < 1 || events > 10000000) {
                *error = "--monkey needs a number of events, not \"" + text + "\"";
                return std::nullopt;
            }
            options.monkey = static_cast<int>(events);
        } else if (arg == "--lang") {
            if (!value(&options.language))
                return std::nullopt;
            if (options.language != "en" && options.language != "zh") {
                *error = "--lang takes en or zh, not \"" + options.language + "\"";
                return std::nullopt;
            }
        } else if (arg == "--seed") {
            std::string text;
            if (!value(&text))
                return std::nullopt;
            char* end = nullptr;
            // Every long is a valid seed, so a clamped result looks like a real one and only errno
            // tells them apart. strtol does not clear errno, hence the reset first.
            errno = 0;
            const long seed = std::strtol(text.c_str(), &end, 10);
            if (errno != 0 || end != text.c_str() + text.size()) {
                *error = "--seed needs a whole number, not \"" + text + "\"";
                return std::nullopt;
            }
            options.seed = seed;
        } else if (arg == "--start") {
            if (!value(&options.start))
                return std::nullopt;
            if (!isStartClass(options.start)) {
                *error =
                    "--start takes MainScene, Welcom, Welcom2, SelectScene, Finish or "
                    "Round1..Round20, not \"" +
                    options.start + "\"";
                return std::nullopt;
            }
        } else {
            *error = "unknown option \"" + arg + "\" (try --help)";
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
    // Without a newline, find gives npos and the count is so large that substr stops at the end of
    // the text. Words split at white space with no quoting, so a value cannot hold a space:
    // "--seed 7 --lang en" gives four arguments.
    std::istringstream words(script.substr(from, script.find('\n', from) - from));
    std::vector<std::string> args;
    for (std::string word; words >> word;)
        args.push_back(word);
    return parseOptions(args, error);
}

std::string scriptHeader(const std::string& script) {
    size_t end = 0;
    while (end < script.size()) {
        // The newline is not among the skipped characters, so a blank line stops on its own end
        // and counts as header instead of running on into the next line. A comment, a blank line
        // and a tap command give the first two lines.
        const size_t first = script.find_first_not_of(" \t\r", end);
        if (first != std::string::npos && script[first] != '#' && script[first] != '\n')
            break;
        const size_t next = script.find('\n', end);
        end = next == std::string::npos ? script.size() : next + 1;
    }
    return script.substr(0, end);
}

void takeScriptOptions(Options& options, const Options& fromScript) {
    // Just these three are taken over; other options on the script's line are parsed and checked
    // but not copied. The seed is tested for being set, not for its value, so a given seed of 0
    // stays.
    if (!options.seed)
        options.seed = fromScript.seed;
    if (options.language.empty())
        options.language = fromScript.language;
    if (options.start.empty())
        options.start = fromScript.start;
}

}  // namespace shell
