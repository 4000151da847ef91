#include "Round8.h"

#include "MusicManager.h"
#include "TouchSprite.h"
#include "VisibleRect.h"

namespace {
enum PlateStep { kClosed = 0, kOpened = 1, kGone = 2, kBack = 3 };

void playEffect(const char* path) {
    MusicManager::getInstance()->playEffect(path, false);
}
}  // namespace

engine::Ref<Round8> Round8::create() {
    return engine::make<Round8>();
}

engine::Ref<engine::Scene> Round8::scene() {
    return buildScene(8, "Round8");
}

Round8::Round8() : Round({.number = 8, .musicGroup = &MusicManager::playround5_8_11_14}) {
    m_members.add("m_touchRect", m_touchRect);
    m_members.add("m_spPanzi", m_spPanzi);
    m_members.add("m_spYachi", m_spYachi);
    m_members.add("m_spEye1", m_spEye1);
    m_members.add("m_spEye2", m_spEye2);
}

void Round8::onRoundLoaded() {
    m_touchRect->setVisible(false);  // an invisible rectangle, still hit-tested
    m_spYachi->setVisible(false);
}

bool Round8::onTouchBegan(const engine::Touch& touch) {
    if (m_roundState != kRoundOpen)
        return false;
    const bool onPlate = TouchSprite::IsTouchSprite(m_spPanzi.get(), touch);
    const bool onRect = TouchSprite::IsTouchSprite(m_touchRect.get(), touch);
    // The plate is tested before the rectangle: where they overlap, a closed parcel loses.
    if (m_plateStep == kClosed && onPlate) {
        failPlate();
    } else if (m_plateStep == kClosed && onRect) {
        doOpen();
    } else if (m_plateStep == kOpened && onPlate) {
        m_lastDrag = touch.getLocation();
        doMoving();
        return true;  // the only touch whose moves and end the round follows
    } else if (m_plateStep == kGone && onRect) {
        doChange();
    } else if (m_plateStep == kBack && onPlate) {
        doThrow();
    }
    return false;
}

// Once the plate has broken, a second finger that still holds it neither moves it nor breaks
// it again.
void Round8::onTouchMoved(const engine::Touch& touch) {
    if (m_roundState == kRoundOpen && m_plateStep == kOpened)
        movePlate(touch.getLocation());
}

void Round8::onTouchEnded(const engine::Touch&) {
    // Lifting the finger before the plate has left the screen drops it.
    if (m_roundState == kRoundOpen && m_plateStep == kOpened)
        failPlate();
}

void Round8::completedAnimationSequenceNamed(const std::string& name) {
    if (name == "dead2" || name == "win") {
        gameOver(0);
    } else if (name == "throwplate") {
        playEffect("wav/round8/laugh.mp3");
        m_spYachi->setVisible(true);
        m_spEye1->setVisible(false);
        m_spEye2->setVisible(false);
    }
}

void Round8::doOpen() {
    playEffect("wav/round8/open.mp3");
    m_plateStep = kOpened;
    runTimeline("open");
}

void Round8::doMoving() {
    if (auto* manager = roundAnimationManager())
        manager->stop();
}

void Round8::movePlate(engine::Vec2 point) {
    // The edge test looks at where the plate was before this move, so the plate vanishes on
    // the move after the one that brought it to the edge.
    const engine::Vec2 plateInWorld =
        m_spPanzi->getParent()->convertToWorldSpace(m_spPanzi->getPosition());
    if (plateInWorld.x <= VisibleRect::left().x) {
        moveOver();
        return;
    }
    m_spPanzi->setPosition(m_spPanzi->getPosition() + (point - m_lastDrag));
    m_lastDrag = point;
}

void Round8::moveOver() {
    playEffect("wav/round8/chang1.mp3");
    m_plateStep = kGone;
    m_spPanzi->setVisible(false);
}

void Round8::doChange() {
    playEffect("wav/round8/chang2.mp3");
    m_plateStep = kBack;
    m_spPanzi->setVisible(true);
    if (auto* manager = roundAnimationManager())
        manager->clearStopped();
    runTimeline("plate");
}

void Round8::doThrow() {
    playEffect("wav/round7/flyover.mp3");
    setRoundState(kRoundWon);
    runTimeline("throwplate");
}

void Round8::failPlate() {
    playEffect("wav/round8/failed.mp3");
    setRoundState(kRoundFailed);
    if (auto* manager = roundAnimationManager())
        manager->clearStopped();
    runTimeline("dead");
}
