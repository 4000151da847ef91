/*
 * Animates a node's position, rotation and scale from a progress value t. Starting an action
 * captures the node's current state, and update() computes the new state from that capture, so the
 * start must come first. The position actions all go through applyOffset(), which either places
 * the node relative to its start or adds just the latest change. The variants with an absolute
 * goal let their base class capture the start, then derive the relative values that the inherited
 * update works with.
 */
#include "engine/actions/Motion.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {
namespace {

Vec2 lerp(Vec2 from, Vec2 to, float t) {
    return {std::lerp(from.x, to.x, t), std::lerp(from.y, to.y, t)};
}

// Puts the node `offset` away from its start, or adds the change of offset since the last
// frame to wherever other actions have put it meanwhile.
void applyOffset(Node* node, Vec2 start, Vec2 offset, bool fromStart, Vec2& applied) {
    if (fromStart) {
        node->setPosition(start + offset);
    } else {
        // With (3, 0) applied so far and a new offset of (5, 0), a node that something else moved
        // to (10, 7) goes to (12, 7), keeping that other movement.
        node->setPosition(node->getPosition() + (offset - applied));
    }
    // Recorded in both modes, so the next call can subtract exactly what this one reached.
    applied = offset;
}

// The curve starts at the origin, so the first control point's term drops out and the result is an
// offset from the start. At t = 0.5 the weights are 0.375, 0.375 and 0.125; at t = 1 only `end` is
// left.
Vec2 cubicBezier(const BezierPath& path, float t) {
    const float u = 1 - t;
    const float b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
    return path.control1 * b1 + path.control2 * b2 + path.end * b3;
}

}  // namespace

// --- MoveBy, MoveTo ------------------------------------------------------------------------------

Ref<MoveBy> MoveBy::create(float duration, Vec2 delta) {
    return make<MoveBy>(duration, delta);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    // A restarted action must not subtract its last run: with (100, 0) left over, a first offset
    // of (10, 0) would move the node back by 90.
    applied_ = {};
}

void MoveBy::update(float t) {
    applyOffset(target_, start_, delta_ * t, fromStart_, applied_);
}

void MoveBy::updateAt(double seconds) {
    update(progressAt(seconds));
}

Ref<Action> MoveBy::clone() const {
    return create(duration_, delta_);
}

Ref<FiniteTimeAction> MoveBy::reverse() const {
    return create(duration_, -delta_);
}

Ref<MoveTo> MoveTo::create(float duration, Vec2 position) {
    return make<MoveTo>(duration, position);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Needs the start_ that the base call has just read: from (10, 0) to (30, 5) the delta is (20,
    // 5).
    delta_ = end_ - start_;
}

Ref<Action> MoveTo::clone() const {
    // Passes the absolute goal, not delta_, so the copy works out its own delta from wherever its
    // target starts.
    return create(duration_, end_);
}

// --- RotateBy, RotateTo --------------------------------------------------------------------------

Ref<RotateBy> RotateBy::create(float duration, float degrees) {
    return make<RotateBy>(duration, degrees);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

// Sets the angle from start_, so a rotation set by something else in between is overwritten.
// Degrees are not wrapped here: 720 makes two full turns.
void RotateBy::update(float t) {
    target_->setRotation(start_ + degrees_ * t);
}

Ref<Action> RotateBy::clone() const {
    return create(duration_, degrees_);
}

Ref<FiniteTimeAction> RotateBy::reverse() const {
    return create(duration_, -degrees_);
}

Ref<RotateTo> RotateTo::create(float duration, float degrees) {
    return make<RotateTo>(duration, degrees);
}

void RotateTo::startWithTarget(Node* target) {
    RotateBy::startWithTarget(target);
    // The short way round: the turn is brought into [-180, 180].
    float turn = std::fmod(end_ - start_, 360.0f);
    // fmod keeps the sign of the difference and stays within one turn, so a single correction is
    // enough. From 350 to 10 the difference of -340 becomes 20.
    if (turn > 180) {
        turn -= 360;
    } else if (turn < -180) {
        turn += 360;
    }
    degrees_ = turn;
}

void RotateTo::update(float t) {
    // The last step lands on the angle as given, not on a whole turn away from it.
    if (t >= 1) {
        // Going from 350 to 10, start plus turn would finish at 370.
        target_->setRotation(end_);
    } else {
        RotateBy::update(t);
    }
}

Ref<Action> RotateTo::clone() const {
    return create(duration_, end_);
}

// --- ScaleBy, ScaleTo ----------------------------------------------------------------------------

Ref<ScaleBy> ScaleBy::create(float duration, float factor) {
    return make<ScaleBy>(duration, factor, factor);
}

Ref<ScaleBy> ScaleBy::create(float duration, float factorX, float factorY) {
    return make<ScaleBy>(duration, factorX, factorY);
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = {target->getScaleX(), target->getScaleY()};
    // Fixed once at the start: a scale of 2 with factor 1.5 ends at 3, and passes 2.5 halfway,
    // since the scale itself is interpolated linearly.
    end_ = {start_.x * factor_.x, start_.y * factor_.y};
}

void ScaleBy::update(float t) {
    const Vec2 scale = lerp(start_, end_, t);
    target_->setScaleX(scale.x);
    target_->setScaleY(scale.y);
}

Ref<Action> ScaleBy::clone() const {
    return create(duration_, factor_.x, factor_.y);
}

Ref<FiniteTimeAction> ScaleBy::reverse() const {
    // A factor of zero has no reciprocal, so there is no reverse and callers must be ready for
    // null.
    if (factor_.x == 0 || factor_.y == 0) {
        return nullptr;
    }
    return create(duration_, 1 / factor_.x, 1 / factor_.y);
}

Ref<ScaleTo> ScaleTo::create(float duration, float scale) {
    return make<ScaleTo>(duration, scale, scale);
}

Ref<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
    return make<ScaleTo>(duration, scaleX, scaleY);
}

void ScaleTo::startWithTarget(Node* target) {
    ScaleBy::startWithTarget(target);
    // Replaces the end the base call derived from the factors, while the start scale it read is
    // kept.
    end_ = endScale_;
}

Ref<Action> ScaleTo::clone() const {
    return create(duration_, endScale_.x, endScale_.y);
}

// --- JumpBy, JumpTo ------------------------------------------------------------------------------

Ref<JumpBy> JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
    return make<JumpBy>(duration, delta, height, jumps);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    applied_ = {};
}

