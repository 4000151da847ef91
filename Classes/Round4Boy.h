// The boy of round 4, a small layout of his own: his body and head take the taps that make him
// attack, his normal figure gives way to the winning pose when the trick comes out.
#pragma once

#include "LayoutLayer.h"
#include "SceneFactory.h"
#include "engine/scene/Sprite.h"

class Round4Boy : public LayoutLayer {
  public:
    /// A new the boy (made by its loader).
    static engine::Ref<Round4Boy> create();
    std::string_view typeName() const override { return "Round4Boy"; }

    /// Hides the winning pose until the win.
    void onLayoutLoaded(engine::Node* node) override;

    /// The boy's body; a tap on it attacks.
    engine::Sprite* body() const { return m_spBody.get(); }
    /// The boy's head; a tap on it attacks.
    engine::Sprite* head() const { return m_spHead.get(); }
    /// The boy's normal figure, hidden at the win.
    engine::Node* figure() const { return m_root.get(); }
    /// The winning pose, shown at the win.
    engine::Sprite* winningPose() const { return m_spWin.get(); }

    Round4Boy();

  private:
    engine::Ref<engine::Sprite> m_spBody;
    engine::Ref<engine::Sprite> m_spHead;
    engine::Ref<engine::Node> m_root;
    engine::Ref<engine::Sprite> m_spWin;
};

using Round4BoyLoader = LayoutLoader<Round4Boy>;
