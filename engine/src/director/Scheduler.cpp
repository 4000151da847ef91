/*
 * Runs callbacks for objects, either every frame in priority order or on timers with an interval,
 * a delay and a repeat count. Each update() runs the per-frame callbacks first, then the timers.
 * Callbacks may schedule and unschedule freely, because during update() entries are only marked as
 * removed or appended, and sweep() erases and sorts once the walk is over. Targets are held by raw
 * pointer, so an object must be unscheduled before it dies.
 */
#include "engine/director/Scheduler.h"

#include <algorithm>

#include "engine/actions/Action.h"  // kTimeTolerance

namespace engine {

struct Scheduler::Timer {
    std::string key;
    Callback callback;
    float interval = 0;
    unsigned repeat = 0;  // further runs after the first; kRepeatForever never ends
    float delay = 0;
    // Stays a double, so that adding many small frame times loses little.
    double elapsed = -1;  // -1 until the first frame, which counts as time 0
    bool useDelay = false;
    unsigned timesExecuted = 0;
    bool removed = false;
};

// All timers of one object, which share one pause flag. The entry is held by unique_ptr, so the
// pointers in index_ stay valid when targets_ grows.
struct Scheduler::Target {
    Object* object = nullptr;
    std::vector<std::unique_ptr<Timer>> timers;
    bool paused = false;
    bool removed = false;
};

struct Scheduler::Update {
    Object* object = nullptr;
    Callback callback;
    int priority = 0;
    bool paused = false;
    bool removed = false;
};

namespace {
constexpr unsigned kForever = 0xffffffffu;
}

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::Target* Scheduler::find(Object* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

// The paused argument counts only for a new entry; an existing one keeps its state.
Scheduler::Target& Scheduler::findOrAdd(Object* target, bool paused) {
    if (Target* existing = find(target))
        return *existing;
    auto entry = std::make_unique<Target>();
    entry->object = target;
    entry->paused = paused;
    Target* raw = entry.get();
    targets_.push_back(std::move(entry));
    index_[target] = raw;
    return *raw;
}

void Scheduler::schedule(Object* target, const std::string& key, Callback callback, float interval,
                         unsigned repeat, float delay, bool paused) {
    Target& entry = findOrAdd(target, paused);
    for (auto& timer : entry.timers) {
        // Timers marked as removed are passed over, so a callback can unschedule its own key and
        // schedule it again in the same frame, which makes a new timer.
        if (!timer->removed && timer->key == key) {
            timer->interval = interval;  // scheduling again only re-times it
            return;
        }
    }
    auto timer = std::make_unique<Timer>();
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = interval;
    timer->repeat = repeat;
    timer->delay = delay;
    timer->useDelay = delay > 0;
    entry.timers.push_back(std::move(timer));
}

void Scheduler::unschedule(Object* target, const std::string& key) {
    Target* entry = find(target);
    if (!entry)
        return;
    for (auto& timer : entry->timers) {
        if (!timer->removed && timer->key == key) {
            timer->removed = true;
            needsSweep_ = true;
        }
    }
    if (!updating_)
        sweep();
}

bool Scheduler::isScheduled(Object* target, const std::string& key) const {
    const Target* entry = find(target);
    if (!entry)
        return false;
    return std::any_of(entry->timers.begin(), entry->timers.end(),
                       [&](const auto& t) { return !t->removed && t->key == key; });
}

// A second call for the same object changes nothing, neither callback nor priority; unschedule it
// first to change them. Lower priorities run earlier: among -1, 0 and 5, a new 0 goes just before
// the 5.
void Scheduler::scheduleUpdate(Object* target, Callback callback, int priority, bool paused) {
    for (Update& update : updates_) {
        if (update.object == target && !update.removed)
            return;
    }
    Update update{target, std::move(callback), priority, paused, false};
    // Stable by priority: after every update of the same or a lower priority.
    auto at = std::upper_bound(updates_.begin(), updates_.end(), priority,
                               [](int p, const Update& u) { return p < u.priority; });
    if (updating_) {
        // Never insert into the vector being walked; it joins at the end of this frame.
        updates_.push_back(std::move(update));
        needsSweep_ = true;
    } else {
        updates_.insert(at, std::move(update));
    }
}

void Scheduler::unscheduleUpdate(Object* target) {
    for (Update& update : updates_) {
        if (update.object == target)
            update.removed = true;
    }
    needsSweep_ = true;
    if (!updating_)
        sweep();
}

void Scheduler::unscheduleAll(Object* target) {
    if (Target* entry = find(target)) {
        entry->removed = true;
        for (auto& timer : entry->timers)
            timer->removed = true;
        // Dropped from the index at once, so that scheduling the object again before the sweep
        // starts a fresh entry instead of reviving this one.
        index_.erase(target);
        needsSweep_ = true;
    }
    for (Update& update : updates_) {
        if (update.object == target) {
            update.removed = true;
            needsSweep_ = true;
        }
    }
    if (!updating_)
        sweep();
}

void Scheduler::pauseTarget(Object* target) {
    if (Target* entry = find(target))
        entry->paused = true;
    for (Update& update : updates_) {
        if (update.object == target)
            update.paused = true;
    }
}

void Scheduler::resumeTarget(Object* target) {
    if (Target* entry = find(target))
        entry->paused = false;
    for (Update& update : updates_) {
        if (update.object == target)
            update.paused = false;
    }
}

bool Scheduler::isTargetPaused(Object* target) const {
    const Target* entry = find(target);
    return entry && entry->paused;
}

void Scheduler::update(float dt) {
    updating_ = true;
    // Per-frame updates, by priority.
    const size_t updateCount = updates_.size();
    // The count was taken before the walk, so updates added by a callback first run next frame.
    // Nothing is erased meanwhile, so the indices stay valid.
    for (size_t i = 0; i < updateCount; ++i) {
        if (updates_[i].removed || updates_[i].paused)
            continue;
        // The callback may drop the last other handle to its object; this one keeps it alive until
        // the call returns.
        Ref<Object> keepAlive(updates_[i].object);
        Callback callback = updates_[i].callback;  // the entry may move while it runs
        callback(dt);
    }
    // Timers, target by target in the order they were first scheduled.
    const size_t targetCount = targets_.size();
    // Counted after the updates have run, so a target they added is visited in this same frame,
    // which only starts its timers' clocks.
    for (size_t t = 0; t < targetCount; ++t) {
        Target* target = targets_[t].get();
        if (target->removed || target->paused)
            continue;
        Ref<Object> keepAlive(target->object);
        const size_t timerCount = target->timers.size();
        // The flags are tested again before each timer, so a callback that pauses or unschedules
        // its own target stops the rest of that target's timers at once.
        for (size_t i = 0; i < timerCount && !target->removed && !target->paused; ++i) {
            Timer* timer = target->timers[i].get();
            if (timer->removed)
                continue;
            if (timer->elapsed < 0) {
                timer->elapsed = 0;
                continue;
            }
            timer->elapsed += dt;
            const double due = timer->useDelay ? timer->delay : timer->interval;
            // With an interval of 0.5 and frames of 0.2, the clock starts at 0 and reaches 0.6 on
            // the third frame after that. The callback gets 0.6, and 0.1 is carried over, so the
            // next run comes two frames later, at 0.5. The tolerance keeps rounding from putting
            // that run off by a frame.
            if (timer->elapsed + kTimeTolerance < due)
                continue;
            const float reported = static_cast<float>(timer->elapsed);
            timer->elapsed -= due;
            if (timer->elapsed < kTimeTolerance)
                timer->elapsed = 0;
            // The delay replaces the interval for the first run only.
            timer->useDelay = false;
            ++timer->timesExecuted;
            // The first run is not a repeat: with repeat 2, the third run makes 3 > 2 and is the
            // last.
            const bool last = timer->repeat != kForever && timer->timesExecuted > timer->repeat;
            Callback callback = timer->callback;  // the timer may be removed by its own call
            if (last) {
                // Marked before the call, so the callback can schedule the same key anew and
                // isScheduled() already says no.
                timer->removed = true;
                needsSweep_ = true;
            }
            callback(reported);
        }
    }
    updating_ = false;
    if (needsSweep_)
        sweep();
}

// Must not run while update() walks the vectors, since it erases from them; callers test updating_
// first.
void Scheduler::sweep() {
    needsSweep_ = false;
    for (auto& target : targets_) {
        auto& timers = target->timers;
        timers.erase(std::remove_if(timers.begin(), timers.end(),
                                    [](const auto& timer) { return timer->removed; }),
                     timers.end());
        // A target left without timers goes too. One already marked is skipped, because
        // unscheduleAll took it out of the index, and the index may by now hold a newer entry for
        // the same object.
        if (timers.empty() && !target->removed) {
            index_.erase(target->object);
            target->removed = true;
        }
    }
    targets_.erase(std::remove_if(targets_.begin(), targets_.end(),
                                  [](const auto& target) { return target->removed; }),
                   targets_.end());
    updates_.erase(
        std::remove_if(updates_.begin(), updates_.end(), [](const Update& u) { return u.removed; }),
        updates_.end());
    // Puts updates appended during the frame in their place by priority; being stable, it keeps
    // equal priorities in the order they were added. scheduleUpdate's binary search relies on this
    // order.
    std::stable_sort(updates_.begin(), updates_.end(),
                     [](const Update& a, const Update& b) { return a.priority < b.priority; });
}

}  // namespace engine
