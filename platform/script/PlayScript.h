// The play-script language: one command a line, '#' starts a comment.
//
//   wait SECONDS                         tap TARGET [hold SECONDS]
//   down TARGET [finger N]               move TARGET [finger N] [over SECONDS]
//   up [TARGET] [finger N]               drag TARGET to TARGET [over SECONDS]
//   cancel [TARGET] [finger N]
//   stroke FILE                          follow TARGET [finger N] for SECONDS
//   back                                 screenshot FILE.png
//   expect scene CLASS                   expect visible TARGET / expect hidden TARGET
//   expect text "TEXT"                   expect store KEY VALUE
//   expect sound PATH                    expect music PATH
//   expect timeline NAME                 mark
//   dump FILE.json                       expect quit
//
// TARGET is "X,Y" in design coordinates or "@NAME[/NAME|/#TAG...][+DX,DY]".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace script {

/// Where a command points: a fixed point, or a node found by name when the command starts.
struct Target {
    /// Empty for a fixed point. Each step is a layout/member/selector name, or "#TAG".
    std::vector<std::string> path;
    engine::Vec2 point;   // the fixed point
    engine::Vec2 offset;  // added to a named node's position
    bool isPoint() const { return path.empty(); }
    /// The target as it was written, for messages.
    std::string text;
};

enum class Op {
    Wait,
    Tap,
    Down,
    Move,
    Up,
    /// The system took the finger away (the window lost it): a cancel, not a release.
    Cancel,
    Drag,
    Stroke,
    Follow,
    Back,
    Screenshot,
    ExpectScene,
    ExpectVisible,
    ExpectHidden,
    ExpectText,
    ExpectStore,
    ExpectSound,
    ExpectMusic,
    ExpectTimeline,
    /// The game has ended: the one command a script may have left when the game quits.
    ExpectQuit,
    Mark,
    Dump,
};

struct Command {
    Op op = Op::Wait;
    int line = 0;        // 1-based line in the script
    std::string source;  // the line as written
    Target target;       // tap, down, move, up and cancel (optional), drag (from), follow,
                         // visible/hidden
    Target to;           // drag
    bool hasTarget = false;
    double seconds = 0;  // wait, hold, over, for
    int finger = 0;
    std::string word;   // file, class, text, key, path or name
    std::string value;  // expect store: "true", "false" or an integer
};

struct ParseError {
    int line = 0;
    std::string message;
};

struct Script {
    std::vector<Command> commands;
};

/// The longest script read: the whole game joined into one is under 100 KB.
inline constexpr size_t kMostScriptBytes = 1u << 20;

/// Parses a whole script; the first malformed line gives an error naming it (a script past
/// kMostScriptBytes, line 1).
std::optional<Script> parsePlayScript(const std::string& text, ParseError* error);

/// Parses one target ("120,300", "@m_boy/m_spBody+10,-5", "@m_menu/#7").
std::optional<Target> parseTarget(const std::string& text);

}  // namespace script
