// The boats of round 16, each the root of a small sub-layout of its own. Ship1 is the boy's
// boat at the left; Ship2 (and Ship3, Ship4, which add nothing) are the rival boats whose
// flagpole sinks them. The round runs their timelines through the animation manager that the
// layout reader leaves as each boat's user object.
#pragma once

#include "LayoutLayer.h"
#include "SceneFactory.h"
#include "engine/scene/Sprite.h"

/// The animation manager a sub-layout left on its root node (null when it gave none).
engine::AnimationManager* subLayoutTimelines(const engine::Node* root);

class Ship1 : public LayoutLayer, public SceneFactory<Ship1> {
  public:
    /// A new boy's boat (its sub-layout's loader makes it).
    static engine::Ref<Ship1> create();
    std::string_view typeName() const override { return "Ship1"; }

    /// The boat with the boy ("m_ship"); a tap on it ends the round.
    engine::Sprite* ship() const { return m_ship.get(); }
    /// The manager of the boat's "fall" and "win".
    engine::AnimationManager* timelines() const { return subLayoutTimelines(this); }

    /// The boat with its member list; the sub-layout fills it.
    Ship1();

  private:
    engine::Ref<engine::Sprite> m_ship;
};

class Ship2 : public LayoutLayer, public SceneFactory<Ship2> {
  public:
    /// A new rival boat (its sub-layout's loader makes it).
    static engine::Ref<Ship2> create();
    std::string_view typeName() const override { return "Ship2"; }

    /// The flagpole ("m_touchNode"); a tap on it sinks the boat.
    engine::Node* touchNode() const { return m_touchNode.get(); }
    /// The manager of the boat's "fail", its sinking.
    engine::AnimationManager* timelines() const { return subLayoutTimelines(this); }

    /// Whether the boat has been sent down; its flagpole then answers no more taps.
    bool isSunk() const { return m_sunk; }
    /// Marks the boat as sent down.
    void setSunk() { m_sunk = true; }

    /// The boat with its member list; the sub-layout fills it.
    Ship2();

  private:
    engine::Ref<engine::Node> m_touchNode;
    bool m_sunk = false;
};

class Ship3 : public Ship2 {
  public:
    /// A new rival boat (its sub-layout's loader makes it).
    static engine::Ref<Ship3> create();
    std::string_view typeName() const override { return "Ship3"; }
    /// The boat with the inherited member list.
    Ship3();
};

class Ship4 : public Ship2 {
  public:
    /// A new rival boat (its sub-layout's loader makes it).
    static engine::Ref<Ship4> create();
    std::string_view typeName() const override { return "Ship4"; }
    /// The boat with the inherited member list.
    Ship4();
};

using Ship1Loader = LayoutLoader<Ship1>;
using Ship2Loader = LayoutLoader<Ship2>;
using Ship3Loader = LayoutLoader<Ship3>;
using Ship4Loader = LayoutLoader<Ship4>;
