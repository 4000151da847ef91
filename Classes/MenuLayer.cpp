#include "MenuLayer.h"

#include <array>
#include <cstdio>
#include <vector>

#include "MusicManager.h"
#include "PanelArt.h"
#include "Progress.h"
#include "RoundTable.h"
#include "VisibleRect.h"
#include "engine/Engine.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Sprite.h"
#include "engine/store/KeyValueStore.h"

namespace {
// One column of the round table's tips.
constexpr std::array<const char*, RoundSceneMgr::kRoundCount> tipsOf(
    const char* RoundRow::*language) {
    std::array<const char*, RoundSceneMgr::kRoundCount> tips{};
    for (int round = 1; round <= RoundSceneMgr::kRoundCount; ++round)
        tips[static_cast<size_t>(round - 1)] = roundRow(round).*language;
    return tips;
}
}  // namespace

constinit const std::array<const char*, RoundSceneMgr::kRoundCount> MenuLayer::strTitp_en =
    tipsOf(&RoundRow::tipEnglish);
constinit const std::array<const char*, RoundSceneMgr::kRoundCount> MenuLayer::strTitp_cn =
    tipsOf(&RoundRow::tipChinese);

namespace {
const char* const kNoBulbChinese = "对不起,您的灯泡已不足";
const char* const kNoBulbOther = "Sorry, you have no enough light";
constexpr int kChinese = 1;
// The top bar: the tip button (76 wide) in the top-left corner, the return button (76 wide) in
// the top-right one; the count and the level stand on plates of their own beside them.
constexpr const char* kCountPlate = "image/menu/count_plate.png";
constexpr const char* kLevelPlate = "image/menu/level_plate.png";
// The button's centre lies at 0.04 x 960 = 38.4 and half its width is 38, so its right edge is at
// 76.4. With the gap of 8, the count plate begins at 84.4.
constexpr float kTipButtonRight = 0.04f * 960 + 38;
constexpr float kReturnButtonWidth = 76;
constexpr float kTopBarGap = 8;
constexpr float kTipTextSize = 24;

std::string bulbText(int count) {
    char text[32];
    std::snprintf(text, sizeof text, "x%d", count);
    return text;
}

bool deviceIsChinese() {
    return engine::Engine::get().platform().currentLanguage() == kChinese;
}
}  // namespace

engine::Ref<MenuLayer> MenuLayer::create() {
    return engine::make<MenuLayer>();
}

engine::Ref<MenuLayer> MenuLayer::createForRound(int round) {
    auto menu = engine::make<MenuLayer>();
    menu->round_ = round;
    return menu;
}

namespace {
// Makes the menus of one round's layout.
class RoundMenuLoader : public engine::NodeLoader {
  public:
    explicit RoundMenuLoader(int round) : round_(round) {}
    engine::Ref<engine::Node> createNode(const engine::Json&) override {
        return MenuLayer::createForRound(round_);
    }

  private:
    int round_;
};
}  // namespace

engine::Ref<engine::NodeLoader> MenuLayer::loaderForRound(int round) {
    return engine::make<RoundMenuLoader>(round);
}

MenuLayer::MenuLayer() : LayoutLayer("jni/../../Classes/MenuLayer") {
    m_members.add("m_labelNum", m_labelNum);
    m_members.add("m_menuTitp", m_menuTitp);
    m_members.add("m_labelLv", m_labelLv);
    addMenuSelector("menuReturn", [this] { menuReurn(); });
    addMenuSelector("menuTitp", [this] { menuTitp(); });
    // The round that holds this menu drops the textures when it goes.
    setPurgesTexturesWhenDestroyed(false);
}

void MenuLayer::arrangeTopBar() {
    // The tip button in the top-left corner, as round 1 always had it, in every round.
    if (m_menuTitp)
        m_menuTitp->setPosition(0.04f * VisibleRect::right().x, 0.94f * VisibleRect::top().y);
    // Anchored at the middle of its left edge, the count plate grows to the right, away from the
    // tip button. The level plate below is anchored at its right edge and grows to the left: on a
    // 960 wide view it ends at 960 - 76 - 8 = 876.
    placeOnPlate(m_labelNum.get(), kCountPlate, {0, 0.5f},
                 {kTipButtonRight + kTopBarGap, 0.915f * VisibleRect::top().y});
    placeOnPlate(
        m_labelLv.get(), kLevelPlate, {1, 0.5f},
        {VisibleRect::right().x - kReturnButtonWidth - kTopBarGap, 0.94f * VisibleRect::top().y});
}

