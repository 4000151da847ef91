// Hands each finger to the delegates that want it.
//
// Delegates are tried in priority order (lower first; equal priorities in the order they were
// added). A delegate claims a finger by answering true when it begins, and only a claimed
// finger brings its moves and its end to that delegate. A claiming delegate that swallows stops
// the finger from reaching the delegates after it. Menus register at kMenuTouchPriority and
// swallow, so they come before the layers at 0. Delegates may be added and removed while a
// finger is being dispatched; the change applies from the next finger event.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/Touch.h"

namespace engine {

inline constexpr int kMenuTouchPriority = -128;

class TouchDelegate {
  public:
    virtual ~TouchDelegate() = default;
    /// Answer true to claim the finger.
    virtual bool onTouchBegan(const Touch& touch) = 0;
    virtual void onTouchMoved(const Touch& /*touch*/) {}
    virtual void onTouchEnded(const Touch& /*touch*/) {}
    virtual void onTouchCancelled(const Touch& touch) { onTouchEnded(touch); }
    /// The object kept alive while one of its handlers runs (usually the node itself).
    virtual Object* touchDelegateOwner() = 0;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class TouchDispatcher {
  public:
    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(TouchDelegate* delegate);
    bool hasDelegate(TouchDelegate* delegate) const;

    /// Delivers one finger event.
    void dispatch(TouchPhase phase, const Touch& touch);
    /// Told of every finger event before it is delivered, also while dispatching is off (the
    /// event log).
    using Observer = std::function<void(TouchPhase phase, const Touch& touch)>;
    void setObserver(Observer observer) { observer_ = std::move(observer); }

    /// Turns dispatching off (for example while a scene transition runs).
    void setDispatchEvents(bool enabled) { enabled_ = enabled; }
    bool isDispatchEvents() const { return enabled_; }

  private:
    struct Handler {
        TouchDelegate* delegate = nullptr;  // null once removed
        int priority = 0;
        bool swallows = false;
        std::uint64_t order = 0;
        std::set<int> claimed;
    };
    void insertSorted(std::unique_ptr<Handler> handler);
    void applyPending();

    std::vector<std::unique_ptr<Handler>> handlers_;
    std::vector<std::unique_ptr<Handler>> pendingAdds_;
    std::uint64_t nextOrder_ = 0;
    int dispatchDepth_ = 0;
    bool enabled_ = true;
    Observer observer_;
};

class BackKeyDelegate {
  public:
    virtual ~BackKeyDelegate() = default;
    virtual void onBackKey() = 0;
    virtual Object* backKeyDelegateOwner() = 0;
};

/// Delivers the back key to every delegate that enabled it, in the order they enabled it.
class BackKeyDispatcher {
  public:
    void addDelegate(BackKeyDelegate* delegate);
    void removeDelegate(BackKeyDelegate* delegate);
    bool hasDelegate(BackKeyDelegate* delegate) const;
    void dispatchBackKey();
    /// Told of every back key before it is delivered (the event log).
    void setObserver(std::function<void()> observer) { observer_ = std::move(observer); }
    /// Turns delivery off (while a scene transition runs: both scenes would hear the key).
    void setDispatchEvents(bool enabled) { enabled_ = enabled; }
    bool isDispatchEvents() const { return enabled_; }

  private:
    std::function<void()> observer_;
    bool enabled_ = true;
    std::vector<BackKeyDelegate*> delegates_;  // null once removed during a dispatch
    int dispatchDepth_ = 0;
};

}  // namespace engine
