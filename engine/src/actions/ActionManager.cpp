#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <cassert>

#include "engine/actions/Composite.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

// Stepping an entry reads its slots, its node and a chain of actions (a repeat, the sequence it
// repeats, the sequence's current part), each found through the one before. Their memory is
// asked for ahead of the step, one link of the chain per stage, each stage kPrefetchStride
// entries after the one before so that what that stage asked for has arrived.
constexpr size_t kPrefetchStride = 4;
constexpr size_t kPrefetchReach = 4 * kPrefetchStride;  // the slots, the farthest stage

void prefetchObject(const void* object) {
    // The objects stepped are about two cache lines long. A missing link has nothing to ask for
    // (and a line past null is not an address to form).
    if (!object)
        return;
    __builtin_prefetch(object, 1);
    __builtin_prefetch(static_cast<const char*>(object) + 64, 1);
}

const Action* activePart(const Action* action) {
    return action ? action->getActivePart() : nullptr;
}

// Forgotten entries are left in place until they make up this share (1 / n) of all entries,
// so that a frame in which a few actions end does not move every entry behind them.
constexpr size_t kCompactShare = 8;

}  // namespace

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() = default;

ActionManager::Entry* ActionManager::find(Node* target) {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : &entries_[it->second];
}

const ActionManager::Entry* ActionManager::find(Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : &entries_[it->second];
}

void ActionManager::addAction(const Ref<Action>& action, Node* target, bool paused) {
    if (!action || !target) {
        return;
    }
    assert(!action->getTarget() && "the action is already running: run a clone() of it");
    Entry* entry = find(target);
    if (!entry) {
        index_[target] = entries_.size();
        entry = &entries_.emplace_back();
        entry->target = target;
        entry->paused = paused;
    }
    const bool endless = dynamic_cast<const RepeatForever*>(action.get()) != nullptr;
    entry->actions.push_back({action, updating_, action->isPureMotion(), endless});
    freshPending_ = freshPending_ || updating_;
    action->startWithTarget(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = find(target);
    if (!entry) {
        return;
    }
    index_.erase(target);
    // Keep the actions alive until their stop() ran: stopping may release the last handle.
    std::vector<Slot> slots = std::move(entry->actions);
    entry->actions.clear();
    entry->target = nullptr;
    ++forgotten_;
    for (auto& slot : slots) {
        if (slot.action) {
            slot.action->stop();
        }
    }
}

Ref<Action> ActionManager::takeSlot(size_t index, Slot& slot) {
    holed_.push_back(index);
    return std::move(slot.action);
}

void ActionManager::removeAction(Action* action) {
    if (!action) {
        return;
    }
    auto it = index_.find(action->getTarget());
    if (it == index_.end()) {
        return;
    }
    Entry& entry = entries_[it->second];
    for (auto& slot : entry.actions) {
        if (slot.action.get() == action) {
            Ref<Action> keep = takeSlot(it->second, slot);
            forgetIfIdle(entry);
            keep->stop();
            break;
        }
    }
}

void ActionManager::forgetIfIdle(Entry& entry) {
    const bool idle = std::none_of(entry.actions.begin(), entry.actions.end(),
                                   [](const Slot& slot) { return slot.action; });
    if (idle && entry.target) {
        index_.erase(entry.target);
        entry.target = nullptr;
        ++forgotten_;
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Action* action = getActionByTag(tag, target)) {
        removeAction(action);
    }
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    const Entry* entry = find(target);
    if (!entry) {
        return nullptr;
    }
    for (const auto& slot : entry->actions) {
        if (slot.action && slot.action->getTag() == tag) {
            return slot.action.get();
        }
    }
    return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(Node* target) const {
    const Entry* entry = find(target);
    if (!entry) {
        return 0;
    }
    return static_cast<size_t>(std::count_if(entry->actions.begin(), entry->actions.end(),
                                             [](const Slot& slot) { return slot.action; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = find(target)) {
        entry->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = find(target)) {
        entry->paused = false;
    }
}

size_t ActionManager::targetCount() const {
    return index_.size();
}

bool ActionManager::hasRunningActions() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const Entry& entry) {
        return entry.target && !entry.paused &&
               std::any_of(entry.actions.begin(), entry.actions.end(),
                           [](const Slot& slot) { return slot.action != nullptr; });
    });
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Entries and actions added by callbacks during the pass are stepped by it as it reaches
    // them; actions added to entries it has already passed are stepped afterwards.
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (i + kPrefetchReach < entries_.size()) {
            prefetchAhead(i);
        }
        // Most nodes run one pure motion: it is stepped here, without the general case's care.
        Entry& entry = entries_[i];
        if (entry.actions.size() == 1 && entry.actions.front().pure &&
            entry.actions.front().action && entry.target && !entry.paused) {
            stepPure(i, entry.actions.front(), dt);
        } else {
            stepEntry(i, dt, false);
        }
    }
    // A ring of zero-length actions would start itself forever; past a few rounds in one
    // frame, what is still fresh waits for the next frame.
    constexpr int kMaxFreshPasses = 16;
    for (int pass = 0; freshPending_ && pass < kMaxFreshPasses; ++pass) {
        freshPending_ = false;
        for (size_t i = 0; i < entries_.size(); ++i) {
            stepEntry(i, dt, true);
        }
    }
    updating_ = false;
    sweep();
}

