// Round 18, the ranking: the boy and two men stand on a stage above the boy's ranking number.
// Every figure hops when tapped; the trick is to tap the boy first and then the number twice,
// which lifts him to second place and then to first. The round cannot be lost.
#pragma once

#include "RoundFrame.h"
#include "engine/scene/Sprite.h"

class Round18 : public Round<Round18> {
  public:
    /// A new round, as the layout's loader makes it.
    static engine::Ref<Round18> create();
    /// Round 18's scene, built from its layout.
    static engine::Ref<engine::Scene> scene();
    std::string_view typeName() const override { return "Round18"; }

    /// Hops the tapped figure, or counts a tap on the number once the boy was tapped; the touch is
    /// never claimed.
    bool onTouchBegan(const engine::Touch& touch) override;
    /// "rank2" makes the number ready again, "win" shows the result.
    void completedAnimationSequenceNamed(const std::string& name) override;

    /// One hop of a figure, on top of any hop it is already making.
    void doJump(engine::Node* node);
    /// Plays the laugh once (scheduled 1.0 s after the winning tap).
    void playMusic(float interval);

    Round18();

  private:
    /// A tap on the number: "rank2" the first time, "win" the second.
    void tapNumber();

    engine::Ref<engine::Sprite> m_spBoy;
    engine::Ref<engine::Sprite> m_spMan1;
    engine::Ref<engine::Sprite> m_spMan2;
    engine::Ref<engine::Sprite> m_spNum;

    int m_numTaps = 0;
    bool m_numReady = true;
    bool m_boyTapped = false;
};

using Round18Loader = LayoutLoader<Round18>;
