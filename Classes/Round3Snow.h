// The snowman of round 3: a small layout of his own; the round freezes his timelines when he
// attacks or melts.
#pragma once

#include "LayoutLayer.h"
#include "SceneFactory.h"
#include "engine/scene/Sprite.h"

class Round3Snow : public LayoutLayer {
  public:
    /// A new, empty snowman (his loader fills him from his layout).
    static engine::Ref<Round3Snow> create();
    std::string_view typeName() const override { return "Round3Snow"; }

    /// The snowman's body, the picture the round hit-tests, squashes, jumps and melts.
    engine::Sprite* body() const { return m_spSnowBody.get(); }
    /// The animation manager of the snowman's own layout (null when it was not read).
    engine::AnimationManager* timelines() const;

    Round3Snow();

  private:
    engine::Ref<engine::Sprite> m_spSnowBody;
};

using Round3SnowLoader = LayoutLoader<Round3Snow>;
