/*
 * Plays a parsed script against the running game, one command after another. run() hands each
 * command to execute(), whose table picks a handler; the handler sends touches, runs frames or
 * checks the game's state. Finger events go through touch(), which keeps fingers_ in step and runs
 * a frame after each event, so handlers ask needFinger() first. Named targets are looked up in the
 * scene as it stands when resolve() is called, not when the script was parsed. A handler that
 * cannot go on returns through fail(), which writes message_, and run() stops there.
 */
#include "ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

#include "NodeQuery.h"
#include "StrokeFile.h"
#include "engine/Engine.h"
#include "engine/core/FileUtils.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

namespace script {
namespace {
// touch() takes these as its phase and maps them to engine::TouchPhase. Only kBegan may be sent
// for a finger that is not in fingers_.
constexpr int kBegan = 0, kMoved = 1, kEnded = 2, kCancelled = 3;
// Used by a drag without a time of its own: 0.25 s is 15 moves at 60 frames a second.
constexpr double kDefaultDragSeconds = 0.25;

// Rounds to the nearest frame, so 0.01 s (0.6) gives one frame and 0.005 s (0.3) gives none. A
// caller that needs at least one must see to it itself, as slide() does.
int framesFor(double seconds) {
    return static_cast<int>(std::lround(seconds * 60.0));
}

// Quotes each value for a failure message: a and b become "a", "b". An empty list gives a word, so
// that the sentence still reads.
std::string joinValues(const std::vector<std::string>& values) {
    if (values.empty())
        return "nothing";
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i)
            out += ", ";
        out += "\"" + values[i] + "\"";
    }
    return out;
}
}  // namespace

// Both edges count as inside. With a design area of 480 by 320, (500, -10) becomes (480, 0).
engine::Vec2 clampToScreen(engine::Vec2 p) {
    const engine::Size size = engine::Engine::get().director().getWinSize();
    return {std::clamp(p.x, 0.0f, size.width), std::clamp(p.y, 0.0f, size.height)};
}

// The log is held by reference and must outlive the runner.
ScriptRunner::ScriptRunner(RunnerServices services, EventLog& log, std::string scriptFolder)
    : services_(std::move(services)), log_(log), scriptFolder_(std::move(scriptFolder)) {}

// Fingers are not lifted between runs: one left down by a script is still down for the next script
// given to the same runner.
ScriptStatus ScriptRunner::run(const Script& script) {
    message_.clear();
    for (size_t i = 0; i < script.commands.size(); ++i) {
        // Asked before each command, so no handler starts on an ended game. A quit during the last
        // command therefore passes, since nothing is left to run.
        if (engine::Engine::get().director().isEnded())
            return quitBefore(script, i);
        switch (execute(script.commands[i])) {
            case Outcome::Ok:
                break;
            case Outcome::Failed:
                return ScriptStatus::Failed;
            case Outcome::Malformed:
                return ScriptStatus::Malformed;
        }
    }
    return ScriptStatus::Passed;
}

// Needs `next` to be a valid index, which run() ensures by calling from inside its loop.
ScriptStatus ScriptRunner::quitBefore(const Script& script, size_t next) {
    const std::vector<Command>& left = script.commands;
    if (next + 1 == left.size() && left[next].op == Op::ExpectQuit)
        return ScriptStatus::Passed;
    // Commands that never ran would otherwise pass unseen; a long tail is named by its start.
    constexpr size_t kNamed = 5;
    // With seven commands left the message counts 7, names the first five with their lines, and
    // ends the list with "; ...".
    message_ = "the game quit with " + std::to_string(left.size() - next) + " command" +
               (left.size() - next == 1 ? "" : "s") + " left:";
    for (size_t i = next; i < left.size() && i < next + kNamed; ++i)
        message_ += (i == next ? " line " : "; line ") + std::to_string(left[i].line) + ": " +
                    left[i].source;
    if (left.size() - next > kNamed)
        message_ += "; ...";
    message_ += " (a script that means the quit ends with \"expect quit\")";
    return ScriptStatus::Failed;
}

