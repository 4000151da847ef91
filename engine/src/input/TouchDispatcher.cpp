/*
 * Hands touches and back-key presses to registered delegates. A touch walks the handlers in
 * ascending priority; a handler that accepts the Began phase claims the touch id and gets the
 * later phases of that touch, and a claiming handler that swallows ends the walk. Delegates may
 * come and go from within a callback: a depth counter keeps a running walk's slots in place, and
 * the lists are tidied when the outermost walk ends. Back-key presses go through the delegates in
 * order of registration, with no claiming.
 */
#include "engine/input/TouchDispatcher.h"

#include <algorithm>

namespace engine {

TouchDispatcher::TouchDispatcher() = default;
TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::insertSorted(std::unique_ptr<Handler> handler) {
    // upper_bound finds the place behind handlers of equal priority, so those keep their order of
    // registration: a new 5 among 0, 5, 5, 9 lands just before the 9.
    auto at = std::upper_bound(handlers_.begin(), handlers_.end(), handler->priority,
                               [](int p, const auto& h) { return p < h->priority; });
    handlers_.insert(at, std::move(handler));
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority,
                                          bool swallowsTouches) {
    if (!delegate || hasDelegate(delegate))
        return;
    auto handler = std::make_unique<Handler>();
    handler->delegate = delegate;
    handler->priority = priority;
    handler->swallows = swallowsTouches;
    handler->order = nextOrder_++;
    if (dispatchDepth_ > 0) {
        pendingAdds_.push_back(std::move(handler));
    } else {
        insertSorted(std::move(handler));
    }
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    // A listed handler is only emptied here, because a walk may hold a reference to it;
    // applyPending erases it once no walk runs. A pending handler belongs to no walk and can go at
    // once.
    for (auto& handler : handlers_) {
        if (handler->delegate == delegate)
            handler->delegate = nullptr;
    }
    pendingAdds_.erase(
        std::remove_if(pendingAdds_.begin(), pendingAdds_.end(),
                       [delegate](const auto& h) { return h->delegate == delegate; }),
        pendingAdds_.end());
    if (dispatchDepth_ == 0)
        applyPending();
}

bool TouchDispatcher::hasDelegate(TouchDelegate* delegate) const {
    auto is = [delegate](const auto& h) { return h->delegate == delegate; };
    return std::any_of(handlers_.begin(), handlers_.end(), is) ||
           std::any_of(pendingAdds_.begin(), pendingAdds_.end(), is);
}

void TouchDispatcher::applyPending() {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                   [](const auto& h) { return h->delegate == nullptr; }),
                    handlers_.end());
    std::vector<std::unique_ptr<Handler>> adds = std::move(pendingAdds_);
    pendingAdds_.clear();
    for (auto& handler : adds)
        insertSorted(std::move(handler));
}

void TouchDispatcher::dispatch(TouchPhase phase, const Touch& touch) {
    // Every finger event is reported, also one that a transition keeps from the delegates.
    if (observer_)
        observer_(phase, touch);
    if (!enabled_)
        return;
    ++dispatchDepth_;
    // Handlers added meanwhile wait in pendingAdds_, so this walk sees a fixed list.
    const size_t count = handlers_.size();
    for (size_t i = 0; i < count; ++i) {
        Handler& handler = *handlers_[i];
        if (!handler.delegate)
            continue;
        // A callback may release the delegate's owner; this reference holds the owner until the
        // handler's turn is over.
        Ref<Object> keepAlive(handler.delegate->touchDelegateOwner());
        bool claimedHere = false;
        if (phase == TouchPhase::Began) {
            if (handler.delegate->onTouchBegan(touch)) {
                handler.claimed.insert(touch.getId());
                claimedHere = true;
            }
        } else if (handler.claimed.count(touch.getId())) {
            claimedHere = true;
            // The claim ends with Ended or Cancelled, before the callback runs, so a later touch
            // that reuses the id has to be claimed anew.
            if (phase != TouchPhase::Moved)
                handler.claimed.erase(touch.getId());
            switch (phase) {
                case TouchPhase::Moved:
                    handler.delegate->onTouchMoved(touch);
                    break;
                case TouchPhase::Ended:
                    handler.delegate->onTouchEnded(touch);
                    break;
                case TouchPhase::Cancelled:
                    handler.delegate->onTouchCancelled(touch);
                    break;
                case TouchPhase::Began:
                    break;
            }
        }
        if (claimedHere && handler.swallows)
            break;
    }
    if (--dispatchDepth_ == 0)
        applyPending();
}

void BackKeyDispatcher::addDelegate(BackKeyDelegate* delegate) {
    if (delegate && !hasDelegate(delegate))
        delegates_.push_back(delegate);
}

void BackKeyDispatcher::removeDelegate(BackKeyDelegate* delegate) {
    for (auto& slot : delegates_) {
        if (slot == delegate)
            slot = nullptr;
    }
    if (dispatchDepth_ == 0) {
        delegates_.erase(std::remove(delegates_.begin(), delegates_.end(), nullptr),
                         delegates_.end());
    }
}

bool BackKeyDispatcher::hasDelegate(BackKeyDelegate* delegate) const {
    return std::find(delegates_.begin(), delegates_.end(), delegate) != delegates_.end();
}

void BackKeyDispatcher::dispatchBackKey() {
    if (observer_)
        observer_();
    if (!enabled_)
        return;
    ++dispatchDepth_;
    // Delegates added by a callback land beyond `count` and wait for the next press. The loop goes
    // by index because push_back may move the storage, and removed delegates leave a null slot so
    // that the indices hold.
    const size_t count = delegates_.size();
    for (size_t i = 0; i < count; ++i) {
        BackKeyDelegate* delegate = delegates_[i];
        if (!delegate)
            continue;
        Ref<Object> keepAlive(delegate->backKeyDelegateOwner());
        delegate->onBackKey();
    }
    if (--dispatchDepth_ == 0) {
        delegates_.erase(std::remove(delegates_.begin(), delegates_.end(), nullptr),
                         delegates_.end());
    }
}

}  // namespace engine
