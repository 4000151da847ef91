// Runs every node's actions once per frame, in the order the nodes first received one.
//
// Callbacks may start, stop or remove actions and nodes while the manager runs: the node and
// the action being stepped are held for the length of the step, and entries removed meanwhile
// are swept after the next frame (one sweep for any number of removals, so that tearing down
// a scene of many acting nodes stays linear). An action started by a callback during the frame gets
// its first step (its time 0) in that same frame, whichever node it runs on, so that a chain of
// actions and callbacks lasts exactly the sum of its durations.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class ActionManager {
  public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Starts `action` on `target`; paused actions wait for resumeTarget.
    void addAction(const Ref<Action>& action, Node* target, bool paused);
    /// Stops and removes every action of `target`.
    void removeAllActionsFromTarget(Node* target);
    /// Stops and removes one action.
    void removeAction(Action* action);
    /// Stops and removes the first action of `target` with `tag`.
    void removeActionByTag(int tag, Node* target);
    /// The first running action of `target` with `tag`, or null.
    Action* getActionByTag(int tag, Node* target) const;
    /// Number of actions `target` runs now.
    size_t numberOfRunningActionsInTarget(Node* target) const;
    /// Holds `target`'s actions where they are until resumeTarget.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    /// Number of nodes that have actions (for tests and benchmarks).
    size_t targetCount() const;

    /// Steps every running action by `dt`.
    void update(float dt);

  private:
    struct Slot {
        Ref<Action> action;  // empty once the action finished or was removed
        bool fresh = false;  // added during this frame's update and not stepped yet
    };
    struct Entry {
        Node* target = nullptr;
        std::vector<Slot> actions;
        bool paused = false;
    };
    Entry* find(Node* target) const;
    /// Steps the entry's actions (only the fresh ones when `freshOnly`).
    void stepEntry(Entry& entry, float dt, bool freshOnly);
    /// Drops the entry from the index once none of its actions is left.
    void forgetIfIdle(Entry& entry);
    void sweep();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<Node*, Entry*> index_;
    bool updating_ = false;
    bool needsSweep_ = false;
    bool freshPending_ = false;  // some callback added an action this frame
};

}  // namespace engine
