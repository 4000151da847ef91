// Round 16, the sailboats: the boy's boat at the left, three rival boats and three fish on the
// water. A tap on a rival boat's flagpole sinks it; the fish only jump. A tap on the boy's boat
// decides the round: he laughs and sails off when all three rivals have finished sinking,
// otherwise his boat capsizes.
#pragma once

#include "Fish.h"
#include "RoundFrame.h"
#include "Ship.h"

class Round16 : public Round<Round16> {
  public:
    /// A new round 16 (the layout's loader makes it).
    static engine::Ref<Round16> create();
    /// Round 16's scene, read from its layout with the boat and fish classes.
    static engine::Ref<engine::Scene> scene();
    std::string_view typeName() const override { return "Round16"; }

    /// Never claims a touch; a fish, a rival's flagpole or the boy's boat may answer it.
    bool onTouchBegan(const engine::Touch& touch) override;
    void completedAnimationSequenceNamed(const std::string& name) override;
    /// Sends the rivals down and lets go of every boat's manager.
    void onExit() override;

    /// How many rival boats there are, and how many must have sunk before the winning tap.
    static constexpr int kRivalCount = 3;
    /// How many fish swim in the bay.
    static constexpr int kFishCount = 3;

    /// The round with its member list; the layout fills the members.
    Round16();

  private:
    engine::Ref<Ship1> m_ship1;
    engine::Ref<Ship2> m_ships[kRivalCount];
    engine::Ref<Fish1> m_fishes[kFishCount];
    int m_sunkCount = 0;
};

using Round16Loader = LayoutLoader<Round16>;
