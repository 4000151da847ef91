// Round 13, the limbo party on the beach: the boy stands before the low limbo barrier, the
// furled party flag behind him and the host in his glasses beside it. Sent at the barrier too
// soon he walks into the bar and falls over. The flag has to be unfurled first (it bobs and the
// limbo tune plays), then the host's glasses tapped (he throws the boy party shades and the
// music starts); only then does the walk end with the boy sliding under the bar.
#pragma once

#include "RoundFrame.h"
#include "engine/scene/Sprite.h"

class Round13 : public Round<Round13> {
  public:
    /// A new round 13 layer, as the layout's loader makes it.
    static engine::Ref<Round13> create();
    /// Round 13's scene, read from its layout.
    static engine::Ref<engine::Scene> scene();
    std::string_view typeName() const override { return "Round13"; }

    /// Hit-tests the barrier, the boy, the flag and the glasses in that order; never claims.
    bool onTouchBegan(const engine::Touch& touch) override;
    /// The end of either walk brings the result overlay.
    void completedAnimationSequenceNamed(const std::string& name) override;

    /// The boy walks at the barrier: under it on a win ("walkwin"), into it otherwise
    /// ("walkfail"). Touches are ignored from now on.
    void doWalk(bool win);
    /// The flag unfurls and starts to bob, once, to the limbo tune.
    void changeFlag();
    /// The host's glasses: the party music starts and the "glasses" timeline runs.
    void changeGlasses();
    /// Timeline callback: the barrier is drawn in front of the boy from now on.
    void callBack();

    /// How far the party has come: nothing yet, the flag unfurled, the glasses tapped.
    enum FlagStep { kFlagFurled = 0, kFlagRaised = 1, kGlassesOn = 2 };

    /// The party not started: nothing tapped, no member bound yet.
    Round13();

  private:
    engine::Ref<engine::Sprite> m_spBody;
    engine::Ref<engine::Sprite> m_spFlag;
    engine::Ref<engine::Sprite> m_spBarrier;
    engine::Ref<engine::Node> m_glasses;
    engine::Ref<engine::Sprite> m_allGlasses;
    engine::Ref<engine::Node> m_boyNode;

    int m_flagStep = kFlagFurled;
};

using Round13Loader = LayoutLoader<Round13>;