// Returns `kind` so that a handler can report and leave in one statement. Failed means that the
// game did not do what was asked; Malformed means that the script itself cannot be carried out.
// run() turns them into different statuses.
ScriptRunner::Outcome ScriptRunner::fail(const Command& command, const std::string& why,
                                         Outcome kind) {
    message_ = "line " + std::to_string(command.line) + ": " + command.source + ": " + why;
    return kind;
}

// Asked for afresh each time, because any frame may have changed the running scene.
engine::Node* ScriptRunner::sceneRoot() const {
    return engine::Engine::get().director().getRunningScene();
}

// Writes `why` only when it returns null. Callers use the node at once and do not keep it over a
// frame, in which the game could remove it.
engine::Node* ScriptRunner::resolveNode(const Target& target, std::string* why) const {
    std::string failedStep;
    engine::Node* node = findPath(sceneRoot(), target.path, &failedStep);
    if (!node)
        *why = "no node answers to \"" + failedStep + "\" in " + target.text;
    return node;
}

// The clamp comes after the offset, so neither a node outside the screen nor a large offset puts a
// finger out there. A fixed point has no use for the offset. `why` is set only when nothing is
// returned.
std::optional<engine::Vec2> ScriptRunner::resolve(const Target& target, std::string* why) const {
    if (target.isPoint())
        return clampToScreen(target.point);
    engine::Node* node = resolveNode(target, why);
    if (!node)
        return std::nullopt;
    return clampToScreen(anchorInWorld(*node) + target.offset);
}

void ScriptRunner::frames(double seconds) {
    for (int i = framesFor(seconds); i > 0; --i)
        services_.stepFrame();
}

// Keeps the rule that fingers_ holds exactly the fingers that are down: Began adds one, Ended and
// Cancelled remove it. For the other phases the finger must be there already, or the lookup would
// quietly create a default touch.
void ScriptRunner::touch(int finger, int phase, engine::Vec2 at) {
    // The dispatcher reports the finger to the event log, as it does for the window's.
    auto& dispatcher = engine::Engine::get().touches();
    if (phase == kBegan) {
        engine::Touch fresh(finger, at);
        fingers_[finger] = fresh;
        dispatcher.dispatch(engine::TouchPhase::Began, fresh);
    } else {
        engine::Touch& current = fingers_[finger];
        current.moveTo(at);
        // Copied because the erase below destroys the entry that `current` refers to, and the
        // dispatcher still needs the touch with its last position.
        const engine::Touch copy = current;
        if (phase != kMoved)
            fingers_.erase(finger);
        dispatcher.dispatch(phase == kMoved   ? engine::TouchPhase::Moved
                            : phase == kEnded ? engine::TouchPhase::Ended
                                              : engine::TouchPhase::Cancelled,
                            copy);
    }
    // One frame per event, so a command's length in frames can be counted from the events it
    // sends.
    services_.stepFrame();
}

// `down` is the state the command needs. An empty result means go on; otherwise message_ is
// already written and the caller returns the outcome as it is.
std::optional<ScriptRunner::Outcome> ScriptRunner::needFinger(const Command& command, int finger,
                                                              bool down) {
    if (fingerDown(finger) == down)
        return std::nullopt;
    return fail(command,
                "finger " + std::to_string(finger) + (down ? " is not down" : " is already down"),
                Outcome::Malformed);
}

// At least one step, so a move without a time still sends one event that jumps to `to`. Going from
// x 0 to 30 in 0.05 s takes three steps: 10, 20 and 30.
void ScriptRunner::slide(int finger, engine::Vec2 from, engine::Vec2 to, double seconds) {
    const int steps = std::max(1, framesFor(seconds));
    // Starts at 1 because the finger has already been reported at `from`.
    for (int i = 1; i <= steps; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(steps);
        // The last step lands on the target itself: from + (to - from) can round off it.
        touch(finger, kMoved, i == steps ? to : from + (to - from) * k);
    }
}

