/*
 * Runs the round as a small state machine in m_pumpStep. A tap on the pump starts "change", the
 * end of that timeline marks the pumping as done, and a lift then plays "win" instead of
 * "juzhong". Taps start timelines, and completedAnimationSequenceNamed picks up when they end.
 */
#include "Round15.h"

#include "MusicManager.h"
#include "TouchSprite.h"

namespace {
void playEffect(const char* path) {
    MusicManager::getInstance()->playEffect(path, false);
}
}  // namespace

engine::Ref<Round15> Round15::create() {
    return engine::make<Round15>();
}

engine::Ref<engine::Scene> Round15::scene() {
    return buildScene(15, "Round15");
}

Round15::Round15() : Round({.number = 15, .musicGroup = &MusicManager::playround4_9_15_19}) {
    m_members.add("m_touchNode1", m_touchNode1);
    m_members.add("m_touchNode2", m_touchNode2);
    m_members.add("m_touchNode3", m_touchNode3);
}

bool Round15::onTouchBegan(const engine::Touch& touch) {
    if (m_roundState != kRoundOpen)
        return false;
    // Where the barbell reaches over the pump's foot, the lifter wins.
    if (TouchSprite::IsTouchSprite(m_touchNode2.get(), touch) ||
        TouchSprite::IsTouchSprite(m_touchNode3.get(), touch)) {
        // A lift tapped while "change" runs is swallowed here and does not reach the pump test
        // below.
        if (m_pumpStep != kPumping)
            doLift(m_pumpStep == kPumped);
    } else if (TouchSprite::IsTouchSprite(m_touchNode1.get(), touch)) {
        doChange();
    }
    return false;
}

void Round15::completedAnimationSequenceNamed(const std::string& name) {
    if (name == "win")
        gameOver(0);
    else if (name == "change")
        m_pumpStep = kPumped;
}

void Round15::doChange() {
    if (m_pumpStep != kNotPumped)
        return;
    // Set before the timeline starts, so a second tap on the pump finds kPumping and returns.
    m_pumpStep = kPumping;
    playEffect("wav/round15/daqi.mp3");
    runTimeline("change");
}

void Round15::doLift(bool) {
    if (m_pumpStep == kNotPumped) {
        playEffect("wav/round15/failed.mp3");
        runTimeline("juzhong");
    } else if (m_pumpStep == kPumped) {
        // Closes the round before "win" plays, so further taps cannot start it again. A failed
        // lift leaves the round open.
        setRoundState(kRoundWon);
        playEffect("wav/round15/ok.mp3");
        runTimeline("win");
    }
}
