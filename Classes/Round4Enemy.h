// The bully of round 4, a small layout of his own: touching his body, his head or either fist
// makes him strike.
#pragma once

#include "LayoutLayer.h"
#include "SceneFactory.h"
#include "engine/scene/Sprite.h"

class Round4Enemy : public LayoutLayer {
  public:
    /// A new the enemy (made by its loader).
    static engine::Ref<Round4Enemy> create();
    std::string_view typeName() const override { return "Round4Enemy"; }

    /// Whether `point` (world coordinates) lands on his body, head or fists, tested in that order.
    bool isTouched(engine::Vec2 point) const;

    Round4Enemy();

  private:
    engine::Ref<engine::Sprite> m_spEnemyBody;
    engine::Ref<engine::Sprite> m_spHead;
    engine::Ref<engine::Sprite> m_spHand1;
    engine::Ref<engine::Sprite> m_spHand2;
};

using Round4EnemyLoader = LayoutLoader<Round4Enemy>;
