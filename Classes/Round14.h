// Round 14, the drawn star: a Trojan guard blocks the gate and a stone star stands on a pedestal
// between him and the boy. Walking at once fails; tapping the star or the guard only makes the
// star blush and the guard shake. The trick is to draw a star with one stroke anywhere: the star
// turns gold ("change"), and the walk then ends in a win. Until then every stroke leaves a
// glowing trail behind the finger.
#pragma once

#include "RoundFrame.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "gesture/GeometricRecognizer.h"

class Round14 : public Round<Round14> {
  public:
    static engine::Ref<Round14> create();
    static engine::Ref<engine::Scene> scene();
    std::string_view typeName() const override { return "Round14"; }

    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchMoved(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;
    void completedAnimationSequenceNamed(const std::string& name) override;

    /// A tap on the star or the guard: the star blushes, the guard shakes.
    void changeStar();
    /// A star has been drawn: the star turns gold and the guard lets the boy pass.
    void changeFlag();
    /// The boy walks: through the gate when `win`, into the guard's shield otherwise.
    void doWalk(bool win);

    /// 0 before a star was drawn, 1 while "change" runs, 2 after it.
    int starStep() const { return m_starStep; }
    /// The trail that follows the finger now, if any.
    engine::ParticleSystem* trail() const { return m_trail.get(); }

    Round14();

  protected:
    void onRoundLoaded() override;

  private:
    /// Takes the trail off the round layer, unless it has already removed itself.
    void dropTrail();

    engine::Ref<engine::Sprite> m_spTrojan;
    engine::Ref<engine::Sprite> m_spFiveStar;
    engine::Ref<engine::Node> m_touchStar;
    engine::Ref<engine::Node> m_touchNode;

    int m_starStep = 0;
    Gesture::Path2D m_stroke;
    engine::Ref<engine::ParticleSystem> m_trail;
    Gesture::GeometricRecognizer m_recognizer;
};

using Round14Loader = LayoutLoader<Round14>;
