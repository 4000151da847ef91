#include "Welcom.h"

#include "EffectFunc.h"
#include "MusicManager.h"
#include "RoundSceneMgr.h"
#include "WaitingCard.h"
#include "engine/Engine.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"

namespace {
// Each page's continue sits where the button that opened it was, so the second press of a
// double click lands on it within a few frames of the page opening. It is held off; a press a
// tenth of a second after the page opened (six frames) is taken.
constexpr float kOpeningHoldSeconds = 0.08f;
}  // namespace

engine::Ref<Welcom> Welcom::create() {
    return engine::make<Welcom>();
}

engine::Ref<engine::Scene> Welcom::scene() {
    return sceneWithCCB("Welcom", layoutPathFor("Welcom"), WelcomLoader::loader());
}

Welcom::Welcom() : LayoutLayer("jni/../../Classes/Welcom") {
    addMenuSelector("menuContinue", [this] { menuContinue(); });
}

Welcom::~Welcom() {
    // Ends the music begun in onEnter() when the page is destroyed, not when it leaves the stage.
    MusicManager::getInstance()->stopBackMusic();
}

void Welcom::onEnter() {
    MusicManager::getInstance()->playWelcomBackMusic();
    LayoutLayer::onEnter();
    setTouchEnabled(true);
    holdButtonsWhileOpening(kOpeningHoldSeconds);
}

void Welcom::menuContinue() {
    if (!choice_.take())
        return;
    MusicManager::getInstance()->playMenuSelectWav();
    auto page = Welcom2::scene();
    if (!page) {
        // Page 1 stays up when page 2 could not be built, so without this its button would stay
        // dead.
        choice_.reopen();
        return;
    }
    engine::Engine::get().director().replaceScene(page);
}

engine::Ref<Welcom2> Welcom2::create() {
    return engine::make<Welcom2>();
}

engine::Ref<engine::Scene> Welcom2::scene() {
    return sceneWithCCB("Welcom2", layoutPathFor("Welcom2"), Welcom2Loader::loader());
}

Welcom2::Welcom2() : LayoutLayer("jni/../../Classes/Welcom2") {
    addMenuSelector("menuContinue", [this] { menuContinue(); });
}

Welcom2::~Welcom2() {
    MusicManager::getInstance()->unloadWav(MusicManager::kTitleEffects);
}

void Welcom2::onEnter() {
    MusicManager::getInstance()->preloadWav(1);  // round 1's, which comes next
    MusicManager::getInstance()->playPoof();
    LayoutLayer::onEnter();
    setTouchEnabled(true);
    holdButtonsWhileOpening(kOpeningHoldSeconds);
}

void Welcom2::menuContinue() {
    if (!choice_.take())
        return;
    MusicManager::getInstance()->playMenuSelectWav();
    EffectFunc::playAnimationTransition(
        this, engine::CallFunc::create(this, [this] { callTransition(); }), false);
}

void Welcom2::callTransition() {
    openWhenArrived(roundScreen(0), [this] {
        auto round = RoundSceneMgr::GetRoundScene(0);
        if (!round) {
            removeChildByTag(kTransitionTag);  // round 1 could not be built: open the page again
            choice_.reopen();
            return;
        }
        engine::Engine::get().director().replaceScene(round);
    });
}
