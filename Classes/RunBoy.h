// Round 19's running boy, a small sub-layout of its own: the boy in his running loop and the
// node that is his touch area. The round runs his "dead" and "win" timelines through the
// layout's animation manager, which the reader leaves as this layer's user object.
#pragma once

#include "LayoutLayer.h"
#include "SceneFactory.h"

class RunBoy : public LayoutLayer {
  public:
    /// A new running boy (the sub-layout's loader makes it).
    static engine::Ref<RunBoy> create();
    std::string_view typeName() const override { return "RunBoy"; }

    /// The boy's touch area ("m_touchNode").
    engine::Node* touchNode() const { return m_touchNode.get(); }
    /// The animation manager of this sub-layout (null when the layout gave none).
    engine::AnimationManager* boyAnimationManager() const;

    /// The layer with its member; the sub-layout fills it.
    RunBoy();

  private:
    engine::Ref<engine::Node> m_touchNode;
};

using RunBoyLoader = LayoutLoader<RunBoy>;
