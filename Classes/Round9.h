// Round 9, the pills: seven harmless pills each add a piece of a hero costume when the boy eats
// them, the eighth (beside the skull bottle) poisons him. Once he has eaten seven times, a tap
// on his body wins. The bottle itself only falls over, once.
#pragma once

#include "Round9Poison.h"
#include "RoundFrame.h"
#include "engine/scene/Sprite.h"

class Round9 : public Round<Round9> {
  public:
    /// A new round 9 (the layout's loader makes it).
    static engine::Ref<Round9> create();
    /// Round 9's scene, read from its layout with the poison corner's class.
    static engine::Ref<engine::Scene> scene();
    std::string_view typeName() const override { return "Round9"; }

    /// Never claims a touch; a pill, the dressed boy or the bottle may answer it.
    bool onTouchBegan(const engine::Touch& touch) override;
    void completedAnimationSequenceNamed(const std::string& name) override;

    /// Sends a pill flying to the boy's mouth.
    void moveDrug(engine::Sprite* drug);
    /// The pill has reached the mouth: it is eaten.
    void eatDrug(engine::Node* node, engine::Sprite* drug);
    /// Runs the bottle's "fall" on the poison layer's animation manager.
    void doFall();

    /// The tag that marks the poison pill.
    static constexpr int kPoisonTag = 8;
    /// How many harmless pills there are, and how many eatings dress the boy fully.
    static constexpr int kDrugCount = 7;

    /// The round with its member list; the layout fills the members.
    Round9();

  protected:
    void onRoundLoaded() override;

  private:
    /// Whether the layout gave every member and the poison layer its pill.
    bool readyToPlay() const;
    /// The pill whose box (its size plus 20 each way, centred on its position) the touch hits.
    engine::Sprite* drugUnder(const engine::Touch& touch);

    engine::Ref<engine::Sprite> m_spDead;
    engine::Ref<engine::Sprite> m_spMouth;
    engine::Ref<Round9Poison> m_poisonLayer;
    engine::Ref<engine::Sprite> m_spBody;
    engine::Ref<engine::Sprite> m_drug[kDrugCount];
    engine::Ref<engine::Sprite> m_cosplay[kDrugCount];

    engine::Ref<engine::Sprite> m_poisonSprite;
    engine::Ref<engine::Sprite> m_lastEaten;
    int m_eatCount = 0;
    bool m_busy = false;
    bool m_fallStarted = false;
};

using Round9Loader = LayoutLoader<Round9>;
