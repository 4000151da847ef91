/*
 * Turns the text of a play script into a list of commands, or into the first problem and the
 * number of its line. A line is cut into words, LineParser consumes them from left to right and
 * fills one Command, and parseTarget reads the words that say where to act. Inside LineParser an
 * error travels as text: an empty string means success, and the first other string ends the parse.
 * Quoted words keep their opening quote as a mark from splitWords on, so code that wants the plain
 * text has to go through unquoted.
 */
#include "PlayScript.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace script {
namespace {

/// Splits a line into words; a word in double quotes may hold spaces.
bool splitWords(const std::string& line, std::vector<std::string>* words, std::string* error) {
    // There are no escapes: the next quote closes the word, and text straight after it starts a
    // new one, so "a b"c gives two words. A quote inside a bare word is an ordinary character.
    size_t i = 0;
    while (i < line.size()) {
        // A carriage return counts as a blank, so lines ending in CRLF read the same as those
        // ending in LF.
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        if (i >= line.size())
            break;
        // Only a # that begins a word starts a comment; in @m_menu/#1 it is part of the word and
        // survives as a tag step.
        if (line[i] == '#')
            break;
        std::string word;
        if (line[i] == '"') {
            const size_t close = line.find('"', i + 1);
            if (close == std::string::npos) {
                *error = "unclosed quote";
                return false;
            }
            word = line.substr(i + 1, close - i - 1);
            i = close + 1;
            // An empty pair of quotes still yields a one-character word, so splitWords never
            // pushes an empty string. LineParser relies on this to tell an empty argument from the
            // end of the line.
            words->push_back("\"" + word);  // marks a quoted word
            continue;
        }
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            word += line[i++];
        }
        words->push_back(word);
    }
    return true;
}

// The whole text has to be one finite number, and out is written only on success. Because strtod
// reports a range error through errno alone, errno is cleared first. The end check refuses
// trailing characters such as 12px, and isfinite refuses inf and nan, which strtod accepts.
bool parseNumber(const std::string& text, double* out) {
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value))
        return false;
    *out = value;
    return true;
}

// Allows zero up to a full day (86400). The number is stored before its range is tested, so out
// may be changed even when this returns false.
bool parseSeconds(const std::string& text, double* out) {
    return parseNumber(text, out) && *out >= 0 && *out <= 24 * 3600;
}

// Reads through a double, so 5.0 and 1e3 count as the integers 5 and 1000, while 1.5 does not. The
// bound of 1e9 is tested before the cast because converting a double outside the range of int is
// undefined.
bool parseInteger(const std::string& text, int* out) {
    double value = 0;
    if (!parseNumber(text, &value) || value != std::floor(value) || std::fabs(value) > 1e9) {
        return false;
    }
    *out = static_cast<int>(value);
    return true;
}

// Splits at the first comma, so 1,2,3 fails: its second half, 2,3, is not a number.
bool parsePair(const std::string& text, engine::Vec2* out) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos)
        return false;
    double x = 0, y = 0;
    if (!parseNumber(text.substr(0, comma), &x) || !parseNumber(text.substr(comma + 1), &y)) {
        return false;
    }
    *out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

// A leading quote can only be the mark from splitWords, since a bare word never begins with one.
bool isQuoted(const std::string& word) {
    return !word.empty() && word[0] == '"';
}
std::string unquoted(const std::string& word) {
    return isQuoted(word) ? word.substr(1) : word;
}

/// Reads the words after the command and fills `command`; returns an error text or "".
class LineParser {
  public:
    // The parser borrows the command, which must outlive it. After an error the command may be
    // half filled and should be dropped.
    LineParser(std::vector<std::string> words, Command* command)
        : words_(std::move(words)), command_(command) {}

    std::string parse() {
        const std::string verb = next();
        if (verb == "wait")
            return seconds(&command_->seconds, Op::Wait, "wait SECONDS");
        if (verb == "tap")
            return tap();
        if (verb == "down")
            return fingerCommand(Op::Down, true, "down TARGET [finger N]");
        if (verb == "move")
            return fingerCommand(Op::Move, true, "move TARGET [finger N] [over SECONDS]");
        if (verb == "up")
            return fingerCommand(Op::Up, false, "up [TARGET] [finger N]");
        if (verb == "cancel")
            return fingerCommand(Op::Cancel, false, "cancel [TARGET] [finger N]");
        if (verb == "drag")
            return drag();
        if (verb == "stroke")
            return word(Op::Stroke, "stroke FILE");
        if (verb == "follow")
            return follow();
        if (verb == "back")
            return bare(Op::Back, "back");
        if (verb == "screenshot")
            return word(Op::Screenshot, "screenshot FILE.png");
        if (verb == "mark")
            return bare(Op::Mark, "mark");
        if (verb == "dump")
            return word(Op::Dump, "dump FILE.json");
        if (verb == "expect")
            return expect();
        return "unknown command \"" + verb + "\"";
    }