ScriptRunner::Outcome ScriptRunner::execute(const Command& command) {
    using Handler = Outcome (ScriptRunner::*)(const Command&);
    // Built once, at the first command. Two handlers serve two commands each and tell them apart
    // by command.op. A new Op needs a line here, or it is reported as malformed when the script
    // reaches it.
    static const std::map<Op, Handler> kHandlers = {
        {Op::Wait, &ScriptRunner::wait},
        {Op::Tap, &ScriptRunner::tap},
        {Op::Down, &ScriptRunner::down},
        {Op::Move, &ScriptRunner::move},
        {Op::Up, &ScriptRunner::up},
        {Op::Cancel, &ScriptRunner::up},
        {Op::Drag, &ScriptRunner::drag},
        {Op::Stroke, &ScriptRunner::stroke},
        {Op::Follow, &ScriptRunner::follow},
        {Op::Back, &ScriptRunner::back},
        {Op::Screenshot, &ScriptRunner::screenshot},
        {Op::Dump, &ScriptRunner::dump},
        {Op::Mark, &ScriptRunner::mark},
        {Op::ExpectScene, &ScriptRunner::expectScene},
        {Op::ExpectVisible, &ScriptRunner::expectVisibility},
        {Op::ExpectHidden, &ScriptRunner::expectVisibility},
        {Op::ExpectText, &ScriptRunner::expectText},
        {Op::ExpectStore, &ScriptRunner::expectStore},
        {Op::ExpectSound, &ScriptRunner::expectSound},
        {Op::ExpectMusic, &ScriptRunner::expectMusic},
        {Op::ExpectTimeline, &ScriptRunner::expectTimeline},
        {Op::ExpectQuit, &ScriptRunner::expectQuit},
    };
    const auto handler = kHandlers.find(command.op);
    if (handler == kHandlers.end())
        return fail(command, "the runner has no handler for this command", Outcome::Malformed);
    return (this->*handler->second)(command);
}

ScriptRunner::Outcome ScriptRunner::wait(const Command& command) {
    frames(command.seconds);
    return Outcome::Ok;
}

// The place is worked out once, so the finger lifts where it landed even if the node has moved
// meanwhile. A hold of 0.5 s takes 32 frames: one for Began, 30 held, one for Ended.
ScriptRunner::Outcome ScriptRunner::tap(const Command& command) {
    std::string why;
    auto at = resolve(command.target, &why);
    if (!at)
        return fail(command, why);
    if (auto broken = needFinger(command, 0, false))
        return *broken;
    touch(0, kBegan, *at);
    frames(command.seconds);
    touch(0, kEnded, *at);
    return Outcome::Ok;
}

// Leaves the finger down for later move, follow, up or cancel commands.
ScriptRunner::Outcome ScriptRunner::down(const Command& command) {
    std::string why;
    auto at = resolve(command.target, &why);
    if (!at)
        return fail(command, why);
    if (auto broken = needFinger(command, command.finger, false))
        return *broken;
    touch(command.finger, kBegan, *at);
    return Outcome::Ok;
}

// The target is looked up once, at the start; follow() is the one that tracks a moving node.
ScriptRunner::Outcome ScriptRunner::move(const Command& command) {
    // Must come before fingers_ is indexed below, which would otherwise add a finger that was
    // never put down.
    if (auto broken = needFinger(command, command.finger, true))
        return *broken;
    std::string why;
    auto at = resolve(command.target, &why);
    if (!at)
        return fail(command, why);
    slide(command.finger, fingers_[command.finger].getLocation(), *at, command.seconds);
    return Outcome::Ok;
}

