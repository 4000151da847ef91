/*
 * Runs the title screen: each entry starts the music, reopens the choice and, on the first run,
 * grants the bulbs. Play, select and the back key all compete for the same choice, so only one of
 * them can lead away. Play pushes the intro over the title; select replaces the title.
 */
#include "MainScene.h"

#include "MessageBoxLayer.h"
#include "MusicManager.h"
#include "SelectScene.h"
#include "Welcom.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/store/KeyValueStore.h"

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
    // A pushed intro leaves this scene alive with its choice taken. Entering again after the pop
    // must reopen it, or both buttons and the back key would stay dead.
    choice_.reopen();
    setBackKeyEnabled(true);
    MusicManager* music = MusicManager::getInstance();
    music->preloadWav(0);
    music->playMainBackMusic();
    setTouchEnabled(true);
    auto& store = engine::Engine::get().store();
    // The flag is stored along with the grant, so a player who has spent the three bulbs does not
    // get them again.
    if (!store.getBool("bonce", false)) {
        // The first run's grant waits for the next flush (for example when a round opens).
        store.setBool("bonce", true);
        store.setInt("titpkey", 3);
    }
    if (auto* manager = animationManager())
        manager->setDelegate(this);
}

void MainScene::onBackKey() {
    // The message box is tested first, so a back press while it is shown does not use up the
    // choice.
    if (MessageBoxLayer::isShown() || !choice_.take())
        return;
    engine::logDebug("back");
    engine::Engine::get().director().end();
}

void MainScene::menuPlay() {
    if (!choice_.take())
        return;
    MusicManager::getInstance()->playMenuSelectWav();
    auto intro = Welcom::scene();
    if (!intro) {
        // The title is still on the stage and onEnter will not run again by itself, so a failed
        // build has to give the choice back here.
        choice_.reopen();
        return;
    }
    engine::Engine::get().director().pushScene(intro);
}

void MainScene::menuSelect() {
    if (!choice_.take())
        return;
    MusicManager::getInstance()->playMenuSelectWav();
    auto select = SelectScene::scene();
    if (!select) {
        choice_.reopen();
        return;
    }
    engine::Engine::get().director().replaceScene(
        engine::TransitionSlideIn::create(0.5f, select, engine::TransitionSlideIn::From::Right));
}
