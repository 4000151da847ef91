// The title screen: title music, the first three light bulbs on the very first run, the play
// button (the intro, then round 1) and the select button (the level select). The back key quits.
#pragma once

#include "FirstChoice.h"
#include "LayoutLayer.h"
#include "SceneFactory.h"
#include "engine/scene/Sprite.h"

class MainScene : public LayoutLayer, public SceneFactory<MainScene> {
  public:
    static engine::Ref<MainScene> create();
    /// Builds the title scene from its layout.
    static engine::Ref<engine::Scene> scene();
    std::string_view typeName() const override { return "MainScene"; }

    void onLayoutLoaded(engine::Node* node) override;
    void onEnter() override;
    void onBackKey() override;
    bool onTouchBegan(const engine::Touch&) override { return true; }
    void menuPlay();
    void menuSelect();

    MainScene();

  private:
    engine::Ref<engine::Sprite> m_spLight;
    FirstChoice choice_;
    /// The title has been on the stage before: it is coming back (a round or the intro popped).
    bool enteredBefore_ = false;
    /// The back key is held off while the title comes back.
    bool backKeyHeld_ = false;
};

using MainSceneLoader = LayoutLoader<MainScene>;
