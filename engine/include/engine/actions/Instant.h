// Actions that happen at once: visibility, placement, removal and callbacks.
//
// Callbacks come in an unbound form and in a form bound to an owner object. A bound callback
// whose owner has been destroyed does nothing, and the owner is kept alive while its callback
// runs, so a callback may safely remove the very node it belongs to.
#pragma once

#include <functional>

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"

namespace engine {

/// Makes the node visible.
class Show : public ActionInstant {
  public:
    static Ref<Show> create();
    void update(float t) override;
    Ref<Action> clone() const override;
    /// A Hide.
    Ref<FiniteTimeAction> reverse() const override;
};

/// Makes the node invisible.
class Hide : public ActionInstant {
  public:
    static Ref<Hide> create();
    void update(float t) override;
    Ref<Action> clone() const override;
    /// A Show.
    Ref<FiniteTimeAction> reverse() const override;
};

/// Flips the node's visibility.
class ToggleVisibility : public ActionInstant {
  public:
    static Ref<ToggleVisibility> create();
    void update(float t) override;
    Ref<Action> clone() const override;
    /// Another toggle, which undoes this one.
    Ref<FiniteTimeAction> reverse() const override;
};

/// Puts the node at a position.
class Place : public ActionInstant {
  public:
    static Ref<Place> create(Vec2 position);
    explicit Place(Vec2 position) : position_(position) {}
    void update(float t) override;
    Ref<Action> clone() const override;

  private:
    Vec2 position_;
};

/// Removes the node from its parent (with cleanup, its actions and schedules stop).
class RemoveSelf : public ActionInstant {
  public:
    static Ref<RemoveSelf> create(bool cleanup = true);
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
    void update(float t) override;
    Ref<Action> clone() const override;

  private:
    bool cleanup_;
};

/// The owner guard shared by the callback actions: empty for unbound callbacks.
class CallbackOwner {
  public:
    CallbackOwner() = default;
    /// Binds to `owner`; a null owner means unbound.
    explicit CallbackOwner(Object* owner) : owner_(owner), bound_(owner != nullptr) {}
    /// Calls `call` unless the owner is gone, holding the owner for the length of the call.
    template <class Call>
    void invoke(Call&& call) const;

  private:
    WeakRef<Object> owner_;
    bool bound_ = false;
};

/// Calls a function with no argument.
class CallFunc : public ActionInstant {
  public:
    using Function = std::function<void()>;
    static Ref<CallFunc> create(Function function);
    /// A callback that is a no-op once `owner` has been destroyed.
    static Ref<CallFunc> create(Object* owner, Function function);
    CallFunc(CallbackOwner owner, Function function)
        : owner_(std::move(owner)), function_(std::move(function)) {}
    void update(float t) override;
    Ref<Action> clone() const override;

  private:
    CallbackOwner owner_;
    Function function_;
};

/// Calls a function with the node that runs the action.
class CallFuncN : public ActionInstant {
  public:
    using Function = std::function<void(Node*)>;
    static Ref<CallFuncN> create(Function function);
    /// A callback that is a no-op once `owner` has been destroyed.
    static Ref<CallFuncN> create(Object* owner, Function function);
    CallFuncN(CallbackOwner owner, Function function)
        : owner_(std::move(owner)), function_(std::move(function)) {}
    void update(float t) override;
    Ref<Action> clone() const override;

  private:
    CallbackOwner owner_;
    Function function_;
};

/// Calls a function with the node that runs the action and a data pointer given at creation
/// (the pointer is not owned).
class CallFuncND : public ActionInstant {
  public:
    using Function = std::function<void(Node*, void*)>;
    static Ref<CallFuncND> create(Function function, void* data);
    /// A callback that is a no-op once `owner` has been destroyed.
    static Ref<CallFuncND> create(Object* owner, Function function, void* data);
    CallFuncND(CallbackOwner owner, Function function, void* data)
        : owner_(std::move(owner)), function_(std::move(function)), data_(data) {}
    void update(float t) override;
    Ref<Action> clone() const override;

  private:
    CallbackOwner owner_;
    Function function_;
    void* data_;
};

template <class Call>
void CallbackOwner::invoke(Call&& call) const {
    Object* owner = owner_.get();
    if (bound_ && !owner) {
        return;
    }
    // A counted owner stays alive until its callback returns, even if the callback drops it.
    Ref<Object> keep(owner && owner->referenceCount() > 0 ? owner : nullptr);
    call();
}

}  // namespace engine
