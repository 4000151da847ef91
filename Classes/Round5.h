// Round 5, the skater: a smug rival skates across the frozen lake from edge to edge in high
// jumps. Touching him turns his passes into quick flat glides; a second touch at the right
// moment brings him in low and slow, he stops, the ice opens and he sinks. Touching the boy only
// makes him spin. There is no way to lose.
#pragma once

#include "RoundFrame.h"
#include "engine/scene/Sprite.h"

class Round5 : public Round<Round5> {
  public:
    static engine::Ref<Round5> create();
    static engine::Ref<engine::Scene> scene();
    std::string_view typeName() const override { return "Round5"; }

    bool onTouchBegan(const engine::Touch& touch) override;

    /// The pass schedule's tick: the skater sets off on one pass.
    void updateSkating(float interval);
    /// A jump or a glide has ended: the skater waits at the other edge.
    void callBackSkating();
    /// A touch on the skater (counted only while armed, at most twice).
    void DoTouchSkatingBoy();
    /// A touch on the boy: he spins ("move") with its sound.
    void DoZhuanDong();
    /// The winning pass has arrived: the skater stops and flails.
    void callBackSkating2();
    /// 0.9 s later: the hole opens and the skater sinks into it.
    void callBackSkating3(float interval);
    /// He is gone: the boy laughs and bounces, and the round is won.
    void callBackSkating4();
    /// The result step, once, 1.0 s after the win; flushes the store after "roundpass5".
    void gameOver(float interval);

    Round5();

  protected:
    void onRoundLoaded() override;

  private:
    /// (Re)starts the pass schedule with m_passInterval, so the wait starts over now.
    void restartPassSchedule();

    engine::Ref<engine::Sprite> m_spBoyBody;
    engine::Ref<engine::Node> m_rootNode;
    engine::Ref<engine::Node> m_boy2Pt;

    engine::Ref<engine::Sprite> m_skater;
    /// Set: he waits at the left edge, flipped, and his next pass goes rightwards.
    bool m_fromLeft = false;
    /// Set when the first glide after a touch has ended: the next glide is the last chance.
    bool m_lowPass = false;
    float m_passInterval = 0;
    int m_touchCount = 0;
    /// A touch on the skater counts only while set; the end of a pass sets it again.
    bool m_touchArmed = true;
};

using Round5Loader = LayoutLoader<Round5>;
