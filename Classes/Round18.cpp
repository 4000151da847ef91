/*
 * Makes a tapped figure hop and, once the boy has been tapped, counts taps on the number. The
 * first counted tap runs "rank2" and locks the number until that timeline ends; the second wins
 * the round and runs "win". The flags m_boyTapped and m_numReady guard the number, and
 * completedAnimationSequenceNamed reopens it or shows the result.
 */
#include "Round18.h"

#include "MusicManager.h"
#include "TouchSprite.h"
#include "engine/actions/Actions.h"

namespace {
constexpr float kLaughDelay = 1.0f;
constexpr float kHopTime = 0.1f;
const engine::Vec2 kHop{0, 100};

void playOnce(const char* path) {
    MusicManager::getInstance()->playEffect(path, false);
}
}  // namespace

engine::Ref<Round18> Round18::create() {
    return engine::make<Round18>();
}

engine::Ref<engine::Scene> Round18::scene() {
    return buildScene(18, "Round18");
}

Round18::Round18() : Round({.number = 18, .musicGroup = &MusicManager::playround1_7_18_20}) {
    m_members.add("m_spBoy", m_spBoy);
    m_members.add("m_spMan1", m_spMan1);
    m_members.add("m_spMan2", m_spMan2);
    m_members.add("m_spNum", m_spNum);
}

bool Round18::onTouchBegan(const engine::Touch& touch) {
    if (m_roundState != kRoundOpen)
        return false;
    if (TouchSprite::IsTouchSprite(m_spBoy.get(), touch)) {
        playOnce("wav/round18/jump1.mp3");
        doJump(m_spBoy.get());
        // Stays set for the rest of the round, so one tap on the boy is enough for both taps on
        // the number.
        m_boyTapped = true;
    } else if (TouchSprite::IsTouchSprite(m_spMan1.get(), touch)) {
        playOnce("wav/round18/jump2.mp3");
        doJump(m_spMan1.get());
    } else if (TouchSprite::IsTouchSprite(m_spMan2.get(), touch)) {
        playOnce("wav/round18/jump3.mp3");
        doJump(m_spMan2.get());
    } else if (m_boyTapped && m_numReady && TouchSprite::IsTouchSprite(m_spNum.get(), touch)) {
        tapNumber();
    }
    return false;
}

void Round18::tapNumber() {
    if (m_numTaps == 0) {
        playOnce("wav/round18/click.mp3");
        // A quick double tap counts once: the number is ignored until "rank2" has ended.
        m_numReady = false;
        m_numTaps = 1;
        runTimeline("rank2");
    } else if (m_numTaps == 1) {
        playOnce("wav/round18/click.mp3");
        // Set at the tap, not at the end of "win", so the figures stop answering touches while it
        // plays.
        setRoundState(kRoundWon);
        m_numTaps = 2;
        schedule(
            "playMusic", [this](float dt) { playMusic(dt); }, kLaughDelay);
        runTimeline("win");
    }
}

void Round18::doJump(engine::Node* node) {
    if (!node)
        return;
    // Both moves are relative and cancel out: 100 up and 100 down in 0.2 s. Overlapping hops
    // therefore still bring the figure back to its place.
    node->runAction(engine::Sequence::create(
        {engine::MoveBy::create(kHopTime, kHop), engine::MoveBy::create(kHopTime, -kHop)}));
}

void Round18::playMusic(float) {
    // Stops the timer on its first call, so the laugh does not repeat.
    unschedule("playMusic");
    playOnce("wav/round18/laugh.mp3");
}

void Round18::completedAnimationSequenceNamed(const std::string& name) {
    if (name == "rank2") {
        m_numReady = true;
    } else if (name == "win") {
        setRoundState(kRoundWon);
        gameOver(0);
    }
}
