/*
 * Runs the bar over a round: the level, the bulb count, the return button and the paid tip. When
 * the layout is loaded, the labels are placed on their plates and filled from the current level
 * and the store. A tip press picks the text by language and level, then spends one bulb and slides
 * in a panel. At most one panel is open, and closing it, asking again or ending the round all go
 * through removeTip.
 */
#include "MenuLayer.h"

#include <cstdio>
#include <vector>

#include "GameEnviroment.h"
#include "MusicManager.h"
#include "PanelArt.h"
#include "VisibleRect.h"
#include "engine/Engine.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Sprite.h"
#include "engine/store/KeyValueStore.h"

// Entry 0 belongs to round 1, and the order must match the Chinese table. Entries 11 and 16 are
// written as several adjacent literals that join into one string, so a stray comma there shifts
// the later tips, and a missing comma between entries merges two and leaves the last one null.
const char* const MenuLayer::strTitp_en[20] = {
    "Click on the direction of the mouth in the middle ",
    "Moving target to right ",
    "Moving cloud to left",
    "Click the boy until a trick has been issued",
    "Multiple clicks skating boy",
    "Hold down the skating boy",
    "You need to hold down the boy",
    "First point of the package, and then remove the plate, and then point the disc",
    "After seven tablets (do not eat poison), then point the boy.",
    "Click on the top left of the parcel",
    "First click on the audience, when the audience applauded and then click on Boy, followed "
    "by three cycles",
    "Click on the timing board, then click the wretched old man.",
    "Click on the flag, and then click the middle man with sunglasses, then click Boy",
    "Draw a pentagram",
    "Click on the boy behind the pump",
    "Followed by clicking on the right three sailing in the middle of the flagpole,the three "
    "boat sinking boat and then click on the leftmost sail",
    "When the accelerator turns yellow ,then click Boy,then wait four seconds",
    "First Click Boy, then click on audience numbers",
    "Click the stick in the hill to the right , then move to the fire, and then moved to the "
    "Boy body.",
    "Click on the leaves to the right of the man's head.",
};

const char* const MenuLayer::strTitp_cn[20] = {
    "点击中上的嘴巴",
    "将靶子向右拖到最大",
    "向左拖动中间的云",
    "一直点击boy发出绝招",
    "多次点击滑冰中的小人",
    "点击小人过后,一直按住不放",
    "一直拖住小人",
    "先点包,然后把盘子移开,再点光盘",
    "吃完7个药片(不要吃毒药),再点小人",
    "点击左上的包裹",
    "先点击观众,当观众鼓掌时再点击Boy,依次循环三次",
    "点击计时板，然后点击猥琐老人",
    "点击旗标,然后点击中间带墨镜的人,再点击Boy",
    "画一个五角星",
    "点击男孩后面的打气筒",
    "依次点击右边三个帆船中间的旗杆,把三个帆船弄沉后再点击最左边的帆船",
    "加速器变成黄色后点击Boy,然后等待四秒",
    "先点击Boy,然后点击台下的数字",
    "点击山上右边的木棍,然后移到火堆中,再移到Boy身上",
    "点击右边男人头上的叶子",
};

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
    // The level is read here once for the label, so it has to be set before this menu's layout is
    // loaded.
    const int level = GameEnviroment::getInstance()->getLv();
    arrangeTopBar();
    char text[32];
    std::snprintf(text, sizeof text, "Lv%d", level);
    if (m_labelLv)
        m_labelLv->setString(text);
    if (m_labelNum) {
        m_labelNum->setString(bulbText(engine::Engine::get().store().getInt("titpkey", 0)));
    }
}

void MenuLayer::menuReurn() {
    MusicManager::getInstance()->playMenuSelectWav();
    engine::Engine::get().director().popScene();
}

void MenuLayer::menuTitp() {
    MusicManager::getInstance()->playMenuSelectWav();
    // Both tables are arrays of the same type and length, which lets one reference stand for
    // either.
    const auto& table = deviceIsChinese() ? strTitp_cn : strTitp_en;
    const int level = GameEnviroment::getInstance()->getLv();
    // Guards the table access, because GameEnviroment accepts whatever number it is given. Level 3
    // reads entry 2, the tip about the cloud.
    if (level < 1 || level > 20)
        return;
    showTitp(table[level - 1]);
}

void MenuLayer::removeTip() {
    if (!tipPanel_)
        return;
    tipPanel_->removeFromParent();
    tipPanel_ = nullptr;
}

void MenuLayer::showTitp(const char* text) {
    // The old panel goes first, even if no bulb is left for a new one. Asking again for the same
    // tip costs another bulb.
    removeTip();
    auto& store = engine::Engine::get().store();
    const int bulbs = store.getInt("titpkey", 0);
    if (bulbs <= 0) {
        engine::Engine::get().platform().showMessageBox(
            deviceIsChinese() ? kNoBulbChinese : kNoBulbOther, "");
        return;
    }
    // The bulb is paid and flushed before the panel is built, so leaving the round with the tip
    // open does not give it back. With 3 bulbs, 2 are stored and the label later shows "x2".
    store.setInt("titpkey", bulbs - 1);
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
    // Starts centred on the top edge of the screen and slides down to the middle in 0.2 s.
    panel->setPosition(VisibleRect::center().x, VisibleRect::top().y);
    panel->runAction(engine::MoveTo::create(0.2f, VisibleRect::center()));
    tipPanel_ = panel;

    // Held weakly, so the button's callback neither keeps this menu alive nor calls into it once
    // it is gone.
    engine::WeakRef<MenuLayer> self(this);
    auto close = engine::MenuItemSprite::create(engine::Sprite::create("image/close.png"), nullptr,
                                                [self](engine::MenuItem*) {
                                                    if (auto* menu = self.get())
                                                        menu->menuClose();
                                                });
    close->setSelectorName("menuClose");
    auto closeMenu = engine::Menu::createWithItem(close);
    // In the panel's own coordinates this is its top-right corner, so the button moves along with
    // the sliding panel.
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
