// Round 7, the ravine: touching the boy starts his wind-up for a jump. A finger that stays on
// him all through it lifts him into the air, and dragging sideways then carries him over the
// ravine to the crowd; a finger that slipped off lets him jump alone, and he falls.
#pragma once

#include "RoundFrame.h"
#include "engine/scene/Sprite.h"

class Round7 : public Round<Round7> {
  public:
    /// A new round 7, as its layout's loader makes it.
    static engine::Ref<Round7> create();
    /// Round 7's scene, built from its layout.
    static engine::Ref<engine::Scene> scene();
    std::string_view typeName() const override { return "Round7"; }

    /// Starts the wind-up on the boy, swings the arrow, or takes over the drag once he flies.
    bool onTouchBegan(const engine::Touch& touch) override;
    /// Follows the finger; once the boy hangs in the air, carries his group sideways.
    void onTouchMoved(const engine::Touch& touch) override;
    /// Any lifted finger lets go of the boy.
    void onTouchEnded(const engine::Touch& touch) override;
    /// The end of the fall ("over") or of the landing ("win") brings the result.
    void completedAnimationSequenceNamed(const std::string& name) override;

    /// Starts the boy's wind-up: the spring sound and the timeline "move".
    void DoMove();
    /// The hold check, every 0.33 s of the wind-up: the last touch must still be on the boy.
    void update(float interval) override;
    /// The end of the wind-up ("move" keyframe): a held finger makes him fly, a lost one jump.
    void callMoveOver();
    /// The finger lifts the boy: the jet sound and the timeline "fly".
    void DoFly();
    /// The boy jumps alone: the timeline "jump", which the layout follows with "over".
    void DoJump();
    /// The boy hangs in the air ("fly" keyframe): from now on a drag carries his group.
    void flyOver();
    /// The group has reached the far side: the whoosh, the applause half a second later, "win".
    void DoWin();
    /// Plays the applause once.
    void playGuzhang(float interval);
    /// Shows the win picture ("win" keyframe).
    void winOver();
    /// Swings the signpost's arrow up and back, unless it is swinging already.
    void RotateArrow();

    /// An open round: nothing started, the members still to be bound.
    Round7();

    /// Side of the square around the boy's body that still counts as holding him.
    static constexpr float kHoldBoxSide = 100;
    /// Seconds between two hold checks.
    static constexpr float kHoldCheckInterval = 0.33f;

  protected:
    void onRoundLoaded() override;

  private:
    /// Whether `point` (world space) lies on the boy or close enough to hold him.
    bool holdsBoy(engine::Vec2 point) const;

    engine::Ref<engine::Node> m_rootNode;
    engine::Ref<engine::Sprite> m_spBody;
    engine::Ref<engine::Sprite> m_spHead;
    engine::Ref<engine::Sprite> m_spArrow;
    engine::Ref<engine::Sprite> m_spHand1;
    engine::Ref<engine::Sprite> m_spHand2;
    engine::Ref<engine::Sprite> m_spWin;
    engine::Ref<engine::Node> m_winpt;

    engine::Ref<engine::Node> m_holdBox;
    int m_moveCount = 0;
    bool m_fingerHeld = false;
    engine::Vec2 m_lastTouch;
    bool m_winStarted = false;
    bool m_flyOver = false;
};

using Round7Loader = LayoutLoader<Round7>;
