/*
 * Runs a round in which the boy may jump only while the audience claps. A tap on the audience
 * clears m_quiet and starts the clapping, whose last action calls clapOver to set it again. In
 * between, tapBoy allows one jump per clapping through m_jumped, while m_jumpCount carries over
 * from one clapping to the next until the third jump wins. A tap on the boy in the quiet loses,
 * and either last jump leads to gameOver when its timeline ends.
 */
#include "Round11.h"

#include "MusicManager.h"
#include "TouchSprite.h"
#include "engine/actions/Actions.h"

namespace {
// The background must stay below the audience, and both below 0, so that children at 0 or above
// are drawn in front of them.
constexpr int kAudienceZOrder = -1;
constexpr int kBackZOrder = -2;
/// One bounce of the clapping audience, and how many make a clapping (0.9 s in all).
constexpr float kClapBounceTime = 0.05f;
constexpr float kClapBounceHeight = 10;
constexpr int kClapBounces = 9;

// Only the frame outlives the call; the sprite that loaded the picture is temporary.
engine::Ref<engine::SpriteFrame> frameOfPicture(const char* path) {
    return engine::Sprite::create(path)->displayFrame();
}
}  // namespace

engine::Ref<Round11> Round11::create() {
    return engine::make<Round11>();
}

engine::Ref<engine::Scene> Round11::scene() {
    return buildScene(11, "Round11");
}

Round11::Round11() : Round({.number = 11, .musicGroup = &MusicManager::playround5_8_11_14}) {
    m_members.add("m_spBoy", m_spBoy);
    m_members.add("m_spAudience", m_spAudience);
    m_members.add("m_spBack", m_spBack);
}

void Round11::onRoundLoaded() {
    if (m_spAudience) {
        // The round animates a copy of the audience on its own layer, between the background
        // and the rest of the scene, and leaves the laid-out one hidden where it is.
        m_spAudience->setVisible(false);
        auto audience = engine::Sprite::createWithSpriteFrame(m_spAudience->displayFrame());
        audience->setPosition(m_spAudience->getPosition());
        // The child list takes over ownership here. m_audience is a weak reference, so without
        // this call the copy would be gone once the local Ref ends.
        addChild(audience, kAudienceZOrder);
        m_audience = audience;
        m_spAudience = nullptr;
    }
    if (m_spBack)
        reorderChild(m_spBack.get(), kBackZOrder);
}

bool Round11::onTouchBegan(const engine::Touch& touch) {
    if (m_roundState != kRoundOpen)
        return false;
    if (TouchSprite::IsTouchSprite(m_spBoy.get(), touch)) {
        tapBoy();
    } else if (m_quiet && TouchSprite::IsTouchSprite(m_audience.get(), touch)) {
        // m_quiet is cleared here and not in doShake, so calling doShake by itself would show the
        // clapping without letting the boy jump.
        m_quiet = false;
        doShake();
    }
    return false;
}

void Round11::tapBoy() {
    // The quiet test comes first, so earlier good jumps don't help: a tap between two clappings
    // still fails the round.
    if (m_quiet) {
        doJump(false);
        return;
    }
    // Further taps in the same clapping are ignored until clapOver clears the flag. With one tap
    // in each of three clappings, m_jumpCount goes 0, 1, 2 and the third tap reaches the default
    // case.
    if (m_jumped)
        return;
    m_jumped = true;
    switch (m_jumpCount) {
        case 0:
            MusicManager::getInstance()->playEffect("wav/round11/click.mp3", false);
            m_jumpCount = 1;
            runTimeline("jump1");
            break;
        case 1:
            MusicManager::getInstance()->playEffect("wav/round11/click.mp3", false);
            m_jumpCount = 2;
            runTimeline("jump2");
            break;
        default:
            doJump(true);
            break;
    }
}

void Round11::doShake() {
    engine::Sprite* audience = m_audience.get();
    if (!audience || audience->numberOfRunningActions() > 0)
        return;
    MusicManager::getInstance()->playEffect("wav/round10/guzhang.mp3", false);
    auto bounce = engine::MoveBy::create(kClapBounceTime, {0, kClapBounceHeight});
    audience->runAction(engine::Sequence::create(
        {engine::Repeat::create(engine::Sequence::create({bounce, bounce->reverse()}),
                                kClapBounces),
         engine::CallFunc::create(this, [this] { clapOver(); })}));
    audience->setDisplayFrame(frameOfPicture("image/round11/audience2.png"));
}

void Round11::clapOver() {
    m_quiet = true;
    m_jumped = false;
    // The weak reference gives null if the copy has been destroyed, and the picture is then left
    // alone.
    if (engine::Sprite* audience = m_audience.get())
        audience->setDisplayFrame(frameOfPicture("image/round11/audience1.png"));
}

void Round11::doJump(bool win) {
    // Settling the state first makes onTouchBegan ignore taps while the last jump plays.
    setRoundState(win ? kRoundWon : kRoundFailed);
    if (win) {
        MusicManager::getInstance()->playEffect("wav/round11/win.mp3", false);
        runTimeline("winjump");
    } else {
        MusicManager::getInstance()->playEffect("wav/round11/fail.mp3", false);
        runTimeline("failjump");
    }
}

void Round11::completedAnimationSequenceNamed(const std::string& name) {
    if (name == "failjump" || name == "winjump")
        gameOver(0);
}
