/*
 * Combines actions into larger ones: one after another, side by side, or repeated. Time is tracked
 * in seconds and handed down as each part's own seconds; a part that reaches its end is updated at
 * its full length and then stopped. Since an update may run a callback that stops or restarts the
 * whole, the loops compare the run generation after it and leave at once if it changed. Clones
 * copy the parts, and a reverse is null when a part has none.
 */
#include "engine/actions/Composite.h"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {

Sequence::Parts withoutEmpty(Sequence::Parts parts) {
    // Where asserts are compiled out, null parts are dropped below, so the rest of the code uses
    // parts without a check.
    assert(std::none_of(parts.begin(), parts.end(), [](const auto& p) { return !p; }) &&
           "an empty action was given to a sequence or spawn");
    parts.erase(std::remove(parts.begin(), parts.end(), nullptr), parts.end());
    return parts;
}

float totalDuration(const Sequence::Parts& parts) {
    double total = 0;
    for (const auto& part : parts) {
        total += part->getDuration();
    }
    return static_cast<float>(total);
}

bool allPure(const Sequence::Parts& parts) {
    return std::all_of(parts.begin(), parts.end(),
                       [](const auto& part) { return part->isPureMotion(); });
}

float longestDuration(const Spawn::Parts& parts) {
    float longest = 0;
    for (const auto& part : parts) {
        longest = std::max(longest, part->getDuration());
    }
    return longest;
}

}  // namespace

// --- DelayTime -----------------------------------------------------------------------------------

Ref<DelayTime> DelayTime::create(float duration) {
    return make<DelayTime>(duration);
}

Ref<Action> DelayTime::clone() const {
    return create(duration_);
}

Ref<FiniteTimeAction> DelayTime::reverse() const {
    return create(duration_);
}

// --- Sequence ------------------------------------------------------------------------------------

Ref<Sequence> Sequence::create(Parts parts) {
    return make<Sequence>(std::move(parts));
}

// pure_ is computed from parts_, so parts_ has to be declared before it in the class: members are
// initialised in declaration order, whatever the order here.
Sequence::Sequence(Parts parts)
    : ActionInterval(0), parts_(withoutEmpty(std::move(parts))), pure_(allPure(parts_)) {
    duration_ = totalDuration(parts_);
    double end = 0;
    ends_.reserve(parts_.size());
    // Parts of 0.5, 1 and 0.25 seconds give ends of 0.5, 1.5 and 1.75; a part starts where the one
    // before it ends.
    for (const auto& part : parts_) {
        end += part->getDuration();
        ends_.push_back(end);
    }
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    enterPart(0);
}

// Only selects the part; updateAt() starts it when time reaches it, so it begins from the state
// the earlier parts left on the node. Past the last part the pointer is null, which ends the loop
// in updateAt().
void Sequence::enterPart(size_t index) {
    current_ = index;
    currentStarted_ = false;
    if (index < parts_.size()) {
        currentPart_ = parts_[index].get();
        currentStart_ = index == 0 ? 0.0 : ends_[index - 1];
        currentEnd_ = ends_[index];
    } else {
        currentPart_ = nullptr;
    }
    activePart_ = currentPart_;
}

void Sequence::stop() {
    // Only the current part can be running: earlier ones were stopped as they finished, and later
    // ones are not started yet.
    if (currentStarted_ && currentPart_) {
        currentPart_->stop();
    }
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    updateAt(static_cast<double>(t) * duration_);
}

void Sequence::updateAt(double seconds) {
    // The current part is running and not at its end, so no switch is needed. Nothing is read
    // after the call, so a callback in it may stop the sequence.
    if (currentStarted_ && seconds + kTimeTolerance < currentEnd_) {
        currentPart_->updateAt(std::max(0.0, seconds - currentStart_));  // most frames
        return;
    }
    const std::uint32_t run = runGeneration();
    // A long frame can pass several parts. With ends at 0.5, 1.5 and 1.75, a jump to 1.6 seconds
    // finishes the first two at their full lengths and updates the third at 0.1.
    while (currentPart_) {
        FiniteTimeAction& part = *currentPart_;
        if (!currentStarted_) {
            part.startWithTarget(target_);
            currentStarted_ = true;
        }
        const bool finished = seconds + kTimeTolerance >= currentEnd_;
        part.updateAt(finished ? part.getDuration() : std::max(0.0, seconds - currentStart_));
        if (run != runGeneration()) {
            return;  // a callback stopped (or restarted) this sequence
        }
        if (!finished) {
            return;
        }
        part.stop();
        enterPart(current_ + 1);
    }
}

Ref<Action> Sequence::clone() const {
    Parts copies;
    copies.reserve(parts_.size());
    for (const auto& part : parts_) {
        copies.push_back(part->cloneFinite());
    }
    return create(std::move(copies));
}

Ref<FiniteTimeAction> Sequence::reverse() const {
    Parts reversed;
    reversed.reserve(parts_.size());
    for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) {
        Ref<FiniteTimeAction> back = (*it)->reverse();
        // One part without a reverse makes the whole irreversible, since leaving it out would
        // change the result.
        if (!back) {
            return nullptr;
        }
        reversed.push_back(std::move(back));
    }
    return create(std::move(reversed));
}

// --- Spawn ---------------------------------------------------------------------------------------

Ref<Spawn> Spawn::create(Parts parts) {
    return make<Spawn>(std::move(parts));
}

