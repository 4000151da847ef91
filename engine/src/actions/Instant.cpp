/*
 * Makes a single change to a node, or calls a function, in one step. Each action does its work in
 * update() and ignores the progress value, so the work is done again whenever update() is called.
 * The target is used without a check in the node actions, so a start has to come first. Clones are
 * new actions built from the same arguments.
 */
#include "engine/actions/Instant.h"

#include "engine/scene/Node.h"

namespace engine {

// --- visibility and place ------------------------------------------------------------------------

Ref<Show> Show::create() {
    return make<Show>();
}

void Show::update(float) {
    target_->setVisible(true);
}

Ref<Action> Show::clone() const {
    return create();
}

Ref<FiniteTimeAction> Show::reverse() const {
    // The reverse hides the node whatever its visibility was before Show ran; no earlier state is
    // kept.
    return Hide::create();
}

Ref<Hide> Hide::create() {
    return make<Hide>();
}

void Hide::update(float) {
    target_->setVisible(false);
}

Ref<Action> Hide::clone() const {
    return create();
}

Ref<FiniteTimeAction> Hide::reverse() const {
    return Show::create();
}

Ref<ToggleVisibility> ToggleVisibility::create() {
    return make<ToggleVisibility>();
}

void ToggleVisibility::update(float) {
    target_->setVisible(!target_->isVisible());
}

Ref<Action> ToggleVisibility::clone() const {
    return create();
}

Ref<FiniteTimeAction> ToggleVisibility::reverse() const {
    // Toggling twice gives back the first state, so the action is its own reverse.
    return create();
}

Ref<Place> Place::create(Vec2 position) {
    return make<Place>(position);
}

void Place::update(float) {
    target_->setPosition(position_);
}

Ref<Action> Place::clone() const {
    return create(position_);
}

Ref<RemoveSelf> RemoveSelf::create(bool cleanup) {
    return make<RemoveSelf>(cleanup);
}

void RemoveSelf::update(float) {
    // Nothing is read after this call, so the action need not still have a target when it returns.
    target_->removeFromParent(cleanup_);
}

Ref<Action> RemoveSelf::clone() const {
    return create(cleanup_);
}

// --- callbacks
// -------------------------------------------------------------------------------------

Ref<CallFunc> CallFunc::create(Function function) {
    return make<CallFunc>(CallbackOwner(), std::move(function));
}

Ref<CallFunc> CallFunc::create(Object* owner, Function function) {
    return make<CallFunc>(CallbackOwner(owner), std::move(function));
}

void CallFunc::update(float) {
    owner_.invoke([this] {
        // An empty function is passed over, and the action then does nothing.
        if (function_) {
            function_();
        }
    });
}

Ref<Action> CallFunc::clone() const {
    // create() takes a plain owner pointer or none, so the clone is made directly to hand on the
    // stored owner.
    return make<CallFunc>(owner_, function_);
}

Ref<CallFuncN> CallFuncN::create(Function function) {
    return make<CallFuncN>(CallbackOwner(), std::move(function));
}

Ref<CallFuncN> CallFuncN::create(Object* owner, Function function) {
    return make<CallFuncN>(CallbackOwner(owner), std::move(function));
}

void CallFuncN::update(float) {
    owner_.invoke([this] {
        if (function_) {
            function_(target_);
        }
    });
}

Ref<Action> CallFuncN::clone() const {
    return make<CallFuncN>(owner_, function_);
}

Ref<CallFuncND> CallFuncND::create(Function function, void* data) {
    return make<CallFuncND>(CallbackOwner(), std::move(function), data);
}

Ref<CallFuncND> CallFuncND::create(Object* owner, Function function, void* data) {
    return make<CallFuncND>(CallbackOwner(owner), std::move(function), data);
}

void CallFuncND::update(float) {
    owner_.invoke([this] {
        if (function_) {
            function_(target_, data_);
        }
    });
}

Ref<Action> CallFuncND::clone() const {
    // Only the data pointer is copied: the clone passes on the same object and nothing here frees
    // it, so it has to stay valid as long as either action may run.
    return make<CallFuncND>(owner_, function_, data_);
}

}  // namespace engine
