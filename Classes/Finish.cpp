/*
 * Builds the ending screen from its layout and opens it with the reversed transition. On entering,
 * it silences the music and plays one effect. The replay button runs the "finish" timeline on the
 * same screen and can be pressed again, while the exit button makes the screen's one choice and
 * pops the scene.
 */
#include "Finish.h"

#include "EffectFunc.h"
#include "MusicManager.h"
#include "engine/Engine.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"

engine::Ref<Finish> Finish::create() {
    return engine::make<Finish>();
}

engine::Ref<engine::Scene> Finish::scene() {
    return sceneWithCCB("Finish", layoutPathFor("Finish"), FinishLoader::loader());
}

Finish::Finish() : LayoutLayer("jni/../../Classes/Finish") {
    m_members.add("m_menu", m_menu);
    addMenuSelector("menuExit", [this] { menuExit(); });
    addMenuSelector("menuNext", [this] { menuNext(); });
    addMenuSelector("menuShare", [this] { menuShare(); });
}

void Finish::onLayoutLoaded(engine::Node*) {
    // Reversed, the frames run from 8 to 1 and open the screen in 8 x 0.05 = 0.4 s. The callback
    // then removes the cover by its tag; otherwise it would stay over the scene.
    EffectFunc::playAnimationTransition(
        this, engine::CallFunc::create(this, [this] { callTransition(); }), true);
    if (m_menu)
        m_menu->setVisible(false);
}

void Finish::callTransition() {
    removeChildByTag(kTransitionTag);
}

void Finish::onEnter() {
    LayoutLayer::onEnter();
    setTouchEnabled(true);  // takes no touch: they all pass on
    if (auto* manager = animationManager())
        manager->setDelegate(this);
    MusicManager::getInstance()->stopBackMusic();
    MusicManager::getInstance()->playEffect("wav/enemyko.mp3", false);
}

void Finish::onExit() {
    LayoutLayer::onExit();
    if (auto* manager = animationManager())
        manager->setDelegate(nullptr);
}

void Finish::menuNext() {
    // Only looks at the choice without taking it: a replay stays on this screen, so the exit must
    // still work afterwards. Once the exit is chosen, a replay does nothing.
    if (!choice_.isOpen())
        return;
    MusicManager::getInstance()->playMenuSelectWav();
    MusicManager::getInstance()->playMainBackMusic();
    if (auto* manager = animationManager())
        manager->runTimeline("finish");
}

void Finish::menuExit() {
    if (!choice_.take())
        return;
    MusicManager::getInstance()->playMenuSelectWav();
    engine::Engine::get().director().popScene();
}
