/*
 * Shows the saved progress on the layout's round buttons at every entry and leads from a tap to a
 * pushed round. A tap reaches menuSelect, which takes choice_ and starts the closing animation;
 * its end runs callTransition, which waits for the round's files, then builds and pushes the
 * scene. choice_ is shared by the rounds and the way back to the title, so one of them under way
 * blocks the other. Tags, store keys and layout names count rounds from 1, arrays and
 * selectedIndex_ from 0.
 */
#include "SelectScene.h"

#include <string>

#include "AdBridge.h"
#include "EffectFunc.h"
#include "MainScene.h"
#include "MessageBoxLayer.h"
#include "MusicManager.h"
#include "Progress.h"
#include "RoundSceneMgr.h"
#include "WaitingCard.h"
#include "engine/Engine.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/scene/Sprite.h"
#include "engine/store/KeyValueStore.h"

namespace {
// Added to the round number: round 7's cover has tag 1006 on its button.
constexpr int kCoverTagBase = 999;
constexpr std::uint8_t kCoverOpacity = 125;
constexpr const char* kCoverPicture = "image/select/cover.png";
}  // namespace

engine::Ref<SelectScene> SelectScene::create() {
    return engine::make<SelectScene>();
}

engine::Ref<engine::Scene> SelectScene::scene() {
    return sceneWithCCB("SelectScene", layoutPathFor("SelectScene"), SelectSceneLoader::loader());
}

SelectScene::SelectScene() : LayoutLayer("jni/../../Classes/SelectScene") {
    for (int round = 1; round <= RoundSceneMgr::kRoundCount; ++round) {
        // m_spStar1 fills slot 0. The arrays have 20 slots, so kRoundCount must not go beyond
        // that.
        m_members.add("m_spStar" + std::to_string(round), m_spStar[static_cast<size_t>(round - 1)]);
    }
    m_members.add("m_menu", m_menu);
    m_members.add("m_weibo", m_weibo);
    addMenuSelector("menuReturn", [this] { menuExit(); });
    addMenuSelector("menuSelect", [this](engine::MenuItem* sender) { menuSelect(sender); });
    addMenuSelector("menuShare", [this] { menuShare(); });
}

void SelectScene::onLayoutLoaded(engine::Node*) {
    if (m_weibo)
        m_weibo->setVisible(false);
}

void SelectScene::onEnter() {
    MusicManager::getInstance()->playMainBackMusic();
    LayoutLayer::onEnter();
    // A pushed round leaves the choice taken, so without this the buttons would stay dead on
    // return.
    choice_.reopen();
    setBackKeyEnabled(true);
    AdBridge::startBannerCycle(15, 7, -1);
    auto& store = engine::Engine::get().store();
    for (int round = 1; round <= RoundSceneMgr::kRoundCount; ++round) {
        const size_t index = static_cast<size_t>(round - 1);
        opened_[index] = store.getBool(progress::roundOpenedKey(round), false);
        if (auto& star = m_spStar[index]) {
            star->setVisible(store.getBool(progress::roundPassedKey(round), false));
        }
        // The button's tag is its round number, which menuSelect reads back.
        engine::Node* button = m_menu ? m_menu->getChildByTag(round) : nullptr;
        if (!button)
            continue;
        const int coverTag = kCoverTagBase + round;
        if (opened_[index]) {
            // The round may have been opened since an earlier entry put the cover on.
            button->removeChildByTag(coverTag);
        } else if (!button->getChildByTag(coverTag)) {
            // A dark picture in the button's own rounded shape, drawn see-through.
            auto cover = engine::Sprite::create(kCoverPicture);
            cover->setOpacity(kCoverOpacity);
            cover->setAnchorPoint({0, 0});
            cover->setPosition(0, 0);
            button->addChild(cover, 0, coverTag);
        }
    }
}

void SelectScene::menuSelect(engine::MenuItem* sender) {
    // Only looked at here, so that a tap on a covered round plays the sound but uses up nothing.
    if (!choice_.isOpen())
        return;
    MusicManager::getInstance()->playMenuSelectWav();
    // Tag 7 gives index 6; a null sender gives -1, which the range check turns away.
    const int index = (sender ? sender->getTag() : 0) - 1;
    selectedIndex_ = index;
    if (index < 0 || index >= RoundSceneMgr::kRoundCount || !opened_[static_cast<size_t>(index)])
        return;
    // From here further taps are refused, which keeps selectedIndex_ unchanged until
    // callTransition has used it.
    choice_.take();
    EffectFunc::playAnimationTransition(
        this, engine::CallFunc::create(this, [this] { callTransition(); }), false);
}

void SelectScene::callTransition() {
    openWhenArrived(roundScreen(selectedIndex_), [this] {
        MusicManager::getInstance()->preloadWav(selectedIndex_ + 1);
        // This scene stays beneath the pushed round, so the transition's node must go or it would
        // still be there on return.
        removeChildByTag(kTransitionTag);
        auto round = RoundSceneMgr::GetRoundScene(selectedIndex_);
        if (!round) {
            choice_.reopen();  // its error line is written; the player may choose again
            return;
        }
        engine::Engine::get().director().pushScene(round);
    });
}

void SelectScene::onBackKey() {
    if (!MessageBoxLayer::isShown())
        menuExit();
}

void SelectScene::menuExit() {
    if (!choice_.take())
        return;
    MusicManager::getInstance()->playMenuSelectWav();
    auto title = MainScene::scene();
    if (!title) {
        // The screen stays up when the title cannot be built, so its buttons have to answer again.
        choice_.reopen();
        return;
    }
    engine::Engine::get().director().replaceScene(
        engine::TransitionSlideIn::create(0.5f, title, engine::TransitionSlideIn::From::Left));
}
