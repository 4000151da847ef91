/*
 * Moves a node's opacity or colour from a starting value to an end value as progress t advances.
 * startWithTarget() must run before update(), because it records the starting value that each
 * blend is measured from. FadeIn and FadeOut use FadeTo's update and replace only that recorded
 * start. Clones and reversed actions are built from the duration and end or delta values, so they
 * carry no recorded start over.
 */
#include "engine/actions/Look.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {
namespace {

// Takes ints so that an end outside the byte range can be passed in; the result is rounded, then
// clamped. From 0 to 255 at t = 0.5 gives 127.5, stored as 128.
std::uint8_t blend(int from, int to, float t) {
    const float value = std::lerp(static_cast<float>(from), static_cast<float>(to), t);
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

// --- FadeTo, FadeIn, FadeOut
// -----------------------------------------------------------------------

Ref<FadeTo> FadeTo::create(float duration, std::uint8_t opacity) {
    return make<FadeTo>(duration, opacity);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    target_->setOpacity(blend(start_, end_, t));
}

Ref<Action> FadeTo::clone() const {
    return create(duration_, end_);
}

Ref<FadeIn> FadeIn::create(float duration) {
    return make<FadeIn>(duration);
}

void FadeIn::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    // Must follow the base call, which stores the node's current opacity here.
    start_ = 0;
}

Ref<Action> FadeIn::clone() const {
    return create(duration_);
}

Ref<FiniteTimeAction> FadeIn::reverse() const {
    return FadeOut::create(duration_);
}

Ref<FadeOut> FadeOut::create(float duration) {
    return make<FadeOut>(duration);
}

void FadeOut::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    start_ = 255;
}

Ref<Action> FadeOut::clone() const {
    return create(duration_);
}

Ref<FiniteTimeAction> FadeOut::reverse() const {
    return FadeIn::create(duration_);
}

// --- TintTo, TintBy
// --------------------------------------------------------------------------------

Ref<TintTo> TintTo::create(float duration, std::uint8_t red, std::uint8_t green,
                           std::uint8_t blue) {
    return make<TintTo>(duration, Color3B{red, green, blue});
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    target_->setColor(
        {blend(start_.r, end_.r, t), blend(start_.g, end_.g, t), blend(start_.b, end_.b, t)});
}

Ref<Action> TintTo::clone() const {
    return make<TintTo>(duration_, end_);
}

Ref<TintBy> TintBy::create(float duration, int deltaRed, int deltaGreen, int deltaBlue) {
    return make<TintBy>(duration, deltaRed, deltaGreen, deltaBlue);
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

// The target sum is not clamped beforehand: red 200 with a delta of 100 heads for 300, reaches 255
// at t = 0.55 and stays there.
void TintBy::update(float t) {
    target_->setColor({blend(start_.r, start_.r + delta_.r, t),
                       blend(start_.g, start_.g + delta_.g, t),
                       blend(start_.b, start_.b + delta_.b, t)});
}

Ref<Action> TintBy::clone() const {
    return create(duration_, delta_.r, delta_.g, delta_.b);
}

Ref<FiniteTimeAction> TintBy::reverse() const {
    return create(duration_, -delta_.r, -delta_.g, -delta_.b);
}

}  // namespace engine
