// Runs every node's actions once per frame, in the order the nodes first received one.
//
// Callbacks may start, stop or remove actions and nodes while the manager runs: the node and
// the action being stepped are held for the length of the step, and entries removed meanwhile
// are swept after the next frame (one sweep for any number of removals, so that tearing down
// a scene of many acting nodes stays linear). An action started by a callback during the frame gets
// its first step (its time 0) in that same frame, whichever node it runs on, so that a chain of
// actions and callbacks lasts exactly the sum of its durations.
//
// A plain move, turn or scale (MoveBy, MoveTo, RotateBy, RotateTo, ScaleBy, ScaleTo, not a
// subclass) started on a node is stepped in the node's entry: its clock and its path are copied
// there when it starts, and each frame touches only the entry and the node. The action object
// reads its elapsed time from the entry meanwhile, and gets the clock back when it stops, so
// getElapsed() and isDone() tell the same as if it stepped itself.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"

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
        bool inlined = false;  // stepped in its entry's motion (while the action is set)
    };
    /// The plain motions stepped in the entry rather than by the action.
    enum class MotionKind : std::uint8_t { None, MoveBy, MoveTo, RotateBy, RotateTo, Scale };
    // The state of a plain motion while the manager steps it; at most one per entry. Kept small:
    // a frame reads it for every node that moves.
    struct InlineMotion {
        double elapsed = 0;
        Vec2 change;  // a move's offset; a turn's angle (x) and end angle (y); the end scale
        Vec2 base;    // the offset a MoveBy has applied so far; else where the motion started
        float duration = 0;
        MotionKind kind = MotionKind::None;
        bool firstTick = true;
        bool fresh = false;  // as Slot::fresh
    };
    // Entries lie side by side in one array, in the order their nodes first got an action, and
    // the index maps a node to its place; finished actions and forgotten nodes leave holes
    // that sweep() closes.
    struct Entry {
        Node* target = nullptr;  // null once forgotten
        bool paused = false;
        std::vector<Slot> actions;
        InlineMotion motion;  // kind None when no slot is inlined
    };
    Entry* find(Node* target);
    const Entry* find(Node* target) const;
    /// Steps the actions of the entry at `index` (only the fresh ones when `freshOnly`).
    void stepEntry(size_t index, float dt, bool freshOnly);
    /// Steps a slot whose action is pure (see Slot::pure) of the entry at `index`.
    void stepPure(size_t index, Slot& slot, float dt);
    /// Takes `action` into the entry's motion when it is a plain motion and the motion is free.
    bool inlineMotion(Entry& entry, Action* action);
    /// Steps the entry's motion by `dt`; true when it has finished. It reads and writes only
    /// the entry and its node: the slot is read only when the motion ends.
    static bool stepMotion(Entry& entry, float dt);
    /// Steps the entries from `from` on while each runs only an inlined motion; returns the
    /// index of the first entry that does not (or the number of entries).
    size_t stepMotionRun(size_t from, float dt);
    /// Empties the inlined slot of the entry at `index` once its motion has finished.
    void finishMotion(size_t index, Slot& slot);
    /// The slot whose action the entry's motion steps.
    static Slot& inlinedSlot(Entry& entry);
    /// Hands the motion's clock back to its action, which from now on reads its own.
    static void releaseMotion(Entry& entry, Action& action);
    /// Points every inlined action at its entry again after the entries moved.
    void repointMotions();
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
