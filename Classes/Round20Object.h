// Round 20's four objects, each a small sub-layout of its own with its own timelines: the
// water, the boy, the man (his tooth and the leaf) and the fan. Each only binds its members;
// the round runs their timelines through the animation manager the reader leaves as the
// layer's user object.
#pragma once

#include "LayoutLayer.h"
#include "SceneFactory.h"
#include "engine/scene/Sprite.h"

/// What the four objects share: a layer that binds its sub-layout's members and leaves the
/// texture purge to the round that embeds it.
template <class T>
class Round20Object : public LayoutLayer, public SceneFactory<T> {
  public:
    /// A new object (the sub-layout's loader makes it).
    static engine::Ref<T> create() { return engine::make<T>(); }
    /// True when the sub-layout gave this object every member (a missing one was logged).
    bool hasItsMembers() const { return allMembersBound(); }

  protected:
    explicit Round20Object(std::string source) : LayoutLayer(std::move(source)) {
        setPurgesTexturesWhenDestroyed(false);
    }
};

/// The tub of water.
class Water : public Round20Object<Water> {
  public:
    std::string_view typeName() const override { return "Water"; }
    /// The water's touch area ("m_touchNode").
    engine::Node* touchNode() const { return m_touchNode.get(); }

    /// The tub with its member; the sub-layout fills it.
    Water();

  private:
    engine::Ref<engine::Node> m_touchNode;
};

/// The boy, who spits water.
class Round20Boy : public Round20Object<Round20Boy> {
  public:
    std::string_view typeName() const override { return "Round20Boy"; }
    /// The boy's picture, his touch area ("m_spBoy").
    engine::Sprite* boySprite() const { return m_spBoy.get(); }

    /// The boy with his member; the sub-layout fills it.
    Round20Boy();

  private:
    engine::Ref<engine::Sprite> m_spBoy;
};

/// The laughing man with his one tooth and the leaf by his ear.
class Round20Man : public Round20Object<Round20Man> {
  public:
    std::string_view typeName() const override { return "Round20Man"; }
    /// The leaf's touch area ("m_touchLeaf"), the winning target.
    engine::Node* touchLeaf() const { return m_touchLeaf.get(); }
    /// The tooth's touch area ("m_touchTooth").
    engine::Node* touchTooth() const { return m_touchTooth.get(); }
    /// The tooth that shakes when he laughs ("m_spTooth").
    engine::Sprite* toothSprite() const { return m_spTooth.get(); }

    /// The man with his members; the sub-layout fills them.
    Round20Man();

  private:
    engine::Ref<engine::Node> m_touchLeaf;
    engine::Ref<engine::Node> m_touchTooth;
    engine::Ref<engine::Sprite> m_spTooth;
};

/// The electric fan.
class Round20Fan : public Round20Object<Round20Fan> {
  public:
    std::string_view typeName() const override { return "Round20Fan"; }
    /// The fan's head, its touch area ("m_spFan").
    engine::Sprite* fanSprite() const { return m_spFan.get(); }

    /// The fan with its member; the sub-layout fills it.
    Round20Fan();

  private:
    engine::Ref<engine::Sprite> m_spFan;
};

using WaterLoader = LayoutLoader<Water>;
using Round20BoyLoader = LayoutLoader<Round20Boy>;
using Round20ManLoader = LayoutLoader<Round20Man>;
using Round20FanLoader = LayoutLoader<Round20Fan>;
