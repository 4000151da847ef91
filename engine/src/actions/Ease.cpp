/*
 * Bends the time of an inner action: progress from 0 to 1 goes through a power curve and on to the
 * inner action's update. Starts and stops are passed down too, but the inner action is not
 * stepped, so only the curve decides how far it is. The curves keep 0 at 0 and 1 at 1, so the
 * inner action still reaches its end on time.
 */
#include "engine/actions/Ease.h"

#include <cassert>
#include <cmath>

namespace engine {

EaseRateAction::EaseRateAction(const Ref<FiniteTimeAction>& inner, float rate)
    : ActionInterval(inner->getDuration()), inner_(inner), rate_(rate) {
    activePart_ = inner_.get();
    assert(rate > 0 && "an easing rate must be positive");
}

void EaseRateAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseRateAction::stop() {
    if (inner_->getTarget()) {
        inner_->stop();
    }
    ActionInterval::stop();
}

void EaseRateAction::update(float t) {
    inner_->update(ease(t));
}

Ref<EaseIn> EaseIn::create(const Ref<FiniteTimeAction>& inner, float rate) {
    assert(inner && "easing an empty action");
    return inner ? make<EaseIn>(inner, rate) : nullptr;
}

Ref<Action> EaseIn::clone() const {
    return create(inner_->cloneFinite(), rate_);
}

Ref<EaseOut> EaseOut::create(const Ref<FiniteTimeAction>& inner, float rate) {
    assert(inner && "easing an empty action");
    return inner ? make<EaseOut>(inner, rate) : nullptr;
}

Ref<Action> EaseOut::clone() const {
    return create(inner_->cloneFinite(), rate_);
}

Ref<EaseInOut> EaseInOut::create(const Ref<FiniteTimeAction>& inner, float rate) {
    assert(inner && "easing an empty action");
    return inner ? make<EaseInOut>(inner, rate) : nullptr;
}

Ref<Action> EaseInOut::clone() const {
    return create(inner_->cloneFinite(), rate_);
}

float EaseIn::ease(float t) const {
    // With a rate of 2, t = 0.5 gives 0.25; a rate below 1 starts fast instead.
    return std::pow(t, rate_);
}

Ref<FiniteTimeAction> EaseIn::reverse() const {
    Ref<FiniteTimeAction> back = inner_->reverse();
    // With a rate above 1, a slow start seen backwards is a slow finish, hence the other curve.
    return back ? EaseOut::create(back, rate_) : nullptr;
}

float EaseOut::ease(float t) const {
    return std::pow(t, 1 / rate_);
}

Ref<FiniteTimeAction> EaseOut::reverse() const {
    Ref<FiniteTimeAction> back = inner_->reverse();
    return back ? EaseIn::create(back, rate_) : nullptr;
}

float EaseInOut::ease(float t) const {
    const float doubled = t * 2;
    if (doubled < 1) {
        return 0.5f * std::pow(doubled, rate_);
    }
    // The second half is the first turned about the middle: with a rate of 2, t = 0.25 gives 0.125
    // and t = 0.75 gives 0.875. Both halves meet at 0.5, so there is no jump.
    return 1 - 0.5f * std::pow(2 - doubled, rate_);
}

Ref<FiniteTimeAction> EaseInOut::reverse() const {
    Ref<FiniteTimeAction> back = inner_->reverse();
    return back ? EaseInOut::create(back, rate_) : nullptr;
}

}  // namespace engine
