// Round 4, the fight: the boy faces a bigger bully. Touching the bully makes him strike and the
// boy goes down; the trick is to keep tapping the boy, whose eleventh attack brings out his
// special move: the bully takes fright, an ambulance drives in and the boy is gone.
#pragma once

#include "Round4Boy.h"
#include "Round4Enemy.h"
#include "RoundFrame.h"
#include "engine/scene/Layer.h"

class Round4 : public Round<Round4> {
  public:
    /// A new round 4 (made by its loader).
    static engine::Ref<Round4> create();
    /// Round 4's scene, built from its layout with the boy and the enemy.
    static engine::Ref<engine::Scene> scene();
    std::string_view typeName() const override { return "Round4"; }

    /// A tap on the boy attacks, a touch on the enemy makes him strike; declined once decided.
    bool onTouchBegan(const engine::Touch& touch) override;
    /// The enemy's strike ends in a loss, the boy's winning move in a win.
    void completedAnimationSequenceNamed(const std::string& name) override;

    /// One attack of the boy; the eleventh wins.
    void doAttack();
    /// The boy's special move: winning pose, then the enemy's fright and the ambulance.
    void Win();
    /// The enemy strikes and the boy goes down.
    void killBoy();
    /// The enemy takes fright and the ambulance drives in.
    void enemyAfraid(float interval);
    /// The ambulance has arrived: the boy is gone.
    void callAmbulance(float interval);

    /// The attack that brings out the special move.
    static constexpr int kWinningAttack = 11;

    Round4();

  protected:
    void onRoundLoaded() override;

  private:
    engine::Ref<Round4Enemy> m_enemy;
    engine::Ref<Round4Boy> m_boy;
    engine::Ref<engine::Layer> m_ambulance;

    int attackCount_ = 0;
};

using Round4Loader = LayoutLoader<Round4>;
