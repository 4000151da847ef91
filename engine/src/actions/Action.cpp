#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

Ref<FiniteTimeAction> FiniteTimeAction::cloneFinite() const {
    return refCast<FiniteTimeAction>(clone());
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

void ActionInterval::step(float dt) {
    if (firstTick_) {
        firstTick_ = false;  // the frame an action starts in counts as time 0
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
    }
    if (isDone()) {
        update(1);
    } else {
        update(
            static_cast<float>(std::clamp(elapsed_ / std::max<double>(duration_, 1e-9), 0.0, 1.0)));
    }
}

bool ActionInterval::isDone() const {
    return elapsed_ + kTimeTolerance >= duration_;
}

void ActionInstant::step(float) {
    update(1);
}

}  // namespace engine
