/*
 * Shows a round's result and leads on to the next screen. Entering the stage starts a one-second
 * timer, whose step start builds the panel with a single button. That button runs menuNext or
 * menuRestart, which sets next_ and plays the closing transition; callBack then waits for the next
 * screen's files and openNext replaces the scene. The choice is taken by the first press and given
 * back only if that scene can't be built.
 */
#include "OverMenu.h"

#include "AdBridge.h"
#include "EffectFunc.h"
#include "Finish.h"
#include "GameEnviroment.h"
#include "MusicManager.h"
#include "PanelArt.h"
#include "RoundSceneMgr.h"
#include "VisibleRect.h"
#include "WaitingCard.h"
#include "engine/Engine.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {
// Divides the visible width to stretch the backdrop sideways: a width of 568 gives a horizontal
// scale of 0.5, while the height keeps its scale.
constexpr float kBackdropArtWidth = 1136;
}  // namespace

// Result and level are set before the overlay enters the stage, because start reads them to choose
// the jingle, title and button.
engine::Ref<OverMenu> OverMenu::create(int level, bool won) {
    auto overlay = engine::make<OverMenu>();
    overlay->level_ = level;
    overlay->won_ = won;
    return overlay;
}

void OverMenu::onEnter() {
    Layer::onEnter();
    schedule(
        "start", [this](float dt) { start(dt); }, 1.0f);
}

void OverMenu::start(float) {
    if (won_) {
        MusicManager::getInstance()->playWin();
    } else {
        MusicManager::getInstance()->playFailed();
    }
    // The count is static, so it runs on across rounds: the first result shows an advertisement,
    // the next two don't, and the fourth does again.
    if (m_adCount == 0)
        AdBridge::showInterstitial();
    m_adCount = (m_adCount + 1) % 3;
    // Takes the timer down at its first firing, so that the jingle and the panel come once.
    unschedule("start");

    auto backdrop = engine::Sprite::create("image/overback2.png");
    backdrop->setScaleX(VisibleRect::rect().size.width / kBackdropArtWidth);
    backdrop->setAnchorPoint({0, 0});
    backdrop->setPosition(0, 0);
    // Added beside this overlay, not inside it, so that its z-order is weighed against the round's
    // own nodes.
    if (getParent())
        getParent()->addChild(backdrop, kBackdropZOrder);

    auto panel = engine::Sprite::create(kPanelPicture);
    panel->setPosition(VisibleRect::center());
    panel->setScale(0);
    addChild(panel);
    // Both actions run together for half a second; 1800 degrees is five full turns, so the panel
    // ends upright.
    panel->runAction(engine::RotateTo::create(0.5f, 1800));
    panel->runAction(engine::ScaleTo::create(0.5f, 1));
    const engine::Size size = panel->getContentSize();

    // The button's callback holds the overlay weakly: the button lives under the overlay, and a
    // strong reference would keep both alive in a circle.
    engine::WeakRef<OverMenu> self(this);
    engine::Ref<engine::MenuItemSprite> button;
    std::string title;
    if (won_) {
        title = "Level Completed!";
        button = engine::MenuItemSprite::create(engine::Sprite::create("image/next_up.png"),
                                                engine::Sprite::create("image/next_down.png"),
                                                [self](engine::MenuItem*) {
                                                    if (auto* overlay = self.get())
                                                        overlay->menuNext();
                                                });
        button->setSelectorName("menuNext");
        auto star = engine::Sprite::create("image/star.png");
        star->setScale(1.5f);
        star->setPosition(0.5f * size.width, 0.1f * size.height);
        panel->addChild(star);
    } else {
        button = engine::MenuItemSprite::create(engine::Sprite::create("image/restart_up.png"),
                                                engine::Sprite::create("image/restart_down.png"),
                                                [self](engine::MenuItem*) {
                                                    if (auto* overlay = self.get())
                                                        overlay->menuRestart();
                                                });
        button->setSelectorName("menuRestart");
        title = "Level Failed!";
    }
    auto menu = engine::Menu::createWithItem(button);
    menu->setPosition(0.5f * size.width, 0.4f * size.height);
    panel->addChild(menu);

    auto label = engine::LabelBMFont::create(title, "fonts/over.fnt");
    // On the 560 x 400 panel this is (280, 320). The text area ends at y 354, which leaves 34
    // above the centre, so the title must fit 464 x 68; one 580 wide is scaled to 0.8.
    const engine::Vec2 titleAt{0.5f * size.width, 0.8f * size.height};
    label->setPosition(titleAt);
    // The title stays on the blue board, clear of its edges.
    label->setScale(scaleToFitPanel(label->getContentSize(), titleAt));
    panel->addChild(label);
}

void OverMenu::menuNext() {
    // A second press during the transition stops here; otherwise the sets would be swapped and the
    // transition started twice.
    if (!choice_.take())
        return;
    MusicManager::getInstance()->playMenuSelectWav();
    // Releases before loading, so a file that belongs to both sets is loaded at the end. After the
    // last round, level_ + 1 is the finale's set.
    MusicManager::getInstance()->unloadWav(level_);
    MusicManager::getInstance()->preloadWav(level_ + 1);
    next_ = level_ + 1;
    // After the last round the finale comes and the current level stays.
    if (next_ <= RoundSceneMgr::GetRoundNum())
        GameEnviroment::getInstance()->setLv(next_);
    EffectFunc::playAnimationTransition(
        this, engine::CallFunc::create(this, [this] { callBack(); }), false);
}

void OverMenu::menuRestart() {
    if (!choice_.take())
        return;
    MusicManager::getInstance()->playMenuSelectWav();
    // The same round comes again, so its effect set stays loaded and the current level is
    // untouched.
    next_ = level_;
    engine::Scene* running = engine::Engine::get().director().getRunningScene();
    EffectFunc::playAnimationTransition(
        running, engine::CallFunc::create(this, [this] { callBack(); }), false);
}

void OverMenu::callBack() {
    // Rounds count from 1 but the screen lookups from 0: after winning round 3, next_ is 4 and
    // index 3 is asked for. With 20 rounds, 21 means the finale.
    const bool finale = next_ > RoundSceneMgr::GetRoundNum();
    openWhenArrived(finale ? std::string("Finish") : roundScreen(next_ - 1),
                    [this] { openNext(); });
}

void OverMenu::openNext() {
    engine::Ref<engine::Scene> next = next_ > RoundSceneMgr::GetRoundNum()
                                          ? Finish::scene()
                                          : RoundSceneMgr::GetRoundScene(next_ - 1);
    if (!next) {
        // The next scene could not be built (its error line is written): open the screen again
        // so that the player can go back.
        removeChildByTag(kTransitionTag);
        if (auto* running = engine::Engine::get().director().getRunningScene()) {
            running->removeChildByTag(kTransitionTag);
        }
        // Without this the button would ignore further presses and isChoiceOpen would stay false,
        // which holds back the round's back key.
        choice_.reopen();
        return;
    }
    engine::Engine::get().director().replaceScene(next);
}
