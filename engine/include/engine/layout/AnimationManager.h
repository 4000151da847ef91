// The named timelines of one layout, and the runner that plays them on the layout's nodes.
//
// Every layout read (and every sub-layout embedded in it) gets one manager. Running a timeline
// stops the running actions of the root and of every node the manager animates, sets the
// timeline's first-frame values and starts one engine action per animated property, so that
// Node::stopAllActions stops a timeline like any other action. A clock action on the root fires
// the callback and sound keyframes (once each, at their times) and reports the completion to
// the delegate, then starts the chained timeline, if any.
//
// Two controls on top of that: stop() halts everything and sets the stopped mark, which makes
// the manager ignore every later run until the owner clears it; and a node that was detached
// from timelines (Node::detachFromTimelines) is left alone by every timeline start.
//
// Timing follows the actions' fixed clock: a timeline started between frames (or by a callback
// during a frame) takes its time 0 on the next frame, and one of T seconds completes on the
// frame T seconds later.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Node;

/// Told when a timeline of a manager it listens to has completed.
class AnimationManagerDelegate {
  public:
    virtual ~AnimationManagerDelegate() = default;
    /// The timeline `name` ran to its end (not sent for a timeline that was interrupted).
    virtual void completedAnimationSequenceNamed(const std::string& name) = 0;
};

/// What the engine's timeline observer is told (Hooks).
enum class TimelineEvent { Started, Completed };

class AnimationManager : public Object {
  public:
    /// An empty manager; the layout reader fills it.
    AnimationManager();
    ~AnimationManager() override;

    /// Runs the timeline `name` from its start; does nothing while the stopped mark is set.
    /// An unknown name gives one error line and changes nothing.
    void runTimeline(const std::string& name);
    /// Sets the stopped mark and stops the actions of the root and of every animated node
    /// (detached ones included).
    void stop();
    /// True after stop() until the owner clears the mark.
    bool isStopped() const { return stopped_; }
    /// Lifts the stopped mark: the next run starts normally.
    void clearStopped() { stopped_ = false; }

    /// The timeline running now, or an empty string.
    const std::string& runningTimelineName() const;
    /// True when the layout has a timeline of that name.
    bool hasTimeline(const std::string& name) const;
    /// The names of the layout's timelines, in the layout's order.
    std::vector<std::string> timelineNames() const;
    /// The timeline the layout plays when it has been read, or an empty string.
    const std::string& autoplayTimelineName() const;

    /// Sets the one delegate told of completed timelines (null clears it). A delegate that is
    /// a counted object and dies while set is simply no longer called.
    void setDelegate(AnimationManagerDelegate* delegate);
    AnimationManagerDelegate* getDelegate() const;

    /// The layout's root node (null once it is gone).
    Node* rootNode() const;
    /// The layout file this manager was read from (for messages).
    const std::string& layoutName() const;

    /// Engine-internal state that the layout reader fills in.
    struct Internals;
    Internals& internals() { return *internals_; }

  private:
    friend class TimelineClock;
    void clockFinished(size_t timelineIndex);
    void playSound(const std::string& file) const;

    std::unique_ptr<Internals> internals_;
    bool stopped_ = false;
};

}  // namespace engine
