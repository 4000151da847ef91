/*
 * Runs a round that is solved by drawing a star on the screen. Each touch starts a new stroke,
 * onTouchMoved extends it and onTouchEnded hands it to the recognizer; a star starts the "change"
 * timeline. m_starStep goes from not drawn through changing to changed, and decides what a touch
 * on the walk area or the star does: fail or blush before the change, nothing during it, win after
 * it. A particle trail follows the finger until the star has been drawn.
 */
#include "Round14.h"

#include "EffectFunc.h"
#include "MusicManager.h"
#include "TouchSprite.h"
#include "engine/actions/Actions.h"

namespace {
// kChanging lasts from the recognized star to the end of "change"; the step never goes back.
enum StarStep { kNotDrawn = 0, kChanging = 1, kChanged = 2 };

constexpr int kTrailZOrder = 100;

void playEffect(const char* path) {
    MusicManager::getInstance()->playEffect(path, false);
}

Gesture::Point2D strokePoint(engine::Vec2 location) {
    return {static_cast<double>(location.x), static_cast<double>(location.y)};
}
}  // namespace

engine::Ref<Round14> Round14::create() {
    return engine::make<Round14>();
}

engine::Ref<engine::Scene> Round14::scene() {
    return buildScene(14, "Round14");
}

Round14::Round14() : Round({.number = 14, .musicGroup = &MusicManager::playround5_8_11_14}) {
    m_members.add("m_spTrojan", m_spTrojan);
    m_members.add("m_spFiveStar", m_spFiveStar);
    m_members.add("m_touchStar", m_touchStar);
    m_members.add("m_touchNode", m_touchNode);
    m_recognizer.loadTemplates();
}

void Round14::onRoundLoaded() {
    // The star keeps its own blush while the round's timelines run, until it turns gold.
    if (m_spFiveStar)
        m_spFiveStar->detachFromTimelines();
}

bool Round14::onTouchBegan(const engine::Touch& touch) {
    if (m_roundState != kRoundOpen)
        return false;
    const engine::Vec2 location = touch.getLocation();
    if (m_starStep == kNotDrawn) {
        // The trail of the previous touch goes first, so at most one is tracked at a time.
        dropTrail();
        m_trail = engine::ParticleSystem::create("point.plist");
        if (m_trail) {
            addChild(m_trail, kTrailZOrder);
            m_trail->setPosition(location);
            m_trail->setAutoRemoveOnFinish(true);
        }
    }
    m_stroke.clear();
    m_stroke.push_back(strokePoint(location));

    // The walk area takes precedence where it overlaps the star, so a touch there before the
    // change fails the round.
    const bool onWalk = TouchSprite::IsTouchSprite(m_touchNode.get(), touch);
    const bool onStar = !onWalk && (TouchSprite::IsTouchSprite(m_touchStar.get(), touch) ||
                                    TouchSprite::IsTouchSprite(m_spTrojan.get(), touch));
    if (onWalk || onStar) {
        if (m_starStep == kNotDrawn && onWalk)
            doWalk(false);
        else if (m_starStep == kNotDrawn)
            changeStar();
        else if (m_starStep == kChanged)
            doWalk(true);
    }
    // Claiming the touch is what brings the moves and the end of it here, and the stroke needs
    // both.
    return true;
}

void Round14::onTouchMoved(const engine::Touch& touch) {
    const engine::Vec2 location = touch.getLocation();
    m_stroke.push_back(strokePoint(location));
    if (m_trail)
        m_trail->setPosition(location);
}

void Round14::onTouchEnded(const engine::Touch&) {
    // A stroke that began on the walk area has already started the failing walk; a star drawn
    // with it must not cut that walk short, or the round would never end.
    if (m_roundState != kRoundOpen)
        return;
    const Gesture::MatchResult match = m_recognizer.recognize(m_stroke);
    // Both spellings are accepted because the name comes from the matched template.
    if (match.name == "Star" || match.name == "star")
        changeFlag();
}

void Round14::completedAnimationSequenceNamed(const std::string& name) {
    if (name == "fail" || name == "win") {
        gameOver(0);
    } else if (name == "change") {
        dropTrail();
        m_starStep = kChanged;
    }
}

void Round14::changeStar() {
    // The blush takes 2 s, one to red and one back to white; taps in that time start neither a
    // second blush nor another shake.
    if (!m_spFiveStar || m_spFiveStar->numberOfRunningActions() > 0)
        return;
    playEffect("wav/round14/click.mp3");
    m_spFiveStar->runAction(engine::Sequence::create(
        {engine::TintTo::create(1, 255, 0, 0), engine::TintTo::create(1, 255, 255, 255)}));
    if (m_spTrojan)
        EffectFunc::playShake(m_spTrojan.get());
}

void Round14::changeFlag() {
    if (m_starStep != kNotDrawn)
        return;
    playEffect("wav/round14/change.mp3");
    m_starStep = kChanging;
    // The star has to be linked again before "change" starts, otherwise the timeline couldn't
    // recolour it.
    if (m_spFiveStar)
        m_spFiveStar->linkToTimelines();
    runTimeline("change");
}

void Round14::doWalk(bool win) {
    setRoundState(win ? kRoundWon : kRoundFailed);
    playEffect(win ? "wav/round14/laugh.mp3" : "wav/round14/dead.mp3");
    runTimeline(win ? "win" : "fail");
}

void Round14::dropTrail() {
    // The trail may have removed itself after finishing, so it is taken off only while this layer
    // is still its parent.
    if (m_trail && m_trail->getParent() == this)
        m_trail->removeFromParent();
    m_trail = nullptr;
}
