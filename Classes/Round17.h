// Round 17, the speed skater: the accelerator raises the boy's speed in three steps on the
// gauge, and the third is too fast: he crashes. The trick is to tap the boy himself at the
// middle speed: he jumps, and after the jump he skates on to the finish.
#pragma once

#include "RoundFrame.h"
#include "SkatingBoy.h"
#include "engine/scene/Layer.h"

/// The effect id of the looping skating sound, kept so that the next step can stop it.
extern int g_effectID;

/// The speed gauge of round 17: a layout of its own whose needle the speed timelines move.
class Timer : public LayoutLayer, public SceneFactory<Timer> {
  public:
    /// A new gauge (made by its loader).
    static engine::Ref<Timer> create();
    std::string_view typeName() const override { return "Timer"; }

    Timer();
};

using TimerLoader = LayoutLoader<Timer>;

class Round17 : public Round<Round17> {
  public:
    /// A new round 17 (made by its loader).
    static engine::Ref<Round17> create();
    /// Round 17's scene, built from its layout with the skating boy and the gauge.
    static engine::Ref<engine::Scene> scene();
    std::string_view typeName() const override { return "Round17"; }

    /// Speeds up on the accelerator, makes the boy jump at the middle speed, and after the crash
    /// makes him hop; never claims the touch.
    bool onTouchBegan(const engine::Touch& touch) override;
    /// The boy's jump leads to "win", "win" to the win, the boy's crash to the loss.
    void completedAnimationSequenceNamed(const std::string& name) override;

    /// The layout's timeline callback after the crash: no more hops.
    void callBack();
    /// One hop and spin of the crashed boy.
    void doJump();
    /// Ends the skating sound and plays the win sound (scheduled after the jump).
    void playMusic(float interval);

    Round17();

  protected:
    void onEnter() override;
    void onExit() override;

  private:
    /// Starts a looping skating sound in place of the current one.
    void loopSkating(const char* path);
    /// One step up on the accelerator: the next speed, or the crash after the middle one.
    void speedUp();
    /// The animation manager of the boy's layout, if he is there.
    engine::AnimationManager* boyTimelines() const;
    /// Runs the gauge's, the round's and the boy's timelines of one speed step, in that order.
    void runSpeedTimelines(const std::string& gauge, const std::string& round,
                           const std::string& boy);

    engine::Ref<SkatingBoy> m_skatingBoy;
    engine::Ref<Timer> m_timer;
    engine::Ref<engine::Node> m_touchNode;

    int m_speedStep = 0;
    bool m_jumpLocked = false;
};

using Round17Loader = LayoutLoader<Round17>;
