// Round 20, the leaf: the fan, the man's tooth, the boy and the tub of water only play their
// little animations and sounds. The trick is the dry leaf by the man's ear: it tickles him
// into a sneeze, and the round is passed when its own "ok" completes. It cannot be lost.
#pragma once

#include "Round20Object.h"
#include "RoundFrame.h"

class Round20 : public Round<Round20> {
  public:
    /// A new round 20 (the layout's loader makes it).
    static engine::Ref<Round20> create();
    /// Round 20's scene, read from its layout with the four objects' classes.
    static engine::Ref<engine::Scene> scene();
    std::string_view typeName() const override { return "Round20"; }

    /// Never claims a touch; the first object hit answers it.
    bool onTouchBegan(const engine::Touch& touch) override;
    void completedAnimationSequenceNamed(const std::string& name) override;

    /// Runs the timeline `name` on the animation manager `node` carries as its user object.
    void playCCBAction(engine::Node* node, const std::string& name);
    /// Shakes the man's tooth, unless it is shaking already.
    void doLaugh();

    /// The round with its member list; the layout fills the members.
    Round20();

  private:
    /// Whether the layout gave every member, and each object its own members.
    bool readyToPlay() const;

    engine::Ref<Round20Boy> m_boy;
    engine::Ref<Round20Man> m_man;
    engine::Ref<Water> m_water;
    engine::Ref<Round20Fan> m_fan;
};

using Round20Loader = LayoutLoader<Round20>;