  private:
    bool done() const { return at_ >= words_.size(); }
    // Past the last word this gives an empty string, so a missing argument needs no check of its
    // own: it fails in whichever parser receives it.
    std::string next() { return done() ? std::string() : words_[at_++]; }
    std::string peek() const { return done() ? std::string() : words_[at_]; }

    // Successful parses end here, which is what makes leftover words an error instead of being
    // ignored.
    std::string finish(const char* usage) {
        if (!done())
            return "unexpected \"" + unquoted(peek()) + "\"; usage: " + usage;
        return "";
    }
    std::string bare(Op op, const char* usage) {
        command_->op = op;
        return finish(usage);
    }
    std::string seconds(double* out, Op op, const char* usage) {
        command_->op = op;
        const std::string text = next();
        if (!parseSeconds(text, out))
            return "expected seconds, found \"" + text + "\"; usage: " + usage;
        return finish(usage);
    }
    // Quotes are optional here and allow spaces in the argument; an empty quoted word is treated
    // as missing.
    std::string word(Op op, const char* usage) {
        command_->op = op;
        command_->word = unquoted(next());
        if (command_->word.empty())
            return std::string("missing argument; usage: ") + usage;
        return finish(usage);
    }
    std::string target(Target* out, const char* usage) {
        const std::string text = next();
        auto parsed = parseTarget(text);
        if (!parsed)
            return "bad target \"" + text + "\"; usage: " + usage;
        *out = *parsed;
        return "";
    }
    // Without the keyword nothing is consumed and the command keeps its default finger.
    std::string optionalFinger(const char* usage) {
        if (peek() != "finger")
            return "";
        next();
        if (!parseInteger(next(), &command_->finger) || command_->finger < 0 ||
            command_->finger > 9) {
            return std::string("finger must be 0 to 9; usage: ") + usage;
        }
        return "";
    }
    // The keywords hold, over and for all store into the same seconds field; when the keyword is
    // absent, the field keeps its default.
    std::string optionalSeconds(const char* keyword, const char* usage) {
        if (peek() != keyword)
            return "";
        next();
        const std::string text = next();
        if (!parseSeconds(text, &command_->seconds)) {
            return "expected seconds after " + std::string(keyword) + ", found \"" + text +
                   "\"; usage: " + usage;
        }
        return "";
    }
    std::string tap() {
        command_->op = Op::Tap;
        const char* usage = "tap TARGET [hold SECONDS]";
        command_->hasTarget = true;
        if (auto e = target(&command_->target, usage); !e.empty())
            return e;
        if (auto e = optionalSeconds("hold", usage); !e.empty())
            return e;
        return finish(usage);
    }
    std::string fingerCommand(Op op, bool needsTarget, const char* usage) {
        command_->op = op;
        // An optional target is taken as present unless the line ends or goes on with finger: "up
        // finger 2" has none, "up 10,20 finger 2" has one. Where the target is required, "down
        // finger 1" fails with finger as the bad target.
        if (needsTarget || (!done() && peek() != "finger")) {
            command_->hasTarget = true;
            if (auto e = target(&command_->target, usage); !e.empty())
                return e;
        }
        if (auto e = optionalFinger(usage); !e.empty())
            return e;
        // Only a move takes a duration; after the other verbs, "over" is left for finish to
        // reject.
        if (op == Op::Move) {
            if (auto e = optionalSeconds("over", usage); !e.empty())
                return e;
        }
        return finish(usage);
    }
    std::string drag() {
        command_->op = Op::Drag;
        const char* usage = "drag TARGET to TARGET [over SECONDS]";
        command_->hasTarget = true;
        if (auto e = target(&command_->target, usage); !e.empty())
            return e;
        if (next() != "to")
            return std::string("missing \"to\"; usage: ") + usage;
        if (auto e = target(&command_->to, usage); !e.empty())
            return e;
        if (auto e = optionalSeconds("over", usage); !e.empty())
            return e;
        return finish(usage);
    }
    std::string follow() {
        command_->op = Op::Follow;
        const char* usage = "follow TARGET [finger N] for SECONDS";
        command_->hasTarget = true;
        if (auto e = target(&command_->target, usage); !e.empty())
            return e;
        if (auto e = optionalFinger(usage); !e.empty())
            return e;
        // The duration is mandatory here, but optionalSeconds would accept its absence, so the
        // keyword is checked first.
        if (peek() != "for")
            return std::string("missing \"for SECONDS\"; usage: ") + usage;
        if (auto e = optionalSeconds("for", usage); !e.empty())
            return e;
        return finish(usage);
    }
    std::string expect() {
        const std::string what = next();
        if (what == "scene")
            return word(Op::ExpectScene, "expect scene CLASS");
        if (what == "visible" || what == "hidden") {
            command_->op = what == "visible" ? Op::ExpectVisible : Op::ExpectHidden;
            const char* usage = "expect visible|hidden TARGET";
            command_->hasTarget = true;
            if (auto e = target(&command_->target, usage); !e.empty())
                return e;
            // A point such as 10,20 parses as a target but names no node whose visibility could be
            // checked.
            if (command_->target.isPoint())
                return std::string("needs a named target; usage: ") + usage;
            return finish(usage);
        }
        if (what == "text") {
            command_->op = Op::ExpectText;
            const std::string text = next();
            // The quotes are required, and unlike in word() an empty quoted text is accepted.
            if (!isQuoted(text))
                return "expected a quoted text; usage: expect text \"TEXT\"";
            command_->word = unquoted(text);
            return finish("expect text \"TEXT\"");
        }
        if (what == "store") {
            command_->op = Op::ExpectStore;
            const char* usage = "expect store KEY VALUE";
            command_->word = next();
            command_->value = next();
            int integer = 0;
            // The value stays as text; it is parsed as an integer only to validate it.
            if (command_->word.empty() ||
                (command_->value != "true" && command_->value != "false" &&
                 !parseInteger(command_->value, &integer))) {
                return std::string("expected a key and true, false or an integer; usage: ") + usage;
            }
            return finish(usage);
        }
        if (what == "sound")
            return word(Op::ExpectSound, "expect sound PATH");
        if (what == "music")
            return word(Op::ExpectMusic, "expect music PATH");
        if (what == "timeline")
            return word(Op::ExpectTimeline, "expect timeline NAME");
        if (what == "quit")
            return bare(Op::ExpectQuit, "expect quit");
        return "unknown expectation \"" + what +
               "\" (scene, visible, hidden, text, store, sound, music, timeline, quit)";
    }

