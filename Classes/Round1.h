// Round 1, the fire: the lighter, the match and the boy's head only flare up for a moment; the
// mouth in the sky brings the lightning, the scorched silhouettes and the big fire. It always
// wins.
#pragma once

#include "RoundFrame.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

class Round1 : public Round<Round1> {
  public:
    static engine::Ref<Round1> create();
    static engine::Ref<engine::Scene> scene();
    std::string_view typeName() const override { return "Round1"; }

    bool onTouchBegan(const engine::Touch& touch) override;

    void playDahuoji();
    void playHuoChai();
    void callBackHuoChai();
    void callBackHuoChai2();
    void playFire();
    void callBackFire();
    void playLighting();
    void updateLighting(float interval);
    void doAllBlack();
    void playBigFire();
    /// The result step, 0.7 s after the winning touch: silhouettes, flames and the overlay.
    void gameOver(float interval);

    Round1();

  protected:
    void onEnter() override;
    void onRoundLoaded() override;
    bool isWon() const override { return true; }

  private:
    engine::Ref<engine::Layer> m_key;
    engine::Ref<engine::Sprite> m_spHuochaigun, m_spHuochaigun2, m_spHuochaigun3;
    engine::Ref<engine::Sprite> m_spFirea, m_spFireb, m_spHuochai, m_spDahuoji;
    engine::Ref<engine::Sprite> m_spHead, m_spHead2, m_spFire;
    engine::Ref<engine::Sprite> m_light1, m_light2, m_light3;
    engine::Ref<engine::Sprite> m_spEye3, m_spEye2, m_spBigFire1, m_spBigFire2, m_spBottom;
    engine::Ref<engine::LayerColor> m_maskLayer;

    bool matchReady_ = true;
    bool headReady_ = true;
    bool roundEnded_ = false;
    int flashCounter_ = 0;
    engine::Vec2 matchHome_;
};

using Round1Loader = LayoutLoader<Round1>;
