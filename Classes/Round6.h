// Round 6, the held run: touching the boy on the start deck sends him down the ice run. When he
// reaches the kicker the round asks whether the finger that started him is still down: then he
// flies off and wins; otherwise he tumbles along a curve into the drift and the round is lost.
#pragma once

#include "RoundFrame.h"
#include "engine/scene/Sprite.h"

class Round6 : public Round<Round6> {
  public:
    static engine::Ref<Round6> create();
    static engine::Ref<engine::Scene> scene();
    std::string_view typeName() const override { return "Round6"; }

    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;
    void completedAnimationSequenceNamed(const std::string& name) override;

    /// Starts the run: the skate sound and the "skating" timeline.
    void DoSkating();
    /// The "skating" timeline reached the kicker: fly if the finger is still down, else tumble.
    void callBack();
    /// The win: the fly sound and the "fly" timeline.
    void DoFly();
    /// The tumble has landed: the boy's group gives way to the figure in the drift.
    void skatingOver();

    Round6();

  protected:
    void onRoundLoaded() override;

  private:
    /// The tumble along the curve of the two control points into the drift.
    void throwIntoDrift();

    engine::Ref<engine::Node> m_rootNode;
    engine::Ref<engine::Sprite> m_spBody;
    engine::Ref<engine::Sprite> m_spLeg;
    engine::Ref<engine::Sprite> m_spKill;
    engine::Ref<engine::Node> m_control1;
    engine::Ref<engine::Node> m_control2;

    int m_runCount = 0;
    bool m_fingerHeld = false;
};

using Round6Loader = LayoutLoader<Round6>;
