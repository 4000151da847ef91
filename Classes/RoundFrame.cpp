#include "RoundFrame.h"

#include <vector>

#include "EffectFunc.h"
#include "GameEnviroment.h"
#include "MenuLayer.h"
#include "MessageBoxLayer.h"
#include "MusicManager.h"
#include "OverMenu.h"
#include "Progress.h"
#include "RoundTable.h"
#include "engine/Engine.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/media/TextureCache.h"
#include "engine/store/KeyValueStore.h"

namespace {
constexpr int kOverlayZOrder = 100;
}  // namespace

RoundFrame::RoundFrame(int number)
    : LayoutLayer("jni/../../Classes/Round" + std::to_string(number)), number_(number) {}

void RoundFrame::onLayoutLoaded(engine::Node*) {
    EffectFunc::playAnimationTransition(
        this, engine::CallFunc::create(this, [this] { callTransition(); }), true);
    auto& store = engine::Engine::get().store();
    store.setBool(progress::roundOpenedKey(number_), true);
    // Only a round opened for the first time changes the file; a flush that rewrote it unchanged
    // would make every later opening wait on the disk (two fsyncs) before its first frame.
    store.flushPending();
    onRoundLoaded();
}

void RoundFrame::callTransition() {
    removeChildByTag(kTransitionTag);
}

void RoundFrame::onEnter() {
    MusicManager* music = MusicManager::getInstance();
    const RoundRow& row = roundRow(number_);
    if (row.musicBeforeEntry)
        (music->*row.musicGroup)();
    Layer::onEnter();
    setTouchEnabled(true);
    setBackKeyEnabled(true);
    if (row.delegateOnStage) {
        if (auto* manager = roundAnimationManager())
            manager->setDelegate(this);
    }
    if (!row.musicBeforeEntry)
        (music->*row.musicGroup)();
}

void RoundFrame::onExit() {
    // A loop must not go on over the next screen, whichever way the round is left.
    for (const unsigned id : loops_)
        MusicManager::getInstance()->stopPlayEffect(static_cast<int>(id));
    loops_.clear();
    Layer::onExit();
    if (roundRow(number_).delegateOnStage) {
        if (auto* manager = roundAnimationManager())
            manager->setDelegate(nullptr);
    }
}

void RoundFrame::onBackKey() {
    if (MessageBoxLayer::isShown())
        return;
    // Once the result panel's button has started the way out, the round waits for it.
    if (OverMenu* overlay = overlay_.get(); overlay && !overlay->isChoiceOpen())
        return;
    MusicManager::getInstance()->playMenuSelectWav();
    engine::Engine::get().director().popScene();
}

void RoundFrame::gameOver(float) {
    if (resultShown_) {
        engine::logError("Round%d: a second result step ignored", number_);
        return;
    }
    resultShown_ = true;
    const bool won = isWon();
    if (won) {
        auto& store = engine::Engine::get().store();
        store.setBool(progress::roundPassedKey(number_), true);
        store.flush();
    }
    if (MenuLayer* menu = menuLayer()) {
        menu->endOfRound();
        // The top bar dims under the backdrop in every round, whatever z-order its layout gave.
        if (menu->getParent())
            menu->getParent()->reorderChild(menu, OverMenu::kBackdropZOrder);
    }
    auto overlay = OverMenu::create(number_, won);
    overlay_ = overlay;
    addChild(overlay, kOverlayZOrder);
}

MenuLayer* RoundFrame::menuLayer() const {
    std::vector<const engine::Node*> pending = {this};
    while (!pending.empty()) {
        const engine::Node* node = pending.back();
        pending.pop_back();
        for (const auto& child : node->getChildren()) {
            if (auto* menu = dynamic_cast<MenuLayer*>(child.get()))
                return menu;
            pending.push_back(child.get());
        }
    }
    return nullptr;
}

void RoundFrame::runTimeline(const std::string& name) {
    if (auto* manager = roundAnimationManager())
        manager->runTimeline(name);
}

void RoundFrame::setRoundState(RoundState state) {
    if (state == m_roundState)
        return;
    if (m_roundState != kRoundOpen) {
        engine::logError("Round%d: round state %d after %d refused", number_, state, m_roundState);
        return;
    }
    m_roundState = state;
    // The event log's mark of the moment the round's outcome is decided.
    engine::logDebug("Round%d: %s begins", number_, state == kRoundWon ? "the win" : "the failure");
}

unsigned RoundFrame::playLoop(const std::string& path) {
    const unsigned id = MusicManager::getInstance()->playEffect(path, true);
    loops_.push_back(id);
    return id;
}

void RoundFrame::stopLoop(unsigned id) {
    MusicManager::getInstance()->stopPlayEffect(static_cast<int>(id));
    std::erase(loops_, id);
}

engine::Ref<engine::Scene> buildRoundScene(
    int number, const std::string& className, NodeClassBindings customClasses,
    const std::function<engine::Ref<engine::Scene>(const std::string&, const NodeClassBindings&)>&
        read) {
    const std::string path = layoutPathFor(className);
    NodeClassBindings bindings;
    bindings.push_back(NodeClassBinding::create("MenuLayer", MenuLayer::loaderForRound(number)));
    for (auto& binding : customClasses)
        bindings.push_back(std::move(binding));
    // The current level is the round being played from now on; its menu and its result panel
    // take the number from the round itself.
    GameEnviroment::getInstance()->setLv(number);
    return read(path, bindings);
}
