// Round 10, the flying show: the boy waits on the launch rail beside the grey case of his
// jetpack. Tapped too soon he jumps off the rail and lands on his face. The case first has to be
// opened (the jetpack pops out and falls on the grass), then the jetpack raised onto his back;
// only then does a tap on him light it and send him over the crowd. The crowd bounces and claps
// whenever it is tapped.
#pragma once

#include "RoundFrame.h"
#include "engine/scene/Sprite.h"

class Round10 : public Round<Round10> {
  public:
    static engine::Ref<Round10> create();
    static engine::Ref<engine::Scene> scene();
    std::string_view typeName() const override { return "Round10"; }

    /// Hit-tests the boy, the crowd and the tool in that order; never claims the touch.
    bool onTouchBegan(const engine::Touch& touch) override;
    void completedAnimationSequenceNamed(const std::string& name) override;

    /// The boy jumps without the jetpack: the failure.
    void doJump();
    /// The case opens and the jetpack falls out ("open", then "fall" from the layout).
    void doOpen();
    /// The jetpack is raised onto the boy's back.
    void doRaise();
    /// The jetpack fires and the boy flies off: the win.
    void doFly();
    /// The crowd bounces and claps, unless it is bouncing already.
    void doShake();

    /// How far the tool has come: closed, opened, raised.
    enum ToolStep { kToolClosed = 0, kToolOpened = 1, kToolRaised = 2 };

    Round10();

  private:
    /// Whether the touch lands on the boy: his body, his head or the rail he stands on.
    bool hitsBoy(const engine::Touch& touch) const;

    engine::Ref<engine::Sprite> m_spHead;
    engine::Ref<engine::Sprite> m_spBody;
    engine::Ref<engine::Sprite> m_spRail;
    engine::Ref<engine::Sprite> m_spBack3;
    engine::Ref<engine::Node> m_tool;

    int m_toolStep = kToolClosed;
    /// The boy and the tool take taps only while no tool timeline runs.
    bool m_ready = true;
};

using Round10Loader = LayoutLoader<Round10>;
