#include "MainScene.h"

#include "MessageBoxLayer.h"
#include "MusicManager.h"
#include "Progress.h"
#include "SelectScene.h"
#include "WaitingCard.h"
#include "Welcom.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/store/KeyValueStore.h"

namespace {
// Back on the title from a round, a second back key close behind the one that left the round
// was meant for the round too, and would quit the game. A quick double press of a key comes
// well within this.
constexpr float kReturnBackKeyHoldSeconds = 0.5f;
}  // namespace

engine::Ref<MainScene> MainScene::create() {
    return engine::make<MainScene>();
}

engine::Ref<engine::Scene> MainScene::scene() {
    return sceneWithCCB("MainScene", layoutPathFor("MainScene"), MainSceneLoader::loader());
}

MainScene::MainScene() : LayoutLayer("jni/../../Classes/MainScene") {
    m_members.add("m_spLight", m_spLight);
    addMenuSelector("menuPlay", [this] { menuPlay(); });
    addMenuSelector("menuSelect", [this] { menuSelect(); });
}

void MainScene::onLayoutLoaded(engine::Node*) {
    if (m_spLight)
        m_spLight->setVisible(false);
}

void MainScene::onEnter() {
    LayoutLayer::onEnter();
    choice_.reopen();
    setBackKeyEnabled(true);
    if (enteredBefore_) {
        backKeyHeld_ = true;
        scheduleOnce(
            "backKeyHold", [this](float) { backKeyHeld_ = false; }, kReturnBackKeyHoldSeconds);
    }
    enteredBefore_ = true;
    MusicManager* music = MusicManager::getInstance();
    music->preloadWav(MusicManager::kTitleEffects);
    music->playMainBackMusic();
    setTouchEnabled(true);
    auto& store = engine::Engine::get().store();
    if (!store.getBool(progress::kFirstRunKey, false)) {
        // The first run's grant waits for the next flush (for example when a round opens).
        store.setBool(progress::kFirstRunKey, true);
        store.setInt(progress::kBulbsKey, progress::kFirstRunBulbs);
    }
    if (auto* manager = animationManager())
        manager->setDelegate(this);
}

void MainScene::onBackKey() {
    if (MessageBoxLayer::isShown() || backKeyHeld_ || !choice_.take())
        return;
    engine::logDebug("back");
    engine::Engine::get().director().end();
}

void MainScene::menuPlay() {
    if (!choice_.take())
        return;
    MusicManager::getInstance()->playMenuSelectWav();
    openWhenArrived("Welcom", [this] {
        auto intro = Welcom::scene();
        if (!intro) {
            choice_.reopen();
            return;
        }
        engine::Engine::get().director().pushScene(intro);
    });
}

void MainScene::menuSelect() {
    if (!choice_.take())
        return;
    MusicManager::getInstance()->playMenuSelectWav();
    openWhenArrived("SelectScene", [this] {
        auto select = SelectScene::scene();
        if (!select) {
            choice_.reopen();
            return;
        }
        engine::Engine::get().director().replaceScene(engine::TransitionSlideIn::create(
            0.5f, select, engine::TransitionSlideIn::From::Right));
    });
}
