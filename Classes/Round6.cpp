/*
 * Runs round 6 as one decision. A touch on the boy starts the "skating" timeline and sets
 * m_fingerHeld, lifting a finger clears it, and the timeline's "callBack" keyframe reads the flag.
 * The win goes on through the "fly" timeline and ends in completedAnimationSequenceNamed; the loss
 * runs as actions on m_rootNode and ends in skatingOver. Both paths then call gameOver(0).
 */
#include "Round6.h"

#include "MusicManager.h"
#include "TouchSprite.h"
#include "engine/actions/Actions.h"

namespace {
constexpr float kThrowSeconds = 0.5f;
constexpr float kThrowEaseRate = 2.5f;
constexpr float kThrowTurnDegrees = 85;
}  // namespace

engine::Ref<Round6> Round6::create() {
    return engine::make<Round6>();
}

engine::Ref<engine::Scene> Round6::scene() {
    return buildScene(6, "Round6");
}

Round6::Round6()
    : Round({.number = 6,
             .musicGroup = &MusicManager::playround3_6_13_17,
             .musicBeforeEntry = true}) {
    m_members.add("m_rootNode", m_rootNode);
    m_members.add("m_spBody", m_spBody);
    m_members.add("m_spLeg", m_spLeg);
    m_members.add("m_spKill", m_spKill);
    m_members.add("m_control1", m_control1);
    m_members.add("m_control2", m_control2);
    addTimelineCallback("callBack", [this] { callBack(); });
}

void Round6::onRoundLoaded() {
    if (m_spKill)
        m_spKill->setVisible(false);
}

bool Round6::onTouchBegan(const engine::Touch& touch) {
    // A layout without its members has been logged already; the boy then stays on the deck.
    if (m_roundState != kRoundOpen || m_runCount != 0 || !allMembersBound())
        return false;
    if (TouchSprite::IsTouchSprite(m_spBody.get(), touch) ||
        TouchSprite::IsTouchSprite(m_spLeg.get(), touch)) {
        // The count is never reset, so the run starts only once; later touches are turned away
        // above.
        ++m_runCount;
        DoSkating();
        m_fingerHeld = true;
    }
    return true;
}

void Round6::onTouchEnded(const engine::Touch&) {
    m_fingerHeld = false;
}

void Round6::DoSkating() {
    MusicManager::getInstance()->playEffect("wav/round5/skate.mp3", false);
    runTimeline("skating");
}

void Round6::callBack() {
    if (!allMembersBound())
        return;
    if (m_fingerHeld) {
        setRoundState(kRoundWon);
        DoFly();
        return;
    }
    setRoundState(kRoundFailed);
    throwIntoDrift();
    MusicManager::getInstance()->playEffect("wav/round6/dead.mp3", false);
}

void Round6::throwIntoDrift() {
    // The curve ends half a body width below the figure, because the body lies nearly on its side
    // after the turn of 85 degrees. With the figure at (300, 200) and a body 80 wide, that is
    // (300, 160). The control points, the figure and m_rootNode must share one parent space, as
    // their positions are mixed here.
    const engine::Vec2 landing = m_spKill->getPosition();
    const engine::BezierPath curve{
        m_control1->getPosition(),
        m_control2->getPosition(),
        {landing.x, landing.y - 0.5f * m_spBody->getContentSize().width}};
    // The turn is started first so that it has reached its end when the move's callback
    // places the figure by the fully turned body, in the same frame.
    m_rootNode->runAction(engine::EaseIn::create(
        engine::RotateBy::create(kThrowSeconds, kThrowTurnDegrees), kThrowEaseRate));
    m_rootNode->runAction(engine::Sequence::create(
        {engine::EaseIn::create(engine::BezierTo::create(kThrowSeconds, curve), kThrowEaseRate),
         engine::CallFunc::create(this, [this] { skatingOver(); })}));
}

void Round6::skatingOver() {
    m_rootNode->setVisible(false);
    m_spKill->setVisible(true);
    // Read after the turn and the move, so that the figure appears where the tumble ended. A world
    // position is set as a local one, which fits only while the origin of m_spKill's parent is the
    // world's.
    const engine::Vec2 body = m_rootNode->convertToWorldSpace(m_spBody->getPosition());
    m_spKill->setPosition(body.x, body.y - 0.5f * m_spBody->getContentSize().height);
    gameOver(0);
}

void Round6::DoFly() {
    MusicManager::getInstance()->playEffect("wav/round6/fly.mp3", false);
    runTimeline("fly");
}

void Round6::completedAnimationSequenceNamed(const std::string& name) {
    if (name == "fly")
        gameOver(0);
}
