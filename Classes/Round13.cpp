/*
 * Runs a round built on a fixed order of taps: first the flag, then the glasses, then the boy or
 * the barrier. m_flagStep records the progress, and doWalk receives the outcome worked out from it
 * at the moment of the tap. The walk closes the round to further touches, and the end of its
 * timeline brings gameOver. A callback fired from a timeline moves the barrier in front of the
 * boy.
 */
#include "Round13.h"

#include "MusicManager.h"
#include "TouchSprite.h"
#include "engine/actions/Actions.h"

namespace {
constexpr float kFlagBobSeconds = 0.05f;
constexpr float kFlagBobHeight = 5;
}  // namespace

engine::Ref<Round13> Round13::create() {
    return engine::make<Round13>();
}

engine::Ref<engine::Scene> Round13::scene() {
    return buildScene(13, "Round13");
}

Round13::Round13() : Round({.number = 13, .musicGroup = &MusicManager::playround3_6_13_17}) {
    m_members.add("m_spBody", m_spBody);
    m_members.add("m_spFlag", m_spFlag);
    m_members.add("m_spBarrier", m_spBarrier);
    m_members.add("m_glasses", m_glasses);
    m_members.add("m_allGlasses", m_allGlasses);
    m_members.add("m_boyNode", m_boyNode);
    // The timeline refers to this callback by its name, so the string must stay the same as in the
    // layout.
    addTimelineCallback("callBack", [this] { callBack(); });
}

bool Round13::onTouchBegan(const engine::Touch& touch) {
    // A layout without its members has been logged already; the party then stays still.
    if (m_roundState != kRoundOpen || !allMembersBound())
        return false;
    if (TouchSprite::IsTouchSprite(m_spBarrier.get(), touch) ||
        TouchSprite::IsTouchSprite(m_spBody.get(), touch)) {
        // Only the last step wins: a walk with the flag furled, or raised but the glasses
        // untouched, fails.
        doWalk(m_flagStep == kGlassesOn);
    } else if (TouchSprite::IsTouchSprite(m_spFlag.get(), touch)) {
        changeFlag();
    } else if (m_flagStep == kFlagRaised && TouchSprite::IsTouchSprite(m_glasses.get(), touch)) {
        changeGlasses();
    }
    return false;
}

void Round13::changeFlag() {
    // Besides keeping the tune from repeating, this guard ensures that only one endless bob runs
    // on the flag.
    if (m_flagStep != kFlagFurled)
        return;
    MusicManager::getInstance()->playEffect("wav/round13/limbo.mp3", false);
    m_flagStep = kFlagRaised;
    // The flag keeps its place and its size; only its picture changes.
    m_spFlag->setDisplayFrame(engine::Sprite::create("image/round13/flag2.png")->displayFrame());
    auto bob = engine::MoveBy::create(kFlagBobSeconds, {0, kFlagBobHeight});
    m_spFlag->runAction(
        engine::RepeatForever::create(engine::Sequence::create({bob, bob->reverse()})));
}

void Round13::changeGlasses() {
    MusicManager::getInstance()->playBackMusic("wav/round13/back.mp3");
    MusicManager::getInstance()->playEffect("wav/round13/yeah.mp3", false);
    // This method doesn't check the step itself; onTouchBegan calls it only at kFlagRaised. The
    // walk can win from here on, without waiting for "glasses" to end.
    m_flagStep = kGlassesOn;
    runTimeline("glasses");
}

void Round13::doWalk(bool win) {
    setRoundState(win ? kRoundWon : kRoundFailed);
    if (win) {
        runTimeline("walkwin");
        return;
    }
    MusicManager::getInstance()->playEffect("wav/round13/move.mp3", false);
    runTimeline("walkfail");
}

void Round13::callBack() {
    if (!m_spBarrier || !m_boyNode)
        return;
    // One above the boy's own order, whatever the layout gave him: a boy at 3 puts the barrier at
    // 4.
    reorderChild(m_spBarrier.get(), m_boyNode->getZOrder() + 1);
}

void Round13::completedAnimationSequenceNamed(const std::string& name) {
    if (name == "walkfail" || name == "walkwin")
        gameOver(0);
}