ScriptRunner::Outcome ScriptRunner::up(const Command& command) {
    if (auto broken = needFinger(command, command.finger, true))
        return *broken;
    // Without a target the finger lifts where it last was. With one, the ending event itself
    // carries the new place and no move is sent first.
    engine::Vec2 at = fingers_[command.finger].getLocation();
    if (command.hasTarget) {
        std::string why;
        auto resolved = resolve(command.target, &why);
        if (!resolved)
            return fail(command, why);
        at = *resolved;
    }
    touch(command.finger, command.op == Op::Cancel ? kCancelled : kEnded, at);
    return Outcome::Ok;
}

// Both ends are found before the finger lands, so a missing node leaves no finger down, and `to`
// keeps its place even if the touch sets that node moving. With the default time a drag takes 17
// frames: Began, 15 moves, Ended.
ScriptRunner::Outcome ScriptRunner::drag(const Command& command) {
    std::string why;
    auto from = resolve(command.target, &why);
    if (!from)
        return fail(command, why);
    auto to = resolve(command.to, &why);
    if (!to)
        return fail(command, why);
    if (auto broken = needFinger(command, 0, false))
        return *broken;
    touch(0, kBegan, *from);
    slide(0, *from, *to, command.seconds > 0 ? command.seconds : kDefaultDragSeconds);
    touch(0, kEnded, *to);
    return Outcome::Ok;
}

ScriptRunner::Outcome ScriptRunner::stroke(const Command& command) {
    // An absolute path is used as written; any other is looked for beside the script.
    const std::string path =
        command.word.front() == '/' ? command.word : scriptFolder_ + "/" + command.word;
    // A stroke file is part of its script, held to the script's limit.
    const engine::FileRead read = engine::readRegularFile(path, kMostScriptBytes);
    // These two faults have a reason worth telling; the others share the plain message below.
    if (read.fault == engine::FileRead::Fault::TooLarge ||
        read.fault == engine::FileRead::Fault::NotRegular)
        return fail(command, "stroke file \"" + path + "\" " + read.why(), Outcome::Malformed);
    if (!read)
        return fail(command, "cannot read stroke file \"" + path + "\"", Outcome::Malformed);
    std::string why;
    std::optional<std::vector<engine::Vec2>> stroke = parseStroke(read.bytes, &why);
    if (!stroke)
        return fail(command, "stroke file \"" + path + "\" " + why, Outcome::Malformed);
    for (engine::Vec2& point : *stroke)
        point = clampToScreen(point);
    if (auto broken = needFinger(command, 0, false))
        return *broken;
    // parseStroke() refuses an empty list, so front() and back() exist. Three points give Began,
    // two moves and Ended at the third; a single point is a tap.
    touch(0, kBegan, stroke->front());
    for (size_t i = 1; i < stroke->size(); ++i)
        touch(0, kMoved, (*stroke)[i]);
    touch(0, kEnded, stroke->back());
    return Outcome::Ok;
}

ScriptRunner::Outcome ScriptRunner::follow(const Command& command) {
    if (auto broken = needFinger(command, command.finger, true))
        return *broken;
    // Looks the target up again before every move, so the finger keeps up with a moving node: 1 s
    // is 60 lookups and 60 moves. If the node goes away midway the command fails with the finger
    // still down.
    for (int i = framesFor(command.seconds); i > 0; --i) {
        std::string why;
        auto at = resolve(command.target, &why);
        if (!at)
            return fail(command, why);
        touch(command.finger, kMoved, *at);
    }
    return Outcome::Ok;
}

ScriptRunner::Outcome ScriptRunner::back(const Command&) {
    engine::Engine::get().backKey().dispatchBackKey();
    // The back key does not pass through touch(), so it needs a frame of its own for its effect to
    // show.
    services_.stepFrame();
    return Outcome::Ok;
}

ScriptRunner::Outcome ScriptRunner::screenshot(const Command& command) {
    // Calling an empty std::function throws, so a missing service is reported as a failure
    // instead.
    if (!services_.screenshot)
        return fail(command, "screenshots are not available here");
    std::string why;
    if (!services_.screenshot(command.word, &why))
        return fail(command, why);
    return Outcome::Ok;
}

