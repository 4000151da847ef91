// Actions made of other actions: waits, sequences, spawns and repeats.
//
// A composite drives its parts by time in seconds, so a part that ends between two frames
// hands the rest of the frame to the next part (or the next repetition): a sequence of T
// seconds ends on the frame at T, and a repetition of n actions of d seconds lasts n * d.
// Instant parts run exactly once, at their time. A part's callback may stop or remove the node
// that runs the composite; the composite then stops driving its parts at once.
#pragma once

#include <type_traits>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

/// Does nothing for a while.
class DelayTime : public ActionInterval {
  public:
    static Ref<DelayTime> create(float duration);
    explicit DelayTime(float duration) : ActionInterval(duration) {}
    Ref<Action> clone() const override;
    /// The same wait.
    Ref<FiniteTimeAction> reverse() const override;
    bool isPureMotion() const override { return true; }
};

/// Runs its parts one after the other.
class Sequence : public ActionInterval {
  public:
    using Parts = std::vector<Ref<FiniteTimeAction>>;
    /// A sequence of any number of actions (empty handles are skipped).
    template <class... Actions>
    requires(std::is_convertible_v<Actions, Ref<FiniteTimeAction>>&&...) static Ref<
        Sequence> create(const Actions&... actions) {
        return create(Parts{Ref<FiniteTimeAction>(actions)...});
    }
    static Ref<Sequence> create(Parts parts);
    explicit Sequence(Parts parts);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateAt(double seconds) override;
    Ref<Action> clone() const override;
    /// The reversed parts in reverse order (empty when a part cannot be reversed).
    Ref<FiniteTimeAction> reverse() const override;
    /// True when every part is.
    bool isPureMotion() const override { return pure_; }

  private:
    /// Makes part `index` the current one (the part count when all have finished).
    void enterPart(size_t index);

    Parts parts_;
    bool pure_;
    std::vector<double> ends_;  // the time at which each part ends
    size_t current_ = 0;        // the first part that has not finished
    bool currentStarted_ = false;
    // The current part and its times, kept beside the state that every frame reads so that
    // a frame inside one part touches nothing but this sequence and that part.
    FiniteTimeAction* currentPart_ = nullptr;
    double currentStart_ = 0;
    double currentEnd_ = 0;
};

/// Runs its parts together; lasts as long as the longest.
class Spawn : public ActionInterval {
  public:
    using Parts = std::vector<Ref<FiniteTimeAction>>;
    /// A spawn of any number of actions (empty handles are skipped).
    template <class... Actions>
    requires(std::is_convertible_v<Actions, Ref<FiniteTimeAction>>&&...) static Ref<Spawn> create(
        const Actions&... actions) {
        return create(Parts{Ref<FiniteTimeAction>(actions)...});
    }
    static Ref<Spawn> create(Parts parts);
    explicit Spawn(Parts parts);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateAt(double seconds) override;
    Ref<Action> clone() const override;
    /// Every part reversed, the shorter ones delayed so that all run backwards in step (empty
    /// when a part cannot be reversed).
    Ref<FiniteTimeAction> reverse() const override;
    /// True when every part is.
    bool isPureMotion() const override { return pure_; }

  private:
    Parts parts_;
    bool pure_;
    std::vector<char> finished_;  // per part; char rather than the packed bool vector
};

/// Runs an action a number of times in a row.
class Repeat : public ActionInterval {
  public:
    static Ref<Repeat> create(const Ref<FiniteTimeAction>& action, unsigned times);
    Repeat(const Ref<FiniteTimeAction>& action, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateAt(double seconds) override;
    Ref<Action> clone() const override;
    /// The reversed action repeated as often (empty when it cannot be reversed).
    Ref<FiniteTimeAction> reverse() const override;
    bool isPureMotion() const override { return inner_->isPureMotion(); }

  private:
    Ref<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned completed_ = 0;
    bool innerStarted_ = false;
};

/// Runs an action again and again; never finishes. Time left over when one run ends goes to the
/// next, so the runs keep in step with the clock.
class RepeatForever : public Action {
  public:
    static Ref<RepeatForever> create(const Ref<FiniteTimeAction>& action);
    explicit RepeatForever(const Ref<FiniteTimeAction>& action) : inner_(action) {
        activePart_ = inner_.get();
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const final { return false; }
    void step(float dt) override;
    Ref<Action> clone() const override;
    /// The reversed action repeated forever (empty when it cannot be reversed).
    Ref<RepeatForever> reverse() const;
    bool isPureMotion() const override { return inner_->isPureMotion(); }

  private:
    Ref<FiniteTimeAction> inner_;
    double elapsed_ = 0;  // time into the current run
    bool firstTick_ = true;
};

}  // namespace engine
