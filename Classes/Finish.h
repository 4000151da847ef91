// The closing scene after round 20: silence, a knock-out sound, the ending animation, then a
// replay button and an exit button that pops back to the title or the level select.
#pragma once

#include "FirstChoice.h"
#include "LayoutLayer.h"
#include "SceneFactory.h"
#include "engine/scene/Menu.h"

class Finish : public LayoutLayer, public SceneFactory<Finish> {
  public:
    static engine::Ref<Finish> create();
    static engine::Ref<engine::Scene> scene();
    std::string_view typeName() const override { return "Finish"; }

    void onLayoutLoaded(engine::Node* node) override;
    void onEnter() override;
    void onExit() override;
    void callTransition();
    void menuExit();
    void menuNext();
    void menuShare() {}

    Finish();

  private:
    engine::Ref<engine::Menu> m_menu;
    FirstChoice choice_;
};

using FinishLoader = LayoutLoader<Finish>;
