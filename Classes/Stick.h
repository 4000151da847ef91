// Round 19's stick, a small sub-layout of its own: the stick lying on the hill and the free stick
// that follows the finger. The round runs its "open" and "fire" timelines through the layout's
// animation manager, which the reader leaves as this layer's user object.
#pragma once

#include "LayoutLayer.h"
#include "SceneFactory.h"
#include "engine/scene/Sprite.h"

class Stick : public LayoutLayer {
  public:
    /// A new stick (the sub-layout's loader makes it).
    static engine::Ref<Stick> create();
    std::string_view typeName() const override { return "Stick"; }

    /// The tap area of the lying stick ("m_spStick1").
    engine::Sprite* lyingStick() const { return m_spStick1.get(); }
    /// The free stick that follows the finger ("m_spStick2").
    engine::Sprite* freeStick() const { return m_spStick2.get(); }
    /// The animation manager of this sub-layout (null when the layout gave none).
    engine::AnimationManager* stickAnimationManager() const;

    /// The layer with its two members; the sub-layout fills them.
    Stick();

  private:
    engine::Ref<engine::Sprite> m_spStick1;
    engine::Ref<engine::Sprite> m_spStick2;
};

using StickLoader = LayoutLoader<Stick>;
