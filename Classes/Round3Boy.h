// The boy of round 3: a small layout of his own whose timelines "dead" and "win" the round runs.
#pragma once

#include "LayoutLayer.h"
#include "SceneFactory.h"
#include "engine/scene/Sprite.h"

class Round3Boy : public LayoutLayer {
  public:
    /// A new, empty boy (his loader fills him from his layout).
    static engine::Ref<Round3Boy> create();
    std::string_view typeName() const override { return "Round3Boy"; }

    /// The boy's body, the picture the round hit-tests and moves.
    engine::Sprite* body() const { return m_spBody.get(); }
    /// The animation manager of the boy's own layout (null when it was not read).
    engine::AnimationManager* timelines() const;

    Round3Boy();

  private:
    engine::Ref<engine::Sprite> m_spBody;
};

using Round3BoyLoader = LayoutLoader<Round3Boy>;
