// Frame-by-frame animation of a sprite: an Animation lists the frames, Animate plays them.
#pragma once

#include <vector>

#include "engine/actions/Action.h"
#include "engine/media/SpriteFrame.h"

namespace engine {

class Sprite;

/// A list of sprite frames shown one after another, `delayPerUnit` seconds each.
class Animation : public Object {
  public:
    using Frames = std::vector<Ref<SpriteFrame>>;
    /// An animation of `frames`, played `loops` times by an Animate.
    static Ref<Animation> create(Frames frames = {}, float delayPerUnit = 0, unsigned loops = 1);
    Animation(Frames frames, float delayPerUnit, unsigned loops)
        : frames_(std::move(frames)), delayPerUnit_(delayPerUnit), loops_(loops) {}

    /// Appends a frame (empty handles are ignored).
    void addSpriteFrame(Ref<SpriteFrame> frame);
    const Frames& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    unsigned getLoops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    /// Whether the sprite gets back the frame it showed before the animation when it ends.
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    /// Seconds for all loops: frames * delay * loops.
    float getDuration() const;

  private:
    Frames frames_;
    float delayPerUnit_;
    unsigned loops_;
    bool restoreOriginalFrame_ = false;
};

/// Plays an animation on a sprite through Sprite::setDisplayFrame. The duration is fixed when
/// the Animate is made; frame i shows from i * delay on.
class Animate : public ActionInterval {
  public:
    static Ref<Animate> create(const Ref<Animation>& animation);
    explicit Animate(const Ref<Animation>& animation);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Ref<Action> clone() const override;
    /// The frames played last to first.
    Ref<FiniteTimeAction> reverse() const override;
    const Ref<Animation>& getAnimation() const { return animation_; }

  private:
    Ref<Animation> animation_;
    Sprite* sprite_ = nullptr;  // the target when it is a sprite
    Ref<SpriteFrame> originalFrame_;
    long shownUnit_ = -1;  // the frame index (over all loops) on screen
};

}  // namespace engine
