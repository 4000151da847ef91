// The skating boy of round 17, a small layout of his own: his body takes the tap that makes him
// jump, and his root node is what hops and spins after the crash. The round runs his timelines
// ("start", "mid", "jump", "high") through the animation manager on his user object.
#pragma once

#include "LayoutLayer.h"
#include "SceneFactory.h"
#include "engine/scene/Sprite.h"

class SkatingBoy : public LayoutLayer, public SceneFactory<SkatingBoy> {
  public:
    /// A new skating boy (made by his loader).
    static engine::Ref<SkatingBoy> create();
    std::string_view typeName() const override { return "SkatingBoy"; }

    /// The boy's body: a tap on it at the middle speed makes him jump.
    engine::Sprite* body() const { return m_spBody.get(); }
    /// The node that carries the whole boy; it hops and spins after the crash.
    engine::Node* rootNode() const { return m_rootNode.get(); }

    SkatingBoy();

  private:
    engine::Ref<engine::Sprite> m_spBody;
    engine::Ref<engine::Node> m_rootNode;
};

using SkatingBoyLoader = LayoutLoader<SkatingBoy>;
