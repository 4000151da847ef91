/*
 * Drags a target along a straight line of slope g_k, enlarging it on the way, and settles the
 * round with three shots. onRoundLoaded hangs the hole sprites on the target and fixes the start
 * and limit of the drag. Moves slide the target until closeEnough_ is set, and a touch that ends
 * on the target or on m_spPeople passes that flag to doShoot as the result. The shooting action
 * then calls shootCallBack for each shot and GameOver at the end.
 */
#include "Round2.h"

#include <cstdlib>
#include <string>

#include "MusicManager.h"
#include "TouchSprite.h"
#include "VisibleRect.h"
#include "engine/actions/Actions.h"

engine::Ref<Round2> Round2::create() {
    return engine::make<Round2>();
}

engine::Ref<engine::Scene> Round2::scene() {
    return buildScene(2, "Round2");
}

// The hole draws use lrand48, which the game seeds once at start (from the clock, or from a
// fixed seed when a play script asks for one).
Round2::Round2()
    : Round({.number = 2,
             .musicGroup = &MusicManager::playround2_12_10_16,
             .delegateOnStage = false}) {
    for (int i = 0; i < 6; ++i) {
        m_members.add("m_spDanKong" + std::to_string(i + 1), m_spDanKong[i]);
    }
    m_members.add("m_spTarget", m_spTarget);
    m_members.add("m_spPeople", m_spPeople);
}

void Round2::onRoundLoaded() {
    if (!allMembersBound())
        return;
    const engine::Size size = m_spTarget->getContentSize();
    for (int i = 0; i < 6; ++i) {
        engine::Ref<engine::Sprite> hole = m_spDanKong[i];  // alive while it changes parent
        hole->setVisible(false);
        hole->removeFromParent(false);
        // The places are fractions of the target's size: 0.5 of a width of 200 is 100. As
        // children, the holes move and grow with the target.
        hole->setPosition(kHolePlaces[i].x * size.width, kHolePlaces[i].y * size.height);
        m_spTarget->addChild(hole);
    }
    start_ = m_spTarget->getPosition();
    // The drag has to reach 40% of the visible width: 384 on a width of 960.
    limit_ = 0.4f * VisibleRect::rect().size.width;
}

bool Round2::onTouchBegan(const engine::Touch& touch) {
    // A layout without its members has been logged already; the range then stays still.
    if (m_roundState != kRoundOpen || !allMembersBound())
        return false;
    if (TouchSprite::IsTouchSprite(m_spTarget.get(), touch))
        dragging_ = true;
    // Recorded for a touch anywhere, and the touch is claimed anywhere, so that a tap on
    // m_spPeople can fire when it ends.
    lastTouch_ = touch.getLocation();
    return true;
}

void Round2::onTouchMoved(const engine::Touch& touch) {
    if (!dragging_ || closeEnough_)
        return;
    const float dx = touch.getLocation().x - lastTouch_.x;
    // Updated before the range tests, so movement past the start is dropped: after 50 to the left
    // of the start, the first 10 to the right already move the target by 10.
    lastTouch_ = touch.getLocation();
    const float newX = m_spTarget->getPositionX() + dx;
    if (newX < start_.x)
        return;
    if (newX < limit_) {
        const float travelled = newX - start_.x;
        m_spTarget->setPosition(newX, start_.y + travelled * g_k);
        // With a start at 100 and a limit of 384, a target at 292 has travelled 192 and is drawn
        // at 1.5 times its size.
        m_spTarget->setScale(1 + travelled / limit_);
    } else {
        // The move that crosses the limit is not applied: the target stays at its last place, and
        // later moves return at the top.
        closeEnough_ = true;
        MusicManager::getInstance()->playEffect("wav/round2/ok.mp3", false);
    }
}

void Round2::onTouchEnded(const engine::Touch& touch) {
    // A second finger still down after the shots must not fire them again.
    if (m_roundState == kRoundOpen && (TouchSprite::IsTouchSprite(m_spTarget.get(), touch) ||
                                       TouchSprite::IsTouchSprite(m_spPeople.get(), touch))) {
        // Letting go of the target fires too, so a drag released over it before the limit loses.
        // Released elsewhere, it can be taken up again from where the target stands.
        doShoot(closeEnough_);
    }
    dragging_ = false;
}

void Round2::onTouchCancelled(const engine::Touch&) {
    dragging_ = false;
}

void Round2::doShoot(bool win) {
    MusicManager::getInstance()->playEffect("wav/round2/shot.mp3", false);
    // Set before the actions start, which keeps new touches out while the shots run.
    setRoundState(win ? kRoundWon : kRoundFailed);

    auto recoil = engine::EaseIn::create(engine::RotateBy::create(0.1f, 10), 2.5f);
    auto settle = recoil->reverse();
    auto shot = engine::Sequence::create(
        {recoil, engine::CallFunc::create(this, [this] { shootCallBack(); }), settle});
    // Each shot turns 10 degrees and back in 0.2 s, with the hole appearing between the two. Three
    // shots take 0.6 s, and then the round ends.
    m_spPeople->runAction(engine::Sequence::create(
        {engine::Repeat::create(shot, 3), engine::CallFunc::create(this, [this] { GameOver(); })}));
}

// The holes form two groups of three: first is 0 for indices 0 to 2 and 3 for indices 3 to 5.
bool Round2::groupShown(int first) const {
    for (int i = first; i < first + 3; ++i) {
        if (!m_spDanKong[i]->isVisible())
            return false;
    }
    return true;
}

void Round2::shootCallBack() {
    // Also keeps the loop below finite, since with a full group it would find no hidden hole.
    if (groupShown(0) || groupShown(3))
        return;
    const int first = closeEnough_ ? 3 : 0;
    int pick = first + static_cast<int>(lrand48() % 3);
    // Draws again until it meets a hidden hole, so three shots show three different ones. With
    // closeEnough_ set, a remainder of 2 picks index 5; otherwise it picks index 2.
    while (m_spDanKong[pick]->isVisible())
        pick = first + static_cast<int>(lrand48() % 3);
    m_spDanKong[pick]->setVisible(true);
}
