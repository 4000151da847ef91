/*
 * Runs round 7 in two phases that share m_lastTouch. During the "move" timeline it is the point
 * that update() samples to see whether the boy is still held, and callMoveOver turns the result
 * into won or failed. After a win it is the reference for dragging m_rootNode, which follows the
 * finger once the "flyOver" keyframe has come. Reaching m_winpt starts the "win" timeline, and the
 * end of "win" or "over" brings gameOver.
 */
#include "Round7.h"

#include "MusicManager.h"
#include "TouchSprite.h"
#include "VisibleRect.h"
#include "engine/actions/Actions.h"

engine::Ref<Round7> Round7::create() {
    return engine::make<Round7>();
}

engine::Ref<engine::Scene> Round7::scene() {
    return buildScene(7, "Round7");
}

Round7::Round7() : Round({.number = 7, .musicGroup = &MusicManager::playround1_7_18_20}) {
    m_members.add("m_rootNode", m_rootNode);
    m_members.add("m_spBody", m_spBody);
    m_members.add("m_spHead", m_spHead);
    m_members.add("m_spArrow", m_spArrow);
    m_members.add("m_spHand1", m_spHand1);
    m_members.add("m_spHand2", m_spHand2);
    m_members.add("m_spWin", m_spWin);
    m_members.add("m_winpt", m_winpt);
    addTimelineCallback("callMoveOver", [this] { callMoveOver(); });
    addTimelineCallback("flyOver", [this] { flyOver(); });
    addTimelineCallback("winOver", [this] { winOver(); });
}

void Round7::onRoundLoaded() {
    if (!allMembersBound())
        return;
    m_spWin->setVisible(false);
    // A little slack around the body, so that the wind-up's own motion does not pull the boy
    // from under a finger that keeps still.
    m_holdBox = engine::Node::create();
    // The box reaches 50 units each way from the body's place at load time. It hangs on the group
    // and not on the body, so it stays put within the group while the body moves.
    m_holdBox->setContentSize({kHoldBoxSide, kHoldBoxSide});
    m_holdBox->setAnchorPoint({0.5f, 0.5f});
    m_holdBox->setPosition(m_spBody->getPosition());
    m_rootNode->addChild(m_holdBox);
}

bool Round7::onTouchBegan(const engine::Touch& touch) {
    // A layout without its members has been logged already; the scene then stays still.
    if (!allMembersBound())
        return false;
    if (m_roundState == kRoundWon) {
        if (m_winStarted)
            return false;
        // A fresh finger takes over the drag from where it lands.
        m_lastTouch = touch.getLocation();
        return true;
    }
    if (m_roundState == kRoundFailed)
        return false;

    const bool onBoy = TouchSprite::IsTouchSprite(m_spBody.get(), touch) ||
                       TouchSprite::IsTouchSprite(m_spHead.get(), touch);
    // m_moveCount lets the wind-up start only once; a later touch on the boy goes on to the arrow
    // test.
    if (onBoy && m_moveCount == 0) {
        DoMove();
        m_moveCount = 1;
        m_fingerHeld = true;
        m_lastTouch = touch.getLocation();
        schedule(
            "update", [this](float interval) { update(interval); }, kHoldCheckInterval);
    } else if (TouchSprite::IsTouchSprite(m_spArrow.get(), touch)) {
        RotateArrow();
    }
    return true;
}

void Round7::onTouchMoved(const engine::Touch& touch) {
    if (m_winStarted || !allMembersBound())
        return;
    if (m_roundState != kRoundWon) {
        // A finger that keeps still sends no moves, so the point is only stored here, and update()
        // tests it against the boy as he moves.
        m_lastTouch = touch.getLocation();
        return;
    }
    const float x = touch.getLocation().x;
    if (m_flyOver)
        m_rootNode->setPosition(m_rootNode->getPositionX() + x - m_lastTouch.x,
                                m_rootNode->getPositionY());
    // Kept up to date even while the group may not move yet or is stopped at its limit, so the boy
    // does not leap to catch up. If the finger goes 50 too far left and then 10 back, he moves 10
    // at once.
    m_lastTouch.x = x;

    // The group may not be pulled back past the middle of the screen, where it started.
    const float leftmost = 0.5f * VisibleRect::right().x;
    if (m_rootNode->getPositionX() < leftmost) {
        m_rootNode->setPosition(leftmost, m_rootNode->getPositionY());
        return;
    }
    if (m_rootNode->getPositionX() >= m_winpt->getPositionX())
        DoWin();
}

void Round7::onTouchEnded(const engine::Touch&) {
    m_fingerHeld = false;
}

void Round7::update(float) {
    // The check can only clear the flag: a finger that comes back after a failed check does not
    // regain the hold. A slip that begins and ends between two checks goes unnoticed.
    if (!holdsBoy(m_lastTouch))
        m_fingerHeld = false;
}

bool Round7::holdsBoy(engine::Vec2 point) const {
    // In this order: the boy's body and head, his hands, and the slack around his body.
    const engine::Node* parts[] = {m_spBody.get(), m_spHead.get(), m_spHand1.get(), m_spHand2.get(),
                                   m_holdBox.get()};
    for (const engine::Node* part : parts) {
        if (TouchSprite::IsTouchSprite(part, point))
            return true;
    }
    return false;
}

void Round7::DoMove() {
    MusicManager::getInstance()->playEffect("wav/round7/jump.mp3", false);
    runTimeline("move");
}

void Round7::callMoveOver() {
    unschedule("update");
    setRoundState(m_fingerHeld ? kRoundWon : kRoundFailed);
    if (m_roundState == kRoundWon)
        DoFly();
    else
        DoJump();
}

void Round7::DoFly() {
    MusicManager::getInstance()->playEffect("wav/round7/fly.mp3", false);
    runTimeline("fly");
}

void Round7::DoJump() {
    runTimeline("jump");
}

void Round7::flyOver() {
    m_flyOver = true;
}

void Round7::DoWin() {
    // From here on touches and moves are ignored, so DoWin cannot run twice.
    m_winStarted = true;
    MusicManager::getInstance()->playEffect("wav/round7/flyover.mp3", false);
    schedule(
        "playGuzhang", [this](float interval) { playGuzhang(interval); }, 0.5f);
    runTimeline("win");
}

void Round7::playGuzhang(float) {
    unschedule("playGuzhang");
    MusicManager::getInstance()->playEffect("wav/round7/guzhang.mp3", false);
}

void Round7::winOver() {
    if (m_spWin)
        m_spWin->setVisible(true);
}

void Round7::RotateArrow() {
    if (m_spArrow->numberOfRunningActions() > 0)
        return;
    MusicManager::getInstance()->playEffect("wav/round7/click.mp3", false);
    // Half a second out and the same angle back, so the arrow ends where it started and can swing
    // again after 1 s.
    auto swing = engine::RotateBy::create(0.5f, -45);
    m_spArrow->runAction(engine::Sequence::create({swing, swing->reverse()}));
}

void Round7::completedAnimationSequenceNamed(const std::string& name) {
    if (name == "over" || name == "win")
        gameOver(0);
}