void MenuLayer::placeOnPlate(engine::Label* label, const char* picture, engine::Vec2 anchor,
                             engine::Vec2 at) {
    // The plate becomes a sibling of the label, so a label that is missing or has no parent is
    // left alone.
    if (!label || !label->getParent())
        return;
    auto plate = engine::Sprite::create(picture);
    plate->setAnchorPoint(anchor);
    plate->setPosition(at);
    // One z-order below the label, so that the text is drawn over the plate.
    label->getParent()->addChild(plate, label->getZOrder() - 1);
    // The box is taken after the anchor and position are set and is in the parent's coordinates,
    // the same ones the label uses, so its middle can be given to the label directly.
    const engine::Rect box = plate->boundingBox();
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(box.midX(), box.midY());
}

void MenuLayer::onLayoutLoaded(engine::Node*) {
    arrangeTopBar();
    char text[32];
    std::snprintf(text, sizeof text, "Lv%d", round_);
    if (m_labelLv)
        m_labelLv->setString(text);
    if (m_labelNum) {
        m_labelNum->setString(
            bulbText(engine::Engine::get().store().getInt(progress::kBulbsKey, 0)));
    }
}

bool MenuLayer::tipSlidingIn() const {
    return tipPanel_ && tipPanel_->numberOfRunningActions() > 0;
}

void MenuLayer::menuReurn() {
    // One press of the menu wins: two fingers on the tip and the return at once would spend a
    // bulb on a tip nobody sees.
    if (tipSlidingIn() || !leaving_.take())
        return;
    MusicManager::getInstance()->playMenuSelectWav();
    engine::Engine::get().director().popScene();
}

void MenuLayer::menuTitp() {
    // The second click of a double click comes while the panel the first bought slides in: it
    // would spend another bulb on the same tip, unseen. Once the return is pressed, the round
    // is left.
    if (tipSlidingIn() || !leaving_.isOpen())
        return;
    MusicManager::getInstance()->playMenuSelectWav();
    const auto& table = deviceIsChinese() ? strTitp_cn : strTitp_en;
    if (round_ < 1 || round_ > RoundSceneMgr::kRoundCount)
        return;
    showTitp(table[static_cast<size_t>(round_ - 1)]);
}

void MenuLayer::removeTip() {
    if (!tipPanel_)
        return;
    tipPanel_->removeFromParent();
    tipPanel_ = nullptr;
}

void MenuLayer::showTitp(const char* text) {
    removeTip();
    auto& store = engine::Engine::get().store();
    const int bulbs = store.getInt(progress::kBulbsKey, 0);
    if (bulbs <= 0) {
        engine::Engine::get().platform().showMessageBox(
            deviceIsChinese() ? kNoBulbChinese : kNoBulbOther, "");
        return;
    }
    store.setInt(progress::kBulbsKey, bulbs - 1);
    store.flush();

    auto panel = engine::Sprite::create(kPanelPicture);
    const engine::Size size = panel->getContentSize();
    // The text wraps on the blue board, clear of its edges, from its top-left corner down.
    auto label =
        engine::LabelTTF::create(text, "", kTipTextSize, engine::Size{kPanelTextArea.size.width, 0},
                                 engine::TextAlignment::Left);
    label->setAnchorPoint({0, 1});
    label->setPosition(kPanelTextArea.minX(), kPanelTextArea.maxY());
    panel->addChild(label);
    engine::logDebug("%s", text);

    addChild(panel);
    panel->setPosition(VisibleRect::center().x, VisibleRect::top().y);
    panel->runAction(engine::MoveTo::create(0.2f, VisibleRect::center()));
    tipPanel_ = panel;

    engine::WeakRef<MenuLayer> self(this);
    auto close = engine::MenuItemSprite::create(engine::Sprite::create("image/close.png"), nullptr,
                                                [self](engine::MenuItem*) {
                                                    if (auto* menu = self.get())
                                                        menu->menuClose();
                                                });
    close->setSelectorName("menuClose");
    auto closeMenu = engine::Menu::createWithItem(close);
    closeMenu->setPosition(size.width, size.height);
    panel->addChild(closeMenu);

    if (m_labelNum)
        m_labelNum->setString(bulbText(bulbs - 1));
}

// Closes the tip and disables every menu at or below this layer, so neither the return nor the tip
// button answers once the round is decided.
void MenuLayer::endOfRound() {
    removeTip();
    // An explicit stack walks the whole tree, since menus may sit at any depth. The raw pointers
    // stay valid because the walk removes no node.
    std::vector<engine::Node*> pending = {this};
    while (!pending.empty()) {
        engine::Node* node = pending.back();
        pending.pop_back();
        if (auto* menu = dynamic_cast<engine::Menu*>(node))
            menu->setEnabled(false);
        for (const auto& child : node->getChildren())
            pending.push_back(child.get());
    }
}

void MenuLayer::menuClose() {
    MusicManager::getInstance()->playMenuSelectWav();
    removeTip();
}
