// Round 19, the race: the boy runs his laps and must not be touched. The stick on the hill is
// freed with a tap, lit over the campfire and held to the boy's back, which rockets him to the
// finish. While the stick is free the round claims every touch and the stick follows the finger.
#pragma once

#include "RoundFrame.h"
#include "RunBoy.h"
#include "Stick.h"

class Round19 : public Round<Round19> {
  public:
    /// A new round 19 (the layout's loader makes it).
    static engine::Ref<Round19> create();
    /// Round 19's scene, read from its layout with the stick's and the boy's classes.
    static engine::Ref<engine::Scene> scene();
    std::string_view typeName() const override { return "Round19"; }

    void onEnter() override;
    void onExit() override;
    /// Claims the touch, wherever it lands, while the stick is free or burning.
    bool onTouchBegan(const engine::Touch& touch) override;
    /// The free stick follows the finger: lit over the fire, delivered onto the boy.
    void onTouchMoved(const engine::Touch& touch) override;
    void completedAnimationSequenceNamed(const std::string& name) override;

    /// Where the stick is in its story.
    enum StickStep { kLying = 0, kFreeing = 1, kFree = 2, kBurning = 3, kDelivered = 4 };
    /// The stick's z-order among the round's children once it is picked up.
    static constexpr int kHeldStickZOrder = 3;

    /// The round with its member list; the layout fills the members.
    Round19();

  private:
    /// Whether the round's layout and the stick's and the boy's gave every member.
    bool membersReady() const;
    /// Runs a timeline of the stick's own layout.
    void runStickTimeline(const std::string& name);
    /// Runs a timeline of the boy's own layout.
    void runBoyTimeline(const std::string& name);

    engine::Ref<Stick> m_stick;
    engine::Ref<RunBoy> m_runBoy;
    engine::Ref<engine::Node> m_fire;

    int m_stickStep = kLying;
};

using Round19Loader = LayoutLoader<Round19>;
