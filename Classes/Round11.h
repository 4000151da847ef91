// Round 11, the applause: the boy is a high jumper who may only jump while the audience claps.
// A tap on the audience makes it clap for 0.9 s; during each clapping one tap on the boy makes
// him jump, and his third such jump clears the bar. A tap on the boy while the audience is quiet
// sends him into the bar.
#pragma once

#include "RoundFrame.h"
#include "engine/scene/Sprite.h"

class Round11 : public Round<Round11> {
  public:
    /// A new round, as the layout's loader makes it.
    static engine::Ref<Round11> create();
    /// Round 11's scene, built from its layout.
    static engine::Ref<engine::Scene> scene();
    std::string_view typeName() const override { return "Round11"; }

    /// Taps on the boy and the audience; the touch is never claimed.
    bool onTouchBegan(const engine::Touch& touch) override;
    /// The end of "failjump" or "winjump" shows the result.
    void completedAnimationSequenceNamed(const std::string& name) override;

    /// Makes the audience clap for 0.9 s (not again while it is still clapping).
    void doShake();
    /// The clapping is over: the audience is quiet again and the boy may jump once more.
    void clapOver();
    /// The last jump: over the bar when `win`, into it otherwise.
    void doJump(bool win);

    Round11();

  protected:
    void onRoundLoaded() override;

  private:
    /// A tap on the boy: a jump while the audience claps, the failure while it is quiet.
    void tapBoy();

    engine::Ref<engine::Sprite> m_spBoy;
    engine::Ref<engine::Sprite> m_spAudience;
    engine::Ref<engine::Sprite> m_spBack;

    /// The copy of the audience that claps; the round layer's child list keeps it alive.
    engine::WeakRef<engine::Sprite> m_audience;
    bool m_quiet = true;
    bool m_jumped = false;
    int m_jumpCount = 0;
};

using Round11Loader = LayoutLoader<Round11>;