void ActionManager::prefetchAhead(size_t index) const {
    const Entry& slots = entries_[index + 4 * kPrefetchStride];
    if (!slots.actions.empty()) {
        __builtin_prefetch(slots.actions.data());
    }
    const Entry& root = entries_[index + 3 * kPrefetchStride];
    if (!root.actions.empty()) {
        prefetchObject(root.target);
        prefetchObject(root.actions.front().action.get());
    }
    const Entry& part = entries_[index + 2 * kPrefetchStride];
    if (!part.actions.empty()) {
        prefetchObject(activePart(part.actions.front().action.get()));
    }
    const Entry& leaf = entries_[index + kPrefetchStride];
    if (!leaf.actions.empty()) {
        prefetchObject(activePart(activePart(leaf.actions.front().action.get())));
    }
}

void ActionManager::stepPure(size_t index, Slot& slot, float dt) {
    // Nothing but the node's transform changes: no handle is needed, and the entries stay
    // where they are.
    slot.fresh = false;
    slot.action->step(dt);
    if (!slot.endless && slot.action->isDone()) {
        takeSlot(index, slot)->stop();
    }
}

void ActionManager::stepEntry(size_t index, float dt, bool freshOnly) {
    Entry* entry = &entries_[index];
    if (!entry->target || entry->paused) {
        return;
    }
    Ref<Node> keepTarget;  // taken before the first step that may run a callback
    // The slots may grow while an action steps, so they are read by index each time.
    for (size_t a = 0; a < entry->actions.size(); ++a) {
        Slot& slot = entry->actions[a];
        if (!slot.action || (freshOnly && !slot.fresh)) {
            continue;
        }
        slot.fresh = false;
        if (slot.pure) {
            stepPure(index, slot, dt);
            continue;
        }
        if (!keepTarget) {
            keepTarget = Ref<Node>(entry->target);
        }
        Ref<Action> action = slot.action;
        action->step(dt);
        entry = &entries_[index];  // a callback may have added entries
        if (!entry->target || entry->paused) {
            return;  // the node's actions were all removed, or paused, by the step
        }
        Slot& after = entry->actions[a];
        if (after.action == action && action->isDone()) {
            takeSlot(index, after);
            action->stop();
            entry = &entries_[index];
            if (!entry->target || entry->paused) {
                return;
            }
        }
    }
}

void ActionManager::sweep() {
    for (size_t index : holed_) {
        Entry& entry = entries_[index];
        forgetIfIdle(entry);
        auto& slots = entry.actions;
        slots.erase(std::remove_if(slots.begin(), slots.end(),
                                   [](const Slot& slot) { return !slot.action; }),
                    slots.end());
    }
    holed_.clear();
    if (forgotten_ == 0 || forgotten_ * kCompactShare < entries_.size()) {
        return;
    }
    size_t kept = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].target) {
            continue;
        }
        if (kept != i) {
            entries_[kept] = std::move(entries_[i]);
            index_[entries_[kept].target] = kept;
        }
        ++kept;
    }
    entries_.resize(kept);
    forgotten_ = 0;
}

}  // namespace engine
