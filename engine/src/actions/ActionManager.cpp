#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine {

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

ActionManager::Entry* ActionManager::find(Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

void ActionManager::addAction(const Ref<Action>& action, Node* target, bool paused) {
    if (!action || !target)
        return;
    Entry* entry = find(target);
    if (!entry) {
        auto fresh = std::make_unique<Entry>();
        fresh->target = target;
        fresh->paused = paused;
        entry = fresh.get();
        entries_.push_back(std::move(fresh));
        index_[target] = entry;
    }
    entry->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = find(target);
    if (!entry)
        return;
    index_.erase(target);
    // Keep the actions alive until their stop() ran: stopping may release the last handle.
    std::vector<Ref<Action>> actions = std::move(entry->actions);
    entry->actions.clear();
    entry->target = nullptr;
    needsSweep_ = true;
    for (auto& action : actions) {
        if (action)
            action->stop();
    }
    if (!updating_)
        sweep();
}

void ActionManager::removeAction(Action* action) {
    if (!action)
        return;
    Entry* entry = find(action->getTarget());
    if (!entry)
        return;
    for (auto& slot : entry->actions) {
        if (slot.get() == action) {
            Ref<Action> keep = std::move(slot);
            slot = nullptr;
            needsSweep_ = true;
            keep->stop();
            break;
        }
    }
    if (!updating_)
        sweep();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Action* action = getActionByTag(tag, target))
        removeAction(action);
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    const Entry* entry = find(target);
    if (!entry)
        return nullptr;
    for (const auto& action : entry->actions) {
        if (action && action->getTag() == tag)
            return action.get();
    }
    return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(Node* target) const {
    const Entry* entry = find(target);
    if (!entry)
        return 0;
    return static_cast<size_t>(
        std::count_if(entry->actions.begin(), entry->actions.end(),
                      [](const Ref<Action>& a) { return static_cast<bool>(a); }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = find(target))
        entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = find(target))
        entry->paused = false;
}

size_t ActionManager::targetCount() const {
    return index_.size();
}

void ActionManager::update(float dt) {
    updating_ = true;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry* entry = entries_[i].get();
        if (!entry->target || entry->paused)
            continue;
        Ref<Node> keepTarget(entry->target);
        // Actions added by callbacks during this loop are stepped too; their first step counts
        // as time 0, so they still last exactly their duration.
        for (size_t a = 0; a < entry->actions.size() && entry->target && !entry->paused; ++a) {
            Ref<Action> action = entry->actions[a];
            if (!action)
                continue;
            action->step(dt);
            if (!entry->target)
                break;  // the node's actions were all removed by the step
            if (a < entry->actions.size() && entry->actions[a] == action && action->isDone()) {
                entry->actions[a] = nullptr;
                needsSweep_ = true;
                action->stop();
            }
        }
    }
    updating_ = false;
    if (needsSweep_)
        sweep();
}

void ActionManager::sweep() {
    needsSweep_ = false;
    for (auto& entry : entries_) {
        auto& actions = entry->actions;
        actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
        if (actions.empty() && entry->target) {
            index_.erase(entry->target);
            entry->target = nullptr;
        }
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const auto& entry) { return !entry->target; }),
                   entries_.end());
}

}  // namespace engine
