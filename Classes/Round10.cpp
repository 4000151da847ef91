/*
 * Runs a round whose outcome depends on how far the tool has come when the boy is tapped. Taps
 * advance m_toolStep from closed to opened to raised, each step starting a timeline, and m_ready
 * blocks the boy and the tool until completedAnimationSequenceNamed reports that timeline's end. A
 * jump or a flight settles the round state at once, and gameOver follows when its timeline is
 * done.
 */
#include "Round10.h"

#include "MusicManager.h"
#include "TouchSprite.h"
#include "engine/actions/Actions.h"

engine::Ref<Round10> Round10::create() {
    return engine::make<Round10>();
}

engine::Ref<engine::Scene> Round10::scene() {
    return buildScene(10, "Round10");
}

Round10::Round10() : Round({.number = 10, .musicGroup = &MusicManager::playround2_12_10_16}) {
    m_members.add("m_spHead", m_spHead);
    m_members.add("m_spBody", m_spBody);
    m_members.add("m_spRail", m_spRail);
    m_members.add("m_spBack3", m_spBack3);
    m_members.add("m_tool", m_tool);
}

bool Round10::hitsBoy(const engine::Touch& touch) const {
    return TouchSprite::IsTouchSprite(m_spBody.get(), touch) ||
           TouchSprite::IsTouchSprite(m_spHead.get(), touch) ||
           TouchSprite::IsTouchSprite(m_spRail.get(), touch);
}

bool Round10::onTouchBegan(const engine::Touch& touch) {
    // A layout without its members has been logged already; the show then stays still.
    if (m_roundState != kRoundOpen || !allMembersBound())
        return false;
    // While m_ready is false a tap on the boy isn't consumed here, so it can still reach the crowd
    // if the two overlap.
    if (m_ready && hitsBoy(touch)) {
        switch (m_toolStep) {
            case kToolClosed:
                doJump();
                break;
            case kToolOpened:
                doRaise();
                break;
            default:
                doFly();
                break;
        }
        return false;
    }
    if (TouchSprite::IsTouchSprite(m_spBack3.get(), touch)) {
        doShake();
        return false;
    }
    if (m_ready && TouchSprite::IsTouchSprite(m_tool.get(), touch)) {
        // A raised tool has no branch: from then on only a tap on the boy moves the round forward.
        if (m_toolStep == kToolClosed) {
            doOpen();
        } else if (m_toolStep == kToolOpened) {
            doRaise();
        }
    }
    return false;
}

void Round10::doJump() {
    MusicManager::getInstance()->playEffect("wav/round10/jump.mp3", false);
    setRoundState(kRoundFailed);
    runTimeline("fail");
}

void Round10::doOpen() {
    MusicManager::getInstance()->playEffect("wav/round10/click.mp3", false);
    m_ready = false;
    // The step advances before the timeline has played; m_ready, cleared above, is what holds back
    // the next tap until "fall" ends.
    m_toolStep = kToolOpened;
    runTimeline("open");
}

void Round10::doRaise() {
    MusicManager::getInstance()->playEffect("wav/round10/raise.mp3", false);
    m_ready = false;
    m_toolStep = kToolRaised;
    runTimeline("raise");
}

void Round10::doFly() {
    MusicManager::getInstance()->playEffect("wav/round10/fly.mp3", false);
    setRoundState(kRoundWon);
    runTimeline("win2");
}

void Round10::doShake() {
    // Starting only from rest keeps the bounces from adding up. One clapping lasts 4 times 0.1 s,
    // or 0.4 s.
    if (m_spBack3->numberOfRunningActions() > 0)
        return;
    MusicManager::getInstance()->playEffect("wav/round10/guzhang.mp3", false);
    auto bounce = engine::MoveBy::create(0.05f, {0, 10});
    m_spBack3->runAction(
        engine::Repeat::create(engine::Sequence::create({bounce, bounce->reverse()}), 4));
}

void Round10::completedAnimationSequenceNamed(const std::string& name) {
    if (name == "fail" || name == "win2") {
        gameOver(0);
    } else if (name == "fall" || name == "raise") {
        m_ready = true;
    }
}
