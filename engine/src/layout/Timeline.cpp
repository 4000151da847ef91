/*
 * Turns keyframe tracks into node state and fires a timeline's timed cues. A track action asks
 * trackValueAt for the value at its clock time and hands it to applyAnimatedValue;
 * readAnimatedValue goes the other way and fills the same KeyValue field. TimelineClock walks the
 * callback and sound lists, both sorted by time, with two cursors that only move forward, then
 * reports the end to the manager. Both paths widen the clock time by kTimeTolerance before
 * deciding what is due.
 */
#include "layout/Timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

float lerp(float from, float to, float t) {
    return from + (to - from) * t;
}

// Rounds to nearest, so 0 to 255 at t 0.5 gives 128, not 127. The clamp keeps an eased t outside 0
// to 1 from wrapping in the cast.
std::uint8_t lerpByte(std::uint8_t from, std::uint8_t to, float t) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(lerp(from, to, t)), 0L, 255L));
}

// These have no in-between values: trackValueAt returns the earlier keyframe whole, because its
// blended result leaves flag and frame at their defaults.
bool isDiscrete(AnimatedProperty property) {
    return property == AnimatedProperty::Visible || property == AnimatedProperty::SpriteFrame;
}

}  // namespace

bool canAnimate(const Node& node, AnimatedProperty property) {
    return property != AnimatedProperty::SpriteFrame || dynamic_cast<const Sprite*>(&node);
}

// Expects t in 0 to 1, which trackValueAt ensures by clamping. With rate 2, t 0.5 becomes 0.25 for
// EaseIn and about 0.71 for EaseOut.
float applyEasing(Easing easing, float rate, float t) {
    switch (easing) {
        case Easing::Linear:
            return t;
        case Easing::Instant:
            return 0;
        case Easing::EaseIn:
            return std::pow(t, rate);
        case Easing::EaseOut:
            return std::pow(t, 1 / rate);
        // Two mirrored halves that meet at 0.5. With rate 2, t 0.25 gives 0.125 and t 0.75 gives
        // 0.875.
        case Easing::EaseInOut:
            t *= 2;
            if (t < 1)
                return 0.5f * std::pow(t, rate);
            return 1 - 0.5f * std::pow(2 - t, rate);
    }
    return t;
}

KeyValue trackValueAt(const PropertyTrack& track, float time) {
    const auto& keys = track.keyframes;
    if (keys.empty())
        return {};
    // A keyframe counts as reached on the frame whose clock time meets it within the tolerance
    // that the actions use, so instant changes land on their exact frame.
    const float reached = time + static_cast<float>(kTimeTolerance);
    // This test and the next one hold the end values outside the track's range. They also ensure
    // that the search below finds neither the first keyframe nor the end, so next - 1 and next are
    // both valid.
    if (reached < keys.front().time || keys.size() == 1)
        return keys.front().value;
    if (reached >= keys.back().time)
        return keys.back().value;
    // Finds the first keyframe strictly later than `reached`, so among keyframes of equal time the
    // last one wins.
    auto next = std::upper_bound(keys.begin(), keys.end(), reached,
                                 [](float at, const Keyframe& key) { return at < key.time; });
    const Keyframe& from = *(next - 1);
    const Keyframe& to = *next;
    if (from.easing == Easing::Instant || isDiscrete(track.property))
        return from.value;
    // Never zero: from.time is at most `reached` and to.time is above it.
    const float span = to.time - from.time;
    // Progress uses the plain time, which may lie just before from.time when the tolerance made
    // the keyframe count as reached; the clamp turns that into 0. From 1 s to 3 s, time 1.5 gives
    // 0.25 before easing.
    const float t =
        applyEasing(from.easing, from.rate, std::clamp((time - from.time) / span, 0.f, 1.f));
    KeyValue value;
    value.pair = {lerp(from.value.pair.x, to.value.pair.x, t),
                  lerp(from.value.pair.y, to.value.pair.y, t)};
    value.number = lerp(from.value.number, to.value.number, t);
    value.color = {lerpByte(from.value.color.r, to.value.color.r, t),
                   lerpByte(from.value.color.g, to.value.color.g, t),
                   lerpByte(from.value.color.b, to.value.color.b, t)};
    return value;
}

