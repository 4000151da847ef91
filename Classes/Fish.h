// The fish of round 16, each the root of a small sub-layout of its own: a tap makes it jump
// out of the water and changes nothing else. Fish2 and Fish3 add nothing to Fish1.
#pragma once

#include "LayoutLayer.h"
#include "SceneFactory.h"
#include "engine/scene/Sprite.h"

class Fish1 : public LayoutLayer, public SceneFactory<Fish1> {
  public:
    /// A new fish (its sub-layout's loader makes it).
    static engine::Ref<Fish1> create();
    std::string_view typeName() const override { return "Fish1"; }

    /// The fish's picture ("m_fish"), its tap area.
    engine::Sprite* fish() const { return m_fish.get(); }
    /// The manager of the fish's "jump" (null when the sub-layout gave none).
    engine::AnimationManager* timelines() const;

    /// The fish with its member list; the sub-layout fills it.
    Fish1();

  private:
    engine::Ref<engine::Sprite> m_fish;
};

class Fish2 : public Fish1 {
  public:
    /// A new fish (its sub-layout's loader makes it).
    static engine::Ref<Fish2> create();
    std::string_view typeName() const override { return "Fish2"; }
};

class Fish3 : public Fish1 {
  public:
    /// A new fish (its sub-layout's loader makes it).
    static engine::Ref<Fish3> create();
    std::string_view typeName() const override { return "Fish3"; }
};

using Fish1Loader = LayoutLoader<Fish1>;
using Fish2Loader = LayoutLoader<Fish2>;
using Fish3Loader = LayoutLoader<Fish3>;
