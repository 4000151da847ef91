/*
 * Runs round 9 one pill at a time. A tapped pill flies to the mouth, eatDrug hides it and starts
 * "eat" or "eat3" by its tag, and completedAnimationSequenceNamed acts on the result when that
 * timeline ends. m_busy blocks touches from the tap until "eat" has ended, and m_lastEaten carries
 * the pill across, as the handler receives only a name. After kDrugCount meals a touch on the
 * boy's body wins; the poison pill loses the round.
 */
#include "Round9.h"

#include <string>

#include "MusicManager.h"
#include "TouchSprite.h"
#include "engine/actions/Actions.h"

namespace {
/// How long a tapped pill flies to the mouth.
constexpr float kFlightSeconds = 0.33f;
/// How much bigger than the pill its touch box is, in each dimension.
constexpr float kDrugMargin = 20;

void playSound(const char* path) {
    MusicManager::getInstance()->playEffect(path, false);
}
}  // namespace

engine::Ref<Round9> Round9::create() {
    return engine::make<Round9>();
}

engine::Ref<engine::Scene> Round9::scene() {
    NodeClassBindings classes;
    classes.push_back(NodeClassBinding::create("Round9Poison", Round9PoisonLoader::loader()));
    return buildScene(9, "Round9", std::move(classes));
}

Round9::Round9() : Round({.number = 9, .musicGroup = &MusicManager::playround4_9_15_19}) {
    m_members.add("m_spDead", m_spDead);
    m_members.add("m_spMouth", m_spMouth);
    m_members.add("m_poisonLayer", m_poisonLayer);
    m_members.add("m_spBody", m_spBody);
    for (int i = 0; i < kDrugCount; ++i) {
        // Names count from 1 and the arrays from 0: "m_drug1" binds m_drug[0].
        m_members.add("m_drug" + std::to_string(i + 1), m_drug[i]);
        m_members.add("m_cosplay" + std::to_string(i + 1), m_cosplay[i]);
    }
}

void Round9::onRoundLoaded() {
    if (m_spDead)
        m_spDead->setVisible(false);
    for (const auto& costume : m_cosplay) {
        if (costume)
            costume->setVisible(false);
    }
    if (m_poisonLayer)
        m_poisonSprite = engine::Ref<engine::Sprite>(m_poisonLayer->poisonSprite());
}

bool Round9::readyToPlay() const {
    // The touch code uses these members without null checks, so this must hold before drugUnder or
    // doFall is called.
    return allMembersBound() && m_poisonSprite && m_poisonLayer->poisonPill();
}

engine::Sprite* Round9::drugUnder(const engine::Touch& touch) {
    // The box ignores visibility: an eaten pill still answers where its flight ended.
    auto probe = engine::Node::create();
    addChild(probe);
    engine::Sprite* hit = nullptr;
    auto tryDrug = [&](engine::Sprite* drug) {
        if (hit)
            return;
        const engine::Size size = drug->getContentSize();
        probe->setPosition(drug->getPosition());
        // A pill of 60 by 40 gets a box of 80 by 60.
        probe->setContentSize({size.width + kDrugMargin, size.height + kDrugMargin});
        if (TouchSprite::IsTouchSprite(probe.get(), touch))
            hit = drug;
    };
    for (const auto& drug : m_drug)
        tryDrug(drug.get());
    // Tested last, so where boxes overlap an ordinary pill is taken before the poison.
    tryDrug(m_poisonLayer->poisonPill());
    probe->removeFromParent();
    return hit;
}

bool Round9::onTouchBegan(const engine::Touch& touch) {
    // A layout without its members has been logged already; the round then stays still.
    if (m_roundState != kRoundOpen || m_busy || !readyToPlay())
        return false;
    if (engine::Sprite* drug = drugUnder(touch)) {
        m_busy = true;
        moveDrug(drug);
        return false;
    }
    if (m_eatCount > kDrugCount - 1 && TouchSprite::IsTouchSprite(m_spBody.get(), touch)) {
        setRoundState(kRoundWon);
        playSound("wav/round9/laugh.mp3");
        runTimeline("win");
        return false;
    }
    if (!m_fallStarted && TouchSprite::IsTouchSprite(m_poisonSprite.get(), touch))
        doFall();
    return false;
}

void Round9::moveDrug(engine::Sprite* drug) {
    playSound("wav/round9/click.mp3");
    // The move works in the pill's parent space but gets a world point, so that parent's origin
    // must be the world's.
    const engine::Vec2 mouth =
        m_spMouth->getParent()->convertToWorldSpaceAR(m_spMouth->getPosition());
    drug->runAction(
        engine::Sequence::create(engine::MoveTo::create(kFlightSeconds, mouth),
                                 engine::CallFuncN::create(this, [this](engine::Node* node) {
                                     eatDrug(node, dynamic_cast<engine::Sprite*>(node));
                                 })));
}

void Round9::eatDrug(engine::Node*, engine::Sprite* drug) {
    if (!drug)
        return;
    playSound("wav/round9/eat.mp3");
    drug->setVisible(false);
    m_lastEaten = engine::Ref<engine::Sprite>(drug);
    runTimeline(drug->getTag() == kPoisonTag ? "eat3" : "eat");
}

void Round9::doFall() {
    playSound("wav/round9/fall.mp3");
    m_fallStarted = true;
    if (engine::AnimationManager* manager = m_poisonLayer->poisonAnimationManager()) {
        // The poison layer has an animation manager of its own. As its delegate, the round hears
        // of its finished timelines in completedAnimationSequenceNamed too, where "fall" matches
        // no branch.
        manager->setDelegate(this);
        manager->runTimeline("fall");
    }
}

void Round9::completedAnimationSequenceNamed(const std::string& name) {
    if (name == "eat") {
        // The pill's tag picks the costume, tag 1 showing m_cosplay[0]. A tag outside 1 to
        // kDrugCount shows none, but the pill still counts as eaten.
        const int costume = m_lastEaten ? m_lastEaten->getTag() : 0;
        if (costume >= 1 && costume <= kDrugCount)
            m_cosplay[costume - 1]->setVisible(true);
        m_busy = false;
        // Counted before the sound is chosen, so the pill that completes the set already plays the
        // other sound.
        ++m_eatCount;
        playSound(m_eatCount > kDrugCount - 1 ? "wav/round2/ok.mp3" : "wav/round9/change.mp3");
    } else if (name == "eat3") {
        playSound("wav/round9/dead.mp3");
        playSound("wav/round9/laugh.mp3");
        m_spDead->setVisible(true);
        // m_busy stays set on this path, and the result waits for the end of "dead".
        setRoundState(kRoundFailed);
    } else if (name == "dead" || name == "win") {
        gameOver(0);
    }
}
