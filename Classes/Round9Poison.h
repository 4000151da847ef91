// Round 9's poison corner, a small sub-layout of its own: the skull bottle and the poison pill.
// It only binds the two sprites; the round runs its "fall" timeline through the layout's
// animation manager, which the reader leaves as this layer's user object.
#pragma once

#include "LayoutLayer.h"
#include "SceneFactory.h"
#include "engine/scene/Sprite.h"

class Round9Poison : public LayoutLayer {
  public:
    /// A new poison corner (the sub-layout's loader makes it).
    static engine::Ref<Round9Poison> create();
    std::string_view typeName() const override { return "Round9Poison"; }

    /// The skull bottle ("m_spPoison"); a tap on it makes it fall.
    engine::Sprite* poisonSprite() const { return m_spPoison.get(); }
    /// The poison pill ("m_drug8").
    engine::Sprite* poisonPill() const { return m_drug8.get(); }
    /// The animation manager of this sub-layout (null when the layout gave none).
    engine::AnimationManager* poisonAnimationManager() const;

    /// The layer with its two members; the sub-layout fills them.
    Round9Poison();

  private:
    engine::Ref<engine::Sprite> m_spPoison;
    engine::Ref<engine::Sprite> m_drug8;
};

using Round9PoisonLoader = LayoutLoader<Round9Poison>;
