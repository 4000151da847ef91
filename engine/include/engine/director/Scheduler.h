// Per-frame callbacks and timers of objects, run in a fixed order once per frame.
//
// Timers fire after `interval` seconds of frame time (after `delay` for the first one) and
// run `repeat` + 1 times, or forever. The first frame after scheduling counts as time 0, as for
// actions. A callback may schedule or unschedule anything, itself included.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Scheduler {
  public:
    using Callback = std::function<void(float)>;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Schedules (or re-times) the timer `key` of `target`.
    void schedule(Object* target, const std::string& key, Callback callback, float interval,
                  unsigned repeat, float delay, bool paused);
    void unschedule(Object* target, const std::string& key);
    bool isScheduled(Object* target, const std::string& key) const;
    /// Calls `callback` every frame; lower priorities run first.
    void scheduleUpdate(Object* target, Callback callback, int priority, bool paused);
    void unscheduleUpdate(Object* target);
    /// Removes every timer and update of `target`.
    void unscheduleAll(Object* target);
    void pauseTarget(Object* target);
    void resumeTarget(Object* target);
    bool isTargetPaused(Object* target) const;

    /// Runs the updates, then the timers, for one frame of `dt` seconds.
    void update(float dt);

  private:
    struct Timer;
    struct Target;
    struct Update;
    Target* find(Object* target) const;
    Target& findOrAdd(Object* target, bool paused);
    void sweep();

    std::vector<std::unique_ptr<Target>> targets_;
    std::unordered_map<Object*, Target*> index_;
    std::vector<Update> updates_;
    bool updating_ = false;
    bool needsSweep_ = false;
};

}  // namespace engine
