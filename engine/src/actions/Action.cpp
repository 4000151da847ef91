#include "engine/actions/Action.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
    ++generation_;
}

void Action::stop() {
    target_ = nullptr;
    ++generation_;
}

Ref<FiniteTimeAction> FiniteTimeAction::cloneFinite() const {
    return refCast<FiniteTimeAction>(clone());
}

void FiniteTimeAction::updateAt(double seconds) {
    update(progressAt(seconds));
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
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
    // Snap to the end within the tolerance so that the last step shows the exact end state.
    updateAt(isDone() ? static_cast<double>(duration_) : elapsed_);
}

bool ActionInterval::isDone() const {
    return elapsed_ + kTimeTolerance >= duration_;
}

void ActionInstant::step(float) {
    update(1);
}

}  // namespace engine
