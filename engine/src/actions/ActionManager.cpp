#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <cassert>

#include "engine/scene/Node.h"

namespace engine {

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

ActionManager::Entry* ActionManager::find(Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

void ActionManager::addAction(const Ref<Action>& action, Node* target, bool paused) {
    if (!action || !target) {
        return;
    }
    assert(!action->getTarget() && "the action is already running: run a clone() of it");
    Entry* entry = find(target);
    if (!entry) {
        auto fresh = std::make_unique<Entry>();
        fresh->target = target;
        fresh->paused = paused;
        entry = fresh.get();
        entries_.push_back(std::move(fresh));
        index_[target] = entry;
    }
    entry->actions.push_back({action, updating_});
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
    needsSweep_ = true;
    for (auto& slot : slots) {
        if (slot.action) {
            slot.action->stop();
        }
    }
}

void ActionManager::removeAction(Action* action) {
    if (!action) {
        return;
    }
    Entry* entry = find(action->getTarget());
    if (!entry) {
        return;
    }
    for (auto& slot : entry->actions) {
        if (slot.action.get() == action) {
            Ref<Action> keep = std::move(slot.action);
            slot.action = nullptr;
            needsSweep_ = true;
            forgetIfIdle(*entry);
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

void ActionManager::update(float dt) {
    updating_ = true;
    // Entries and actions added by callbacks during the pass are stepped by it as it reaches
    // them; actions added to entries it has already passed are stepped afterwards.
    for (size_t i = 0; i < entries_.size(); ++i) {
        stepEntry(*entries_[i], dt, false);
    }
    // A ring of zero-length actions would start itself forever; past a few rounds in one
    // frame, what is still fresh waits for the next frame.
    constexpr int kMaxFreshPasses = 16;
    for (int pass = 0; freshPending_ && pass < kMaxFreshPasses; ++pass) {
        freshPending_ = false;
        for (size_t i = 0; i < entries_.size(); ++i) {
            stepEntry(*entries_[i], dt, true);
        }
    }
    updating_ = false;
    if (needsSweep_) {
        sweep();
    }
}

void ActionManager::stepEntry(Entry& entry, float dt, bool freshOnly) {
    if (!entry.target || entry.paused) {
        return;
    }
    Ref<Node> keepTarget(entry.target);
    // The slots may grow while an action steps, so they are read by index each time.
    for (size_t a = 0; a < entry.actions.size() && entry.target && !entry.paused; ++a) {
        if (!entry.actions[a].action || (freshOnly && !entry.actions[a].fresh)) {
            continue;
        }
        entry.actions[a].fresh = false;
        Ref<Action> action = entry.actions[a].action;
        action->step(dt);
        if (!entry.target) {
            break;  // the node's actions were all removed by the step
        }
        if (entry.actions[a].action == action && action->isDone()) {
            entry.actions[a].action = nullptr;
            needsSweep_ = true;
            action->stop();
        }
    }
}

void ActionManager::sweep() {
    needsSweep_ = false;
    for (auto& entry : entries_) {
        forgetIfIdle(*entry);
        auto& slots = entry->actions;
        slots.erase(std::remove_if(slots.begin(), slots.end(),
                                   [](const Slot& slot) { return !slot.action; }),
                    slots.end());
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const auto& entry) { return !entry->target; }),
                   entries_.end());
}

}  // namespace engine
