// The level select: twenty round buttons, covered until their round has been opened, with a
// star on each passed round. Choosing an open round closes the screen and pushes the round.
#pragma once

#include <array>

#include "FirstChoice.h"
#include "LayoutLayer.h"
#include "SceneFactory.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

class SelectScene : public LayoutLayer, public SceneFactory<SelectScene> {
  public:
    static engine::Ref<SelectScene> create();
    static engine::Ref<engine::Scene> scene();
    std::string_view typeName() const override { return "SelectScene"; }

    void onLayoutLoaded(engine::Node* node) override;
    void onEnter() override;
    void onBackKey() override;
    /// A round button: open that round if it has been opened before.
    void menuSelect(engine::MenuItem* sender);
    /// Pushes the chosen round (the end of the closing transition).
    void callTransition();
    /// Back to the title.
    void menuExit();
    void menuShare() {}

    SelectScene();

  private:
    std::array<engine::Ref<engine::Sprite>, 20> m_spStar;
    engine::Ref<engine::Menu> m_menu;
    engine::Ref<engine::MenuItem> m_weibo;
    std::array<bool, 20> opened_{};
    int selectedIndex_ = 0;
    FirstChoice choice_;
};

using SelectSceneLoader = LayoutLoader<SelectScene>;