    std::vector<std::string> words_;
    size_t at_ = 0;
    Command* command_;
};

}  // namespace

// Takes either a point X,Y or an @ path with an optional offset. For @m_boy/#3+10,-5 the offset
// becomes (10, -5) and the path m_boy, #3.
std::optional<Target> parseTarget(const std::string& text) {
    Target target;
    target.text = text;
    if (text.empty())
        return std::nullopt;
    if (text[0] != '@') {
        if (!parsePair(text, &target.point))
            return std::nullopt;
        return target;
    }
    std::string names = text.substr(1);
    // "+DX,DY" after the last step; a name never holds '+'.
    if (const size_t plus = names.find('+'); plus != std::string::npos) {
        if (!parsePair(names.substr(plus + 1), &target.offset))
            return std::nullopt;
        names = names.substr(0, plus);
    }
    std::stringstream steps(names);
    std::string step;
    while (std::getline(steps, step, '/')) {
        if (step.empty())
            return std::nullopt;
        // The tag is only validated here; the step is stored as text with its #.
        if (step[0] == '#') {
            int tag = 0;
            if (!parseInteger(step.substr(1), &tag))
                return std::nullopt;
        }
        target.path.push_back(step);
    }
    // getline yields no empty last step for "a/", so a trailing slash needs its own test. The path
    // is tested first because back() on an empty string, as from a lone @, is undefined.
    if (target.path.empty() || names.back() == '/')
        return std::nullopt;
    return target;
}

std::optional<Script> parsePlayScript(const std::string& text, ParseError* error) {
    if (text.size() > kMostScriptBytes) {
        if (error)
            *error = {1, "the script is " + std::to_string(text.size()) +
                             " bytes, over the limit of " + std::to_string(kMostScriptBytes)};
        return std::nullopt;
    }
    Script script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so the number matches the line in
        // the text, starting from 1.
        ++number;
        std::vector<std::string> words;
        std::string problem;
        if (!splitWords(line, &words, &problem)) {
            if (error)
                *error = {number, problem};
            return std::nullopt;
        }
        if (words.empty())
            continue;
        Command command;
        command.line = number;
        command.source = line;
        problem = LineParser(std::move(words), &command).parse();
        if (!problem.empty()) {
            if (error)
                *error = {number, problem};
            return std::nullopt;
        }
        script.commands.push_back(std::move(command));
    }
    // A text with no commands at all is a valid, empty script.
    return script;
}

}  // namespace script
