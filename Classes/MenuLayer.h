// The small menu inside every round: the level label, the return button, the tip button and
// the light-bulb count. A tip costs one bulb; without bulbs a message box says so.
#pragma once

#include <array>

#include "FirstChoice.h"
#include "LayoutLayer.h"
#include "RoundSceneMgr.h"
#include "SceneFactory.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"

class MenuLayer : public LayoutLayer, public SceneFactory<MenuLayer> {
  public:
    /// A menu of no round: its tip button shows nothing.
    static engine::Ref<MenuLayer> create();
    /// The menu of round `round`: its level label and its tip are that round's.
    static engine::Ref<MenuLayer> createForRound(int round);
    /// The loader through which round `round`'s layout makes its menu.
    static engine::Ref<engine::NodeLoader> loaderForRound(int round);
    std::string_view typeName() const override { return "MenuLayer"; }

    void onLayoutLoaded(engine::Node* node) override;
    /// Return: click, then leave the round like the back key; nothing while a tip panel still
    /// slides in (one press of the menu wins).
    void menuReurn();
    /// Tip: click, then the tip of the menu's round in the device language; nothing while the
    /// tip panel still slides in, or once the return was pressed.
    void menuTitp();
    /// Spends a bulb and slides in the panel with `text`, or shows the no-bulb message.
    void showTitp(const char* text);
    /// Close button of the tip panel.
    void menuClose();
    /// The round has ended and its result panel comes: the tip panel closes and no button of
    /// the menu takes a touch any more.
    void endOfRound();

    /// The tip texts of the rounds, entry N - 1 for round N: the round table's columns.
    static const std::array<const char*, RoundSceneMgr::kRoundCount> strTitp_en;
    static const std::array<const char*, RoundSceneMgr::kRoundCount> strTitp_cn;

    MenuLayer();

  private:
    bool tipSlidingIn() const;

    /// The same top bar in every round, whatever the round's layout says: the tip button in
    /// the top-left corner with the bulb count beside it, the level beside the return button.
    void arrangeTopBar();
    /// Puts a plate picture behind `label` (anchor and position of the plate) and the label in
    /// its middle.
    static void placeOnPlate(engine::Label* label, const char* picture, engine::Vec2 anchor,
                             engine::Vec2 at);
    void removeTip();

    engine::Ref<engine::LabelBMFont> m_labelNum;
    engine::Ref<engine::Menu> m_menuTitp;
    engine::Ref<engine::LabelBMFont> m_labelLv;
    engine::Ref<engine::Node> tipPanel_;
    FirstChoice leaving_;  // taken by the return
    /// The round the menu belongs to (0: none).
    int round_ = 0;
};

using MenuLayerLoader = LayoutLoader<MenuLayer>;
