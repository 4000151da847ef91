// Easing: wrappers that reshape the flow of time of the action they hold.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

/// Base of the easings with a rate: the held action sees eased progress.
class EaseRateAction : public ActionInterval {
  public:
    EaseRateAction(const Ref<FiniteTimeAction>& inner, float rate);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    /// The eased progress for progress `t` (0 and 1 stay where they are).
    virtual float ease(float t) const = 0;
    float getRate() const { return rate_; }
    bool isPureMotion() const override { return inner_->isPureMotion(); }

  protected:
    Ref<FiniteTimeAction> inner_;
    float rate_;
};

/// Starts slowly and speeds up: progress t becomes t^rate.
class EaseIn : public EaseRateAction {
  public:
    static Ref<EaseIn> create(const Ref<FiniteTimeAction>& inner, float rate);
    using EaseRateAction::EaseRateAction;
    float ease(float t) const override;
    Ref<Action> clone() const override;
    /// An ease-out of the reversed action: it slows down as it comes back.
    Ref<FiniteTimeAction> reverse() const override;
};

/// Starts fast and slows down: progress t becomes t^(1/rate).
class EaseOut : public EaseRateAction {
  public:
    static Ref<EaseOut> create(const Ref<FiniteTimeAction>& inner, float rate);
    using EaseRateAction::EaseRateAction;
    float ease(float t) const override;
    Ref<Action> clone() const override;
    /// An ease-in of the reversed action.
    Ref<FiniteTimeAction> reverse() const override;
};

/// Eases in over the first half and out over the second.
class EaseInOut : public EaseRateAction {
  public:
    static Ref<EaseInOut> create(const Ref<FiniteTimeAction>& inner, float rate);
    using EaseRateAction::EaseRateAction;
    float ease(float t) const override;
    Ref<Action> clone() const override;
    /// An ease-in-out of the reversed action.
    Ref<FiniteTimeAction> reverse() const override;
};

}  // namespace engine