void JumpBy::update(float t) {
    // Each hop is a parabola over its share of the line: 0 at both ends, `height` in between.
    const float hop = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    // hop * (1 - hop) peaks at a quarter, so the 4 makes the top equal height_. With two jumps, t
    // = 0.25 gives hop 0.5 and the full height; t = 0.5 and t = 1 give hop 0, so the last step
    // lands on the line.
    const float rise = height_ * 4 * hop * (1 - hop);
    const Vec2 offset{delta_.x * t, delta_.y * t + rise};
    applyOffset(target_, start_, offset, fromStart_, applied_);
}

Ref<Action> JumpBy::clone() const {
    return create(duration_, delta_, height_, jumps_);
}

Ref<FiniteTimeAction> JumpBy::reverse() const {
    // Only the travel is negated; the way back still hops in the same vertical direction.
    return create(duration_, -delta_, height_, jumps_);
}

Ref<JumpTo> JumpTo::create(float duration, Vec2 position, float height, int jumps) {
    return make<JumpTo>(duration, position, height, jumps);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    delta_ = end_ - start_;
}

Ref<Action> JumpTo::clone() const {
    return create(duration_, end_, height_, jumps_);
}

// --- BezierBy, BezierTo --------------------------------------------------------------------------

Ref<BezierBy> BezierBy::create(float duration, const BezierPath& path) {
    return make<BezierBy>(duration, path);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    applied_ = {};
}

void BezierBy::update(float t) {
    applyOffset(target_, start_, cubicBezier(path_, t), fromStart_, applied_);
}

Ref<Action> BezierBy::clone() const {
    return create(duration_, path_);
}

// Controls (2, 5) and (8, 5) with end (10, 0) become (-2, 5) and (-8, 5) with end (-10, 0).
Ref<FiniteTimeAction> BezierBy::reverse() const {
    // Seen from the end point, the control points swap and the start is -end away.
    return create(duration_, {path_.control2 - path_.end, path_.control1 - path_.end, -path_.end});
}

Ref<BezierTo> BezierTo::create(float duration, const BezierPath& path) {
    return make<BezierTo>(duration, path);
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    // update() needs points relative to the start. absolute_ stays unchanged, so a restart from
    // another position derives a fresh path and clone() can pass on the original points.
    path_ = {absolute_.control1 - start_, absolute_.control2 - start_, absolute_.end - start_};
}

Ref<Action> BezierTo::clone() const {
    return create(duration_, absolute_);
}

}  // namespace engine
