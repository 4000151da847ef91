// Actions: timed changes of a node, run by the action manager once per frame.
//
// An interval action runs for a duration and is told its progress t from 0 to 1 through
// update(t). Its first step happens in the frame it starts and counts as time 0, so an action
// of T seconds started at time s finishes on the frame at s + T on a fixed clock. Durations are
// compared with a small tolerance so that 1/60 s frames add up to exact multiples.
//
// Composite actions (sequences, repeats) drive their parts by time in seconds through
// updateAt(), so a part that ends between two frames hands the rest of the frame to the next
// part: a sequence of T seconds ends on the frame at T however the frames split it.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/core/Object.h"

namespace engine {

class Node;

/// Tolerance when comparing accumulated frame time with a duration.
inline constexpr double kTimeTolerance = 1e-4;

class Action : public Object {
  public:
    /// Binds the action to its node; called by the action manager when it starts.
    virtual void startWithTarget(Node* target);
    /// Called when the action finishes or is stopped; the target is forgotten.
    virtual void stop();
    virtual bool isDone() const { return true; }
    /// Advances by `dt` seconds of frame time.
    virtual void step(float dt) = 0;
    /// Applies progress `t` (0 to 1).
    virtual void update(float /*t*/) {}
    /// A fresh, unstarted action with the same parameters.
    virtual Ref<Action> clone() const = 0;
    /// True when a step can do nothing but set the node's transform (no callback, no method a
    /// subclass may override), so the manager steps it without holding it or its node. A
    /// subclass that does more in update() than the action it derives from answers false.
    virtual bool isPureMotion() const { return false; }

    Node* getTarget() const { return target_; }
    /// The part that this composite drives now (null for actions without parts); the action
    /// manager follows it to fetch the memory of the actions it is about to step.
    const Action* getActivePart() const { return activePart_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    /// Changes whenever the action starts or stops. A composite compares it around the calls
    /// into its parts: a callback may stop (or even restart) the composite meanwhile.
    std::uint32_t runGeneration() const { return generation_; }

    Node* target_ = nullptr;  // alive while set: the manager drops actions of dying nodes
    const Action* activePart_ = nullptr;  // one of the parts this action owns, or null
    int tag_ = -1;

  private:
    std::uint32_t generation_ = 0;
};

/// An action with a known duration (instants have 0).
class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return duration_; }
    /// The action that undoes this one, or empty when it cannot be reversed.
    virtual Ref<FiniteTimeAction> reverse() const { return nullptr; }
    Ref<FiniteTimeAction> cloneFinite() const;
    /// Applies the state `seconds` after the start (0 to the duration); composites use it to
    /// drive their parts without rounding time through a progress fraction.
    virtual void updateAt(double seconds);

  protected:
    explicit FiniteTimeAction(float duration) : duration_(duration) {}
    /// The progress (0 to 1) that updateAt(seconds) applies.
    float progressAt(double seconds) const {
        return duration_ <= 0 ? 1.0f
                              : static_cast<float>(std::clamp(seconds / duration_, 0.0, 1.0));
    }
    float duration_;
};

/// An action that spreads its work over its duration.
class ActionInterval : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return elapsed_; }

  protected:
    explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}

  private:
    double elapsed_ = 0;
    bool firstTick_ = true;
};

/// An action that happens at once.
class ActionInstant : public FiniteTimeAction {
  public:
    void step(float dt) override;
    bool isDone() const override { return true; }

  protected:
    ActionInstant() : FiniteTimeAction(0) {}
};

}  // namespace engine
