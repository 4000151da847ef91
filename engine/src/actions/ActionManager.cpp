#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <typeinfo>

#include "engine/actions/Composite.h"
#include "engine/actions/Motion.h"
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
    // The objects stepped are about two cache lines long; prefetching null is harmless.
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

ActionManager::~ActionManager() {
    // Actions may outlive the manager in someone's hands: they keep their clocks.
    for (Entry& entry : entries_) {
        if (entry.motion.kind != MotionKind::None) {
            releaseMotion(entry, *inlinedSlot(entry).action);
        }
    }
}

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
        const Entry* before = entries_.data();
        index_[target] = entries_.size();
        entry = &entries_.emplace_back();
        entry->target = target;
        entry->paused = paused;
        if (entries_.data() != before) {
            repointMotions();
        }
    }
    const bool endless = dynamic_cast<const RepeatForever*>(action.get()) != nullptr;
    entry->actions.push_back({action, updating_, action->isPureMotion(), endless});
    freshPending_ = freshPending_ || updating_;
    action->startWithTarget(target);
    // The motion's path is known once it has started. A plain motion's start touches nothing
    // but the node, so the entry is still where it was.
    if (Entry* started = find(target); started && started->actions.back().action == action) {
        started->actions.back().inlined = inlineMotion(*started, action.get());
    }
}

namespace {

// Subclasses may change what a step does, so only these exact classes are stepped inline.
template <class Kind>
bool isExactly(const Action& action) {
    return typeid(action) == typeid(Kind);
}

}  // namespace

bool ActionManager::inlineMotion(Entry& entry, Action* action) {
    if (entry.motion.kind != MotionKind::None) {
        return false;
    }
    InlineMotion motion;
    if (isExactly<MoveBy>(*action) || isExactly<MoveTo>(*action)) {
        const auto* move = static_cast<const MoveBy*>(action);
        motion.kind = move->fromStart_ ? MotionKind::MoveTo : MotionKind::MoveBy;
        motion.base = move->fromStart_ ? move->start_ : move->applied_;
        motion.change = move->delta_;
    } else if (isExactly<RotateBy>(*action) || isExactly<RotateTo>(*action)) {
        const auto* turn = static_cast<const RotateBy*>(action);
        motion.kind = MotionKind::RotateBy;
        motion.change = {turn->degrees_, 0};
        if (isExactly<RotateTo>(*action)) {
            motion.kind = MotionKind::RotateTo;
            motion.change.y = static_cast<const RotateTo*>(action)->end_;
        }
        motion.base = {turn->start_, 0};
    } else if (isExactly<ScaleBy>(*action) || isExactly<ScaleTo>(*action)) {
        const auto* scale = static_cast<const ScaleBy*>(action);
        motion.kind = MotionKind::Scale;
        motion.base = scale->start_;
        motion.change = scale->end_;
    } else {
        return false;
    }
    auto* interval = static_cast<ActionInterval*>(action);
    if (interval->getDuration() <= 0) {
        return false;  // done on its first step: nothing to gain, and no duration to divide by
    }
    motion.elapsed = interval->elapsed_;
    motion.firstTick = interval->firstTick_;
    motion.duration = interval->getDuration();
    motion.fresh = updating_;
    entry.motion = motion;
    interval->liveElapsed_ = &entry.motion.elapsed;
    return true;
}

inline bool ActionManager::stepMotion(Entry& entry, float dt) {
    // The same arithmetic as ActionInterval::step and the motions' update(), so that a node
    // lands on the same values whichever steps it.
    InlineMotion& motion = entry.motion;
    motion.fresh = false;
    if (motion.firstTick) {
        motion.firstTick = false;
        motion.elapsed = 0;
    } else {
        motion.elapsed += dt;
    }
    const bool done = motion.elapsed + kTimeTolerance >= motion.duration;
    const double seconds = done ? static_cast<double>(motion.duration) : motion.elapsed;
    // The duration is above 0 (see inlineMotion); min and max clamp as std::clamp does, NaN
    // included, without branches.
    const auto t = static_cast<float>(std::min(std::max(seconds / motion.duration, 0.0), 1.0));
    Node* node = entry.target;
    switch (motion.kind) {
        case MotionKind::MoveBy: {
            const Vec2 offset = motion.change * t;
            node->setPosition(node->getPosition() + (offset - motion.base));
            motion.base = offset;
            break;
        }
        case MotionKind::MoveTo:
            node->setPosition(motion.base + motion.change * t);
            break;
        case MotionKind::RotateTo:
            if (t >= 1) {
                node->setRotation(motion.change.y);  // not a whole turn away from it
                break;
            }
            [[fallthrough]];
        case MotionKind::RotateBy:
            node->setRotation(motion.base.x + motion.change.x * t);
            break;
        case MotionKind::Scale:
            node->setScaleX(std::lerp(motion.base.x, motion.change.x, t));
            node->setScaleY(std::lerp(motion.base.y, motion.change.y, t));
            break;
        case MotionKind::None:
            break;
    }
    return done;
}

