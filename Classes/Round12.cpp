/*
 * Runs a round that turns on a single flag, m_counting. A tap on the board sets it and starts the
 * count; a tap on the tooth then wins, where before it only made the man laugh. The target and the
 * boy's hand lose the round whether or not the count has started. Both shots settle the round
 * state at once and reach gameOver when their timeline ends.
 */
#include "Round12.h"

#include "MusicManager.h"
#include "TouchSprite.h"
#include "engine/actions/Actions.h"

namespace {
void playEffect(const char* path) {
    MusicManager::getInstance()->playEffect(path, false);
}
}  // namespace

engine::Ref<Round12> Round12::create() {
    return engine::make<Round12>();
}

engine::Ref<engine::Scene> Round12::scene() {
    return buildScene(12, "Round12");
}

Round12::Round12() : Round({.number = 12, .musicGroup = &MusicManager::playround2_12_10_16}) {
    m_members.add("m_spBoyHand", m_spBoyHand);
    m_members.add("m_spManHead", m_spManHead);
    m_members.add("m_spTooth", m_spTooth);
    m_members.add("m_target", m_target);
    m_members.add("m_board", m_board);
}

bool Round12::onTouchBegan(const engine::Touch& touch) {
    if (m_roundState != kRoundOpen)
        return false;
    // The target and the hand come first: a tap that also lands on the tooth or the board fires.
    if (TouchSprite::IsTouchSprite(m_target.get(), touch) ||
        TouchSprite::IsTouchSprite(m_spBoyHand.get(), touch)) {
        doShot(false);
    } else if (TouchSprite::IsTouchSprite(m_spTooth.get(), touch)) {
        // What this tap means is decided inside doLaugh, which fires the winning shot once the
        // count has started.
        doLaugh();
    } else if (TouchSprite::IsTouchSprite(m_board.get(), touch) && !m_counting) {
        doCounter();
    }
    return false;
}

void Round12::completedAnimationSequenceNamed(const std::string& name) {
    if (name == "shotfail" || name == "shotwin") {
        gameOver(0);
    } else if (name == "counter") {
        playEffect("wav/round12/shot1.mp3");  // the starting shot at the end of the count
    }
}

void Round12::doCounter() {
    playEffect("wav/round12/count.mp3");
    // Set before the timeline runs, so the tooth counts as a winning target from the first moment
    // of the count, not from its end.
    m_counting = true;
    runTimeline("counter");
}

void Round12::doLaugh() {
    if (m_counting) {
        playEffect("wav/round12/kiss.mp3");
        doShot(true);
        return;
    }
    // A laugh lasts 5 times 0.1 s, or 0.5 s; taps during it are dropped, so the offsets can't pile
    // up.
    if (m_spTooth->numberOfRunningActions() > 0)
        return;
    playEffect("wav/round8/laugh.mp3");
    auto up = engine::MoveBy::create(0.05f, {0, 5});
    m_spTooth->runAction(engine::Repeat::create(engine::Sequence::create({up, up->reverse()}), 5));
}

void Round12::doShot(bool win) {
    setRoundState(win ? kRoundWon : kRoundFailed);
    if (win) {
        playEffect("wav/round12/shot2.mp3");
        runTimeline("shotwin");
    } else {
        playEffect("wav/round12/shot1.mp3");
        runTimeline("shotfail");
    }
}