ScriptRunner::Outcome ScriptRunner::dump(const Command& command) {
    // Replaces an existing file, but does not create missing folders.
    std::ofstream out(command.word);
    if (!out)
        return fail(command, "cannot write \"" + command.word + "\"");
    out << dumpTree(sceneRoot()).dump(1) << "\n";
    return Outcome::Ok;
}

ScriptRunner::Outcome ScriptRunner::mark(const Command&) {
    // Moves the point from which expectSound() and expectTimeline() search the log.
    log_.mark();
    return Outcome::Ok;
}

ScriptRunner::Outcome ScriptRunner::expectScene(const Command& command) {
    const std::string found = sceneClass(engine::Engine::get().director().getRunningScene());
    if (found != command.word)
        return fail(command, "the running scene is " + found);
    return Outcome::Ok;
}

// A node that cannot be found fails both commands: "expect hidden" needs a node that exists and is
// not shown.
ScriptRunner::Outcome ScriptRunner::expectVisibility(const Command& command) {
    std::string why;
    engine::Node* node = resolveNode(command.target, &why);
    if (!node)
        return fail(command, why);
    const bool visible = node->isVisibleInTree();
    if (visible != (command.op == Op::ExpectVisible))
        return fail(command, command.target.text + " is " + (visible ? "visible" : "hidden"));
    return Outcome::Ok;
}

// The whole string of a visible label must match, not a part of it. The walk goes on after a
// match; the collected strings serve the failure message.
ScriptRunner::Outcome ScriptRunner::expectText(const Command& command) {
    std::vector<std::string> shown;
    bool found = false;
    forEachInDrawingOrder(sceneRoot(), [&](engine::Node* node) {
        auto* label = dynamic_cast<engine::Label*>(node);
        if (!label || !label->isVisibleInTree())
            return;
        shown.push_back(label->getString());
        if (label->getString() == command.word)
            found = true;
    });
    if (!found)
        return fail(command, "visible labels show " + joinValues(shown));
    return Outcome::Ok;
}

ScriptRunner::Outcome ScriptRunner::expectStore(const Command& command) {
    if (!services_.storeValue)
        return fail(command, "no store is available here");
    // The expected value decides how the key is read: true or false asks for a boolean, anything
    // else for an integer. The comparison is then between texts.
    const bool asBoolean = command.value == "true" || command.value == "false";
    const std::string value = services_.storeValue(command.word, asBoolean);
    if (value != command.value)
        return fail(command, "\"" + command.word + "\" is " + value);
    return Outcome::Ok;
}

// Passes if the sound was logged at any time since the mark, even if it is over by now.
ScriptRunner::Outcome ScriptRunner::expectSound(const Command& command) {
    if (!log_.seenSinceMark("sound", "path", command.word))
        return fail(command, "sounds played: " + joinValues(log_.valuesSinceMark("sound", "path")));
    return Outcome::Ok;
}

ScriptRunner::Outcome ScriptRunner::expectMusic(const Command& command) {
    // Unlike sounds, music is judged by what plays at this moment. Without the service it counts
    // as silence.
    const std::string playing = services_.currentMusic ? services_.currentMusic() : "";
    if (playing != command.word) {
        return fail(command, playing.empty() ? "no music is playing"
                                             : "the music playing is \"" + playing + "\"");
    }
    return Outcome::Ok;
}

ScriptRunner::Outcome ScriptRunner::expectTimeline(const Command& command) {
    if (!log_.seenSinceMark("timeline", "name", command.word)) {
        return fail(command,
                    "timelines started: " + joinValues(log_.valuesSinceMark("timeline", "name")));
    }
    return Outcome::Ok;
}

// Reached only while the game runs: a game that has quit is met before the next command.
ScriptRunner::Outcome ScriptRunner::expectQuit(const Command& command) {
    // Success is decided in quitBefore(), so arriving here is itself the failure.
    return fail(command, "the game is still running");
}

}  // namespace script