void applyAnimatedValue(Node& node, AnimatedProperty property, const KeyValue& value) {
    switch (property) {
        case AnimatedProperty::Position:
            node.setPosition(value.pair);
            break;
        case AnimatedProperty::Scale:
            node.setScaleX(value.pair.x);
            node.setScaleY(value.pair.y);
            break;
        case AnimatedProperty::Rotation:
            node.setRotation(value.number);
            break;
        case AnimatedProperty::Opacity:
            node.setOpacity(
                static_cast<std::uint8_t>(std::clamp(std::lround(value.number), 0L, 255L)));
            break;
        case AnimatedProperty::Color:
            node.setColor(value.color);
            break;
        case AnimatedProperty::Visible:
            node.setVisible(value.flag);
            break;
        case AnimatedProperty::SpriteFrame:
            // A node that is no sprite, or a value without a frame, leaves the node as it is. A
            // held frame arrives again on every update, hence the check before setting it.
            if (auto* sprite = dynamic_cast<Sprite*>(&node); sprite && value.frame) {
                if (!sprite->isFrameDisplayed(value.frame.get()))
                    sprite->setDisplayFrame(value.frame);
            }
            break;
    }
}

// Fields of other properties keep their defaults. A node that is no sprite yields an empty frame,
// which applyAnimatedValue ignores.
KeyValue readAnimatedValue(const Node& node, AnimatedProperty property) {
    KeyValue value;
    switch (property) {
        case AnimatedProperty::Position:
            value.pair = node.getPosition();
            break;
        case AnimatedProperty::Scale:
            value.pair = {node.getScaleX(), node.getScaleY()};
            break;
        case AnimatedProperty::Rotation:
            value.number = node.getRotation();
            break;
        case AnimatedProperty::Opacity:
            value.number = node.getOpacity();
            break;
        case AnimatedProperty::Color:
            value.color = node.getColor();
            break;
        case AnimatedProperty::Visible:
            value.flag = node.isVisible();
            break;
        case AnimatedProperty::SpriteFrame:
            if (const auto* sprite = dynamic_cast<const Sprite*>(&node))
                value.frame = sprite->displayFrame();
            break;
    }
    return value;
}

// --- KeyframeTrackAction -----------------------------------------------------------------------

KeyframeTrackAction::KeyframeTrackAction(std::shared_ptr<const PropertyTrack> track)
    : ActionInterval(track->duration()), track_(std::move(track)) {}

void KeyframeTrackAction::update(float t) {
    if (!target_)
        return;
    // Keyframes are placed in seconds, so t only marks the end. There the full duration replaces
    // the elapsed time, so the track finishes on its last keyframe.
    const float time = t >= 1 ? duration_ : static_cast<float>(getElapsed());
    applyAnimatedValue(*target_, track_->property, trackValueAt(*track_, time));
}

Ref<Action> KeyframeTrackAction::clone() const {
    return make<KeyframeTrackAction>(track_);
}

// --- TimelineClock -----------------------------------------------------------------------------

TimelineClock::TimelineClock(WeakRef<AnimationManager> manager, size_t timelineIndex, float length)
    : ActionInterval(length), manager_(std::move(manager)), timeline_(timelineIndex) {}

void TimelineClock::update(float t) {
    // Held for the whole update, so the manager outlives the loop even if a callback drops the
    // other references.
    Ref<AnimationManager> manager = manager_.lock();
    if (!manager || finished_)
        return;
    const double now = (t >= 1 ? duration_ : getElapsed()) + kTimeTolerance;
    Node* root = manager->rootNode();
    // Each pass fires the earliest due cue of the two lists, so a long frame catches up in time
    // order: callbacks at 0.1 and 0.3 with a sound at 0.2 run callback, sound, callback.
    for (;;) {
        const Timeline& timeline = manager->internals().timelines[timeline_];
        const bool callbackDue = nextCallback_ < timeline.callbacks.size() &&
                                 timeline.callbacks[nextCallback_].time <= now;
        const bool soundDue =
            nextSound_ < timeline.sounds.size() && timeline.sounds[nextSound_].time <= now;
        if (!callbackDue && !soundDue)
            break;
        // At equal times the callback goes first: it may stop the timeline and its sound.
        if (callbackDue && (!soundDue || timeline.callbacks[nextCallback_].time <=
                                             timeline.sounds[nextSound_].time)) {
            // The cursor moves before the call, so the cue is already spent while its callback
            // runs. An empty callback is passed over.
            const TimelineCallback& callback = timeline.callbacks[nextCallback_++].callback;
            if (callback)
                callback(root);
        } else {
            manager->playSound(timeline.sounds[nextSound_++].file);
        }
        // Leaving here also skips the completion below, even when t has reached 1.
        if (!target_)
            return;  // a callback stopped this timeline
    }
    if (t >= 1) {
        // Set before the manager is told, so hasFinished() is already true inside clockFinished
        // and a further update does nothing.
        finished_ = true;
        manager->clockFinished(timeline_);
    }
}

// The copy starts with both cursors at zero and unfinished, so it fires the cues from the
// beginning.
Ref<Action> TimelineClock::clone() const {
    return make<TimelineClock>(manager_, timeline_, duration_);
}

}  // namespace engine
