// Round 3, the snowman: tapping the snowman or the boy makes the snowman leap onto the boy; the
// cloud only dips when tapped. Dragged far enough to the left it flies off, the sun laughs, the
// snowman melts in three steps and the boy cheers.
#pragma once

#include "Round3Boy.h"
#include "Round3Snow.h"
#include "RoundFrame.h"
#include "engine/scene/Sprite.h"

class Round3 : public Round<Round3> {
  public:
    static engine::Ref<Round3> create();
    static engine::Ref<engine::Scene> scene();
    std::string_view typeName() const override { return "Round3"; }

    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchMoved(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;

    /// The tapped cloud dips and comes back (not again while it is dipping).
    void MoveCloud();
    /// The dip is over.
    void MoveCallBack();
    /// The snowman squashes, then leaps.
    void DoKill();
    /// The squash is over: the snowman jumps onto the boy.
    void ScaleCallBack();
    /// The snowman has landed: the boy is flattened and the round is lost.
    void KillCallBack();
    /// The cloud is gone: the snowman starts to melt and the boy cheers.
    void PlaySnowDead();
    /// One melting step every 0.7 s; the third ends the round won.
    void updateSnow(float interval);

    Round3();

  protected:
    void onRoundLoaded() override;

  private:
    void sendCloudAway();

    engine::Ref<engine::Sprite> m_spCloud;
    engine::Ref<Round3Boy> m_spBoy;
    engine::Ref<Round3Snow> m_spSnow;
    engine::Ref<engine::Sprite> m_spFace;

    int meltStep_ = 0;
    bool dragging_ = false;
    bool cloudGone_ = false;
    bool cloudDipping_ = false;
    engine::Vec2 cloudStart_;
};

using Round3Loader = LayoutLoader<Round3>;
