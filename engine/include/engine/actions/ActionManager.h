// Runs every node's actions once per frame, in the order the nodes first received one.
//
// Callbacks may start, stop or remove actions and nodes while the manager runs: the node and
// the action being stepped are held for the length of the step, and entries removed meanwhile
// are swept after the next frame (one sweep for any number of removals, so that tearing down
// a scene of many acting nodes stays linear). An action started by a callback during the frame gets
// its first step (its time 0) in that same frame, whichever node it runs on, so that a chain of
// actions and callbacks lasts exactly the sum of its durations.
#pragma once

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
    /// True while some node that is not paused has an action (the picture may move).
    bool hasRunningActions() const;

    /// Steps every running action by `dt`.
    void update(float dt);

  private:
    struct Slot {
        Ref<Action> action;    // empty once the action finished or was removed
        bool fresh = false;    // added during this frame's update and not stepped yet
        bool pure = false;     // Action::isPureMotion: stepped without holding it or its node
        bool endless = false;  // a RepeatForever, which is never done
    };
    // Entries lie side by side in one array, in the order their nodes first got an action, and
    // the index maps a node to its place; finished actions and forgotten nodes leave holes
    // that sweep() closes.
    struct Entry {
        Node* target = nullptr;  // null once forgotten
        bool paused = false;
        std::vector<Slot> actions;
    };
    Entry* find(Node* target);
    const Entry* find(Node* target) const;
    /// Steps the actions of the entry at `index` (only the fresh ones when `freshOnly`).
    void stepEntry(size_t index, float dt, bool freshOnly);
    /// Steps a slot whose action is pure (see Slot::pure) of the entry at `index`.
    void stepPure(size_t index, Slot& slot, float dt);
    /// Empties a slot of the entry at `index` after its action finished or was removed.
    Ref<Action> takeSlot(size_t index, Slot& slot);
    /// Drops the entry from the index once none of its actions is left.
    void forgetIfIdle(Entry& entry);
    /// Asks for the memory that stepping the entries after the one at `index` will read.
    void prefetchAhead(size_t index) const;
    void sweep();

    std::vector<Entry> entries_;
    std::unordered_map<Node*, size_t> index_;  // place in entries_
    std::vector<size_t> holed_;                // entries with an empty slot since the last sweep
    size_t forgotten_ = 0;                     // entries with no target still in entries_
    bool updating_ = false;
    bool freshPending_ = false;  // some callback added an action this frame
};

}  // namespace engine