Spawn::Spawn(Parts parts)
    : ActionInterval(0), parts_(withoutEmpty(std::move(parts))), pure_(allPure(parts_)) {
    duration_ = longestDuration(parts_);
    finished_.assign(parts_.size(), 0);
    activePart_ = parts_.empty() ? nullptr : parts_.front().get();
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(finished_.begin(), finished_.end(), 0);
    for (auto& part : parts_) {
        part->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < parts_.size(); ++i) {
        // A finished part was already stopped by updateAt(), and one without a target is not
        // running.
        if (!finished_[i] && parts_[i]->getTarget()) {
            parts_[i]->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    updateAt(static_cast<double>(t) * duration_);
}

// Each part gets the spawn's own time, as all start at 0. A part shorter than the spawn gets its
// final update once and is then passed over, so it does not keep writing its end state while
// longer parts go on.
void Spawn::updateAt(double seconds) {
    const std::uint32_t run = runGeneration();
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (finished_[i]) {
            continue;
        }
        FiniteTimeAction& part = *parts_[i];
        const bool finished = seconds + kTimeTolerance >= part.getDuration();
        part.updateAt(finished ? part.getDuration() : seconds);
        if (run != runGeneration()) {
            return;
        }
        if (finished) {
            finished_[i] = 1;
            part.stop();
        }
    }
}

Ref<Action> Spawn::clone() const {
    Parts copies;
    copies.reserve(parts_.size());
    for (const auto& part : parts_) {
        copies.push_back(part->cloneFinite());
    }
    return create(std::move(copies));
}

Ref<FiniteTimeAction> Spawn::reverse() const {
    Parts reversed;
    reversed.reserve(parts_.size());
    for (const auto& part : parts_) {
        Ref<FiniteTimeAction> back = part->reverse();
        if (!back) {
            return nullptr;
        }
        // Played backwards, a shorter part ends with the spawn, so it waits first.
        const float wait = duration_ - part->getDuration();
        // For parts of 2 and 0.5 seconds, the second waits 1.5 and then plays its reverse. A wait
        // within the tolerance is left out.
        if (wait > kTimeTolerance) {
            back = Sequence::create(DelayTime::create(wait), back);
        }
        reversed.push_back(std::move(back));
    }
    return create(std::move(reversed));
}

// --- Repeat --------------------------------------------------------------------------------------

Ref<Repeat> Repeat::create(const Ref<FiniteTimeAction>& action, unsigned times) {
    assert(action && "repeating an empty action");
    return action ? make<Repeat>(action, times) : nullptr;
}

Repeat::Repeat(const Ref<FiniteTimeAction>& action, unsigned times)
    : ActionInterval(static_cast<float>(static_cast<double>(action->getDuration()) * times)),
      inner_(action),
      times_(times) {
    activePart_ = inner_.get();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerStarted_ = false;
}

void Repeat::stop() {
    if (innerStarted_) {
        inner_->stop();
    }
    innerStarted_ = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    updateAt(static_cast<double>(t) * duration_);
}

// Rounds are counted, and a round's start is a product rather than a running sum, so rounding does
// not build up. With a length of 0.5 and 3 times, 1.2 seconds finishes two rounds and updates the
// third at 0.2. A zero-length action runs all its times in one call.
void Repeat::updateAt(double seconds) {
    const std::uint32_t run = runGeneration();
    const double length = inner_->getDuration();
    while (completed_ < times_) {
        const double start = completed_ * length;
        if (!innerStarted_) {
            inner_->startWithTarget(target_);
            innerStarted_ = true;
        }
        const bool finished = seconds + kTimeTolerance >= start + length;
        inner_->updateAt(finished ? length : std::max(0.0, seconds - start));
        if (run != runGeneration()) {
            return;
        }
        if (!finished) {
            return;
        }
        inner_->stop();
        innerStarted_ = false;
        ++completed_;
    }
}

Ref<Action> Repeat::clone() const {
    return create(inner_->cloneFinite(), times_);
}

Ref<FiniteTimeAction> Repeat::reverse() const {
    Ref<FiniteTimeAction> back = inner_->reverse();
    return back ? create(back, times_) : nullptr;
}

// --- RepeatForever -------------------------------------------------------------------------------

Ref<RepeatForever> RepeatForever::create(const Ref<FiniteTimeAction>& action) {
    assert(action && "repeating an empty action");
    return action ? make<RepeatForever>(action) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
    // The inner action is started ahead, here and after each finished run, so step() can update it
    // without asking whether it is running.
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_->getTarget()) {
        inner_->stop();
    }
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (firstTick_) {
        firstTick_ = false;  // the first step counts as time 0, as for any action
    } else {
        elapsed_ += dt;
    }
    const double length = inner_->getDuration();
    if (length > kTimeTolerance && elapsed_ + kTimeTolerance < length) {
        inner_->updateAt(std::max(0.0, elapsed_));  // within the run: the frame of most frames
        return;
    }
    const std::uint32_t run = runGeneration();
    if (length <= kTimeTolerance) {
        // An instant (or nearly so) runs once a frame rather than without end.
        inner_->updateAt(length);
        // After a stop() the inner action is stopped and target_ is null; going on would start it
        // again on no node.
        if (run != runGeneration()) {
            return;
        }
        inner_->stop();
        inner_->startWithTarget(target_);
        return;
    }
    // Time beyond the end carries over into the next run: with a length of 0.5, an elapsed time of
    // 1.3 ends two runs and leaves 0.3 for the third.
    while (elapsed_ + kTimeTolerance >= length) {
        inner_->updateAt(length);
        if (run != runGeneration()) {
            return;
        }
        inner_->stop();
        inner_->startWithTarget(target_);
        elapsed_ -= length;  // may dip below 0 by the tolerance; kept so the loops stay exact
    }
    inner_->updateAt(std::max(0.0, elapsed_));
}

Ref<Action> RepeatForever::clone() const {
    return create(inner_->cloneFinite());
}

Ref<RepeatForever> RepeatForever::reverse() const {
    Ref<FiniteTimeAction> back = inner_->reverse();
    return back ? create(back) : nullptr;
}

}  // namespace engine
