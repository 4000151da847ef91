// The engine's hooks for what has no service of its own: a label's new text and a timeline's
// start and completion (the event log hears them), and a timeline's sound keyframes. They
// belong to one engine: a second engine of the same process starts with none installed.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Label;
class Node;
enum class TimelineEvent;

class Hooks {
  public:
    using LabelObserver = std::function<void(const Label& label, const std::string& text)>;
    using TimelineObserver =
        std::function<void(TimelineEvent event, Node* owner, const std::string& name)>;
    using TimelineSound = std::function<void(const std::string& file)>;

    /// Told of every text set on any label (empty removes it).
    void setLabelObserver(LabelObserver observer) { labelObserver_ = std::move(observer); }
    const LabelObserver& labelObserver() const { return labelObserver_; }
    /// Told of every timeline start and completion of every animation manager.
    void setTimelineObserver(TimelineObserver observer) { timelineObserver_ = std::move(observer); }
    const TimelineObserver& timelineObserver() const { return timelineObserver_; }
    /// Plays a timeline's sound keyframe (empty: the keyframes are silent).
    void setTimelineSound(TimelineSound sound) { timelineSound_ = std::move(sound); }
    const TimelineSound& timelineSound() const { return timelineSound_; }

  private:
    LabelObserver labelObserver_;
    TimelineObserver timelineObserver_;
    TimelineSound timelineSound_;
};

}  // namespace engine
