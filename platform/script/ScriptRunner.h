// Runs a parsed play script against the live game on the fixed clock.
//
// Every finger event is followed by one frame, so its effects show before the next command;
// `wait` runs whole frames. Files a script reads (strokes) are found beside the script; files
// it writes (screenshots, dumps) are written where the path says (relative to the current
// folder).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "EventLog.h"
#include "PlayScript.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

namespace script {

/// What the runner needs from the game around it.
struct RunnerServices {
    /// Runs one frame of the fixed clock.
    std::function<void()> stepFrame;
    /// Saves the current frame as a PNG; false with a reason when it cannot.
    std::function<bool(const std::string& path, std::string* error)> screenshot;
    /// The store's value of `key` as "true"/"false" (boolean keys) or an integer text.
    std::function<std::string(const std::string& key, bool asBoolean)> storeValue;
    /// The background track playing now, or "" when none.
    std::function<std::string()> currentMusic;
};

enum class ScriptStatus { Passed = 0, Failed = 1, Malformed = 2 };

class ScriptRunner {
  public:
    ScriptRunner(RunnerServices services, EventLog& log, std::string scriptFolder);

    /// Runs every command; stops at the first failed expectation or broken command. A game
    /// that quits with commands left fails the script, naming them, unless the one command
    /// left is `expect quit`.
    ScriptStatus run(const Script& script);
    /// Why the run stopped, naming the script line ("" after a pass).
    const std::string& message() const { return message_; }

  private:
    enum class Outcome { Ok, Failed, Malformed };
    /// Runs one command through its handler in the runner's table of commands.
    Outcome execute(const Command& command);
    Outcome fail(const Command& command, const std::string& why, Outcome kind = Outcome::Failed);

    // One handler per command.
    Outcome wait(const Command& command);
    Outcome tap(const Command& command);
    Outcome down(const Command& command);
    Outcome move(const Command& command);
    /// up and cancel.
    Outcome up(const Command& command);
    Outcome drag(const Command& command);
    Outcome stroke(const Command& command);
    Outcome follow(const Command& command);
    Outcome back(const Command& command);
    Outcome screenshot(const Command& command);
    Outcome dump(const Command& command);
    Outcome mark(const Command& command);
    Outcome expectScene(const Command& command);
    /// expect visible and expect hidden.
    Outcome expectVisibility(const Command& command);
    Outcome expectText(const Command& command);
    Outcome expectStore(const Command& command);
    Outcome expectSound(const Command& command);
    Outcome expectMusic(const Command& command);
    Outcome expectTimeline(const Command& command);
    Outcome expectQuit(const Command& command);
    /// The outcome of a game that ended before command `next` of `script`.
    ScriptStatus quitBefore(const Script& script, size_t next);

    std::optional<engine::Vec2> resolve(const Target& target, std::string* why) const;
    engine::Node* sceneRoot() const;
    engine::Node* resolveNode(const Target& target, std::string* why) const;

    void frames(double seconds);
    void touch(int finger, int phase, engine::Vec2 at);
    /// Moves a finger that is down from `from` to `to` in even steps, one a frame.
    void slide(int finger, engine::Vec2 from, engine::Vec2 to, double seconds);
    bool fingerDown(int finger) const { return fingers_.count(finger) > 0; }
    /// A broken command's outcome when `finger` is not down (`down`) or is already down.
    std::optional<Outcome> needFinger(const Command& command, int finger, bool down);

    RunnerServices services_;
    EventLog& log_;
    std::string scriptFolder_;
    std::map<int, engine::Touch> fingers_;
    std::string message_;
};

/// Clamps a point to the design area, as a finger stops at the screen's edge.
engine::Vec2 clampToScreen(engine::Vec2 point);

}  // namespace script
