#include "shell/Monkey.h"

#include <random>
#include <string>

namespace shell {
namespace {

class Storm {
  public:
    Storm(std::uint32_t seed, bool allowBack) : random_(seed), allowBack_(allowBack) {}

    void add(script::Script& out) {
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
        target.point = {static_cast<float>(uniform(-20, 980)),
                        static_cast<float>(uniform(-20, 660))};
        target.text = std::to_string(static_cast<int>(target.point.x)) + "," +
                      std::to_string(static_cast<int>(target.point.y));
        return target;
    }
    script::Command command(script::Op op) {
        script::Command made;
        made.op = op;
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
    for (int i = 0; i < events; ++i)
        generator.add(storm);
    return storm;
}

}  // namespace shell
