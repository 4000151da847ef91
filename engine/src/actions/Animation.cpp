/*
 * Plays a list of sprite frames over time. The frame list, delay and loop count fix an action's
 * duration when it is built. Starting the action looks up the sprite and may save its current
 * picture, each update turns progress into a frame, and stopping puts the saved picture back. On a
 * node that is not a sprite the action runs its time without showing anything.
 */
#include "engine/actions/Animation.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Sprite.h"

namespace engine {

// --- Animation -----------------------------------------------------------------------------------

Ref<Animation> Animation::create(Frames frames, float delayPerUnit, unsigned loops) {
    frames.erase(std::remove(frames.begin(), frames.end(), nullptr), frames.end());
    return make<Animation>(std::move(frames), delayPerUnit, loops);
}

void Animation::addSpriteFrame(Ref<SpriteFrame> frame) {
    if (frame) {
        frames_.push_back(std::move(frame));
    }
}

float Animation::getDuration() const {
    // The product is taken in double and rounded once: 4 frames at 0.25 with 2 loops give 2.
    return static_cast<float>(static_cast<double>(delayPerUnit_) * frames_.size() * loops_);
}

// --- Animate -------------------------------------------------------------------------------------

Ref<Animate> Animate::create(const Ref<Animation>& animation) {
    assert(animation && "animating with an empty animation");
    return animation ? make<Animate>(animation) : nullptr;
}

// The duration is read once here, while update() counts the frames anew each time, so frames added
// later share out the same time.
Animate::Animate(const Ref<Animation>& animation)
    : ActionInterval(animation->getDuration()), animation_(animation) {}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    // No unit has this number, so the first update shows a frame even when it is unit 0.
    shownUnit_ = -1;
    if (!sprite_) {
        logError("Animate: node \"%s\" is not a sprite; its animation is skipped",
                 target->getName().c_str());
        return;
    }
    if (animation_->getRestoreOriginalFrame()) {
        originalFrame_ = sprite_->displayFrame();
    }
}

void Animate::stop() {
    if (sprite_ && originalFrame_) {
        sprite_->setDisplayFrame(std::move(originalFrame_));
    }
    originalFrame_ = nullptr;
    sprite_ = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    const Animation::Frames& frames = animation_->getFrames();
    if (!sprite_ || frames.empty()) {
        return;
    }
    const long units = static_cast<long>(frames.size() * animation_->getLoops());
    if (units == 0) {
        return;
    }
    // A frame boundary reached within the time tolerance counts as reached.
    const double delay = std::max<double>(animation_->getDelayPerUnit(), kTimeTolerance);
    // Units count on through the loops: with 4 frames and 2 loops, t = 0.625 gives unit 5, which
    // is frame 1. At t = 1 the position is past the last unit, and the clamp keeps frame 3 on
    // show.
    const double position = static_cast<double>(t) * units + kTimeTolerance / delay;
    const long unit = std::clamp(static_cast<long>(std::floor(position)), 0L, units - 1);
    if (unit != shownUnit_) {
        shownUnit_ = unit;
        sprite_->setDisplayFrame(frames[static_cast<size_t>(unit) % frames.size()]);
    }
}

Ref<Action> Animate::clone() const {
    return create(animation_);
}

Ref<FiniteTimeAction> Animate::reverse() const {
    Animation::Frames frames(animation_->getFrames().rbegin(), animation_->getFrames().rend());
    auto backwards =
        Animation::create(std::move(frames), animation_->getDelayPerUnit(), animation_->getLoops());
    backwards->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return create(backwards);
}

}  // namespace engine