size_t ActionManager::stepMotionRun(size_t from, float dt) {
    // Stepping a motion calls nothing that could add or remove entries, so the array stays put
    // for the length of the run. No prefetch: the entries stream in, and the nodes lie in the
    // order they were made.
    Entry* const first = entries_.data();
    Entry* const end = first + entries_.size();
    Entry* entry = first + from;
    // An entry with a motion and one slot has only that slot, and a target: forgetting an entry
    // releases its motion first.
    for (; entry < end && entry->motion.kind != MotionKind::None && entry->actions.size() == 1 &&
           !entry->paused;
         ++entry) {
        if (stepMotion(*entry, dt)) {
            finishMotion(static_cast<size_t>(entry - first), entry->actions.front());
        }
    }
    return static_cast<size_t>(entry - first);
}

void ActionManager::finishMotion(size_t index, Slot& slot) {
    releaseMotion(entries_[index], *slot.action);
    takeSlot(index, slot)->stop();
}

ActionManager::Slot& ActionManager::inlinedSlot(Entry& entry) {
    auto slot = std::find_if(entry.actions.begin(), entry.actions.end(),
                             [](const Slot& each) { return each.inlined && each.action; });
    assert(slot != entry.actions.end());
    return *slot;
}

void ActionManager::releaseMotion(Entry& entry, Action& action) {
    InlineMotion& motion = entry.motion;
    auto& interval = static_cast<ActionInterval&>(action);
    interval.elapsed_ = motion.elapsed;
    interval.firstTick_ = motion.firstTick;
    interval.liveElapsed_ = nullptr;
    if (motion.kind == MotionKind::MoveBy) {
        static_cast<MoveBy&>(action).applied_ = motion.base;  // a MoveTo places from its start
    }
    motion = {};
}

void ActionManager::repointMotions() {
    for (Entry& entry : entries_) {
        if (entry.motion.kind != MotionKind::None) {
            auto& action = static_cast<ActionInterval&>(*inlinedSlot(entry).action);
            action.liveElapsed_ = &entry.motion.elapsed;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = find(target);
    if (!entry) {
        return;
    }
    index_.erase(target);
    if (entry->motion.kind != MotionKind::None) {
        releaseMotion(*entry, *inlinedSlot(*entry).action);
    }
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
            if (slot.inlined) {
                releaseMotion(entry, *action);
            }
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
    for (size_t i = stepMotionRun(0, dt); i < entries_.size(); i = stepMotionRun(i + 1, dt)) {
        Entry& entry = entries_[i];
        if (i + kPrefetchReach < entries_.size()) {
            prefetchAhead(i);
        }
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
    // An entry that steps its motion inline reads only itself and its node.
    const auto acting = [](const Entry& entry) {
        return !entry.actions.empty() && entry.motion.kind == MotionKind::None;
    };
    const Entry& slots = entries_[index + 4 * kPrefetchStride];
    if (acting(slots)) {
        __builtin_prefetch(slots.actions.data());
    }
    const Entry& root = entries_[index + 3 * kPrefetchStride];
    if (!root.actions.empty()) {
        prefetchObject(root.target);
    }
    if (acting(root)) {
        prefetchObject(root.actions.front().action.get());
    }
    const Entry& part = entries_[index + 2 * kPrefetchStride];
    if (acting(part)) {
        prefetchObject(activePart(part.actions.front().action.get()));
    }
    const Entry& leaf = entries_[index + kPrefetchStride];
    if (acting(leaf)) {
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
        if (!slot.action) {
            continue;
        }
        const bool fresh = slot.inlined ? entry->motion.fresh : slot.fresh;
        if (freshOnly && !fresh) {
            continue;
        }
        slot.fresh = false;
        if (slot.inlined) {
            if (stepMotion(*entry, dt)) {
                finishMotion(index, slot);
            }
            continue;
        }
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
            if (Entry& moved = entries_[kept]; moved.motion.kind != MotionKind::None) {
                auto& action = static_cast<ActionInterval&>(*inlinedSlot(moved).action);
                action.liveElapsed_ = &moved.motion.elapsed;
            }
        }
        ++kept;
    }
    entries_.resize(kept);
    forgotten_ = 0;
}

}  // namespace engine
