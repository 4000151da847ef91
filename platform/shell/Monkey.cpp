/*
 * Builds a random input script from a seed, plays it on a headless game and reports how that went.
 * makeMonkeyScript has one Storm append to a script; each of its picks adds one or more commands.
 * runMonkey launches the host, hooks counters to its log and feeds the commands to a ScriptRunner
 * one by one, so that it can look at the running scene before a back key. A command that does not
 * pass, or an ended game, stops the loop. The printed line and the exit status come from the
 * counters and from how far the loop got.
 */
#include "shell/Monkey.h"

#include <cstdio>
#include <random>
#include <string>

#include "AppDelegate.h"
#include "engine/Engine.h"
#include "engine/director/Director.h"
#include "script/NodeQuery.h"
#include "script/ScriptRunner.h"
#include "shell/GameHost.h"

namespace shell {
namespace {

// The draws all come from random_ in a fixed order, so adding, removing or reordering one changes
// what a given seed yields from there on.
class Storm {
  public:
    Storm(std::uint32_t seed, bool allowBack) : random_(seed), allowBack_(allowBack) {}

    void add(script::Script& out) {
        // The ranges are shares in percent: 35 taps, 10 holds, 15 drags, 8 strokes, 10 two-finger
        // touches, 4 back keys and 18 waits. Without back keys, picks 78 to 81 fall through to the
        // wait, which then gets 22.
        const int pick = uniform(0, 99);
        if (pick < 35) {
            push(out, tap(0));
        } else if (pick < 45) {
            auto hold = tap(seconds(0.3, 2.5));
            push(out, hold);
        } else if (pick < 60) {
            script::Command drag = command(script::Op::Drag);
            drag.target = point();
            drag.to = point();
            drag.seconds = seconds(0.05, 1.0);
            push(out, drag);
        } else if (pick < 68) {
            stroke(out);
        } else if (pick < 78) {
            twoFingers(out);
        } else if (pick < 82 && allowBack_) {
            push(out, command(script::Op::Back));
        } else {
            script::Command wait = command(script::Op::Wait);
            wait.seconds = seconds(0, 1.5);
            push(out, wait);
        }
    }

  private:
    int uniform(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }
    double seconds(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random_);
    }
    script::Target point() {
        script::Target target;
        // A little beyond the screen now and then: fingers stop at its edge.
        constexpr int kBeyond = 20;
        constexpr int kWidth = static_cast<int>(AppDelegate::kDesignSize.width);
        constexpr int kHeight = static_cast<int>(AppDelegate::kDesignSize.height);
        // Braces evaluate left to right, so x is drawn before y; as plain call arguments their
        // order would be left to the compiler.
        target.point = {static_cast<float>(uniform(-kBeyond, kWidth + kBeyond)),
                        static_cast<float>(uniform(-kBeyond, kHeight + kBeyond))};
        target.text = std::to_string(static_cast<int>(target.point.x)) + "," +
                      std::to_string(static_cast<int>(target.point.y));
        return target;
    }
    script::Command command(script::Op op) {
        script::Command made;
        made.op = op;
        // Counts commands from 1, not calls of add: a stroke with three moves takes five numbers.
        made.line = ++line_;
        return made;
    }
    script::Command tap(double hold) {
        script::Command made = command(script::Op::Tap);
        made.target = point();
        made.hasTarget = true;
        made.seconds = hold;
        made.source = "tap " + made.target.text;
        return made;
    }
    void push(script::Script& out, script::Command made) {
        // Taps arrive with their own text; the others are named by their number here.
        if (made.source.empty())
            made.source = "storm event " + std::to_string(made.line);
        out.commands.push_back(std::move(made));
    }
    void stroke(script::Script& out) {
        script::Command down = command(script::Op::Down);
        down.target = point();
        down.hasTarget = true;
        push(out, down);
        for (int i = uniform(2, 8); i > 0; --i) {
            script::Command move = command(script::Op::Move);
            move.target = point();
            move.hasTarget = true;
            move.seconds = seconds(0.02, 0.2);
            push(out, move);
        }
        push(out, command(script::Op::Up));
    }
    void twoFingers(script::Script& out) {
        script::Command first = command(script::Op::Down);
        first.target = point();
        first.hasTarget = true;
        push(out, first);
        script::Command second = command(script::Op::Down);
        second.target = point();
        second.hasTarget = true;
        second.finger = 1;
        push(out, second);
        script::Command move = command(script::Op::Move);
        move.target = point();
        move.hasTarget = true;
        move.finger = uniform(0, 1);
        move.seconds = seconds(0.02, 0.3);
        push(out, move);
        // Lifted in either order.
        const int firstUp = uniform(0, 1);
        // A draw of 1 gives 1 then 0, so each finger is lifted exactly once whichever goes first.
        for (int finger : {firstUp, 1 - firstUp}) {
            script::Command up = command(script::Op::Up);
            up.finger = finger;
            push(out, up);
        }
    }

