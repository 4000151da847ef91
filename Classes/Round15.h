// Round 15, the weightlifting hall: the boy stands behind a barbell far too heavy for him.
// Every lift fails, and the round goes on. The trick is the grey floor pump behind him: pumped
// up, he lifts the barbell over his head and wins.
#pragma once

#include "RoundFrame.h"

class Round15 : public Round<Round15> {
  public:
    /// A new round 15 layer, as the layout's loader makes it.
    static engine::Ref<Round15> create();
    /// Round 15's scene, read from its layout.
    static engine::Ref<engine::Scene> scene();
    std::string_view typeName() const override { return "Round15"; }

    /// Hit-tests the lifter (boy, then barbell) before the pump; never claims the touch.
    bool onTouchBegan(const engine::Touch& touch) override;
    /// The win leads to the result step; the pumping's end leaves the boy pumped up.
    void completedAnimationSequenceNamed(const std::string& name) override;

    /// Starts the pumping ("change"), once.
    void doChange();
    /// Starts a lift; its outcome follows the pump alone (the flag only mirrors it).
    void doLift(bool pumped);

    /// How far the pumping has come: not pumped, "change" running, pumped up.
    enum PumpStep { kNotPumped = 0, kPumping = 1, kPumped = 2 };

    /// The round not started: nothing pumped, no member bound yet.
    Round15();

  private:
    engine::Ref<engine::Node> m_touchNode1;
    engine::Ref<engine::Node> m_touchNode2;
    engine::Ref<engine::Node> m_touchNode3;

    int m_pumpStep = kNotPumped;
};

using Round15Loader = LayoutLoader<Round15>;
