// What a layout's timelines hold, and the actions that play them (layout-internal).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/layout/AnimationManager.h"
#include "engine/layout/LayoutCallbacks.h"
#include "engine/media/SpriteFrame.h"

namespace engine {

/// The node properties a timeline can animate.
enum class AnimatedProperty : std::uint8_t {
    Position,
    Scale,
    Rotation,
    Opacity,
    Color,
    Visible,
    SpriteFrame,
};
inline constexpr size_t kAnimatedPropertyCount = 7;

/// How a keyframe moves on to the next one.
enum class Easing : std::uint8_t { Linear, Instant, EaseIn, EaseOut, EaseInOut };

/// A value of one animated property (only the field of that property is used).
struct KeyValue {
    Vec2 pair;         // position, scale (x, y)
    float number = 0;  // rotation, opacity
    Color3B color;
    bool flag = false;  // visibility
    Ref<SpriteFrame> frame;
};

struct Keyframe {
    float time = 0;
    KeyValue value;
    Easing easing = Easing::Linear;  // of the stretch that starts here
    float rate = 2;
};

/// The keyframes of one property of one node in one timeline, sorted by time.
struct PropertyTrack {
    AnimatedProperty property = AnimatedProperty::Position;
    std::vector<Keyframe> keyframes;
    float duration() const { return keyframes.empty() ? 0 : keyframes.back().time; }
};

/// The tracks of one node in one timeline.
struct NodeTracks {
    size_t node = 0;  // index into Internals::nodes
    std::vector<std::shared_ptr<const PropertyTrack>> tracks;
};

struct CallbackCue {
    float time = 0;
    TimelineCallback callback;
};

struct SoundCue {
    float time = 0;
    std::string file;
};

struct Timeline {
    std::string name;
    float length = 0;
    std::string chainedName;
    size_t chained = SIZE_MAX;  // index of the chained timeline, resolved after reading
    std::vector<NodeTracks> nodes;
    std::vector<std::uint8_t> masks;     // per animated node: the properties this one animates
    std::vector<CallbackCue> callbacks;  // sorted by time
    std::vector<SoundCue> sounds;        // sorted by time
};

/// A node that some timeline animates, with the values the layout gave it.
struct AnimatedNode {
    WeakRef<Node> node;
    std::uint8_t animatedMask = 0;  // properties animated by any timeline
    std::array<KeyValue, kAnimatedPropertyCount> baseValues;
};

struct AnimationManager::Internals {
    std::string layoutName;
    WeakRef<Node> root;
    std::vector<Timeline> timelines;
    std::vector<AnimatedNode> nodes;
    std::string autoplayName;
    std::string runningName;
    WeakRef<Action> clock;
    unsigned runCount = 0;  // lets a completion tell whether its delegate started a timeline
    AnimationManagerDelegate* delegate = nullptr;
    WeakRef<Object> delegateLife;  // set when the delegate is a counted object
    bool delegateCounted = false;

    /// The index of a timeline by name, or SIZE_MAX.
    size_t find(const std::string& name) const;
    /// Records the layout's values of every animated property (before the first run).
    void captureBaseValues();
};

inline std::uint8_t propertyBit(AnimatedProperty property) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(property));
}

/// The value a track shows at `time` seconds.
KeyValue trackValueAt(const PropertyTrack& track, float time);
/// True when the node has the property (every node has all but sprite frames).
bool canAnimate(const Node& node, AnimatedProperty property);
/// Sets one animated property of a node.
void applyAnimatedValue(Node& node, AnimatedProperty property, const KeyValue& value);
/// Reads one animated property of a node.
KeyValue readAnimatedValue(const Node& node, AnimatedProperty property);
/// The eased progress of a stretch.
float applyEasing(Easing easing, float rate, float t);

/// Plays one property track on its node.
class KeyframeTrackAction : public ActionInterval {
  public:
    explicit KeyframeTrackAction(std::shared_ptr<const PropertyTrack> track);
    void update(float t) override;
    Ref<Action> clone() const override;

  private:
    std::shared_ptr<const PropertyTrack> track_;
};

/// Runs on the layout's root for a timeline's length: fires its callback and sound keyframes
/// and reports the completion to the manager.
class TimelineClock : public ActionInterval {
  public:
    TimelineClock(WeakRef<AnimationManager> manager, size_t timelineIndex, float length);
    void update(float t) override;
    Ref<Action> clone() const override;
    /// True once the clock has reported its timeline's completion.
    bool hasFinished() const { return finished_; }

  private:
    WeakRef<AnimationManager> manager_;
    size_t timeline_;
    size_t nextCallback_ = 0;
    size_t nextSound_ = 0;
    bool finished_ = false;
};

}  // namespace engine
