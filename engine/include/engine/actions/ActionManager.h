// Runs every node's actions once per frame, in the order the nodes first received one.
//
// Callbacks may start, stop or remove actions and nodes while the manager runs: the node and
// the action being stepped are held for the length of the step, and entries removed meanwhile
// are swept after the frame.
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
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, Node* target) const;
    size_t numberOfRunningActionsInTarget(Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    /// Number of nodes that have actions (for tests and benchmarks).
    size_t targetCount() const;

    /// Steps every running action by `dt`.
    void update(float dt);

  private:
    struct Entry {
        Node* target = nullptr;
        std::vector<Ref<Action>> actions;
        bool paused = false;
    };
    Entry* find(Node* target) const;
    void sweep();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<Node*, Entry*> index_;
    bool updating_ = false;
    bool needsSweep_ = false;
};

}  // namespace engine
