/*
 * Plays the named timelines of one layout. runTimeline stops what runs on the layout's nodes,
 * applies the first values and starts one action per track, plus a clock on the root that carries
 * the timeline's index. clockFinished takes that index, tells the observer and the delegate, and
 * then starts the chained timeline unless the delegate started one. Root, nodes and clock are held
 * weakly, so the manager does not keep a layout alive and skips nodes that are gone. stop is
 * final: after it, runTimeline does nothing.
 */
#include "engine/layout/AnimationManager.h"

#include "engine/Engine.h"
#include "engine/core/Hooks.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "layout/Timeline.h"

namespace engine {
namespace {

// The running engine's observer of timelines (none without an engine).
void tellObserver(TimelineEvent event, Node* owner, const std::string& name) {
    if (!Engine::exists())
        return;
    if (const Hooks::TimelineObserver& observer = Engine::get().hooks().timelineObserver())
        observer(event, owner, name);
}

// runningTimelineName returns a reference, so its empty answer needs a string that outlives the
// call.
const std::string kNoName;

}  // namespace

// Answers with the first match, or SIZE_MAX for none. Of two timelines with the same name, the
// later one cannot be reached by name.
size_t AnimationManager::Internals::find(const std::string& name) const {
    for (size_t i = 0; i < timelines.size(); ++i) {
        if (timelines[i].name == name)
            return i;
    }
    return SIZE_MAX;
}

// Saves only the properties whose bit is in animatedMask, so the masks must be complete and the
// nodes must still show the layout's own values. runTimeline writes these values back.
void AnimationManager::Internals::captureBaseValues() {
    for (AnimatedNode& animated : nodes) {
        Node* node = animated.node.get();
        if (!node)
            continue;
        for (size_t p = 0; p < kAnimatedPropertyCount; ++p) {
            const auto property = static_cast<AnimatedProperty>(p);
            if (animated.animatedMask & propertyBit(property)) {
                animated.baseValues[p] = readAnimatedValue(*node, property);
            }
        }
    }
}

AnimationManager::AnimationManager() : internals_(std::make_unique<Internals>()) {}
AnimationManager::~AnimationManager() = default;

void AnimationManager::runTimeline(const std::string& name) {
    if (stopped_)
        return;
    Internals& in = *internals_;
    const size_t index = in.find(name);
    if (index == SIZE_MAX) {
        logError("layout \"%s\": no timeline named \"%s\"", in.layoutName.c_str(), name.c_str());
        return;
    }
    // Holds the root for the whole run, including the observer's call at the end.
    Ref<Node> root = in.root.lock();
    if (!root)
        return;
    const Timeline& timeline = in.timelines[index];

    // Everything stops before anything starts, so a node animated twice is never cut short.
    root->stopAllActions();
    for (size_t i = 0; i < in.nodes.size(); ++i) {
        AnimatedNode& animated = in.nodes[i];
        Node* node = animated.node.get();
        if (!node || node->isDetachedFromTimelines())
            continue;
        node->stopAllActions();
        // Properties that other timelines animate but this one does not go back to the
        // layout's values, so a timeline always starts from the same picture.
        const std::uint8_t ownMask = timeline.masks[i];
        for (size_t p = 0; p < kAnimatedPropertyCount; ++p) {
            const auto property = static_cast<AnimatedProperty>(p);
            const std::uint8_t bit = propertyBit(property);
            if ((animated.animatedMask & bit) && !(ownMask & bit)) {
                applyAnimatedValue(*node, property, animated.baseValues[p]);
            }
        }
    }
    for (const NodeTracks& nodeTracks : timeline.nodes) {
        Node* node = in.nodes[nodeTracks.node].node.get();
        if (!node || node->isDetachedFromTimelines())
            continue;
        for (const auto& track : nodeTracks.tracks) {
            // Applied at once, so the node shows the start of the timeline even before its action
            // has taken a step.
            applyAnimatedValue(*node, track->property, trackValueAt(*track, 0));
            auto action = make<KeyframeTrackAction>(track);
            node->runAction(action);
        }
    }
    // The clock starts last because the root may itself be an animated node: the loop above stops
    // such a node's actions and would stop the clock with them.
    auto clock = make<TimelineClock>(WeakRef<AnimationManager>(this), index, timeline.length);
    root->runAction(clock);
    in.clock = WeakRef<Action>(clock.get());
    in.runningName = timeline.name;
    ++in.runCount;
    tellObserver(TimelineEvent::Started, root.get(), timeline.name);
    // Started by a timeline's completion or callback, the new actions take their time 0 in this
    // same frame: the action manager steps actions added during its pass before the frame ends.
}

void AnimationManager::stop() {
    stopped_ = true;
    Internals& in = *internals_;
    if (Node* root = in.root.get())
        root->stopAllActions();
    for (AnimatedNode& animated : in.nodes) {
        if (Node* node = animated.node.get())
            node->stopAllActions();
    }
}

void AnimationManager::clockFinished(size_t timelineIndex) {
    Ref<AnimationManager> keepAlive(this);  // the delegate may drop the last owner
    Internals& in = *internals_;
    const Timeline& timeline = in.timelines[timelineIndex];
    in.runningName.clear();
    // A count shows that the delegate started something even when it ran the same timeline again,
    // which a comparison of names would miss.
    const unsigned runsBefore = in.runCount;
    tellObserver(TimelineEvent::Completed, in.root.get(), timeline.name);
    if (AnimationManagerDelegate* delegate = getDelegate()) {
        delegate->completedAnimationSequenceNamed(timeline.name);
    }
    // A timeline that the delegate started takes the place of the chained one.
    if (in.runCount == runsBefore && timeline.chained != SIZE_MAX) {
        runTimeline(in.timelines[timeline.chained].name);
    }
}

void AnimationManager::playSound(const std::string& file) const {
    if (!Engine::exists())
        return;
    if (const Hooks::TimelineSound& sound = Engine::get().hooks().timelineSound())
        sound(file);
}

const std::string& AnimationManager::runningTimelineName() const {
    // The clock decides, not the stored name: the name is cleared in clockFinished only, so it can
    // outlast a clock that was stopped early.
    return internals_->clock.expired() ? kNoName : internals_->runningName;
}

bool AnimationManager::hasTimeline(const std::string& name) const {
    return internals_->find(name) != SIZE_MAX;
}

std::vector<std::string> AnimationManager::timelineNames() const {
    std::vector<std::string> names;
    for (const Timeline& timeline : internals_->timelines)
        names.push_back(timeline.name);
    return names;
}

const std::string& AnimationManager::autoplayTimelineName() const {
    return internals_->autoplayName;
}

void AnimationManager::setDelegate(AnimationManagerDelegate* delegate) {
    Internals& in = *internals_;
    in.delegate = delegate;
    // A delegate that is also an Object can be watched, and getDelegate answers null once it has
    // died. For others the plain pointer is handed out as it is, so whoever set it must replace it
    // before the delegate goes away.
    auto* counted = dynamic_cast<Object*>(delegate);
    in.delegateLife = WeakRef<Object>(counted);
    in.delegateCounted = counted != nullptr;
}

AnimationManagerDelegate* AnimationManager::getDelegate() const {
    const Internals& in = *internals_;
    if (in.delegateCounted && in.delegateLife.expired())
        return nullptr;
    return in.delegate;
}

Node* AnimationManager::rootNode() const {
    return internals_->root.get();
}

const std::string& AnimationManager::layoutName() const {
    return internals_->layoutName;
}

}  // namespace engine