    std::mt19937 random_;
    bool allowBack_;
    int line_ = 0;
};

}  // namespace

script::Script makeMonkeyScript(std::uint32_t seed, int events, bool allowBack) {
    script::Script storm;
    Storm generator(seed, allowBack);
    // One event may add several commands, so the script can be longer than the count asked for;
    // zero or less gives an empty script.
    for (int i = 0; i < events; ++i)
        generator.add(storm);
    return storm;
}

int runMonkey(GameHost& host) {
    host.useHeadlessView();
    if (!host.launch())
        return 2;
    host.headlessFrame();  // the first scene enters the stage
    const Options& options = host.options();
    // Error lines are what the storm looks for: a whole install writes none.
    int unexpected = 0;
    // Both listeners hold references to locals of this function, so they are cleared before it
    // returns; the early return above comes before either is set.
    host.log().setLogListener([&unexpected](engine::LogPriority priority) {
        if (priority == engine::LogPriority::Error)
            ++unexpected;
    });
    int scenes = 0;
    host.log().setSceneListener([&scenes](const std::string&) { ++scenes; });
    // A missing seed means 1. The cast wraps modulo 2 to the 32nd, so -1 becomes 4294967295, which
    // is also the number printed.
    const auto seed = static_cast<std::uint32_t>(options.seed ? *options.seed : 1);
    const bool onTitle = options.start.empty() || options.start == "MainScene";
    const script::Script storm = makeMonkeyScript(seed, options.monkey, !onTitle);
    script::RunnerServices services;
    services.stepFrame = [&host] { host.headlessFrame(); };
    script::ScriptRunner runner(services, host.events(), ".");
    const std::uint64_t framesBefore = host.frames();
    auto& director = host.engine().director();
    auto onTheTitle = [&director] {
        return script::sceneClass(director.getRunningScene()) == "MainScene";
    };
    script::ScriptStatus status = script::ScriptStatus::Passed;
    size_t played = 0;
    for (const script::Command& command : storm.commands) {
        // Earlier commands may have led to the title, so the scene is judged when the key's turn
        // comes. In this branch status still holds Passed, since anything else would have left the
        // loop.
        if (command.op == script::Op::Back && onTheTitle()) {
            // The back key would quit here; the player comes back to the scene instead.
            if (!onTitle)
                AppDelegate::startAt(options.start);
            host.headlessFrame();
        } else {
            status = runner.run(script::Script{{command}});
            if (command.op == script::Op::Back)
                host.headlessFrame();  // the screen it closes is gone before the next key is judged
        }
        // The break comes before the count, so the command that ended the game is left out: with
        // 10 commands and an end on the last, played is 9 and the run still counts as cut short.
        if (status != script::ScriptStatus::Passed || director.isEnded())
            break;
        ++played;
    }
    host.log().setLogListener({});
    host.log().setSceneListener({});
    const bool stuck = !director.isEnded() && !director.getRunningScene();
    const bool cutShort = played < storm.commands.size();
    // The string built for the cut-short text is a temporary that lives until printf returns, so
    // its c_str stays valid for the call.
    std::printf(
        "monkey: %d events (seed %u) from %s: %llu frames, %d scene changes, %d unexpected "
        "error lines%s%s\n",
        options.monkey, seed, options.start.empty() ? "MainScene" : options.start.c_str(),
        static_cast<unsigned long long>(host.frames() - framesBefore), scenes, unexpected,
        stuck ? ", no scene running" : "",
        cutShort ? (", the game quit after " + std::to_string(played) + " of " +
                    std::to_string(storm.commands.size()) + " steps")
                       .c_str()
                 : "");
    if (status == script::ScriptStatus::Malformed) {
        std::fprintf(stderr, "twenty-tricks: monkey: %s\n", runner.message().c_str());
    }
    return (unexpected > 0 || stuck || cutShort || status == script::ScriptStatus::Malformed) ? 1
                                                                                              : 0;
}

}  // namespace shell
